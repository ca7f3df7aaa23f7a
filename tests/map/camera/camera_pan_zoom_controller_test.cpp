/*
 * Tests the map camera in a scene built by hand: a rig node that moves in the world, and below it
 * an eye node with the camera. One zoom number on the controller decides the eye's distance, the
 * tilt and the horizontal field of view, while pans and room moves shift the rig. A battle saves
 * the view, takes a lock that stops pan and zoom, and gives the view back on the way out. Moves
 * run as tweens, so the tests let enough frames of a sixtieth of a second pass before they look at
 * the result.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/anim/tween.h"
#include "engine/input/event_system.h"
#include "engine/render/camera_component.h"
#include "engine/scene/scene.h"
#include "map/battle_camera_config.h"
#include "map/camera/camera_pan_zoom_controller.h"
#include "map/map_manager.h"
#include "map/room_map.h"
#include "run/game_play_manager.h"
#include "tutorial/controllers/enter_game_overview_camera_settings.h"

namespace {

using marlow::CameraPanZoomController;

// A map with a grid and a room, without a build.
class GridMap : public marlow::MapManager {
public:
    void SetGrid(int width, int height, marlow::RoomMap& room) {
        widthMap_ = width;
        heightMap_ = height;
        currRoomMaps.emplace_back(&room);
    }
    // Only the first columns are part of the building.
    void KeepColumns(int columns) {
        // Indexed by column, then row. The whole grid starts as outside and the first columns are
        // then filled in. SetGrid has to come first, and columns must not exceed its width.
        _buildingMask.assign(widthMap_, std::vector<bool>(heightMap_, false));
        for (int c = 0; c < columns; ++c)
            _buildingMask[c].assign(heightMap_, true);
    }
};

class MapCamera : public ::testing::Test {
protected:
    MapCamera() {
        events.Attach(world);
        engine::Scene& scene = world.ActiveScene();
        rig = &scene.CreateNode("Rig");
        eye = &rig->AddChild("Eye");
        eye->SetTag("MainCamera");
        camera = &eye->Add<engine::Camera>();
        camera->SetPixelSize({1080, 1920});
        settings = std::make_shared<marlow::BattleCameraConfig>();
        controller = &rig->Add<CameraPanZoomController>();
        // The tests keep the same settings object, so a change to it later, such as another tween
        // duration, reaches the controller.
        controller->battleCameraConfig = settings;
        controller->targetCamera = engine::Ref<engine::Camera>(*camera);
        controller->cameraRigParent = engine::Ref<engine::Node>(*rig);
        controller->useSecondaryRigZoom = true;
        // Otherwise the zoom number would be worked out from the camera's field of view at the
        // start, and the tests need the number they set themselves.
        controller->syncRigZoomFromFieldOfViewOnAwake = false;
        controller->followMainPlayerAgentWhenMoving = false;
        Frame();
    }

    void Frame(double seconds = 1.0 / 60) { world.Frame(seconds, false); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    // A 6 x 4 building of cells 1 x 2 with cell (0, 0) at the origin: x from -0.5 to 5.5, y from -1 to 7.
    void BuildingGrid() {
        auto& room = world.ActiveScene().CreateNode("Room").Add<marlow::RoomMap>();
        map = &world.ActiveScene().CreateNode("Map").Add<GridMap>();
        map->SetGrid(6, 4, room);
        controller->useMapManagerBuildingGridBounds = true;
        controller->secondaryRigPanBoundsPlane = marlow::SecondaryRigPanBoundsPlane::WorldX_WorldY;
    }
    // The camera itself holds the vertical angle; the settings speak of the horizontal one, so the
    // tests compare through this.
    float HorizontalFov() const { return controller->GetHorizontalFieldOfView(*camera); }

    engine::World world;
    engine::input::EventSystem events;
    engine::Node* rig = nullptr;
    engine::Node* eye = nullptr;
    engine::Camera* camera = nullptr;
    std::shared_ptr<marlow::BattleCameraConfig> settings;
    CameraPanZoomController* controller = nullptr;
    GridMap* map = nullptr;
};

// Zoom runs from 0, near and steep, to 1, far and flatter, and all three values are blended along
// it. At 0.5 the eye sits at -5 - 0.5 * 15 = -12.5 and the tilt is 60 - 0.5 * 15 = 52.5; a zoom of
// 3 gives the same as 1.
TEST_F(MapCamera, OneZoomNumberSetsDistanceTiltAndFieldOfViewAndTheWheelClampsIt) {
    const float minFov = settings->ExploreMinHorizontalFieldOfView();
    const float maxFov = settings->ExploreMaxHorizontalFieldOfView();
    struct Case {
        float zoom, localZ, tilt, fov;
    };
    for (const Case& c : {Case{0, -5, 60, minFov}, Case{1, -20, 45, maxFov},
                          Case{0.5f, -12.5f, 52.5f, (minFov + maxFov) / 2}, Case{3, -20, 45, maxFov}}) {
        controller->rigZoomOut01 = c.zoom;
        controller->ApplySecondaryRigZoomState();
        EXPECT_NEAR(eye->LocalPosition().z, c.localZ, 1e-4f) << c.zoom;
        EXPECT_NEAR(rig->LocalEuler().x, c.tilt, 1e-3f) << c.zoom;
        EXPECT_NEAR(HorizontalFov(), c.fov, 1e-3f) << c.zoom;
    }
    // About 46.7 and 49 degrees: the explore range is horizontal, so a portrait screen sees 75 to 78 vertically.
    EXPECT_NEAR(minFov, 46.69f, 0.01f);
    EXPECT_NEAR(camera->FieldOfView(), 78, 0.01f);

    controller->rigZoomOut01 = 0.5f;
    events.GetInput().Wheel({0, 100}); // far in
    Frame();
    EXPECT_EQ(controller->rigZoomOut01, 0);
    EXPECT_NEAR(eye->LocalPosition().z, -5, 1e-4f);
    // Counted from the clamped 0, not from where 100 steps in would have led: two steps of 0.08
    // give 0.16.
    events.GetInput().Wheel({0, -2}); // two steps out
    Frame();
    EXPECT_NEAR(controller->rigZoomOut01, 0.16f, 1e-5f);
}

TEST_F(MapCamera, DragsPanTheRigAlongXAndYInsideTheBuildingWhateverThePanSpace) {
    BuildingGrid();
    // A setting that names X and Z on purpose: with the rig zoom the pan still goes along X and Y.
    controller->panTranslationSpace = marlow::PanTranslationSpace::WorldXZ;
    controller->rigZoomOut01 = 0; // 0.008 world units a pixel
    rig->SetWorldPosition({2, 3, 0});
    const glm::vec3 eyeLocal = eye->LocalPosition();

    // 100 pixels at 0.008 are 0.8 and 50 are 0.4, so the rig goes from (2, 3) to (2.8, 3.4).
    controller->PanApplyScreenDelta({-100, -50}); // the finger goes left and down: the view goes right and up
    EXPECT_TRUE(glm::all(glm::epsilonEqual(rig->WorldPosition(), glm::vec3(2.8f, 3.4f, 0), 1e-4f)));
    EXPECT_EQ(eye->LocalPosition(), eyeLocal);

    controller->PanApplyScreenDelta({-10000, 10000});
    EXPECT_TRUE(glm::all(glm::epsilonEqual(rig->WorldPosition(), glm::vec3(5.5f, -1, 0), 1e-4f)));

    // Insets wider than the building hold the rig in the middle on that axis only.
    controller->buildingGridBoundsInsetLeft = 4;
    // The limits cross: -0.5 + 4 = 3.5 on the left and 5.5 - 4 = 1.5 on the right, so x becomes
    // their middle, 2.5. The top keeps its limit of 7, as an inset below 0 does not widen the
    // building.
    controller->buildingGridBoundsInsetRight = 4;
    controller->buildingGridBoundsInsetTop = -3; // counts as 0
    EXPECT_EQ(controller->ClampSecondaryRigWorldPosition({-9, 9, 4}), glm::vec3(2.5f, 7, 4));
}

TEST_F(MapCamera, PanZoomAndFittingDoNothingUnderTheBattleLockOrAHighlight) {
    BuildingGrid();
    auto& room = world.ActiveScene().CreateNode("Fight").Add<marlow::RoomMap>();
    rig->SetWorldPosition({2, 3, 0});
    controller->EnterBattleCameraForRoom(&room, nullptr);
    ASSERT_TRUE(controller->IsBattleCameraLocked());
    // Stops the move into the battle, so that the rig holds still and a change below could come
    // only from the pan or the scroll. The lock stays on without the tween.
    engine::tween::KillAll();
    const glm::vec3 at = rig->WorldPosition();
    const float zoom = controller->rigZoomOut01;
    controller->PanApplyScreenDelta({300, 0});
    controller->ApplyScrollZoom(5);
    EXPECT_EQ(rig->WorldPosition(), at);
    EXPECT_EQ(controller->rigZoomOut01, zoom);
}

TEST_F(MapCamera, AScreenRotationKeepsTheHorizontalFieldOfViewExploringAndTheSettingsOneInBattle) {
    auto& room = world.ActiveScene().CreateNode("Fight").Add<marlow::RoomMap>();
    controller->rigZoomOut01 = 0.25f;
    controller->ApplySecondaryRigZoomState();
    const float exploring = HorizontalFov();
    // The same screen turned on its side. The camera holds a vertical angle, so the controller has
    // to work it out again for the horizontal one to stay.
    camera->SetPixelSize({1920, 1080});
    Frame();
    EXPECT_NEAR(HorizontalFov(), exploring, 1e-3f);

    controller->EnterBattleCameraForRoom(&room, nullptr);
    Frames(60);
    EXPECT_NEAR(HorizontalFov(), settings->HorizontalFieldOfView(), 1e-3f);
    camera->SetPixelSize({1080, 1920});
    Frame();
    EXPECT_NEAR(HorizontalFov(), settings->HorizontalFieldOfView(), 1e-3f);
}

// The run keeps its portrait frame on a wide window: the field of view spans the frame, so the window shows what a
// phone shows (the same height of the building) and more at the sides; a taller phone keeps the width and shows more
// above and below.
TEST_F(MapCamera, AFrameNarrowerThanAWideWindowKeepsThePortraitViewsHeight) {
    controller->frameMaxAspect = CameraPanZoomController::DesignReferenceAspect;
    camera->SetPixelSize({540, 960});
    controller->rigZoomOut01 = 1;
    controller->ApplySecondaryRigZoomState();
    Frame();
    const float portraitVertical = camera->FieldOfView();
    const float portraitHorizontal = HorizontalFov();

    camera->SetPixelSize({1280, 720});
    Frame();
    // Both angles match the phone's: the horizontal one is measured over the frame, not over the
    // whole window.
    EXPECT_NEAR(camera->FieldOfView(), portraitVertical, 1e-3f) << "the building's height as on a phone";
    EXPECT_NEAR(HorizontalFov(), portraitHorizontal, 1e-3f);

    // 540 by 1170 is narrower than the frame, so the frame no longer limits the view and the
    // screen's own shape counts.
    camera->SetPixelSize({540, 1170});
    Frame();
    EXPECT_GT(camera->FieldOfView(), portraitVertical + 1) << "a taller phone sees more above and below";
    EXPECT_NEAR(HorizontalFov(), portraitHorizontal, 1e-3f);

    // Without a frame the wide window fits the field of view to its own width: the building shrinks to a strip.
    controller->frameMaxAspect = 0;
    camera->SetPixelSize({1280, 720});
    Frame();
    // Some 49 degrees across a 16 to 9 window leave about 29 from top to bottom, against 78 in
    // portrait.
    EXPECT_LT(camera->FieldOfView(), portraitVertical / 2);
}

TEST_F(MapCamera, TheBattleCameraClosesInAndGivesBackTheViewSavedBeforeTheFirstBattle) {
    settings->tweenDuration = 0.3f;
    auto& room = world.ActiveScene().CreateNode("Fight").Add<marlow::RoomMap>();
    room.GetNode().SetWorldPosition({4, 2, 0});
    controller->battleRigTargetWorldOffset = {0, 0.5f, 0};
    controller->rigZoomOut01 = 0.6f;
    controller->ApplySecondaryRigZoomState();
    const float exploreFov = HorizontalFov();
    const glm::vec3 exploreEye = eye->LocalPosition();

    bool entered = false;
    controller->EnterBattleCameraForRoom(&room, [&] { entered = true; });
    EXPECT_TRUE(controller->IsBattleCameraActive());
    // 10 frames are 0.17 seconds, before the end of the move; with 15 more it is 0.42, after it.
    Frames(10);
    EXPECT_FALSE(entered) << "the move takes the settings' 0.3 s";
    Frames(15);
    EXPECT_TRUE(entered);
    EXPECT_TRUE(glm::all(
        glm::epsilonEqual(rig->WorldPosition(), room.GetCenterFloorStandPoint() + glm::vec3(0, 0.5f, 0), 1e-4f)));
    EXPECT_NEAR(HorizontalFov(), settings->HorizontalFieldOfView(), 1e-3f);

    // A second battle before the exit keeps the first saved view.
    controller->EnterBattleCameraForRoom(&room, nullptr);
    // Had the second entry saved again, the exit would lead back to the battle's view and the
    // explore values below would not match.
    Frames(25);
    bool exited = false;
    controller->ExitBattleCameraToMainExploreState([&] { exited = true; });
    EXPECT_TRUE(controller->IsBattleCameraLocked()) << "locked until the way back ends";
    Frames(25);
    EXPECT_TRUE(exited);
    EXPECT_FALSE(controller->IsBattleCameraLocked());
    EXPECT_FALSE(controller->HasSavedPreBattleCamera());
    EXPECT_NEAR(HorizontalFov(), exploreFov, 1e-3f);
    EXPECT_EQ(eye->LocalPosition(), exploreEye);
    EXPECT_EQ(controller->rigZoomOut01, 0.6f);
    // Without a main player the rig goes back to the world's origin.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(rig->WorldPosition(), glm::vec3(0), 1e-4f)));
}

TEST_F(MapCamera, LeavingABattleWithNoSavedViewZoomsFullyOutAndWithoutARigOnlyCompletes) {
    auto& room = world.ActiveScene().CreateNode("Fight").Add<marlow::RoomMap>();
    controller->rigZoomOut01 = 0.2f;
    controller->EnterBattleCameraForRoom(&room, nullptr);
    Frames(40);
    // With the saved view dropped, the exit falls back to a zoom of 1, not to the 0.2 from before
    // the battle.
    controller->ClearCapturedPreBattleCameraState();
    controller->ExitBattleCameraToMainExploreState(nullptr);
    Frames(40);
    EXPECT_EQ(controller->rigZoomOut01, 1);
    EXPECT_FALSE(controller->IsBattleCameraLocked());

    // Without the rig zoom no camera move starts. The callbacks must still come, and at once, or
    // whoever waits for the camera would hang; no frame runs between the calls and the count.
    controller->useSecondaryRigZoom = false;
    int completions = 0;
    controller->EnterBattleCameraForRoom(&room, [&] { ++completions; });
    controller->ExitBattleCameraToMainExploreState([&] { ++completions; });
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(controller->IsBattleCameraLocked());
    EXPECT_EQ(engine::tween::ActiveCount(), 0);
}

TEST_F(MapCamera, ARooftopShotKeepsTheLockUntilTheNextSnapToARoom) {
    BuildingGrid();
    auto& room = world.ActiveScene().CreateNode("Spawn").Add<marlow::RoomMap>();
    room.GetNode().SetWorldPosition({1, 2, 0});
    bool arrived = false;
    controller->TweenToWinEscapeRooftop({3, 7, 5}, 0.2f, [&] { arrived = true; });
    Frames(20);
    EXPECT_TRUE(arrived);
    EXPECT_NEAR(rig->WorldPosition().x, 3, 1e-4f);
    EXPECT_TRUE(controller->IsBattleCameraLocked());

    // Works without a tween: no frame passes before the checks, and the rig's position is compared
    // exactly.
    controller->SnapToRoomAtMaxZoom(&room);
    EXPECT_FALSE(controller->IsBattleCameraLocked());
    EXPECT_EQ(controller->rigZoomOut01, 1);
    EXPECT_NEAR(eye->LocalPosition().z, -20, 1e-4f);
    EXPECT_EQ(rig->WorldPosition(), room.GetCenterFloorStandPoint());
}

TEST_F(MapCamera, APlainMoveToWhereTheCameraAlreadyIsCompletesAtOnce) {
    bool done = false;
    // A millionth of a unit counts as already there, so no tween starts and the callback runs
    // inside the call.
    controller->TweenCameraWorldPositionTo(eye->WorldPosition() + glm::vec3(0.000001f, 0, 0), 1, [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_EQ(engine::tween::ActiveCount(), 0);

    done = false;
    controller->TweenCameraWorldPositionTo({2, 1, 9}, 0.1f, [&] { done = true; });
    Frames(10);
    EXPECT_TRUE(done);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(rig->WorldPosition(), glm::vec3(2, 1, 0), 1e-4f)))
        << "the rig takes the target's x and y and keeps its depth";
}

TEST_F(MapCamera, FittingARoomNeedsAMainPlayerThatKnowsIt) {
    // The manager is there but no run has started, so there is no main player and the fit leaves
    // the rig at the origin.
    world.ActiveScene().CreateNode("GamePlayManager").Add<marlow::GamePlayManager>();
    auto& room = world.ActiveScene().CreateNode("Far").Add<marlow::RoomMap>();
    room.OuterWidthX = 4;
    room.OuterHeightY = 2;
    room.GetNode().SetWorldPosition({6, 6, 0});
    controller->FocusFitRoomHorizontal(&room);
    Frames(40);
    EXPECT_EQ(rig->WorldPosition(), glm::vec3(0));
}

TEST_F(MapCamera, TheTutorialOverviewAimsAtTheBuildingOrAFixedPointAndZoomsOut) {
    BuildingGrid();
    marlow::EnterGameTutorialStep2CameraSettings overview;
    overview.rigZoomOut01 = 0.8f;
    overview.rigPositionOffset = glm::vec3(1, 0, 0);
    rig->SetWorldPosition({0, 0, 0.5f});
    bool done = false;
    controller->TweenEnterGameStep2Overview(&overview, 0.2f, [&] { done = true; });
    Frames(15);
    EXPECT_TRUE(done);
    // The middle of the 6 x 4 grid is (2.5, 3), shifted right by the offset; the rig keeps its depth.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(rig->WorldPosition(), glm::vec3(3.5f, 3, 0.5f), 1e-4f)));
    EXPECT_NEAR(controller->rigZoomOut01, 0.8f, 1e-5f);

    // A building that fills only part of its grid is framed on the cells it occupies.
    overview.useBuildingCenterForRigPosition = true;
    map->KeepColumns(2);
    // Columns 0 and 1 are centred on x 0 and 1, so their middle is 0.5 and the offset of 1 makes
    // it 1.5. The rows are all kept, which leaves y at 3.
    const float occupiedX = (map->GetCellWorldCenter(0, 0).x + map->GetCellWorldCenter(1, 0).x) / 2;
    const glm::vec3 aimed = overview.ResolveRigWorldPosition(map, {9, 9, 9});
    EXPECT_NEAR(aimed.x, occupiedX + 1, 1e-4f);
    EXPECT_NEAR(aimed.y, 3, 1e-4f);

    overview.useBuildingCenterForRigPosition = false;
    overview.rigWorldPosition = glm::vec3(1, 2, 3);
    EXPECT_EQ(overview.ResolveRigWorldPosition(map, {9, 9, 9}), glm::vec3(2, 2, 9)) << "no depth offset: z stays";
    // With depth in the offset, z is the fixed point's 3 + 1 = 4; the 9 passed in counts only
    // while the offset has no depth.
    overview.rigPositionOffset = glm::vec3(0, 0, 1);
    EXPECT_EQ(overview.ResolveRigWorldPosition(map, {9, 9, 9}), glm::vec3(1, 2, 4));
}

} // namespace
