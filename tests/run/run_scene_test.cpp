#include <gtest/gtest.h>

#include "engine/render/camera_component.h"
#include "engine/scene/scene.h"
#include "map/camera/camera_pan_zoom_controller.h"
#include "map/touch_controller.h"
#include "run/game_play_manager.h"
#include "run/run_scene.h"

namespace {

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

} // namespace
