#include <gtest/gtest.h>

#include <algorithm>

#include "../../run/run_fixture.h"
#include "map/camera/camera_pan_zoom_controller.h"
#include "map/camera/map_camera_view_bounds.h"

namespace marlow {
namespace {

constexpr glm::ivec2 ScreenPixels{540, 960};
// Pixels: the room's middle lands within this of the view's middle.
constexpr float CentreTolerance = 2;

// A run in the real building under the run's kind of camera: a tilted rig with the camera held back on it.
class RoomCentring : public testing::RunFixture {
protected:
    RoomCentring() {
        engine::Node& rigNode = world.ActiveScene().CreateNode("CameraRig");
        eye = world.ActiveScene().Root().Find("Main Camera");
        eye->SetParent(&rigNode, false);
        eye->SetLocalPosition({0, 0.6f, 0});
        camera = eye->Get<engine::Camera>();
        camera->SetPixelSize(ScreenPixels);
        rig = &rigNode.Add<CameraPanZoomController>();
        rig->targetCamera = engine::Ref<engine::Camera>(*camera);
        rig->cameraRigParent = engine::Ref<engine::Node>(rigNode);
        rig->useSecondaryRigZoom = true;
        rig->syncRigZoomFromFieldOfViewOnAwake = false;
        rig->minCamLocalZ = -4.5f;
        rig->maxCamLocalZ = -8.4f;
        rig->minParentAngleX = 3;
        rig->maxParentAngleX = 7;
        rig->rigZoomOut01 = 0.5f;
        rig->ApplySecondaryRigZoomState();
    }
    glm::vec2 OnScreen(glm::vec3 world) const { return glm::vec2(camera->WorldToScreenPoint(world)); }

    engine::Node* eye = nullptr;
    engine::Camera* camera = nullptr;
    CameraPanZoomController* rig = nullptr;
};

TEST_F(RoomCentring, ADoubleTapOnAVisitedRoomBringsItToTheMiddleOfTheViewAtTheSameZoom) {
    data->Energy = energy->GetLevelConsumeCost();
    run->PlayInternal(Context("Chapter_Apartment", std::make_shared<MapInfo>()));
    run->cameraPanZoomController = engine::Ref<CameraPanZoomController>(*rig);
    RoomMap* spawn = SpawnRoom();
    ASSERT_NE(spawn, nullptr);
    const glm::vec2 middle = glm::vec2(ScreenPixels) / 2.0f;
    // Away from the room first, as after a drag: higher up the building and to one side.
    rig->SetRigWorldPositionPreserveCameraLocal(rig->CameraRigParent()->WorldPosition() + glm::vec3(3, 4, 0));
    Frames(2);
    ASSERT_GT(glm::distance(OnScreen(spawn->GetNode().WorldPosition()), middle), 50);
    const glm::vec3 eyeLocal = eye->LocalPosition();
    const float rigDepth = rig->CameraRigParent()->WorldPosition().z;

    run->FocusCameraFitRoom(spawn);
    Frames(60);
    const glm::vec2 at = OnScreen(spawn->GetNode().WorldPosition());
    EXPECT_NEAR(at.x, middle.x, CentreTolerance);
    EXPECT_NEAR(at.y, middle.y, CentreTolerance) << "not in the lower part of the view";
    EXPECT_EQ(eye->LocalPosition(), eyeLocal) << "the zoom stays";
    EXPECT_FLOAT_EQ(rig->CameraRigParent()->WorldPosition().z, rigDepth);

    // A room the squad never saw stays where it is.
    RoomMap* unseen = nullptr;
    for (const auto& room : map->AllRoomMaps())
        if (room && !run->MainPlayer()->IsVisitedNodeMap(room.Get())) unseen = room.Get();
    ASSERT_NE(unseen, nullptr);
    const glm::vec3 before = rig->CameraRigParent()->WorldPosition();
    run->FocusCameraFitRoom(unseen);
    Frames(60);
    EXPECT_EQ(rig->CameraRigParent()->WorldPosition(), before);
}

// What the camera centres (a squad, a framed room, a fight) shows in the middle of the band that the run screen's
// top bar and bottom panel leave free, at a phone's shape, a tall phone's and a wide window's: not in the middle of
// the screen, where the bottom panel would hide the lower half of a room.
TEST_F(RoomCentring, WhatTheCameraCentresShowsBetweenTheRunScreensPanelsAtEveryShape) {
    auto& bounds = rig->GetNode().Add<MapCameraViewBounds>();
    bounds.controller = engine::Ref<CameraPanZoomController>(*rig);
    bounds.ApplyInsets();
    EXPECT_EQ(camera->LensShift(), glm::vec2(0)) << "no building to frame yet";

    data->Energy = energy->GetLevelConsumeCost();
    run->PlayInternal(Context("Chapter_Apartment", std::make_shared<MapInfo>()));
    // Design units the panels take from the screen's edges: the top bar's sound toggle ends 280 down, the bottom
    // block 424 up.
    constexpr float TopBar = 280, BottomBlock = 424;
    for (const glm::ivec2 pixels : {glm::ivec2(540, 960), glm::ivec2(540, 1170), glm::ivec2(1280, 720)}) {
        camera->SetPixelSize(pixels);
        bounds.ApplyInsets();
        const float scale = std::min(pixels.x / 1080.0f, pixels.y / 1920.0f);
        const glm::vec2 band = bounds.FreeBandPixels(*camera);
        EXPECT_GE(band.x, BottomBlock * scale) << pixels.x << "x" << pixels.y;
        EXPECT_LE(band.y, pixels.y - TopBar * scale) << pixels.x << "x" << pixels.y;
        const glm::vec2 at = OnScreen(eye->WorldPosition() + eye->Forward() * 8.0f);
        EXPECT_NEAR(at.y, (band.x + band.y) / 2, 0.5f) << pixels.x << "x" << pixels.y;
        EXPECT_NEAR(at.x, pixels.x / 2.0f, 0.5f) << pixels.x << "x" << pixels.y;
    }
}

TEST_F(RoomCentring, ACameraLookingAlongTheBuildingHasNoCentringPosition) {
    EXPECT_TRUE(rig->RigPositionCentring({1, 2, 3}).has_value());
    rig->CameraRigParent()->SetLocalEuler({0, 90, 0});
    EXPECT_FALSE(rig->RigPositionCentring({1, 2, 3}).has_value());
}

} // namespace
} // namespace marlow
