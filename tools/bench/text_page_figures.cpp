/*
 * Reads the page's size, coverage and CPU-side texture data through const accessors into a plain
 * struct, which a second function turns into one printable line.
 */
#include "text_page_figures.h"

#include <fmt/format.h>

#include <algorithm>
#include <span>

#include "engine/text/glyph_atlas.h"

namespace bench {

TextPageFigures TextPage(const engine::text::GlyphAtlas& page) {
    TextPageFigures figures;
    figures.Size = page.Size();
    const std::span<const uint8_t> coverage = page.Pixels();
    figures.AtlasBytes = coverage.size();
    const size_t width = size_t(page.Size());
    // Searches from the last row up and stops at the first with any coverage, so blank rows
    // between glyphs still count as used. Rows count from one: if index 1023 of 2048 is the last
    // used, the share is 1024 / 2048 = 0.5. A blank or zero-sized page keeps 0.
    for (size_t row = width; row > 0; --row)
        if (std::ranges::any_of(coverage.subspan((row - 1) * width, width), [](uint8_t value) { return value != 0; })) {
            figures.RowsUsedShare = double(row) / double(width);
            break;
        }
    // Without a texture, TextureBytes stays 0.
    if (const engine::render::TextureRef& texture = page.LastTexture()) {
        figures.TextureBytes = texture->Pixels().size();
        for (const engine::render::Texture::Patch& patch : texture->Patches())
            figures.TextureBytes += patch.Pixels.size();
    }
    return figures;
}

std::string Describe(const TextPageFigures& page) {
    constexpr double Megabyte = 1024 * 1024;
    return fmt::format("  text page: {}x{}, {:.0f}% of its rows used; {:.1f} MB in the atlas, {:.1f} MB in its texture "
                       "on the CPU\n",
                       page.Size, page.Size, page.RowsUsedShare * 100, double(page.AtlasBytes) / Megabyte,
                       double(page.TextureBytes) / Megabyte);
}

} // namespace bench
