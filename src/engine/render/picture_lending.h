// The lending of hidden graphics' places. Screens are built once and kept hidden, so the graphics that nothing shows
// hand the places of their pictures back when the store asks its lenders, and a picture that would open a new page
// may take them; such a graphic asks for its picture again once it is shown. This decides when the lenders are asked
// (once a frame at most), which regions lend (none whose picture was asked for in this frame: a screen being built),
// how a region that lent its place gets one again, and counts, without lending, what the lenders hold: the census by
// which making room and settling tell pictures that only lenders hold from those that something else holds too.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "engine/render/batch.h"

namespace engine::render {

class PictureStore;

class PictureLending {
public:
    explicit PictureLending(PictureStore& store) : store_(store) {}

    // What PictureStore's AddLender, Lend, Reclaim, Rehold and LendingShown do (see there).
    static void Add(std::function<void()> lender);
    static void Lend(Region& region);
    static void Reclaim(Region& region);
    static bool Rehold(Region& region);
    static bool Counting() { return counting_ != nullptr; }

    // Asks the lenders for the places of what nothing shows, once a frame; false when it has asked in this one.
    bool Ask();
    // The next Ask asks, even in a frame that asked already.
    void AskAgain() { lentFrame_.reset(); }
    // Every region that the lenders hold now, by what its copies share.
    std::map<const void*, std::vector<Region*>> Count();

private:
    bool AskedThisFrame(const PictureKey& key) const;

    PictureStore& store_;
    std::optional<uint64_t> lentFrame_;
    // The store whose lenders are counting their regions (Counting), and what they passed to Lend meanwhile.
    inline static PictureStore* counting_ = nullptr;
    std::vector<Region*> census_;
};

} // namespace engine::render
