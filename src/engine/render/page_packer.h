// The page packer: pictures packed into big textures, so that sprites from one page share a draw call. It decides
// where a picture lies on a page and which room is free; what a picture is, and when its place is given back, the
// picture store decides (atlas.h).
#pragma once

#include <glm/glm.hpp>

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "engine/render/batch.h"

namespace engine::render {

// Pictures packed into pages of a fixed size. Each page keeps the skyline of what it holds, and a picture goes into
// the first page with room for it, where it sits lowest, so that the room beside a tall picture is not lost; a new
// page opens only when none has room. Regions never move.
class Atlas {
public:
    explicit Atlas(int pageSize = 2048, int padding = 2);

    // Copies the pixels in; Border (left, bottom, right, top, in pixels) is kept for nine-slicing.
    Region Add(int width, int height, std::span<const uint8_t> rgba, glm::vec4 border = glm::vec4(0));
    // Room for a picture whose pixels come later, through Fill; transparent until then.
    Region Reserve(int width, int height, glm::vec4 border = glm::vec4(0));
    // The same, but none when it would take a new page.
    std::optional<Region> TryReserve(int width, int height, glm::vec4 border = glm::vec4(0));
    // Gives a region's place back: a later picture that fits in it may take it (and finds it transparent).
    void Release(const Region& region);
    // A rectangle of a page, padding included, in pixels from the top-left.
    struct Rect {
        int X = 0, Y = 0, Width = 0, Height = 0;
    };
    // The rectangle a region takes on its page, padding included.
    Rect PlaceOf(const Region& region) const;
    // Puts a picture (width x height, its padding around it) at a spot of a page where nothing that is kept lies:
    // the places given back under it are taken, the page counts as filled down to it, and what was drawn there is
    // cleared.
    Region TakeAt(int page, int x, int y, int width, int height, glm::vec4 border = glm::vec4(0));
    // Whether the region lies on one of the pages (and not in a texture of its own).
    bool OnPage(const Region& region) const;
    // The page the region lies on, or -1 (none, or a texture of its own).
    int PageOf(const Region& region) const {
        for (size_t page = 0; page < pages_.size(); ++page)
            if (region.Texture && pages_[page].Texture == region.Texture) return int(page);
        return -1;
    }
    int Padding() const { return padding_; }
    // A picture in a texture of its own, transparent until filled.
    static Region OwnTexture(int width, int height, glm::vec4 border = glm::vec4(0));
    // Writes the pixels of a region that Reserve gave (width x height of it, rows from the top).
    static void Fill(const Region& region, std::span<const uint8_t> rgba);
    // The same, a row at a time from the top, written in place.
    static void Fill(const Region& region, const Texture::RowWriter& write);
    int PageCount() const { return int(pages_.size()); }
    int PageSize() const { return pageSize_; }
    const TextureRef& Page(int index) const { return pages_.at(size_t(index)).Texture; }

private:
    // A stretch of a page's width and how far down it is filled, in pixels.
    struct Step {
        int X = 0, Width = 0, Top = 0;
    };
    struct Sheet {
        TextureRef Texture;
        std::vector<Step> Skyline; // left to right, covering the page's width
        std::vector<Rect> Freed;   // below the skyline, given back, holding old pixels
    };
    struct Spot {
        int SheetIndex = -1, Step = 0, X = 0, Y = 0;
    };

    // Where a w x h rectangle (padding included) would rest lowest on the page, if anywhere.
    std::optional<Spot> Fit(int page, int w, int h) const;
    void Place(const Spot& spot, int w, int h);
    // Takes the smallest freed rectangle of any page that holds w x h; what is left of it stays free.
    std::optional<Spot> TakeFreed(int w, int h);
    Region At(int page, int x, int y, int width, int height, glm::vec4 border) const;

    int pageSize_;
    int padding_;
    std::vector<Sheet> pages_;
};

// Whether two rectangles of a page share a pixel, and how many they share.
inline bool Overlap(const Atlas::Rect& a, const Atlas::Rect& b) {
    return a.X < b.X + b.Width && b.X < a.X + a.Width && a.Y < b.Y + b.Height && b.Y < a.Y + a.Height;
}

inline long long OverlapArea(const Atlas::Rect& a, const Atlas::Rect& b) {
    const int w = std::min(a.X + a.Width, b.X + b.Width) - std::max(a.X, b.X);
    const int h = std::min(a.Y + a.Height, b.Y + b.Height) - std::max(a.Y, b.Y);
    return w > 0 && h > 0 ? (long long)w * h : 0;
}

} // namespace engine::render
