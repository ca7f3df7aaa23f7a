/*
 * Packs glyph bitmaps into one square page of coverage bytes and keeps a texture in step with it.
 * Allocate reserves a rectangle, Write fills it and widens the dirty area, and Texture uploads
 * that area. Growing or clearing the page raises the generation, which tells Texture to make a new
 * texture.
 */
#include "engine/text/glyph_atlas.h"

#include <algorithm>
#include <cstring>

namespace engine::text {

GlyphAtlas::GlyphAtlas(int size, int largestSize)
    : size_(size), largestSize_(std::max(size, largestSize)), pixels_(static_cast<std::size_t>(size) * size, 0) {}

// Doubles the page until the rectangle fits or the largest size is reached, for example 512, 1024,
// 2048.
std::optional<AtlasRect> GlyphAtlas::Allocate(int width, int height) {
    while (true) {
        if (auto rect = Place(width, height)) return rect;
        if (size_ >= largestSize_) return std::nullopt;
        Grow();
    }
}

void GlyphAtlas::Grow() {
    const int grown = std::min(size_ * 2, largestSize_);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(grown) * grown, 0);
    // Rows keep their x and y, so rectangles handed out earlier stay valid in pixels. Their
    // texture coordinates do not: x 128 is 0.25 of a 512 page but 0.125 of a 1024 one.
    for (int row = 0; row < size_; ++row)
        std::memcpy(&pixels[static_cast<std::size_t>(row) * grown], &pixels_[static_cast<std::size_t>(row) * size_],
                    static_cast<std::size_t>(size_));
    pixels_ = std::move(pixels);
    size_ = grown;
    ++generation_;
    dirty_ = {0, 0, size_, size_};
}

// Fills shelves from left to right, each as tall as its tallest glyph, and stacks them downwards.
// At cursor 500 on a 512 page, a padded width of 20 would end at 520, so a new shelf is opened.
std::optional<AtlasRect> GlyphAtlas::Place(int width, int height) {
    const int paddedWidth = width + 2 * Padding;
    const int paddedHeight = height + 2 * Padding;
    if (paddedWidth > size_ || paddedHeight > size_) return std::nullopt;
    if (cursorX_ + paddedWidth > size_) {
        shelfY_ += shelfHeight_;
        shelfHeight_ = 0;
        cursorX_ = 0;
    }
    if (shelfY_ + paddedHeight > size_) return std::nullopt;
    // The rectangle leaves out the padding, which stays blank so that linear filtering does not
    // pick up a neighbouring glyph.
    AtlasRect rect{cursorX_ + Padding, shelfY_ + Padding, width, height};
    cursorX_ += paddedWidth;
    shelfHeight_ = std::max(shelfHeight_, paddedHeight);
    return rect;
}

void GlyphAtlas::Write(const AtlasRect& rect, const std::uint8_t* rows, int pitch) {
    for (int row = 0; row < rect.Height; ++row) {
        std::memcpy(&pixels_[static_cast<std::size_t>(rect.Y + row) * size_ + rect.X], rows + row * pitch,
                    static_cast<std::size_t>(rect.Width));
    }
    // An empty area must not enter the union below, or its corner would stretch the result.
    if (dirty_.Empty()) {
        dirty_ = rect;
        return;
    }
    // The far edges are worked out before X and Y move. Joining {10, 10, 20, 20} with {50, 5, 10,
    // 10} gives right 60 and bottom 30, hence {10, 5, 50, 25}.
    const int right = std::max(dirty_.X + dirty_.Width, rect.X + rect.Width);
    const int bottom = std::max(dirty_.Y + dirty_.Height, rect.Y + rect.Height);
    dirty_.X = std::min(dirty_.X, rect.X);
    dirty_.Y = std::min(dirty_.Y, rect.Y);
    dirty_.Width = right - dirty_.X;
    dirty_.Height = bottom - dirty_.Y;
}

// The page keeps its size, but rectangles handed out before no longer own their space, so callers
// must drop them.
void GlyphAtlas::Clear() {
    std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
    shelfY_ = shelfHeight_ = cursorX_ = 0;
    ++generation_;
    dirty_ = {0, 0, size_, size_};
}

AtlasRect GlyphAtlas::TakeDirty() { return std::exchange(dirty_, AtlasRect{}); }

const render::TextureRef& GlyphAtlas::Texture() {
    if (!texture_ || textureGeneration_ != generation_) {
        // A grown or cleared page gets a texture of its own: quads queued earlier in this frame keep the old one,
        // whose pixels still match their texture coordinates.
        texture_ = std::make_shared<render::Texture>(size_, size_, render::Texture::Filter::Linear,
                                                     render::Texture::Format::Alpha);
        // The page's coverage is kept here; once the driver has it, the texture needs no copy of its own, and new
        // glyphs go up as patches.
        texture_->SetKeepsPixels(false);
        textureGeneration_ = generation_;
        // The new texture has none of the earlier glyphs, so the whole page must be sent, not just
        // the latest change.
        dirty_ = {0, 0, size_, size_};
    }
    const AtlasRect changed = TakeDirty();
    if (changed.Empty()) return texture_;
    // Update is given no row pitch, so the changed rows are first packed tightly, without the rest
    // of the page between them.
    upload_.resize(static_cast<std::size_t>(changed.Width) * changed.Height);
    for (int row = 0; row < changed.Height; ++row)
        std::memcpy(&upload_[static_cast<std::size_t>(row) * changed.Width],
                    &pixels_[static_cast<std::size_t>(changed.Y + row) * size_ + changed.X],
                    static_cast<std::size_t>(changed.Width));
    texture_->Update(changed.X, changed.Y, changed.Width, changed.Height, upload_);
    // New glyphs come a few at a time; the rows of a whole new page are not worth keeping.
    if (upload_.capacity() > KeptUploadBytes) std::vector<std::uint8_t>().swap(upload_);
    return texture_;
}

glm::vec2 GlyphAtlas::UvMin(const AtlasRect& rect) const {
    return {static_cast<float>(rect.X) / size_, static_cast<float>(rect.Y) / size_};
}

glm::vec2 GlyphAtlas::UvMax(const AtlasRect& rect) const {
    return {static_cast<float>(rect.X + rect.Width) / size_, static_cast<float>(rect.Y + rect.Height) / size_};
}

} // namespace engine::text
