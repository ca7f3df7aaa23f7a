// What the text page holds: how far down its glyphs reach, its coverage here, and what its texture keeps on the CPU
// for the driver. Read as it stands, so that reading it changes nothing a frame uploads.
#pragma once

#include <cstddef>
#include <string>

namespace engine::text {
class GlyphAtlas;
} // namespace engine::text

namespace bench {

struct TextPageFigures {
    int Size = 0;             // pixels on a side
    double RowsUsedShare = 0; // down to the last row with a glyph, of the whole height
    size_t AtlasBytes = 0;    // its coverage, one byte a pixel
    size_t TextureBytes = 0;  // its texture's pixels and the patches waiting for the driver
};

TextPageFigures TextPage(const engine::text::GlyphAtlas& page);
// One line: "  text page: 2048x2048, 94% of its rows used; ...".
std::string Describe(const TextPageFigures& page);

} // namespace bench
