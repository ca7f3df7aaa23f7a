// What canvases queue for the renderer: in sort order, children after parents, faded by groups, clipped by masks.
#include <gtest/gtest.h>

#include "engine/anim/rig_player.h"
#include "engine/render/atlas.h"
#include "engine/render/camera.h"
#include "engine/render/scene_renderer.h"
#include "engine/text/text_mesh.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rig.h"
#include "platform/resource_store.h"
#include "support/no_surface.h"
#include "ui_fixture.h"

namespace {

using namespace uitest;

using testsupport::NoSurface;

class CanvasDrawing : public UiFixture {
protected:
    CanvasDrawing() {
        std::vector<uint8_t> pixels(32 * 32 * 4, 255);
        picture = atlas.Add(32, 32, pixels, {8, 8, 8, 8});
    }
    Image& Picture(Node& parent, const std::string& name, glm::vec2 at, glm::vec2 size, glm::vec4 color) {
        Node& node = Box(parent, name, {0.5f, 0.5f}, at, size);
        auto& image = *node.Get<Image>();
        image.Sprite = picture;
        image.Color = color;
        image.PixelsPerUnit = 1;
        image.Type = ImageType::Sliced;
        return image;
    }
    const render::Pass& Collect() {
        renderer.Collect({1080, 1920});
        return renderer.Ui();
    }
    // The quads' colours' red channel, in draw order: each test picture has its own.
    static std::vector<float> Reds(const render::Pass& pass) {
        std::vector<uint32_t> order;
        std::vector<render::Batch> batches;
        render::BuildBatches(pass, order, batches);
        std::vector<float> reds;
        for (uint32_t index : order) {
            const float red = pass.Quads()[index].Shape.Colors[0].r;
            if (reds.empty() || reds.back() != red) reds.push_back(red);
        }
        return reds;
    }

    render::Atlas atlas{256};
    render::Region picture;
    NoSurface surface;
    render::SceneRenderer renderer{surface};
};

TEST_F(CanvasDrawing, CanvasesDrawInSortOrderAndChildrenAfterParents) {
    Node& overlay = world.ActiveScene().CreateNode("Overlay");
    overlay.Add<Canvas>().SetSortOrder(10);
    // Made first but sorted above the main canvas.
    Picture(overlay, "Popup", {0, 0}, {100, 100}, {0.9f, 1, 1, 1});
    Image& panel = Picture(*canvasNode, "Panel", {0, 0}, {500, 500}, {0.1f, 1, 1, 1});
    Picture(panel.GetNode(), "Child", {0, 0}, {50, 50}, {0.3f, 1, 1, 1});
    Picture(*canvasNode, "Later", {0, 300}, {50, 50}, {0.5f, 1, 1, 1});
    const auto& pass = Collect();
    EXPECT_EQ(Reds(pass), (std::vector<float>{0.1f, 0.3f, 0.5f, 0.9f}));

    // Sliced pictures of one atlas batch together, whatever their number.
    std::vector<uint32_t> order;
    std::vector<render::Batch> batches;
    render::BuildBatches(pass, order, batches);
    EXPECT_EQ(pass.Quads().size(), 4u * 9u);
    EXPECT_EQ(batches.size(), 1u);
}

TEST_F(CanvasDrawing, GraphicsThatDoNotOverlapBatchByTexture) {
    // Five rows, each a picture with a plain colour (another texture) on top of it.
    for (int row = 0; row < 5; ++row) {
        Image& background = Picture(*canvasNode, "Row", {0, float(row) * 150}, {400, 100}, {0.2f, 1, 1, 1});
        Node& mark = Box(background.GetNode(), "Mark", {0.5f, 0.5f}, {0, 0}, {50, 50});
        mark.Get<Image>()->Color = {0.7f, 1, 1, 1};
    }
    const auto& pass = Collect();
    std::vector<uint32_t> order;
    std::vector<render::Batch> batches;
    render::BuildBatches(pass, order, batches);
    // Every picture first, then every mark: two draw calls, and each mark still above its row.
    EXPECT_EQ(batches.size(), 2u);
    EXPECT_EQ(Reds(pass), (std::vector<float>{0.2f, 0.7f}));
}

TEST_F(CanvasDrawing, GroupsFadeMasksClipAndHiddenNodesDrawNothing) {
    Image& panel = Picture(*canvasNode, "Panel", {0, 0}, {400, 200}, {1, 1, 1, 0.5f});
    auto& outer = panel.GetNode().Add<CanvasGroup>();
    outer.SetAlpha(0.5f);
    panel.GetNode().Add<RectMask>();
    Image& inner = Picture(panel.GetNode(), "Inner", {0, 0}, {800, 100}, {1, 1, 1, 1});
    inner.GetNode().Add<CanvasGroup>().SetAlpha(0.5f);
    Image& hidden = Picture(*canvasNode, "Hidden", {0, 0}, {10, 10}, {1, 1, 1, 1});
    hidden.GetNode().SetActive(false);

    const auto& pass = Collect();
    ASSERT_EQ(pass.Quads().size(), 18u);
    // The panel: its own alpha times its group's. Its child: both groups.
    EXPECT_FLOAT_EQ(pass.Quads()[0].Shape.Colors[0].a, 0.25f);
    EXPECT_FLOAT_EQ(pass.Quads()[9].Shape.Colors[0].a, 0.25f);
    EXPECT_EQ(pass.Quads()[0].ClipIndex, 0);
    ASSERT_NE(pass.Quads()[9].ClipIndex, 0);
    const render::ClipRect clip = pass.ClipAt(pass.Quads()[9].ClipIndex);
    EXPECT_EQ(clip, (render::ClipRect{540 - 200, 960 - 100, 400, 200}));
    // A group at alpha 0 draws nothing.
    outer.SetAlpha(0);
    EXPECT_TRUE(Collect().Quads().empty());
}

TEST_F(CanvasDrawing, APictureThatKeepsItsAspectIsCentredInItsRectangle) {
    Image& icon = Picture(*canvasNode, "Icon", {0, 0}, {400, 100}, {1, 1, 1, 1});
    icon.Type = ImageType::Simple;
    icon.PreserveAspect = true;
    const auto& pass = Collect();
    ASSERT_EQ(pass.Quads().size(), 1u);
    const auto& corners = pass.Quads()[0].Shape.Corners;
    EXPECT_FLOAT_EQ(corners[0].x, 540 - 50);
    EXPECT_FLOAT_EQ(corners[2].x, 540 + 50);
    EXPECT_FLOAT_EQ(corners[0].y, 960 - 50);
}

TEST_F(CanvasDrawing, FilledImagesCoverTheirShare) {
    Image& bar = Picture(*canvasNode, "Bar", {0, 0}, {400, 100}, {1, 1, 1, 1});
    bar.Type = ImageType::Filled;
    bar.FillAmount = 0.25f;
    const auto& pass = Collect();
    ASSERT_EQ(pass.Quads().size(), 1u);
    const auto& corners = pass.Quads()[0].Shape.Corners;
    EXPECT_FLOAT_EQ(corners[0].x, 340);
    EXPECT_FLOAT_EQ(corners[2].x, 440);
    // The picture is cut, not squeezed: the quad shows a quarter of its width.
    const auto& uvs = pass.Quads()[0].Shape.Uvs;
    EXPECT_NEAR(uvs[2].x - uvs[0].x, (picture.UvMax.x - picture.UvMin.x) * 0.25f, 1e-6f);

    // Radially, a quarter from the bottom clockwise is the bottom-left quadrant: two triangles split at the corner.
    bar.Fill = FillMethod::Radial360;
    const auto& radial = Collect();
    ASSERT_EQ(radial.Quads().size(), 2u);
    for (const auto& quad : radial.Quads())
        for (const glm::vec3& corner : quad.Shape.Corners) {
            EXPECT_LE(corner.x, 540 + 1e-3f);
            EXPECT_LE(corner.y, 960 + 1e-3f);
        }
}

TEST_F(CanvasDrawing, ADimLayerLeavesARoundedHoleThatTapsGoThrough) {
    Node& target = Box(*canvasNode, "Target", {0.5f, 0.5f}, {0, -400}, {300, 120});
    int taps = 0;
    struct Counter : Component, input::PointerClickHandler {
        int* Count = nullptr;
        void OnPointerClick(input::PointerEvent&) override { ++*Count; }
    };
    target.Add<Counter>().Count = &taps;
    Node& dimNode = canvasNode->AddChild("Dim");
    RectTransform::Of(dimNode).Stretch();
    auto& dim = dimNode.Add<DimLayer>();
    dim.HighlightRect(RectTransform::Of(target), 10);
    ASSERT_TRUE(dim.Hole);
    EXPECT_FLOAT_EQ(dim.Hole->Size.x, 320);

    Tap({540, 560});
    EXPECT_EQ(taps, 1);
    // Outside the hole, and in its rounded-off corner, the dim takes the tap.
    Tap({540, 1200});
    Tap({540 - 160 + 2, 560 - 70 + 2});
    EXPECT_EQ(taps, 1);
    dim.ClearHole();
    Tap({540, 560});
    EXPECT_EQ(taps, 1);

    dim.HighlightRect(RectTransform::Of(target), 10);
    const auto& pass = Collect();
    // The target's own picture, four bands around the hole and four rounded corners.
    EXPECT_EQ(pass.Quads().size(), 1u + 4u + 4u);
}

TEST_F(CanvasDrawing, AFigureStandsInsideItsRectangle) {
    auto& pictures = render::PictureStore::Main();
    pictures.Clear();
    pictures.SetReader([](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); });
    pictures.SetScale(1);
    RigLibrary::Main().SetReader(
        [](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); });
    Node& portrait = Box(*canvasNode, "Portrait", {0.5f, 0.5f}, {0, 0}, {300, 400}, false);
    auto& player = portrait.Add<RigPlayer>();
    ASSERT_TRUE(player.SetRig("rigs/squad.json"));
    ASSERT_TRUE(player.SetSkin("hero", "pistol"));
    player.Advance(0);
    portrait.Add<UiRig>();
    Frame();
    EXPECT_TRUE(player.RealTime());

    const auto& pass = Collect();
    ASSERT_GT(pass.Quads().size(), 3u);
    glm::vec2 min(1e9f), max(-1e9f);
    for (const auto& quad : pass.Quads())
        for (const glm::vec3& corner : quad.Shape.Corners) {
            min = glm::min(min, glm::vec2(corner));
            max = glm::max(max, glm::vec2(corner));
        }
    // Inside the rectangle (a pose may swing a part a little past the set-up box), feet on its bottom edge.
    EXPECT_GE(min.x, 540 - 150 - 20);
    EXPECT_LE(max.x, 540 + 150 + 20);
    EXPECT_NEAR(min.y, 960 - 200, 20);
    EXPECT_LE(max.y, 960 + 200 + 20);
    pictures.Clear();
}

TEST_F(CanvasDrawing, LabelsDrawTheirTextInsideTheirRectangle) {
    Node& node = Box(*canvasNode, "Title", {0.5f, 0.5f}, {0, 0}, {600, 120}, false);
    auto& label = node.Add<Label>();
    label.Style.Size = 60;
    label.SetText("Backpack");
    const auto& pass = Collect();
    ASSERT_FALSE(pass.Quads().empty());
    for (const auto& quad : pass.Quads())
        for (const glm::vec3& corner : quad.Shape.Corners) {
            EXPECT_GT(corner.x, 540 - 300 - 10);
            EXPECT_LT(corner.x, 540 + 300 + 10);
        }
    // A layout reads the label's size.
    EXPECT_GT(label.PreferredSize(0), 100);
    EXPECT_GT(label.PreferredSize(1), 50);
    EXPECT_FALSE(label.Overflows());
}

// A text parked in a pool is switched off: a label or a world text keeps no layout then, inline sprite and all, and
// once enabled again it draws exactly as before.
TEST_F(CanvasDrawing, TextSwitchedOffKeepsNoLayoutAndDrawsAsBeforeOnceEnabledAgain) {
    const std::string text = "Coins <color=#ffc533>+1,250</color> <sprite name=Coin>";
    const auto coin = [this](std::string_view) { return picture; };
    // The quads of one frame, by their corners, texture coordinates and colours.
    const auto shape = [](const render::Pass& pass) {
        std::vector<float> values;
        for (const auto& quad : pass.Quads())
            for (size_t corner = 0; corner < 4; ++corner)
                for (float value : {quad.Shape.Corners[corner].x, quad.Shape.Corners[corner].y,
                                    quad.Shape.Uvs[corner].x, quad.Shape.Uvs[corner].y, quad.Shape.Colors[corner].r})
                    values.push_back(value);
        return values;
    };

    Node& node = Box(*canvasNode, "Reward", {0.5f, 0.5f}, {0, 0}, {800, 120}, false);
    auto& label = node.Add<Label>();
    label.Style.Size = 60;
    label.SetText(text);
    label.Layout().SetSpriteResolver(coin);
    const std::vector<float> shown = shape(Collect());
    ASSERT_FALSE(shown.empty());
    ASSERT_GT(label.Layout().HeldBytes(), 0u);
    node.SetActive(false);
    Frame();
    EXPECT_EQ(label.Layout().HeldBytes(), 0u) << "the label";
    node.SetActive(true);
    Frame();
    EXPECT_EQ(shape(Collect()), shown);

    World stage;
    Node& floating = stage.Instantiate([](Node& root) { root.Add<TextMesh>(); });
    auto& mesh = *floating.Get<TextMesh>();
    mesh.SetText(text);
    mesh.Layout().SetSpriteResolver(coin);
    render::CameraView camera;
    camera.Position = {0, 0, -10};
    camera.Viewport = {540, 960};
    render::DrawContext context;
    context.Viewport = camera.Viewport;
    const auto draw = [&] {
        render::Pass pass(render::PassKind::World);
        pass.SetViewProjection(camera.ViewProjection());
        mesh.Draw(pass, context);
        return shape(pass);
    };
    const std::vector<float> drawn = draw();
    ASSERT_FALSE(drawn.empty());
    floating.SetActive(false);
    EXPECT_EQ(mesh.Layout().HeldBytes(), 0u) << "the world text";
    floating.SetActive(true);
    EXPECT_EQ(draw(), drawn);
}

} // namespace
