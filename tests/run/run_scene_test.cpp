#include <gtest/gtest.h>

#include "engine/render/camera_component.h"
#include "engine/scene/scene.h"
#include "map/camera/camera_pan_zoom_controller.h"
#include "map/camera/map_camera_view_bounds.h"
#include "map/touch_controller.h"
#include "run/game_play_manager.h"
#include "run/run_scene.h"

namespace {

// The run's objects in a scene with its main camera, after their first frame.
void AddRunScene(engine::World& world) {
    engine::Scene& scene = world.ActiveScene();
    scene.CreateNode("Main Camera").Add<engine::Camera>();
    marlow::AddRunObjects(scene);
    world.Frame(1.0 / 60, false);
}

// The camera component's own defaults suit a free camera over a ground plane; the run's building stands upright,
// so the scene must switch the rig on, bound it by the building on x and y, and keep the tilt small.
TEST(RunScene, TheMainCameraRidesTheMapRigBoundByTheBuildingWithASmallTilt) {
    engine::World world;
    engine::Scene& scene = world.ActiveScene();
    engine::Node& eye = scene.CreateNode("Main Camera");
    eye.Add<engine::Camera>();
    marlow::AddRunObjects(scene);
    world.Frame(1.0 / 60, false);

    auto* gamePlay = marlow::GamePlayManager::Instance();
    ASSERT_NE(gamePlay, nullptr);
    marlow::CameraPanZoomController* camera = gamePlay->GetCameraPanZoomController();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->useSecondaryRigZoom);
    EXPECT_TRUE(camera->useMapManagerBuildingGridBounds);
    EXPECT_EQ(camera->secondaryRigPanBoundsPlane, marlow::SecondaryRigPanBoundsPlane::WorldX_WorldY);
    EXPECT_EQ(eye.Parent(), camera->CameraRigParent());
    EXPECT_EQ(camera->ResolvedTargetCamera(), eye.Get<engine::Camera>());
    for (float tilt : {camera->minParentAngleX, camera->maxParentAngleX}) {
        EXPECT_GT(tilt, 0);
        EXPECT_LT(tilt, 10);
    }
    // The run opens fully zoomed out: the camera is already behind the rig at that distance.
    EXPECT_EQ(camera->rigZoomOut01, 1);
    EXPECT_EQ(eye.LocalPosition().z, camera->maxCamLocalZ);
    auto* touch = world.FindFirst<marlow::TouchController>();
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(touch->cameraPanZoom.Get(), camera);
}

// The zoom-out that the loot marker and others read: the rig's, clamped to 0..1, and 0 without a camera.
TEST(RunScene, TheRunControllerReportsTheRigZoomOutClamped) {
    engine::World world;
    AddRunScene(world);
    auto* gamePlay = marlow::GamePlayManager::Instance();
    ASSERT_NE(gamePlay, nullptr);
    marlow::CameraPanZoomController* camera = gamePlay->GetCameraPanZoomController();
    ASSERT_NE(camera, nullptr);
    for (auto [zoom, reported] : {std::pair(0.25f, 0.25f), std::pair(1.4f, 1.0f), std::pair(-0.3f, 0.0f)}) {
        camera->rigZoomOut01 = zoom;
        EXPECT_EQ(gamePlay->CameraZoomOut01(), reported) << zoom;
    }
    gamePlay->cameraPanZoomController.Reset();
    EXPECT_EQ(gamePlay->CameraZoomOut01(), 0);
}

// Close up the view may move over the whole building; fully out it sees more than a small building holds, so the
// insets cross and the rig clamp keeps the building in the middle.
TEST(RunScene, TheViewBoundsShrinkWithTheZoom) {
    engine::World world;
    AddRunScene(world);
    auto* bounds = world.FindFirst<marlow::MapCameraViewBounds>();
    ASSERT_NE(bounds, nullptr);
    marlow::CameraPanZoomController* camera = marlow::GamePlayManager::Instance()->GetCameraPanZoomController();
    auto insetsAt = [&](float zoom) {
        camera->rigZoomOut01 = zoom;
        camera->ApplySecondaryRigZoomState();
        bounds->ApplyInsets();
        return glm::vec2(camera->buildingGridBoundsInsetLeft, camera->buildingGridBoundsInsetBottom);
    };
    const glm::vec2 in = insetsAt(0), out = insetsAt(1);
    EXPECT_LT(in.x, out.x);
    EXPECT_LT(in.y, out.y);
    // A building of six columns fits the width fully zoomed out.
    EXPECT_GT(2 * out.x, 6);
    EXPECT_GE(in.x, 0);
}

} // namespace
