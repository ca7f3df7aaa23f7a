// Drawing text: quads into passes, batching, the world component, and a screenshot of sample lines.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <set>

#include "engine/render/camera.h"
#include "engine/render/device.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/text/text_draw.h"
#include "engine/text/text_mesh.h"
#include "engine/text/text_report.h"
#include "platform/window.h"

using namespace engine;
using namespace engine::text;

namespace {

// A round coin with an ink rim, as an inline sprite's picture.
render::TextureRef CoinTexture() {
    // The buffer starts as all zeros, so pixels neither branch below touches stay fully
    // transparent.
    constexpr int Size = 32;
    std::vector<std::uint8_t> pixels(Size * Size * 4, 0);
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            // Distance runs from the pixel's centre, hence the half, to the picture's middle at
            // 16. Columns 15 and 16 are then equally far from it and the disc comes out symmetric.
            const float d = glm::length(glm::vec2(x + 0.5f, y + 0.5f) - glm::vec2(Size / 2.0f));
            std::uint8_t* p = &pixels[(y * Size + x) * 4];
            // Gold fills up to 12 pixels from the middle and ink from 12 to 15. The outermost
            // pixel centres lie 15.5 or more away, so a clear margin remains at each edge. The
            // screenshot test counts these same two colours.
            if (d < 12)
                p[0] = 0xff, p[1] = 0xc5, p[2] = 0x33, p[3] = 255;
            else if (d < 15)
                p[0] = 0x1b, p[1] = 0x17, p[2] = 0x33, p[3] = 255;
        }
    }
    return render::Texture::FromPixels(Size, Size, pixels);
}

SpriteResolver CoinResolver(const render::TextureRef& coin) {
    // The lambda holds its own copy of the texture reference, so the resolver does not depend on
    // the caller's argument staying alive.
    return [coin](std::string_view name) -> render::Region {
        // An empty region is how a resolver says it does not know the name.
        if (name != "Coin") return {};
        return {coin, {0, 0}, {1, 1}, {32, 32}};
    };
}

glm::mat4 UiBox(glm::vec2 bottomLeftPixels, float pixelsPerUnit) {
    // Scale applies before translation, so a layout point (x, y) lands at corner + (x, y) *
    // pixelsPerUnit. With corner (10, 10) and 0.5, the point (100, 40) goes to (60, 30).
    return glm::scale(glm::translate(glm::mat4(1), glm::vec3(bottomLeftPixels, 0)), glm::vec3(pixelsPerUnit));
}

} // namespace

TEST(TextDraw, ManyLabelsShareTheAtlasAndBatchIntoFewDrawCalls) {
    FontLibrary fonts;
    const auto coin = CoinTexture();
    render::Pass pass(render::PassKind::Ui);
    // The labels outlive the first loop because the second half of the test gives the same ones
    // new text.
    std::vector<std::unique_ptr<TextLayout>> labels;
    for (int i = 0; i < 200; ++i) {
        auto& label = *labels.emplace_back(std::make_unique<TextLayout>(fonts));
        label.SetText(fmt::format("Label {} <color=#5fd35f>+{}</color> <sprite name=Coin>", i, i * 7));
        label.SetSpriteResolver(CoinResolver(coin));
        // Equal to the matrix's scale, so glyphs are rasterised at the size they have on screen.
        label.SetScale(0.5f);
        DrawText(pass, label, UiBox({10, 10.0f + i}, 0.5f));
    }
    // Glyphs of every label come from the one atlas texture; the coins from theirs.
    std::set<std::uint32_t> textures;
    for (const auto& queued : pass.Quads())
        textures.insert(queued.TextureId);
    EXPECT_EQ(textures.size(), 2u);

    // Without sprites, every label's quads go to one texture and one draw call.
    render::Pass plain(render::PassKind::Ui);
    // The new text has no sprite tag, so the coin texture drops out and nothing splits the batch.
    for (auto& label : labels) {
        label->SetText("Plain label 123");
        DrawText(plain, *label, UiBox({10, 10}, 0.5f));
    }
    std::vector<std::uint32_t> order;
    std::vector<render::Batch> batches;
    render::BuildBatches(plain, order, batches);
    EXPECT_EQ(batches.size(), 1u);
}

TEST(TextDraw, QueuesWhatTheRevealShowsTintedAndPlaced) {
    FontLibrary fonts;
    TextLayout label(fonts);
    label.SetText("abc");
    // Without outlines each visible letter makes one quad, so two revealed characters give exactly
    // two. With them the counts below would double.
    label.SetOutline(0);
    render::Pass pass(render::PassKind::Ui);
    label.SetVisibleCharacters(2);
    EXPECT_EQ(DrawText(pass, label, UiBox({100, 50}, 1), {.Tint = {1, 1, 1, 0.5f}}), 2);
    ASSERT_EQ(pass.Quads().size(), 2u);
    const auto& quad = pass.Quads()[0].Shape;
    // The tint multiplies the text colour: opaque text at 0.5 gives alpha 0.5.
    EXPECT_NEAR(quad.Colors[0].a, 0.5f, 1e-6);
    // The text starts at x = 100. One unit of slack allows for a glyph's own overhang to the left.
    EXPECT_GT(quad.Corners[0].x, 99);
    EXPECT_LT(quad.Corners[2].y, 50); // top-aligned in an unbounded box: it hangs below the origin
    EXPECT_EQ(pass.Quads()[0].TextureId, fonts.Atlas().Texture()->Id());
    // A fully transparent tint queues nothing at all, and the returned count says so.
    EXPECT_EQ(DrawText(pass, label, UiBox({0, 0}, 1), {.Tint = {1, 1, 1, 0}}), 0);
}

TEST(TextDraw, QuadsQueuedBeforeTheAtlasGrowsKeepTheirPixels) {
    // The page starts at 64 pixels and may grow to 1024, so the second label forces growth rather
    // than a clear.
    FontLibrary fonts(FontLibrary::DefaultFolders(), 64, 1024);
    render::Pass pass(render::PassKind::Ui);
    TextLayout first(fonts), second(fonts);
    // The letter l is a plain stroke with ink at its centre, which the sampling below relies on. A
    // letter with a hole, such as o, would read empty there.
    first.SetText("ll");
    first.SetOutline(0);
    second.SetText("A page of glyphs that cannot fit in a small atlas: 0123456789");
    second.SetOutline(0);
    DrawText(pass, first, UiBox({0, 100}, 1));
    const auto generation = fonts.Atlas().Generation();
    DrawText(pass, second, UiBox({0, 50}, 1));
    // The generation was read between the two draws. If it had not moved, the page never changed
    // and the checks below would prove nothing.
    ASSERT_NE(fonts.Atlas().Generation(), generation);

    // Every queued glyph shows ink at its centre, in the texture it was queued with.
    const auto quads = pass.Quads();
    EXPECT_NE(quads.front().TextureId, quads.back().TextureId);
    for (const auto* queued : {&quads.front(), &quads[1]}) {
        // Looked up through the pass, not the atlas: the atlas now hands out the grown page, while
        // these quads still name the earlier one.
        const auto& texture = *pass.TextureById(queued->TextureId);
        // Corners 0 and 2 are opposite, so their mean is the middle of the glyph's rectangle.
        const glm::vec2 uv = (queued->Shape.Uvs[0] + queued->Shape.Uvs[2]) * 0.5f;
        const int x = static_cast<int>(uv.x * texture.Width()), y = static_cast<int>(uv.y * texture.Height());
        // The page has one byte per pixel, so the index takes no factor of four. Above 128 means
        // more than half covered.
        EXPECT_GT(texture.Pixels()[static_cast<std::size_t>(y) * texture.Width() + x], 128);
    }
}

TEST(TextMeshInWorld, DrawsAtItsNodeSharpAtTheCameraDistanceAndIsBounded) {
    World world;
    Node& node = world.Instantiate([](Node& root) { root.Add<TextMesh>(); });
    node.SetWorldPosition({1, 2, 5});
    TextMesh& label = *node.Get<TextMesh>();
    label.SetText("Kitchen");
    label.SetSize(0.5f);
    EXPECT_TRUE(label.Shown());
    EXPECT_FALSE(label.WorldBounds()); // not laid out before it knows its resolution

    render::CameraView camera;
    // The node is at z = 5, so the camera stands 10 units in front of it.
    camera.Position = {1, 2, -5};
    camera.Viewport = {540, 960};
    render::Pass pass(render::PassKind::World);
    pass.SetViewProjection(camera.ViewProjection());
    render::DrawContext context;
    context.Viewport = camera.Viewport;
    // Drawing is what lays the text out, since the scale follows from the viewport and the
    // distance. The bounds that were absent above exist from here on.
    label.Draw(pass, context);
    ASSERT_FALSE(pass.Quads().empty());
    const float nearScale = label.Layout().Scale();
    // 0.5 units at 10 units' distance with a 60-degree view on 960 pixels: about 41 pixels to the em.
    EXPECT_NEAR(nearScale * 0.5f, 0.5f / (2 * 10 * std::tan(glm::radians(30.0f))) * 960, 6);

    const auto bounds = label.WorldBounds();
    ASSERT_TRUE(bounds);
    // The bounds centre on the node's own x and y, so this label is laid out around its origin and
    // not to the right of it.
    EXPECT_NEAR(bounds->Centre().x, 1, 0.1);
    EXPECT_NEAR(bounds->Centre().y, 2, 0.1);
    EXPECT_GT(bounds->Max.x - bounds->Min.x, 1.5f); // seven letters of half a unit
    for (const auto& queued : pass.Quads()) {
        EXPECT_GE(queued.Shape.Corners[0].x, bounds->Min.x - 1e-4f);
        EXPECT_LE(queued.Shape.Corners[2].y, bounds->Max.y + 1e-4f);
    }

    // Twice as far: half the pixels, and a new layout only because the resolution changed a step.
    camera.Position = {1, 2, -15};
    pass.Clear();
    pass.SetViewProjection(camera.ViewProjection());
    label.Draw(pass, context);
    // At 20 units the exact scale would be half. The margin, 15% of the near scale, absorbs the
    // stepping.
    EXPECT_NEAR(label.Layout().Scale(), nearScale / 2, nearScale * 0.15f);

    label.SetEnabled(false);
    EXPECT_FALSE(label.Shown());
}

TEST(TextDrawOffscreen, SampleLinesInThreeLanguagesWithColoursSizesASpriteAndOutlines) {
    std::string error;
    const glm::ivec2 size{540, 600};
    auto window = platform::Window::Open({.FixedSize = size}, error);
    ASSERT_TRUE(window) << error;
    ASSERT_TRUE(window->EnsureContext(error)) << error;
    auto gpu = render::Device::Create(error);
    ASSERT_TRUE(gpu) << error;

    FontLibrary fonts;
    const auto coin = CoinTexture();
    const float scale = 0.5f; // a 540-pixel-wide window shows the 1080-unit design at half size
    render::Pass ui(render::PassKind::Ui);
    // One unit is one pixel, with the origin at the bottom left and y upwards, so UiBox positions
    // are window pixels.
    ui.SetViewProjection(glm::orthoLH_NO(0.0f, float(size.x), 0.0f, float(size.y), -1.0f, 1.0f));
    const char* lines[] = {
        "<size=96>VICTORY!</size>",
        "Gold <color=#ffc533>+1,250</color> <sprite name=Coin> → ∞",
        "Ação: coração, pães e <b>três</b> <color=red>maçãs</color>",
        "Привет! <color=#45a8ff>Съешь ещё</color> <size=80%>этих булок</size>",
        "<color=#5fd35fff>Claim</color> <size=28>small print at 28 units</size>",
    };
    float top = size.y - 20;
    std::vector<std::unique_ptr<TextLayout>> layouts;
    for (const char* line : lines) {
        auto& label = *layouts.emplace_back(std::make_unique<TextLayout>(fonts));
        label.SetText(line);
        // This compares pointers, not text: it picks out the first entry of the array, the title.
        label.SetFont(line == lines[0] ? FontStyle::Title : FontStyle::Body);
        label.SetSize(48);
        label.SetScale(scale);
        // 1000 units at half scale are 500 pixels, which leaves 20 on either side of the 540. The
        // zero height is unbounded.
        label.SetBoxSize({1000, 0});
        label.SetHorizontalAlign(HorizontalAlignment::Center);
        label.SetSpriteResolver(CoinResolver(coin));
        // Box y = 0 is its top edge here: the text hangs below the pen.
        DrawText(ui, label, UiBox({20, top}, scale));
        // TextSize is in layout units, so it is scaled to pixels before the pen moves down, plus a
        // 24-pixel gap.
        top -= label.TextSize().y * scale + 24;
    }
    // A wrapped, auto-sized paragraph in a box.
    auto& paragraph = *layouts.emplace_back(std::make_unique<TextLayout>(fonts));
    paragraph.SetText("A longer paragraph wraps at word boundaries inside its box, and shrinks until it fits.");
    paragraph.SetScale(scale);
    paragraph.SetBoxSize({900, 160});
    paragraph.SetAutoSize(true);
    paragraph.SetAutoSizeRange(28, 60);
    paragraph.SetHorizontalAlign(HorizontalAlignment::Center);
    paragraph.SetVerticalAlign(VerticalAlignment::Middle);
    // The panel covers the paragraph's box, 900x160 units at half scale being 450x80 pixels. It is
    // queued first so that the text lies over it.
    ui.Add(render::Quad::Rect({45, 20}, {45 + 450, 20 + 80}, 0, {0, 0}, {1, 1},
                              {0x4a / 255.0f, 0x46 / 255.0f, 0x85 / 255.0f, 1}),
           nullptr);
    DrawText(ui, paragraph, UiBox({45, 20}, scale));
    EXPECT_FALSE(paragraph.Overflows());

    // The background differs from the ink by 23 in red alone, well outside the tolerance of the
    // count below, so it cannot pass for outline.
    gpu->BeginFrame(size, {0x32 / 255.0f, 0x2e / 255.0f, 0x63 / 255.0f, 1});
    gpu->DrawQuads(ui);
    EXPECT_LE(gpu->Stats().DrawCalls, 6); // the panel, then glyphs and the coin
    glm::ivec2 read;
    const auto pixels = gpu->ReadPixels(read);
    ASSERT_EQ(read, size);

    int white = 0, ink = 0, red = 0, gold = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        const int r = pixels[i], g = pixels[i + 1], b = pixels[i + 2];
        // Each comparison adds 0 or 1, so the sums count pixels. The narrow ranges leave out most
        // blended edge pixels.
        white += r > 240 && g > 240 && b > 240;
        ink += std::abs(r - 0x1b) < 6 && std::abs(g - 0x17) < 6 && std::abs(b - 0x33) < 6;
        red += r > 240 && g < 20 && b < 20;
        gold += std::abs(r - 0xff) < 4 && std::abs(g - 0xc5) < 4 && std::abs(b - 0x33) < 4;
    }
    EXPECT_GT(white, 2000); // fills
    EXPECT_GT(ink, 2000);   // outlines under them
    EXPECT_GT(red, 50);     // <color=red>
    EXPECT_GT(gold, 100);   // the coloured number and the coin
    // Drawn from one channel: a byte a pixel, not four.
    const auto& page = *fonts.Atlas().Texture();
    EXPECT_EQ(page.PixelFormat(), render::Texture::Format::Alpha);
    EXPECT_EQ(page.BytesPerPixel(), 1);
    // This holds only after DrawQuads has sent the page to the driver, so it must stay below the
    // drawing.
    EXPECT_TRUE(page.PixelsOnGpuOnly()) << "the driver holds the page; the atlas keeps its coverage";

    // An environment variable can name the picture's path; otherwise it goes to the test's
    // temporary folder.
    const char* shot = std::getenv("MARLOW_TEXT_SHOT");
    const std::string path = shot ? shot : testing::TempDir() + "text_samples.png";
    ASSERT_TRUE(render::SavePng(path, size, pixels, error)) << error;
}
