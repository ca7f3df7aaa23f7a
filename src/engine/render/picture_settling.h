// The rules for what a picture put apart becomes. A picture that took a texture of its own only because the pages
// had its room in pieces settles on a page once one has its room: laid out there from the pixels it keeps, its own
// texture let go. One that only hidden graphics hold is put away: to a page as a place that nothing holds, or else
// kept as packed runs, or let go. This decides when to look (every SettleEverySeconds, and less often while looks
// change nothing), which of those pictures may move, and holds the places it gave them for their lenders.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/atlas.h"

namespace engine::render {

class PictureSettling {
public:
    explicit PictureSettling(PictureStore& store) : store_(store) {}

    // What PictureStore::Settle does (see there).
    void Settle();
    int Settled() const { return settled_; }
    int SettleTries() const { return settleTries_; }
    // A picture was just put apart: the next look is not put off.
    void LookSoon() { settleWait_ = SettleEverySeconds; }
    // How many of the places it holds for lenders are this one (counted out of a picture's holders).
    long HeldForLenders(const std::shared_ptr<const void>& hold) const;
    // Forgets every look, as a store that holds nothing; or, with a new world's clock, the times of the looks only.
    void Clear();
    void Restart();

    static constexpr double SettleEverySeconds = 1, SettleAtMostEverySeconds = 16;
    // The pixels of shown pictures that settling one may have drawn anew for the next frame: about a millisecond
    // of drawing (a 128-pixel icon takes half of one).
    static constexpr long long SettleMovesAtMostPixels = 160 * 160;

private:
    using MadeKey = PictureStore::MadeKey;
    using MadePicture = PictureStore::MadePicture;

    // Such a picture is held and named as a place on a page is; a large one is not.
    bool Apart(const Region& place) const { return place.Hold && !store_.atlas_.OnPage(place); }
    // Moves those that the last frame showed and lenders alone hold to a page; whether any moved.
    bool SettleShown(const std::vector<MadeKey>& shown);
    // What becomes of one that nothing holds once hidden graphics lent it; whether anything changed. The holds of the
    // places that the look put pictures away in so far, which no other may take.
    bool PutAway(const MadeKey& key, std::vector<std::shared_ptr<const void>>& putAway);

    PictureStore& store_;
    double settledAt_ = -SettleEverySeconds;
    double settleWait_ = SettleEverySeconds;
    int settled_ = 0, settleTries_ = 0;
    // The large pictures that frames showed at the last look.
    std::vector<uint32_t> settleSeen_;
    // The places of pictures that the last look moved, held for their lenders until they take them again.
    std::vector<std::shared_ptr<const void>> heldForLenders_;
};

} // namespace engine::render
