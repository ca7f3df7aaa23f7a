// The fonts that text is set in, and the glyph atlas that they are rasterised into on demand.
//
// Two styles: Title (Lato Black, for titles and numbers) and Body (Lato Bold; <b> sets it in Lato Black). A character
// that Lato lacks comes from DejaVu Sans (Bold for bold text). Sizes here are in pixels: a layout asks for its size in
// design units times the window's scale, so glyphs are rasterised at the resolution they are shown at.
#pragma once

#include "engine/text/glyph_atlas.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::text {

enum class FontStyle : std::uint8_t { Title, Body };

// A loaded font file, as an index into the library's faces; -1 when none.
using FaceId = int;

// Of a face at a size, in pixels; Descent is a positive depth below the baseline, Height the distance between lines.
struct LineMetrics {
    float Ascent = 0;
    float Descent = 0;
    float Height = 0;
};

struct ResolvedGlyph {
    FaceId Face = -1;
    std::uint32_t Index = 0;
    float Advance = 0;    // pixels
    bool Missing = false; // no font has the character; Index 0 (the box) of the style's face stands in
};

// A rasterised glyph: where it lies in the atlas, and where its top-left corner sits relative to the pen on the
// baseline (pixels, y up).
struct RasterGlyph {
    AtlasRect Rect;
    glm::vec2 Offset{0, 0};
};

class FontLibrary {
public:
    // Fonts are looked for by file name in `folders`, in order (and below them).
    explicit FontLibrary(std::vector<std::filesystem::path> folders = DefaultFolders(), int atlasSize = 512,
                         int largestAtlasSize = 2048);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The library that labels use unless given another; made on first use.
    static FontLibrary& Shared();
    // The game's own fonts folder first, then where Debian installs Lato and DejaVu.
    static std::vector<std::filesystem::path> DefaultFolders();

    // True when at least the primary fonts loaded.
    bool HasFonts() const;
    std::string FaceName(FaceId face) const;

    // The face and glyph that draw `code`. A character that no font has is reported once.
    ResolvedGlyph Resolve(char32_t code, FontStyle style, bool bold, int pixelSize);
    LineMetrics Line(FontStyle style, bool bold, int pixelSize);
    // Pixels to add between two glyphs of one face.
    float Kerning(FaceId face, std::uint32_t left, std::uint32_t right, int pixelSize);
    // The glyph's fill (outline 0) or its outline grown by `outlinePixels`, rasterised into the atlas on first use.
    // None for a glyph without pixels (a space) or when the atlas is too small for it.
    std::optional<RasterGlyph> Raster(FaceId face, std::uint32_t index, int pixelSize, float outlinePixels);

    GlyphAtlas& Atlas();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine::text
