// The glyph atlas: one square page of coverage pixels (one byte each) that every label's glyphs share, so that text
// draws from a single texture. Space is packed in shelves. A full page doubles until it reaches its largest size;
// past that it is cleared. Either way its generation advances (texture coordinates change), and whoever holds
// regions lays out again.
#pragma once

#include "engine/render/batch.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine::text {

// A rectangle of the page in pixels.
struct AtlasRect {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    bool Empty() const { return Width <= 0 || Height <= 0; }
};

class GlyphAtlas {
public:
    explicit GlyphAtlas(int size = 512, int largestSize = 2048);

    int Size() const { return size_; }
    // Row-major coverage, Size() x Size(), row 0 at the top.
    std::span<const std::uint8_t> Pixels() const { return pixels_; }
    // Advances each time the page is cleared; regions handed out before are void.
    std::uint32_t Generation() const { return generation_; }

    // Reserves a rectangle with a transparent border around it, growing the page when needed; none when even the
    // largest page has no room (the owner then clears it).
    std::optional<AtlasRect> Allocate(int width, int height);
    // Copies coverage rows into a reserved rectangle (`pitch` bytes from one source row to the next).
    void Write(const AtlasRect& rect, const std::uint8_t* rows, int pitch);
    void Clear();

    // The part of the page changed since the last TakeDirty (empty when nothing changed), for uploading.
    AtlasRect TakeDirty();
    // The page as the renderer's texture (one channel, drawn white with the coverage as alpha), brought up to date
    // with what changed. A new generation brings a new texture, so what was queued with the old one still draws
    // right.
    const render::TextureRef& Texture();
    // The texture as the last Texture() left it (none before the first), to read what it holds: unlike Texture() it
    // writes nothing in, so the next frame uploads what it would have.
    const render::TextureRef& LastTexture() const { return texture_; }

    // Texture coordinates (0..1, v down) of a rectangle's corners.
    glm::vec2 UvMin(const AtlasRect& rect) const;
    glm::vec2 UvMax(const AtlasRect& rect) const;

private:
    static constexpr int Padding = 1;
    // The most bytes of changed rows kept for the next upload.
    static constexpr std::size_t KeptUploadBytes = 256 * 1024;

    std::optional<AtlasRect> Place(int width, int height);
    void Grow();

    int size_;
    int largestSize_;
    std::vector<std::uint8_t> pixels_;
    std::uint32_t generation_ = 1;
    int shelfY_ = 0;
    int shelfHeight_ = 0;
    int cursorX_ = 0;
    AtlasRect dirty_;
    render::TextureRef texture_;
    std::uint32_t textureGeneration_ = 0;
    std::vector<std::uint8_t> upload_; // rows of the changed part, kept between uploads
};

} // namespace engine::text
