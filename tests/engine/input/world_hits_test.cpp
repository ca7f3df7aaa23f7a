#include <gtest/gtest.h>

#include <set>

#include "../ui/ui_fixture.h"
#include "engine/input/world_raycaster.h"
#include "engine/render/box_renderer.h"
#include "engine/render/camera_component.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"

namespace {

using namespace uitest;

class WorldHits : public UiFixture {
protected:
    WorldHits() {
        Node& eye = world.ActiveScene().CreateNode("Camera");
        eye.SetLocalPosition({0, 0, -10});
        camera = &eye.Add<Camera>();
        camera->SetPixelSize({1080, 1920});
        input::AddWorldRaycaster(events);
    }
    Node& Crate(const std::string& name, glm::vec3 at) {
        Node& node = world.ActiveScene().CreateNode(name);
        node.SetLocalPosition(at);
        node.Add<input::BoxCollider>().Size = {2, 2, 2};
        return node;
    }
    std::vector<std::string> Names(glm::vec2 at) {
        std::vector<std::string> out;
        for (const auto& hit : events.RaycastAll(at))
            out.push_back(hit.Target->Name());
        return out;
    }
    Camera* camera = nullptr;
};

TEST_F(WorldHits, UiComesFirstThenWorldCanvasesThenBoxesNearestFirst) {
    Crate("Far", {0, 0, 5});
    Node& near = Crate("Near", {0, 0, 0});
    // A room: a lit box is hit as it is drawn.
    Node& room = world.ActiveScene().CreateNode("Room");
    room.SetLocalPosition({0, 0, 20});
    room.Add<BoxRenderer>().SetSize({10, 10, 10});
    const glm::vec2 centre(540, 960);
    EXPECT_EQ(Names(centre), (std::vector<std::string>{"Near", "Far", "Room"}));
    // Measured along the ray from where it leaves the camera (its near plane).
    EXPECT_NEAR(events.RaycastAll(centre)[0].Distance, 9 - camera->NearClip(), 1e-3f);
    EXPECT_TRUE(Names({20, 20}).empty());

    // A sign standing in the world, in front of the near box.
    Node& sign = world.ActiveScene().CreateNode("Sign");
    sign.SetLocalPosition({0, 0, -2});
    sign.SetLocalScale(glm::vec3(0.01f));
    sign.Add<Canvas>().SetMode(RenderMode::World);
    RectTransform::Of(sign).Place({0.5f, 0.5f}, {0, 0}, {100, 100});
    Box(sign, "Board", {0.5f, 0.5f}, {0, 0}, {100, 100});
    // And a screen button over everything.
    Box(*canvasNode, "Button", {0.5f, 0.5f}, {0, 0}, {50, 50}).Add<Button>();
    EXPECT_EQ(Names(centre), (std::vector<std::string>{"Button", "Board", "Near", "Far", "Room"}));

    // A tap beside the button but on the box reaches the box's handler.
    struct Tapped : Component, input::PointerClickHandler {
        int Count = 0;
        void OnPointerClick(input::PointerEvent&) override { ++Count; }
    };
    auto& tapped = near.Add<Tapped>();
    sign.SetActive(false);
    Tap(centre + glm::vec2(60, 0));
    EXPECT_EQ(tapped.Count, 1);
    EXPECT_FALSE(events.IsPointerOverUi());
}

TEST_F(WorldHits, ACameraCanvasFillsTheViewAndIsHitThroughIt) {
    Node& hudNode = world.ActiveScene().CreateNode("Hud");
    auto& hud = hudNode.Add<Canvas>();
    hud.SetMode(RenderMode::ScreenCamera);
    hud.SetPlaneDistance(5);
    hudNode.Add<CanvasScaler>();
    hud.Refresh();
    // The canvas's corners fall on the screen's corners, and it is 1080 x 1920 units like a screen canvas.
    const auto corners = RectTransform::Of(hudNode).WorldCorners();
    const glm::vec3 bottomLeft = camera->WorldToScreenPoint(corners[0]);
    const glm::vec3 topRight = camera->WorldToScreenPoint(corners[2]);
    EXPECT_NEAR(bottomLeft.x, 0, 0.05f);
    EXPECT_NEAR(bottomLeft.y, 0, 0.05f);
    EXPECT_NEAR(topRight.x, 1080, 0.05f);
    EXPECT_NEAR(topRight.y, 1920, 0.05f);
    EXPECT_NEAR(bottomLeft.z, 5, 1e-3f);
    EXPECT_EQ(RectTransform::Of(hudNode).Size(), glm::vec2(1080, 1920));

    Box(hudNode, "Corner", {0, 0}, {100, 100}, {200, 200});
    EXPECT_EQ(Names({100, 100}), (std::vector<std::string>{"Corner"}));
    EXPECT_TRUE(Names({300, 300}).empty());
}

// What a pointer hits is found alone, from the front, without listing what lies behind: it must be the first of
// all the hits wherever the pointer is, on a screen of everything that decides what lies in front.
TEST_F(WorldHits, TheFrontHitAloneIsTheFirstOfAllTheHits) {
    Scene& scene = world.ActiveScene();
    Crate("Crate", {0, 0, 0});
    Node& room = scene.CreateNode("Room");
    room.SetLocalPosition({0, 0, 20});
    room.Add<BoxRenderer>().SetSize({30, 30, 10});
    Node& sign = scene.CreateNode("Sign");
    sign.SetLocalPosition({0.5f, 0.5f, -2});
    sign.SetLocalScale(glm::vec3(0.004f));
    sign.Add<Canvas>().SetMode(RenderMode::World);
    RectTransform::Of(sign).Place({0.5f, 0.5f}, {0, 0}, {100, 100});
    Box(sign, "Board", {0.5f, 0.5f}, {0, 0}, {100, 100});

    // Drawing order: a child in front of its parent, a later sibling in front of an earlier one.
    Node& back = Box(*canvasNode, "Back", {0.5f, 0.5f}, {-350, 0}, {300, 1200});
    Box(back, "BackChild", {0.5f, 0.5f}, {100, 300}, {300, 300});
    Box(*canvasNode, "Over", {0.5f, 0.5f}, {-300, 100}, {200, 200});
    // Rows of a list that run past its mask.
    Node& list = Box(*canvasNode, "List", {0.5f, 0.5f}, {200, -300}, {400, 400});
    list.Add<RectMask>();
    for (int i = 0; i < 4; ++i)
        Box(list, "Row" + std::to_string(i), {0.5f, 0.5f}, {150.0f * float(i) - 100, 0}, {140, 120});
    // A group that lets rays through, with one child group that ignores it.
    Node& ghost = Box(*canvasNode, "Ghost", {0.5f, 0.5f}, {0, 500}, {600, 300});
    ghost.Add<CanvasGroup>().SetBlocksRaycasts(false);
    Box(ghost, "Solid", {0.5f, 0.5f}, {150, 0}, {200, 200}).Add<CanvasGroup>().SetIgnoreParentGroups(true);
    Box(ghost, "See-through", {0.5f, 0.5f}, {-150, 0}, {200, 200});
    // A nested canvas sorted behind its parent, and one that draws as part of it.
    Node& behind = Box(*canvasNode, "Behind", {0.5f, 0.5f}, {-100, -600}, {400, 300});
    auto& behindCanvas = behind.Add<Canvas>();
    behindCanvas.SetOverrideSorting(true);
    behindCanvas.SetSortOrder(-1);
    Box(behind, "BehindChild", {0.5f, 0.5f}, {0, 0}, {200, 200});
    Box(*canvasNode, "Cover", {0.5f, 0.5f}, {-100, -600}, {100, 600});
    Node& inlined = Box(*canvasNode, "Inlined", {0.5f, 0.5f}, {300, 200}, {200, 200});
    inlined.Add<Canvas>();
    Box(inlined, "InlinedChild", {0.5f, 0.5f}, {50, 50}, {200, 200});
    // Two canvases of one sort order over the rest: the later one in front.
    for (const char* name : {"First", "Second"}) {
        Node& node = scene.CreateNode(name);
        node.Add<Canvas>().SetSortOrder(2);
        node.Add<CanvasScaler>();
        Box(node, std::string(name) + "Box", {0.5f, 0.5f}, {name[0] == 'F' ? 300.0f : 400.0f, 700}, {300, 300});
    }
    // A dim along the bottom.
    Node& dimNode = scene.CreateNode("Dim");
    dimNode.Add<Canvas>().SetSortOrder(9);
    dimNode.Add<CanvasScaler>();
    Node& layer = dimNode.AddChild("Layer");
    RectTransform::Of(layer).Stretch();
    layer.Add<DimLayer>().Hole = Rect{{-540, -760}, {1080, 1720}};
    Frame();

    std::set<std::string> seen;
    for (float x = 10; x < 1080; x += 40)
        for (float y = 10; y < 1920; y += 40) {
            const glm::vec2 at(x, y);
            const auto all = events.RaycastAll(at);
            const input::RaycastHit front = events.RaycastFront(at);
            if (all.empty()) {
                EXPECT_FALSE(front) << x << "," << y;
                continue;
            }
            ASSERT_TRUE(front) << x << "," << y;
            EXPECT_EQ(front.Target->Name(), all[0].Target->Name()) << x << "," << y;
            EXPECT_EQ(front.Module, all[0].Module);
            EXPECT_EQ(front.SortOrder, all[0].SortOrder);
            EXPECT_EQ(front.Distance, all[0].Distance);
            EXPECT_EQ(front.WorldPosition, all[0].WorldPosition);
            EXPECT_EQ(front.ScreenPosition, at);
            seen.insert(front.Target->Name());
        }
    // Every layer of the screen came first somewhere; those masked off or passing rays never did.
    EXPECT_EQ(seen, (std::set<std::string>{"Back", "BackChild", "Behind", "BehindChild", "Board", "Cover", "FirstBox",
                                           "Inlined", "InlinedChild", "Layer", "List", "Over", "Row0", "Row1", "Row2",
                                           "SecondBox", "Solid"}));
}

TEST_F(UiFixture, VisibleGraphicsListWhatShowsAndWhatTakesTaps) {
    Node& panel = Box(*canvasNode, "Panel", {0.5f, 0.5f}, {0, 0}, {600, 400});
    Node& ok = Box(panel, "Ok", {0.5f, 0.5f}, {0, -100}, {300, 100});
    ok.Add<Button>();
    Node& caption = ok.AddChild("Caption");
    RectTransform::Of(caption).Stretch();
    caption.Add<Label>().SetText("OK");
    Node& faded = Box(*canvasNode, "Faded", {0.5f, 0.5f}, {0, 500}, {100, 100});
    faded.Add<CanvasGroup>().SetAlpha(0);
    Box(*canvasNode, "Offscreen", {0.5f, 0.5f}, {2000, 0}, {100, 100});

    const auto visible = UiSystem::Visible();
    std::vector<std::string> names;
    for (const auto& item : visible)
        names.push_back(item.Target->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Panel", "Ok", "Caption"}));
    EXPECT_EQ(visible[2].Text, "OK");
    EXPECT_TRUE(visible[1].Interactable);
    EXPECT_FALSE(visible[0].Interactable);
    EXPECT_EQ(visible[1].ScreenRect, (Rect{{540 - 150, 960 - 150}, {300, 100}}));
}

} // namespace
