/*
 * Builds layouts from tagged strings and checks the lines, quads and reports that come out, then
 * exercises the glyph atlas below them directly. Setters only record a change; the next read of
 * lines, quads or sizes does the layout, and BuildCount and Update show whether it happened. The
 * fixture gives each test its own font library and collects its reports, and all layouts of one
 * test share that library's atlas. Tests that need a page of a certain size make their own library
 * or a bare atlas.
 */
#include <gtest/gtest.h>

#include "engine/text/text_layout.h"
#include "engine/text/text_report.h"
#include "engine/text/utf8.h"
#include "support/expect_log.h"

using namespace engine::text;

namespace {

// A library of its own for each test, so reports and the atlas start fresh.
class TextLayoutTest : public testing::Test {
protected:
    void SetUp() override {
        // The handler is global and captures this fixture, so it must not outlast it; TearDown
        // puts an empty one in its place.
        SetTextReportHandler([this](const TextReport& report) { reports.push_back(report); });
    }
    void TearDown() override { SetTextReportHandler({}); }

    // A zero in the box leaves that direction unbounded, so by default text neither wraps nor
    // overflows.
    TextLayout Make(std::string text, float size = 40, glm::vec2 box = {0, 0}) {
        TextLayout layout(fonts);
        layout.SetText(std::move(text));
        layout.SetSize(size);
        layout.SetBoxSize(box);
        return layout;
    }

    // The characters of each line, as UTF-8, read back from the line records.
    static std::vector<std::string> LineTexts(TextLayout& layout, std::u32string_view characters) {
        // Line records count decoded characters, not bytes, so the caller passes decoded text. In
        // "one two three" wrapped after "two", the records (0, 8) and (8, 5) give "one two " and
        // "three".
        std::vector<std::string> out;
        for (const auto& line : layout.Lines())
            out.push_back(EncodeUtf8(characters.substr(line.FirstCharacter, line.CharacterCount)));
        return out;
    }

    static int Count(TextLayout& layout, TextQuad::Layer kind) {
        int count = 0;
        for (const auto& quad : layout.Quads())
            count += quad.Kind == kind;
        return count;
    }

    int Reports(TextIssue issue) const {
        int count = 0;
        for (const auto& report : reports)
            count += report.Issue == issue;
        return count;
    }

    // GoogleTest makes a new fixture object for each test, so a character reported missing in one
    // test can be reported again in the next.
    FontLibrary fonts;
    std::vector<TextReport> reports;
};

} // namespace

TEST_F(TextLayoutTest, FontsLoadAndFallBackToDejaVuForWhatLatoLacks) {
    ASSERT_TRUE(fonts.HasFonts());
    EXPECT_EQ(fonts.FaceName(fonts.Resolve(U'A', FontStyle::Title, false, 40).Face), "Lato-Black.ttf");
    EXPECT_EQ(fonts.FaceName(fonts.Resolve(U'A', FontStyle::Body, false, 40).Face), "Lato-Bold.ttf");
    // Bold body text takes the same face as titles, since the body face is already a bold one.
    EXPECT_EQ(fonts.FaceName(fonts.Resolve(U'A', FontStyle::Body, true, 40).Face), "Lato-Black.ttf");
    for (char32_t code : {U'ã', U'ç', U'é', U'Ж', U'ё', U'→', U'∞'})
        EXPECT_EQ(fonts.FaceName(fonts.Resolve(code, FontStyle::Body, false, 40).Face), "Lato-Bold.ttf");
    const auto star = fonts.Resolve(U'★', FontStyle::Body, false, 40);
    EXPECT_EQ(fonts.FaceName(star.Face), "DejaVuSans.ttf");
    EXPECT_FALSE(star.Missing);
    // Falling back to another font is not an issue to report; only a character that no font has
    // is.
    EXPECT_TRUE(reports.empty());
}

TEST_F(TextLayoutTest, PortugueseAndRussianLayOutWithEveryGlyphDrawnAndOutlined) {
    for (const char* sample : {"Ação, coração e três pães", "Съешь же ещё этих мягких французских булок", "→ ∞"}) {
        auto layout = Make(sample);
        const auto characters = DecodeUtf8(sample);
        // Blanks draw nothing but still count as characters: "→ ∞" has three characters and two
        // fills.
        int visible = 0;
        for (char32_t code : characters)
            visible += code != U' ';
        EXPECT_EQ(Count(layout, TextQuad::Layer::Fill), visible) << sample;
        EXPECT_EQ(Count(layout, TextQuad::Layer::Outline), visible) << sample;
        EXPECT_EQ(layout.CharacterCount(), static_cast<int>(characters.size()));
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(TextLayoutTest, MissingGlyphIsReportedOnceAndDrawnAsABox) {
    auto first = Make("a中b");
    auto second = Make("中");
    // The box that stands for the missing character is an ordinary fill quad, so a, box and b make
    // three.
    EXPECT_EQ(Count(first, TextQuad::Layer::Fill), 3);
    EXPECT_EQ(Count(second, TextQuad::Layer::Fill), 1);
    // Two layouts use the character, yet there is one report: the record of what was reported
    // belongs to the shared library, not to the layout.
    EXPECT_EQ(Reports(TextIssue::MissingGlyph), 1);
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Warning, "[Text] no font has the character U+4E2D"));
}

TEST_F(TextLayoutTest, WrapsAtWordBoundariesAndInsideWordsTooLongForALine) {
    const std::string text = "one two three";
    // Widths are measured from the text itself, so the test does not depend on the font's exact
    // metrics. Two units more than "one two" is too little for "three".
    const float oneTwo = Make("one two").PreferredSize().x;
    auto layout = Make(text, 40, {oneTwo + 2, 0});
    EXPECT_EQ(LineTexts(layout, DecodeUtf8(text)), (std::vector<std::string>{"one two ", "three"}));

    const std::string words = "aa aa aaaaaaaaa";
    // The box is just wider than four letters. "aa aa" does not fit because of its blank, and the
    // nine-letter word, begun on a line of its own, is cut into 4, 4 and 1.
    auto narrow = Make(words, 40, {Make("aaaa").PreferredSize().x + 1, 0});
    EXPECT_EQ(LineTexts(narrow, DecodeUtf8(words)), (std::vector<std::string>{"aa ", "aa ", "aaaa", "aaaa", "a"}));
    for (const auto& line : narrow.Lines())
        EXPECT_LE(line.Width, narrow.BoxSize().x);
    EXPECT_FALSE(narrow.Overflows());

    auto unwrapped = Make(text, 40, {oneTwo + 2, 0});
    unwrapped.SetWrap(false);
    EXPECT_EQ(unwrapped.Lines().size(), 1u);
    // The height is unbounded, so it is the single line's width that overflows.
    EXPECT_TRUE(unwrapped.Overflows());
    testsupport::Logged(engine::LogLevel::Warning, "[Text] text overflows");
}

TEST_F(TextLayoutTest, LineBreaksAndBlankLinesKeepTheirHeight) {
    // A trailing break opens an empty last line, and empty text still has one line.
    const std::pair<std::string, std::size_t> cases[] = {{"a\nb", 2}, {"a\n\nb", 3}, {"a\n", 2}, {"", 1}};
    const float one = Make("a").TextSize().y;
    for (const auto& [text, lines] : cases) {
        auto layout = Make(text);
        EXPECT_EQ(layout.Lines().size(), lines) << text;
        // Half a line of slack: two lines must be taller than 1.5 single ones and three taller
        // than 2.5, which fails if a blank line collapses. One-line cases have nothing to compare.
        if (lines > 1) EXPECT_GT(layout.TextSize().y, one * (lines - 0.5f)) << text;
    }
    EXPECT_EQ(Make("a\nb").CharacterCount(), 2); // line breaks are not revealed characters
}

TEST_F(TextLayoutTest, AlignsLinesInTheBoxAndAroundTheOriginWhenUnbounded) {
    const glm::vec2 box{600, 300};
    // Outlines come first in the list and reach further left, so they are skipped to find where
    // the letter itself begins.
    auto firstFillX = [](TextLayout& layout) {
        for (const auto& quad : layout.Quads())
            if (quad.Kind == TextQuad::Layer::Fill) return quad.Min.x;
        return -1.0f;
    };
    auto left = Make("Hello", 40, box);
    auto center = Make("Hello", 40, box);
    center.SetHorizontalAlign(HorizontalAlignment::Center);
    auto right = Make("Hello", 40, box);
    right.SetHorizontalAlign(HorizontalAlignment::Right);
    const float width = left.Lines()[0].Width;
    EXPECT_NEAR(firstFillX(center) - firstFillX(left), (box.x - width) / 2, 1);
    EXPECT_NEAR(firstFillX(right) - firstFillX(left), box.x - width, 1);

    auto top = Make("Hello", 40, box);
    auto middle = Make("Hello", 40, box);
    middle.SetVerticalAlign(VerticalAlignment::Middle);
    auto bottom = Make("Hello", 40, box);
    bottom.SetVerticalAlign(VerticalAlignment::Bottom);
    const float height = top.TextSize().y;
    // Y points up, so the top-aligned baseline is the higher one and the differences are positive.
    EXPECT_NEAR(top.Lines()[0].Baseline - middle.Lines()[0].Baseline, (box.y - height) / 2, 0.01);
    EXPECT_NEAR(top.Lines()[0].Baseline - bottom.Lines()[0].Baseline, box.y - height, 0.01);
    for (const auto& quad : top.Quads())
        if (quad.Kind == TextQuad::Layer::Fill) EXPECT_LE(quad.Max.y, box.y + 1);
    for (const auto& quad : bottom.Quads())
        if (quad.Kind == TextQuad::Layer::Fill) EXPECT_GE(quad.Min.y, -1);

    auto centred = Make("Hello");
    centred.SetHorizontalAlign(HorizontalAlignment::Center);
    centred.SetVerticalAlign(VerticalAlignment::Middle);
    // With no box the spare width is 0 - width, so centring moves the line left by half its width
    // and it straddles the origin.
    EXPECT_NEAR(firstFillX(centred) - firstFillX(left), -width / 2, 1);
}

TEST_F(TextLayoutTest, LineSpacingScalesTheDistanceBetweenBaselines) {
    auto single = Make("a\nb");
    auto spaced = Make("a\nb");
    spaced.SetLineSpacing(2);
    const float distance = single.Lines()[0].Baseline - single.Lines()[1].Baseline;
    EXPECT_NEAR(distance, 40 * 1.2f, 0.5f); // Lato's own line height
    // The factor multiplies the font's own distance: about 48 units become 96.
    EXPECT_NEAR(spaced.Lines()[0].Baseline - spaced.Lines()[1].Baseline, 2 * distance, 0.01);
}

TEST_F(TextLayoutTest, MixedSizesTakeTheTallestOnTheLine) {
    auto plain = Make("ab");
    // The tag is never closed and applies to the end of the text. The b doubles, so the line is
    // about twice as high but only about one and a half times as wide.
    auto big = Make("a<size=80>b");
    EXPECT_GT(big.TextSize().y, plain.TextSize().y * 1.9f);
    EXPECT_GT(big.TextSize().x, plain.TextSize().x * 1.4f);
}

TEST_F(TextLayoutTest, AutoSizeShrinksUntilTheTextFits) {
    const std::string text = "A title that is rather long for its box <size=60>big</size>";
    auto layout = Make(text, 60, {500, 120});
    layout.SetAutoSize(true);
    layout.SetAutoSizeRange(20, 80);
    const float chosen = layout.FinalSize();
    EXPECT_GT(chosen, 20);
    // Strictly between the range's floor and the nominal 60, so the size was searched for and not
    // just clamped to a limit.
    EXPECT_LT(chosen, 60);
    EXPECT_FALSE(layout.Overflows());
    EXPECT_LE(layout.TextSize().y, 120.01f);

    // Half a unit more would not fit: the size is the largest that does.
    auto larger = Make(text, 60, {500, 120});
    larger.SetAutoSize(true);
    // Equal ends of the range pin the size, so this layout has no way to shrink out of the
    // overflow.
    larger.SetAutoSizeRange(chosen + 0.5f, chosen + 0.5f);
    EXPECT_TRUE(larger.Overflows());
    testsupport::Logged(engine::LogLevel::Warning, "[Text] text overflows");

    // Short text keeps the largest size.
    auto roomy = Make("Go", 60, {500, 120});
    roomy.SetAutoSize(true);
    roomy.SetAutoSizeRange(20, 80);
    // Auto-size follows the range, not SetSize: the nominal 60 does not hold the text below 80.
    EXPECT_FLOAT_EQ(roomy.FinalSize(), 80);
}

TEST_F(TextLayoutTest, TextThatCannotFitIsReportedOnceAsOverflow) {
    auto layout = Make("This will never fit in such a tiny box", 40, {100, 50});
    layout.SetAutoSize(true);
    layout.SetAutoSizeRange(28, 40);
    // When even the smallest size is too big, the layout keeps that size and overflows instead of
    // going below the range.
    EXPECT_FLOAT_EQ(layout.FinalSize(), 28);
    EXPECT_TRUE(layout.Overflows());
    // A new scale forces another layout, which finds the same overflow again.
    layout.SetScale(2); // laid out again, same text: no second report
    EXPECT_TRUE(layout.Overflows());
    EXPECT_EQ(Reports(TextIssue::Overflow), 1);
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Warning, "[Text] text overflows its 100x50 box"));

    auto fits = Make("Fits", 40, {300, 100});
    EXPECT_FALSE(fits.Overflows());
    EXPECT_EQ(Reports(TextIssue::Overflow), 1);
}

TEST_F(TextLayoutTest, VisibleCharacterCountRevealsWithoutLayingOutAgain) {
    auto layout = Make("<b>ab</b> <sprite name=coin>c");
    const auto texture = engine::render::Texture::White();
    layout.SetSpriteResolver(
        [&](std::string_view) { return engine::render::Region{texture, {0, 0}, {1, 1}, {10, 10}}; });
    EXPECT_EQ(layout.CharacterCount(), 5); // a, b, blank, sprite, c
    // Taken after CharacterCount has caused the first layout, so any later increase could only
    // come from the reveal.
    const auto builds = layout.BuildCount();
    // (visible characters, quads drawn): the blank draws nothing, the sprite one quad
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {3, 2}, {4, 3}, {5, 4}, {-1, 4}};
    // Three visible characters are a, b and the blank, so two quads. A count of -1 shows
    // everything. Outlines are left out so that each letter counts once.
    for (const auto& [visible, drawn] : cases) {
        layout.SetVisibleCharacters(visible);
        int shown = 0;
        for (const auto& quad : layout.Quads())
            shown += layout.Shows(quad) && quad.Kind != TextQuad::Layer::Outline;
        EXPECT_EQ(shown, drawn) << visible;
    }
    EXPECT_EQ(layout.BuildCount(), builds);
}

TEST_F(TextLayoutTest, SpritesTakeTheirAspectTextureAndColour) {
    auto layout = Make("x<sprite name=\"wide\" color=#FF000080>y<sprite name=gone>", 50);
    const auto texture = engine::render::Texture::White();
    layout.SetSpriteResolver([&](std::string_view name) -> engine::render::Region {
        // The name "gone" ends here: its empty region produces a MissingSprite report and no quad.
        if (name != "wide") return {};
        return {texture, {0.25f, 0.5f}, {0.5f, 0.75f}, {64, 32}};
    });
    std::vector<TextQuad> sprites;
    for (const auto& quad : layout.Quads())
        if (quad.Kind == TextQuad::Layer::Sprite) sprites.push_back(quad);
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_EQ(sprites[0].Texture, texture);
    // A sprite is as high as the text size and takes its width from the picture: 64x32 at size 50
    // gives 100x50.
    EXPECT_NEAR(sprites[0].Max.y - sprites[0].Min.y, 50, 0.01);
    EXPECT_NEAR(sprites[0].Max.x - sprites[0].Min.x, 100, 0.01);
    EXPECT_EQ(sprites[0].UvMin, glm::vec2(0.25f, 0.5f));
    EXPECT_NEAR(sprites[0].Color.r, 1, 0.01);
    // The last two hex digits of the tag's colour are alpha: 0x80 is 128 of 255.
    EXPECT_NEAR(sprites[0].Color.a, 128 / 255.0f, 0.01);
    EXPECT_EQ(Reports(TextIssue::MissingSprite), 1);
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Warning, "[Text] no sprite named \"gone\""));
}

// A sprite asset given to a layout draws its tags ahead of the layout's own resolver; another layout can share it.
TEST_F(TextLayoutTest, ASpriteAssetDrawsTheTagsAheadOfTheLayoutsOwnResolver) {
    const auto texture = engine::render::Texture::White();
    // Each table has its own picture of a "key", told apart by where it sits in the texture.
    auto table = [&](float u) {
        // The offset is captured by value because the parameter is gone once table returns. The
        // texture is captured by reference, as it lives to the end of the test.
        return [&texture, u](std::string_view name) -> engine::render::Region {
            if (name != "key") return {};
            return {texture, {u, 0}, {u + 0.1f, 1}, {10, 10}};
        };
    };
    // The left edge of each sprite in the texture tells which table supplied it: 0 for the
    // layout's own resolver, 0.5 for the asset.
    auto drawn = [](TextLayout& layout) {
        std::vector<float> from;
        for (const auto& quad : layout.Quads())
            if (quad.Kind == TextQuad::Layer::Sprite) from.push_back(quad.UvMin.x);
        return from;
    };
    auto layout = Make("<sprite name=key>", 40);
    layout.SetSpriteResolver(table(0));
    EXPECT_EQ(drawn(layout), std::vector<float>{0});
    auto asset = std::make_shared<const engine::text::SpriteAsset>(engine::text::SpriteAsset{"Rooms", table(0.5f)});
    layout.SetSpriteAsset(asset);
    EXPECT_EQ(layout.GetSpriteAsset(), asset);
    EXPECT_EQ(drawn(layout), std::vector<float>{0.5f});
    auto other = Make("<sprite name=key>", 40);
    other.SetSpriteAsset(layout.GetSpriteAsset());
    EXPECT_EQ(drawn(other), std::vector<float>{0.5f});
    // The layout's own resolver was only overruled, never replaced, so taking the asset away
    // brings it back and also makes the layout build again.
    layout.SetSpriteAsset(nullptr);
    EXPECT_EQ(drawn(layout), std::vector<float>{0}) << "back to the layout's own resolver";
}

TEST_F(TextLayoutTest, OutlinesFollowTheSizeAndComeBeforeTheFills) {
    auto extent = [](TextLayout& layout, TextQuad::Layer kind) {
        for (const auto& quad : layout.Quads())
            if (quad.Kind == kind) return quad.Max.x - quad.Min.x;
        return 0.0f;
    };
    auto title = Make("O", 90);
    // The outline adds its thickness on both sides, 6 units each at size 90. The tolerance covers
    // rounding to whole pixels.
    EXPECT_NEAR(extent(title, TextQuad::Layer::Outline) - extent(title, TextQuad::Layer::Fill), 2 * 6, 1.5);
    auto body = Make("O", 30);
    const float thin = extent(body, TextQuad::Layer::Outline) - extent(body, TextQuad::Layer::Fill);
    EXPECT_GT(thin, 2 * 1.5);
    EXPECT_LT(thin, 2 * 3.5);
    auto none = Make("O", 90);
    none.SetOutline(0);
    EXPECT_EQ(Count(none, TextQuad::Layer::Outline), 0);

    auto word = Make("Word", 60);
    const auto& quads = word.Quads();
    // Four letters in two layers. All outlines come before any fill, so a letter's outline cannot
    // cover the fill of its neighbour.
    ASSERT_EQ(quads.size(), 8u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(quads[i].Kind, TextQuad::Layer::Outline);
    EXPECT_EQ(quads[0].Color, InkColor);
}

TEST_F(TextLayoutTest, LayoutsAreCachedUntilSomethingChanges) {
    auto layout = Make("Cached", 40, {300, 100});
    layout.Quads();
    layout.Quads();
    EXPECT_EQ(layout.BuildCount(), 1u);
    // Setting a value equal to the current one does not mark the layout as changed, so callers may
    // set the same text every frame without a rebuild.
    layout.SetText("Cached");
    layout.SetSize(40);
    layout.SetBoxSize({300, 100});
    EXPECT_FALSE(layout.Update());
    layout.SetText("Changed");
    EXPECT_TRUE(layout.Update());
    layout.SetScale(2);
    EXPECT_TRUE(layout.Update());
    EXPECT_FALSE(layout.Update());
}

TEST_F(TextLayoutTest, GlyphsAreRasterisedAtTheWindowScaleAndKeepTheirDesignSize) {
    auto small = Make("H", 40);
    auto large = Make("H", 40);
    large.SetScale(2);
    // Fills follow outlines, so the last quad is the fill of the H.
    const auto& a = small.Quads().back();
    const auto& b = large.Quads().back();
    EXPECT_NEAR(a.Max.y - a.Min.y, b.Max.y - b.Min.y, 1);
    const float atlas = static_cast<float>(fonts.Atlas().Size());
    // UVs are fractions of the page, so multiplying by its size gives pixels. The quad keeps its
    // size in units while the glyph behind it has twice the pixels.
    EXPECT_NEAR((b.UvMax.y - b.UvMin.y) * atlas, 2 * (a.UvMax.y - a.UvMin.y) * atlas, 2);
}

TEST_F(TextLayoutTest, PreferredSizeMeasuresAtTheNominalSize) {
    auto layout = Make("Hello world", 40);
    const auto natural = layout.PreferredSize();
    EXPECT_NEAR(natural.x, layout.TextSize().x, 0.01);
    EXPECT_NEAR(natural.y, 40 * 1.0f, 0.5f); // one line: Lato's ascent and descent
    // Seven tenths of the natural width cannot hold both words, so they go on two lines.
    const auto wrapped = layout.PreferredSize(natural.x * 0.7f);
    EXPECT_LE(wrapped.x, natural.x * 0.7f);
    // The second line adds a full line distance of about 1.2 em to the first line's 1.0, or about
    // 88 units against 40.
    EXPECT_GT(wrapped.y, natural.y * 2);
}

TEST(GlyphAtlas, PacksUntilFullThenClearsIntoANewGeneration) {
    GlyphAtlas atlas(64, 64);
    int placed = 0;
    // The largest size equals the starting one, so this page cannot grow and Allocate fails once
    // it is full. Each 14-pixel glyph takes 16 with its padding, four to a row and four rows.
    while (atlas.Allocate(14, 14))
        ++placed;
    EXPECT_EQ(placed, 16); // 16 padded cells of 16 pixels in a 64-pixel page
    // Wider than the page itself, so no amount of clearing would help.
    EXPECT_FALSE(atlas.Allocate(70, 4));
    const auto generation = atlas.Generation();
    atlas.Clear();
    EXPECT_EQ(atlas.Generation(), generation + 1);
    const auto rect = atlas.Allocate(2, 2);
    ASSERT_TRUE(rect);
    // Discards whatever was marked before, so that the next TakeDirty reports the Write alone.
    atlas.TakeDirty();
    const std::uint8_t pixels[] = {1, 2, 3, 4};
    // The last argument is the length of a source row, so 3 and 4 form the second row. The dirty
    // area covers the glyph without its padding.
    atlas.Write(*rect, pixels, 2);
    const auto dirty = atlas.TakeDirty();
    EXPECT_EQ(dirty.X, rect->X);
    EXPECT_EQ(dirty.Width, 2);
    EXPECT_EQ(atlas.Pixels()[(rect->Y + 1) * 64 + rect->X + 1], 4);
    EXPECT_TRUE(atlas.TakeDirty().Empty());
}

TEST(GlyphAtlas, GrowsKeepingWhatItHoldsUntilItsLargestSize) {
    GlyphAtlas atlas(32, 64);
    const auto first = atlas.Allocate(2, 1);
    ASSERT_TRUE(first);
    const std::uint8_t pixels[] = {9, 8};
    atlas.Write(*first, pixels, 2);
    const auto generation = atlas.Generation();
    int placed = 1;
    while (atlas.Allocate(14, 14))
        ++placed;
    EXPECT_EQ(atlas.Size(), 64);
    // Growing raises the generation just as clearing does, because a larger page makes earlier UVs
    // wrong even though the pixels stay.
    EXPECT_EQ(atlas.Generation(), generation + 1);
    // An empty 64-pixel page would take 16 such glyphs. The shelves laid out for 32 pixels cost
    // some of that room, so the test asks for 12 only.
    EXPECT_GE(placed, 12); // the shelves of the smaller page stay as they were
    // The glyph keeps its x and y, but the index now uses rows of 64: the old rows were copied one
    // by one into wider ones.
    EXPECT_EQ(atlas.Pixels()[first->Y * 64 + first->X + 1], 8);
}

// The page's coverage is kept by the atlas alone: once the driver has the texture, the texture lets its own copy go,
// and glyphs added later reach it as patches of their rows only.
TEST(GlyphAtlas, ItsTextureKeepsNoCopyOfThePageOnceTheDriverHasIt) {
    GlyphAtlas atlas(64, 64);
    const auto first = atlas.Allocate(2, 1);
    ASSERT_TRUE(first);
    const std::uint8_t glyph[] = {9, 8};
    atlas.Write(*first, glyph, 2);
    const engine::render::TextureRef page = atlas.Texture();
    ASSERT_EQ(page->Pixels().size(), std::size_t(64) * 64);
    EXPECT_EQ(page->Pixels()[first->Y * 64 + first->X + 1], 8);
    // Stands for the upload: after this call the texture gives up its own pixels, and from then on
    // changes arrive as patches.
    page->UploadedPixels();
    EXPECT_TRUE(page->PixelsOnGpuOnly());
    EXPECT_TRUE(page->Pixels().empty());

    const auto second = atlas.Allocate(2, 2);
    ASSERT_TRUE(second);
    const std::uint8_t next[] = {1, 2, 3, 4};
    atlas.Write(*second, next, 2);
    // The same texture object is still in use; an ordinary Write must not replace it.
    EXPECT_EQ(atlas.Texture(), page);
    ASSERT_EQ(page->Patches().size(), 1u);
    EXPECT_EQ(page->Patches()[0].Pixels, std::vector<std::uint8_t>(next, next + 4));
    EXPECT_EQ(atlas.Pixels()[(second->Y + 1) * 64 + second->X + 1], 4);
    // A context that goes reads the page back; the patches still to go up land over it.
    page->RestorePixels(engine::render::PixelBuffer(std::size_t(64) * 64));
    EXPECT_EQ(page->Pixels()[(second->Y + 1) * 64 + second->X + 1], 4);
}

TEST(GlyphAtlasFull, LayoutsLayOutAgainWhenTheAtlasIsCleared) {
    // The page starts at its largest size, so running out of room leads to a clear and not to
    // growth.
    FontLibrary fonts(FontLibrary::DefaultFolders(), 128, 128);
    TextLayout first(fonts);
    first.SetText("ABCDEFGH");
    first.SetSize(40);
    first.Quads();
    const auto generation = fonts.Atlas().Generation();
    TextLayout second(fonts);
    second.SetText("IJKLMNOPQRSTUVWXYZ");
    second.SetSize(40);
    second.Quads();
    EXPECT_GT(fonts.Atlas().Generation(), generation);
    // No setter was called on the first layout. It sees that the atlas generation has moved on and
    // rebuilds, since its UVs now point at other glyphs.
    EXPECT_TRUE(first.Update()); // its glyphs were cleared: rasterised again
}

// Capitals drawn for every letter of the game's languages, tags and the text itself untouched: the layout draws the
// glyphs of the capitals, in the tag's colour where a tag gives one.
TEST_F(TextLayoutTest, UpperCaseDrawsCapitalsOfEveryLetterAndLeavesTagsAndTheTextAlone) {
    const std::string text = "Grátis <color=#ff5252>já</color>: ação, ёлка, Straße, ĳ, ÿ 12:05";
    auto upper = Make(text);
    upper.SetUpperCase(true);
    // The ß stays as it is: capitals are mapped one character to one, so it does not become SS and
    // the character count is unchanged.
    auto capitals = Make("GRÁTIS <color=#ff5252>JÁ</color>: AÇÃO, ЁЛКА, STRAßE, Ĳ, Ÿ 12:05");
    auto fills = [](TextLayout& layout) {
        std::vector<TextQuad> out;
        for (const TextQuad& quad : layout.Quads())
            if (quad.Kind == TextQuad::Layer::Fill) out.push_back(quad);
        return out;
    };
    const auto drawn = fills(upper), expected = fills(capitals);
    ASSERT_EQ(drawn.size(), expected.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
        // Glyphs are shared in the atlas, so equal UVs mean the very same glyph. The capitals are
        // already there when the second layout asks for them.
        EXPECT_EQ(drawn[i].UvMin, expected[i].UvMin) << "glyph " << i;
        EXPECT_EQ(drawn[i].UvMax, expected[i].UvMax) << "glyph " << i;
        EXPECT_EQ(drawn[i].Color, expected[i].Color) << "glyph " << i;
    }
    EXPECT_EQ(upper.Text(), text);
    auto plain = Make(text);
    // Index 1 is the second letter. The first is a capital in both texts and would show no
    // difference.
    EXPECT_NE(fills(plain)[1].UvMin, drawn[1].UvMin) << "r and R are different glyphs";
    upper.SetUpperCase(false);
    EXPECT_EQ(fills(upper)[1].UvMin, fills(plain)[1].UvMin) << "switched off, the small letters are back";
    // ς, the form of sigma at the end of a word, shares its capital with the ordinary one.
    for (auto [small, capital] : {std::pair{U'ω', U'Ω'}, {U'ς', U'Σ'}, {U'ł', U'Ł'}, {U'ž', U'Ž'}, {U'і', U'І'}})
        EXPECT_EQ(ToUpper(small), capital);
    EXPECT_TRUE(reports.empty());
}
