// Room on the pages for a new picture. A picture asked for goes to free room on a page; when there is none, the place
// of a picture that nothing holds any more is given back (the smallest that holds it), or a spot where only such
// places lie; else, before a page would open, a spot where only lenders' pictures lie is cleared, and those pictures
// are drawn anew elsewhere for their holders. A picture whose room the pages have only in pieces takes a texture of
// its own instead, until it settles (see PictureSettling). This decides which pictures give up their places, and
// counts the moves (PictureStore::MovedForRoom).
#pragma once

#include <map>
#include <optional>

#include "engine/render/atlas.h"

namespace engine::render {

class PageRoom {
public:
    explicit PageRoom(PictureStore& store) : store_(store) {}

    // A place in the atlas for a picture of this many pixels. Before a new page opens, the place of a picture
    // that nothing shows any more is given back: the smallest that holds this one.
    Region Reserve(int width, int height);
    // Room on the pages as they stand, never a new page: free room, else the places that nothing holds or shows.
    std::optional<Region> RoomNothingHolds(int width, int height);
    // When no single place is large enough, and the spot may also lie over pictures that only lenders hold: the spot
    // with the fewest of their pixels to draw anew, at most mostMoved (for a picture that would open a page, as many
    // as its own). With workers, those pictures are drawn anew at once.
    std::optional<Region> MoveLendersFor(int width, int height, long long mostMoved);
    const PictureStore::Moves& Moved() const { return moved_; }
    void Clear() { moved_ = {}; }

private:
    using MadePicture = PictureStore::MadePicture;

    // The same as RoomNothingHolds, else the places of pictures that only lenders hold, drawn anew elsewhere.
    std::optional<Region> RoomOnThePages(int width, int height);
    bool GiveBackPlaceFor(int width, int height);
    // Whether a picture too large for the places that nothing holds would open a page while the pages have the
    // room in pieces: it takes more than LargeInPiecesShare of a page, or it is asked for while a frame's quads are
    // gathered (when no shown picture may move for it), and nothing holds UnheldInPiecesShare of a page or more of
    // theirs. Such a picture takes a texture of its own instead, as a large one does.
    bool InPieces(int width, int height) const;
    static constexpr double LargeInPiecesShare = 1.0 / 16, UnheldInPiecesShare = 0.5;
    // When no single place is large enough: a spot of a page that only places nothing holds lie in (and room no
    // picture took), the one that throws the fewest pictures' pixels away; those pictures go.
    std::optional<Region> GiveBackAreaFor(int width, int height);
    // What becomes of a picture on a page under a spot chosen for a new one.
    enum class Under { Kept, Lost, Moved };
    struct Area {
        int Page = -1, X = 0, Y = 0;
        long long Moved = 0, Lost = 0; // pixels drawn anew, and pixels of places nothing holds
    };
    // The spot (the picture's size with its padding) that overlaps no kept picture, moves at most mostMoved pixels
    // and of those spots moves, then loses, the fewest.
    template <class Classify>
    std::optional<Area> FindArea(int width, int height, const Classify& under, long long mostMoved) const;
    // Gives back the places of the pictures that the spot overlaps and that are not kept, and puts a picture there.
    template <class Classify>
    Region TakeArea(const Area& area, int width, int height, const Classify& under);

    PictureStore& store_;
    PictureStore::Moves moved_;
};

} // namespace engine::render
