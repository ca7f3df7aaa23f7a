// Pictures packed into big textures, so that sprites from one atlas share a draw call; and the store of the
// game's SVG pictures, rasterised once at the window's scale into that atlas.
#pragma once

#include <glm/glm.hpp>

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/render/batch.h"

namespace engine::render {

// Shelf packing into pages of a fixed size; a new page opens when one is full. Regions never move.
class Atlas {
public:
    explicit Atlas(int pageSize = 2048, int padding = 2);

    // Copies the pixels in; Border (left, bottom, right, top, in pixels) is kept for nine-slicing.
    Region Add(int width, int height, std::span<const uint8_t> rgba, glm::vec4 border = glm::vec4(0));
    int PageCount() const { return int(pages_.size()); }
    int PageSize() const { return pageSize_; }
    const TextureRef& Page(int index) const { return pages_.at(size_t(index)); }

private:
    int pageSize_;
    int padding_;
    std::vector<TextureRef> pages_;
    int cursorX_ = 0, cursorY_ = 0, shelfHeight_ = 0;
};

// Draws SVG text into straight RGBA pixels of exactly this size (the picture is fitted inside, keeping its aspect).
// Paths, shapes, strokes and gradients are drawn; <use>, <text> and clip paths are not.
bool RasteriseSvg(std::string_view svg, int width, int height, std::vector<uint8_t>& rgba, std::string& error);

// The game's pictures by resource path ("Icons/coin.svg"), at a size in design units (the 1080 x 1920 frame),
// rasterised at the window's scale the first time each size is asked for.
class PictureStore {
public:
    // Gives a file's text, or none when there is no such resource.
    using Reader = std::function<std::optional<std::string>(const std::string& path)>;

    static PictureStore& Main();

    void SetReader(Reader reader) { reader_ = std::move(reader); }
    // Pixels per design unit: the window's height over 1920. Pictures already made keep their pixels.
    void SetScale(float pixelsPerDesignUnit) { scale_ = pixelsPerDesignUnit; }
    float Scale() const { return scale_; }

    // The picture, or an empty region (and one logged error per path) when it is missing or unreadable.
    // Border (left, bottom, right, top) is in design units and becomes the region's nine-slice border.
    Region Get(const std::string& path, glm::vec2 designSize, glm::vec4 border = glm::vec4(0));
    bool Has(const std::string& path) const;
    // Forgets every picture (after a change of scale, for instance).
    void Clear();
    const Atlas& Pictures() const { return atlas_; }

private:
    // A picture of the path already drawn slightly larger in the same proportions, measured at the size asked.
    std::optional<Region> NearSize(const std::string& path, int width, int height) const;

    Reader reader_;
    float scale_ = 1;
    Atlas atlas_;
    std::map<std::tuple<std::string, int, int>, Region, std::less<>> made_;
    std::map<std::string, bool, std::less<>> missing_;
};

} // namespace engine::render
