// The bench's reading of the text page: what it holds, read as it stands, so that the reading sends nothing up
// that the next frame would not have sent.
#include <gtest/gtest.h>

#include <vector>

#include "bench/text_page_figures.h"
#include "engine/text/glyph_atlas.h"

using engine::text::AtlasRect;
using engine::text::GlyphAtlas;

TEST(TextPageFigures, ReadingThePageLeavesWhatChangedOnItForTheNextFrameToUpload) {
    GlyphAtlas page(64, 64);
    const std::vector<uint8_t> ink(8 * 30, 0xff);
    const AtlasRect first = *page.Allocate(8, 8);
    page.Write(first, ink.data(), 8);
    // A frame draws: the texture is made with the whole page in it, and nothing is left to upload.
    const engine::render::TextureRef texture = page.Texture();
    // A glyph that the next frame brings, taller than the first.
    const AtlasRect second = *page.Allocate(8, 30);
    page.Write(second, ink.data(), 8);

    const bench::TextPageFigures figures = bench::TextPage(page);
    EXPECT_EQ(figures.Size, 64);
    EXPECT_DOUBLE_EQ(figures.RowsUsedShare, double(second.Y + second.Height) / 64);
    EXPECT_EQ(figures.AtlasBytes, 64u * 64);
    // The page as the frame sent it, one byte a pixel, waiting here for the driver.
    EXPECT_EQ(figures.TextureBytes, 64u * 64);

    // The new glyph is still the next frame's to upload, as a patch of the same texture.
    const AtlasRect pending = page.TakeDirty();
    EXPECT_EQ(pending.X, second.X);
    EXPECT_EQ(pending.Y, second.Y);
    EXPECT_EQ(pending.Width, second.Width);
    EXPECT_EQ(pending.Height, second.Height);
    EXPECT_EQ(page.LastTexture(), texture);
}
