#include "run/run_scene.h"

#include "combat/battle/battle_turn_base_manager.h"
#include "combat/units/unit_manager.h"
#include "engine/render/camera_component.h"
#include "engine/render/light.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "map/camera/camera_pan_zoom_controller.h"
#include "map/camera/map_camera_view_bounds.h"
#include "map/level_map_templates.h"
#include "map/map_manager.h"
#include "map/templates/map_template_paths.h"
#include "map/templates/map_templates.h"
#include "map/touch_controller.h"
#include "run/game_play_manager.h"
#include "run/templates/run_effect_templates.h"
#include "run/templates/run_squad_templates.h"

namespace marlow {

namespace {

constexpr float BattleLineSeparation = 1.2f;

std::vector<std::string> Paths(std::span<const std::string_view> paths) { return {paths.begin(), paths.end()}; }

// The map's templates, holders and geometry: cells 1 wide and 2 tall, exits without a door of their own.
void SetUpMapManager(engine::Node& node) {
    using P = MapTemplatePaths;
    auto& map = node.Add<MapManager>();
    map.mapHolder = engine::Ref<engine::Node>(&node.AddChild("MapHolder"));
    map.BackGroundContainer = engine::Ref<engine::Node>(&node.AddChild("BackGroundContainer"));
    map.cellWidth = 1;
    map.cellHeight = 2;
    map.CanSetupExistDoor = false;

    map.gateVerticalUpPrefab = P::GateVerticalUp;
    map.gateVerticalDownPrefab = P::GateVerticalDown;
    map.elevatorPrefab = P::ElevatorDefault;
    map.undergroundParkingElevatorPrefab = P::ElevatorParking;
    map.blockGateBlinkLeftPrefabs = {std::string(P::BlockGateBlinkLeft)};
    map.blockGateBlinkRightPrefabs = {std::string(P::BlockGateBlinkRight)};
    map.blockGateBlueLeftPrefabs = {std::string(P::BlockGateBlueLeft)};
    map.blockGateBlueRightPrefabs = {std::string(P::BlockGateBlueRight)};
    map.blockGateGreenLeftPrefabs = {std::string(P::BlockGateGreenLeft)};
    map.blockGateGreenRightPrefabs = {std::string(P::BlockGateGreenRight)};
    map.boundWallLeftPrefab = P::BoundWallLeft;
    map.boundWallRightPrefab = P::BoundWallRight;
    map.boundWallBottomPrefab = P::BoundWallBottom;
    map.bounddecorationPrefabs = Paths(P::BoundWallDecor);
    map.roofPrefab = P::Roof;
    map.topFloorCellRoofPrefabs = Paths(P::RoofProps);
    map.emptyCellCubePrefab = P::EmptyCellCube;
    map.existDoorUpPrefab = P::ExitDoorUp;
    map.existDoorDownPrefab = P::ExitDoorDown;
    map.existDoorUpBySpan = Paths(P::ExitDoorUpBySpan);
    map.existDoorDownBySpan = Paths(P::ExitDoorDownBySpan);
    map.undergroundParkingExistDoorUpPrefab = P::ParkingExitDoorUp;
    map.undergroundParkingExistDoorDownPrefab = P::ParkingExitDoorDown;
}

// The camera rig of the map: the building stands in the world's x-y plane, so the rig pans along x and y inside
// the building's grid and the camera looks at it from the front, tilted down just enough to see the floors.
CameraPanZoomController& AddMapCameraRig(engine::Scene& scene) {
    engine::Node& rig = scene.CreateNode("CameraRig");
    auto& controller = rig.Add<CameraPanZoomController>();
    if (engine::Node* eye = scene.Root().Find("Main Camera")) {
        eye->SetParent(&rig, false);
        controller.targetCamera = engine::Ref<engine::Camera>(eye->Get<engine::Camera>());
    }
    controller.cameraRigParent = engine::Ref<engine::Node>(rig);
    controller.useSecondaryRigZoom = true;
    controller.useMapManagerBuildingGridBounds = true;
    controller.secondaryRigPanBoundsPlane = SecondaryRigPanBoundsPlane::WorldX_WorldY;
    controller.panTranslationSpace = PanTranslationSpace::WorldXY;
    // Zoomed in, a room of three cells about fills the width; zoomed out, a building of seven columns does (grid
    // cells are 1 x 2 units): the wider ones pan.
    controller.minCamLocalZ = -4.5f;
    controller.maxCamLocalZ = -8.4f;
    // Degrees: a little more from close up, where the floor shows best.
    controller.minParentAngleX = 3;
    controller.maxParentAngleX = 7;
    controller.rigZoomOut01 = 1;
    controller.syncRigZoomFromFieldOfViewOnAwake = false;
    controller.secondaryPanWorldPerScreenPixelMin = 0.004f;
    controller.secondaryPanWorldPerScreenPixelMax = 0.011f;
    // Squads and battle lines stand on the floor; the rig aims half a storey higher, at the room's middle.
    controller.exploreFollowRigWorldOffset = {0, 0.8f, 0};
    controller.battleRigTargetWorldOffset = {0, 0.8f, 0};
    // The run keeps the portrait frame of a phone: a wide window shows the building as tall as a phone does, with
    // more of the street at the sides, not the whole width of the window filled by the building's top floor.
    controller.frameMaxAspect = CameraPanZoomController::DesignReferenceAspect;
    // The run starts fully zoomed out; the camera takes that distance, tilt and field of view now.
    controller.ApplySecondaryRigZoomState();
    // The view stays on the building at every zoom, the battle close-up included.
    rig.Add<MapCameraViewBounds>().controller = engine::Ref<CameraPanZoomController>(controller);
    return controller;
}

} // namespace

void AddRunObjects(engine::Scene& scene) {
    // ---- the map
    RegisterLevelMapTemplates();
    SetUpMapManager(scene.CreateNode("MapManager"));
    // The building's boxes carry their own shade and highlight in their face colours: a white ambient light shows
    // them as drawn.
    auto& light = scene.CreateNode("AmbientLight").Add<engine::Light>();
    light.SetKind(engine::LightKind::Ambient);
    light.SetColor({1, 1, 1});
    // ---- the map camera
    auto& mapCamera = AddMapCameraRig(scene);
    scene.CreateNode("TouchController").Add<TouchController>().cameraPanZoom =
        engine::Ref<CameraPanZoomController>(mapCamera);
    // ---- the fights in the rooms and the units that fight them
    // World units between the two battle lines: clear of each other and of the walls in a room of two cells.
    scene.CreateNode("BattleManager").Add<BattleTurnBaseManager>().battleFormationSpacing = BattleLineSeparation;
    scene.CreateNode("UnitManager").Add<UnitManager>();
    // ---- the run controller
    RunSquadTemplates::Register();
    auto& gamePlay = scene.CreateNode("GamePlayManager").Add<GamePlayManager>();
    gamePlay.cameraPanZoomController = engine::Ref<CameraPanZoomController>(mapCamera);
    gamePlay.playerPrefab = std::string(RunSquadTemplates::MainPlayer);
    gamePlay.aiPrefab = std::string(RunSquadTemplates::Rival);
    gamePlay.bossPrefab = std::string(RunSquadTemplates::Boss);
    RunEffectTemplates::Register();
    gamePlay.helicopterPrefab = std::string(RunEffectTemplates::Helicopter);
    // ---- the arrows on frontier rooms, pointing where the squad will come in
    if (auto* map = scene.Root().GetInChildren<MapManager>(true))
        map->reachablePreviewEntryArrowConfig = ShippedEntryArrowConfig();
}

} // namespace marlow
