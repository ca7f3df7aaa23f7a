#include <gtest/gtest.h>

#include "../../run/run_fixture.h"
#include "map/camera/camera_pan_zoom_controller.h"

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

TEST_F(RoomCentring, ACameraLookingAlongTheBuildingHasNoCentringPosition) {
    EXPECT_TRUE(rig->RigPositionCentring({1, 2, 3}).has_value());
    rig->CameraRigParent()->SetLocalEuler({0, 90, 0});
    EXPECT_FALSE(rig->RigPositionCentring({1, 2, 3}).has_value());
}

} // namespace
} // namespace marlow
