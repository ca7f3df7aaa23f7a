// What the picture store's reads of its files were for, picture by picture: the sizes made for the first time, and
// the other reads by what they were for (a size made before and gone since, a place lent and taken, pixels let go,
// a look that a file is there), so that each figure the bench prints counts one thing.
#pragma once

#include <map>
#include <memory_resource>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/render/atlas.h"

namespace bench {

class PictureReads {
public:
    // Why a read happened, as the bench tells them apart.
    enum class Kind {
        NewSize,   // a size of the picture not made before, drawn ahead of need or asked for
        SizeAgain, // asked for or drawn ahead at a size made before, whose place or texture went since
        Reclaimed, // a graphic that lent its place asks for its picture again, another picture having taken it
        Redrawn,   // a picture in a texture of its own whose pixels were let go, drawn anew
        Look,      // whether the file is there
        Count
    };

    // What it records lives in `records` (the bench gives its region, apart from the game's heap).
    explicit PictureReads(std::pmr::memory_resource* records = std::pmr::get_default_resource());
    ~PictureReads();
    PictureReads(const PictureReads&) = delete;
    PictureReads& operator=(const PictureReads&) = delete;

    // Listens to the store's reads from now on, until it goes; the sizes the store holds already count as made.
    void Listen(engine::render::PictureStore& store);
    // Told of one read (the store's Reading).
    void Note(const std::string& path, int width, int height, engine::render::PictureStore::ReadFor why);
    // Counts afresh from now on; the sizes made so far still count as made.
    void Restart();

    // How many reads of this kind, of every picture, and of one.
    int Total(Kind kind) const;
    int Of(Kind kind, const std::string& path) const;
    // One line for each kind that happened ("in the later runs, pictures made at sizes not made before: ..."): its
    // count, and the pictures read most often so, with their counts.
    std::string Describe(const char* when) const;

private:
    engine::render::PictureStore* store_ = nullptr;
    using Counts = std::pmr::map<std::pmr::string, int, std::less<>>;

    std::pmr::set<std::tuple<std::pmr::string, int, int>> made_;
    std::pmr::vector<Counts> counts_; // by kind
};

} // namespace bench
