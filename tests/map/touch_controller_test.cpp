#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/event_system.h"
#include "engine/input/world_raycaster.h"
#include "engine/render/camera_component.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"
#include "map/battle_camera_config.h"
#include "map/camera/camera_pan_zoom_controller.h"
#include "map/interactable.h"
#include "map/tap_effect.h"
#include "map/touch_controller.h"
#include "run/game_play_manager.h"

namespace {

using marlow::TapEffect;
using marlow::TouchController;

// A tap target that writes down its taps.
class Target : public engine::Component, public marlow::IInteractable {
public:
    std::vector<std::string>* log = nullptr;
    void OnInteract() override { log->push_back(GetNode().Name()); }
};

// A camera at z -10 looking along +z at two targets: "Left" around x -2 and "Right" around x 2, both on the screen's
// middle row (left about x 300 px, right about x 780 px on the 1080 x 1920 screen).
class Touch : public ::testing::Test {
protected:
    Touch() {
        engine::ui::Screen::SetSize({1080, 1920});
        events.Attach(world);
        ui.Attach(world, &events);
        engine::Scene& scene = world.ActiveScene();
        engine::Node& rig = scene.CreateNode("Rig");
        engine::Node& eye = rig.AddChild("Eye");
        eye.SetTag("MainCamera");
        eye.SetLocalPosition({0, 0, -10});
        eye.Add<engine::Camera>().SetPixelSize({1080, 1920});
        camera = &rig.Add<marlow::CameraPanZoomController>();
        camera->useSecondaryRigZoom = true;
        camera->syncRigZoomFromFieldOfViewOnAwake = false;
        camera->followMainPlayerAgentWhenMoving = false;
        camera->cameraRigParent = engine::Ref<engine::Node>(rig);
        camera->battleCameraConfig = std::make_shared<marlow::BattleCameraConfig>();
        AddTarget("Left", {-2, 0, 0});
        AddTarget("Right", {2, 0, 0});
        touch = &scene.CreateNode("Touch").Add<TouchController>();
        gamePlay = &scene.CreateNode("GamePlayManager").Add<marlow::GamePlayManager>();
        Frame();
    }
    ~Touch() override { engine::tween::KillAll(); }

    void AddTarget(const char* name, glm::vec3 at) {
        engine::Node& node = world.ActiveScene().CreateNode(name);
        node.SetWorldPosition(at);
        node.Add<engine::input::BoxCollider>().Size = {2, 2, 1};
        node.Add<Target>().log = &taps;
    }
    void Frame(double seconds = 1.0 / 60) { world.Frame(seconds, false); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    engine::input::Input& In() { return events.GetInput(); }
    void Tap(glm::vec2 at, int pointer = engine::input::MousePointerId) {
        In().PointerDown(pointer, at);
        In().PointerUp(pointer, at);
        Frame();
    }

    static constexpr glm::vec2 Left{300, 960};
    static constexpr glm::vec2 Right{780, 960};
    static constexpr glm::vec2 Empty{540, 1700};

    engine::World world;
    engine::input::EventSystem events;
    engine::ui::UiSystem ui;
    marlow::CameraPanZoomController* camera = nullptr;
    TouchController* touch = nullptr;
    marlow::GamePlayManager* gamePlay = nullptr;
    std::vector<std::string> taps;
};

TEST_F(Touch, ATapRunsAfterTheDoubleTapWindowAndOnlyTheLastTargetOfQuickTapsRuns) {
    EXPECT_FALSE(touch->GetInteractableAtPosition(Empty));
    Tap(Left);
    Frames(6); // 0.1 s
    Tap(Right);
    Frames(12); // 0.2 s after the second tap
    EXPECT_TRUE(taps.empty());
    Frames(2);
    EXPECT_EQ(taps, std::vector<std::string>{"Right"});

    for (int pointer : {engine::input::MousePointerId, 0}) {
        taps.clear();
        Tap(Left, pointer);
        Frames(3);
        Tap(Left, pointer); // a double tap fits the camera instead (on rooms)
        Frames(30);
        EXPECT_TRUE(taps.empty()) << pointer;
        EXPECT_FALSE(touch->HasPendingSingleTap());
    }
}

TEST_F(Touch, APressThatTravelsPansTheCameraCancelsTheWaitingTapAndTapsNothing) {
    for (int pointer : {engine::input::MousePointerId, 0}) {
        taps.clear();
        camera->GetNode().SetWorldPosition({0, 0, 0});
        Tap(Right, pointer);
        ASSERT_TRUE(touch->HasPendingSingleTap());
        In().PointerDown(pointer, Left);
        Frame();
        for (int step = 1; step <= 4; ++step) {
            In().PointerMove(pointer, Left + glm::vec2(10 * step, 0));
            Frame();
        }
        EXPECT_TRUE(touch->IsPanActive()) << pointer;
        EXPECT_FALSE(touch->HasPendingSingleTap()) << pointer;
        In().PointerUp(pointer, Left + glm::vec2(40, 0));
        Frames(20);
        EXPECT_TRUE(taps.empty()) << pointer;
        // The finger went right and the view follows it, so the rig moves left: the mouse's first pan step covers
        // the whole way since the press, a finger pans by its moves once it is panning.
        const float pixels = pointer == engine::input::MousePointerId ? 40 : 20;
        EXPECT_NEAR(camera->GetNode().WorldPosition().x, -pixels * (0.008f + 0.012f * 0.35f), 1e-4f) << pointer;
    }
}

TEST_F(Touch, APressThatBeginsOverTheInterfaceNeverTapsPansOrRipples) {
    gamePlay->SetIsPlaying(true);
    engine::Node& canvas = world.ActiveScene().CreateNode("Hud");
    canvas.Add<engine::ui::Canvas>();
    canvas.Add<engine::ui::CanvasScaler>();
    engine::Node& panel = canvas.AddChild("Panel");
    engine::ui::RectTransform::Of(panel).Place({0, 0.5f}, {300, 0}, {500, 400});
    panel.Add<engine::ui::Image>();
    Frame();
    for (int pointer : {engine::input::MousePointerId, 0}) {
        Tap(Left, pointer);
        In().PointerDown(pointer, Left);
        Frame();
        In().PointerMove(pointer, Left + glm::vec2(200, 0));
        Frame();
        In().PointerUp(pointer, Left + glm::vec2(200, 0));
        Frames(20);
        EXPECT_TRUE(taps.empty()) << pointer;
        EXPECT_EQ(camera->GetNode().WorldPosition(), glm::vec3(0)) << pointer;
        EXPECT_FALSE(TapEffect::Instance() && TapEffect::Instance()->RunningCount() > 0) << pointer;
    }
}

TEST_F(Touch, APinchZoomsFromItsSecondFrameAndLiftingAFingerEndsIt) {
    gamePlay->SetIsPlaying(true);
    camera->rigZoomOut01 = 0.5f;
    Tap(Left, 0); // an earlier tap where the pinch will begin
    Frames(30);
    ASSERT_EQ(taps, std::vector<std::string>{"Left"});
    ASSERT_EQ(TapEffect::Instance()->RunningCount(), 0);
    taps.clear();
    In().PointerDown(0, Left);
    In().PointerDown(1, Left + glm::vec2(200, 0));
    Frame();
    EXPECT_FLOAT_EQ(touch->PinchPreviousDistance(), 200);
    EXPECT_EQ(camera->rigZoomOut01, 0.5f) << "the first frame only measures";
    In().PointerMove(1, Left + glm::vec2(300, 0)); // spread by 100 px: zoom in by 0.4 wheel steps
    Frame();
    EXPECT_NEAR(camera->rigZoomOut01, 0.5f - 0.08f * 0.4f, 1e-5f);
    In().PointerUp(1, Left + glm::vec2(300, 0));
    Frame();
    EXPECT_EQ(touch->PinchPreviousDistance(), -1);
    // The finger that stayed where the pinch began is lifted: that ends the pinch, it taps nothing.
    In().PointerUp(0, Left);
    Frames(20);
    EXPECT_TRUE(taps.empty());
    EXPECT_FALSE(TapEffect::Instance() && TapEffect::Instance()->RunningCount() > 0);
}

// The usual way out of a pinch: one finger lifts and the other moves on in the same frame. The view follows that
// finger's own movement, from where it was, whatever the pinch did meanwhile.
TEST_F(Touch, TheFingerLeftFromAPinchPansByItsOwnMovement) {
    camera->GetNode().SetWorldPosition({0, 0, 0});
    const float perPixel = 0.008f + 0.012f * camera->rigZoomOut01;
    In().PointerDown(0, Left);
    In().PointerDown(1, Left + glm::vec2(200, 0));
    Frame();
    // Both fingers slide right together: the gap stays, so nothing zooms and nothing pans.
    for (int step = 1; step <= 2; ++step) {
        In().PointerMove(0, Left + glm::vec2(10 * step, 0));
        In().PointerMove(1, Left + glm::vec2(200 + 10 * step, 0));
        Frame();
    }
    ASSERT_NEAR(camera->GetNode().WorldPosition().x, 0, 1e-5f);
    In().PointerUp(1, Left + glm::vec2(220, 0));
    In().PointerMove(0, Left + glm::vec2(30, 0));
    Frame();
    EXPECT_NEAR(camera->GetNode().WorldPosition().x, -10 * perPixel, 1e-4f) << "a 10-pixel move pans 10 pixels";
    In().PointerMove(0, Left + glm::vec2(40, 0));
    Frame();
    EXPECT_NEAR(camera->GetNode().WorldPosition().x, -20 * perPixel, 1e-4f);
    In().PointerUp(0, Left + glm::vec2(40, 0));
    Frames(20);
    EXPECT_TRUE(taps.empty());
}

TEST_F(Touch, EveryTapDuringARunRipplesForAThirdOfARealSecondEvenWhenTheGameIsPaused) {
    Tap(Empty);
    EXPECT_EQ(TapEffect::Instance(), nullptr) << "no ripple outside a run";
    gamePlay->SetIsPlaying(true);
    world.GetClock().SetTimeScale(0);
    Tap(Empty);
    Tap(Left);
    Tap(Right);
    ASSERT_NE(TapEffect::Instance(), nullptr);
    EXPECT_EQ(TapEffect::Instance()->RunningCount(), 3);
    EXPECT_EQ(TapEffect::Instance()->IdleCount(), 1);
    // The taps came a frame (1/60 s) apart; each ripple lasts 0.35 s.
    Frame(0.3);
    EXPECT_EQ(TapEffect::Instance()->RunningCount(), 3);
    Frame(0.04);
    EXPECT_EQ(TapEffect::Instance()->RunningCount(), 1);
    Frame(0.02);
    EXPECT_EQ(TapEffect::Instance()->RunningCount(), 0);
    EXPECT_EQ(TapEffect::Instance()->IdleCount(), 4);
    EXPECT_TRUE(taps.empty()) << "game time stands still, so the single taps still wait";
}

TEST(TapEffectShape, TheRingGrowsAndFadesWhileTheDotShrinks) {
    // The ring's picture is brightest near its rim and clear at its centre; the disc is solid inside.
    EXPECT_GT(TapEffect::RingAlpha(118, 64, 128), 0.9f);
    EXPECT_EQ(TapEffect::RingAlpha(64, 64, 128), 0);
    EXPECT_EQ(TapEffect::DiscAlpha(32, 32, 64), 1);
    EXPECT_EQ(TapEffect::DiscAlpha(0, 0, 64), 0);
}

} // namespace
