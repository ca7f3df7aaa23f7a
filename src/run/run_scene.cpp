#include "run/run_scene.h"

#include "engine/scene/scene.h"
#include "map/level_map_templates.h"
#include "map/map_manager.h"
#include "map/templates/map_template_paths.h"
#include "run/game_play_manager.h"

namespace marlow {

namespace {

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

} // namespace

void AddRunObjects(engine::Scene& scene) {
    // ---- the map
    RegisterLevelMapTemplates();
    SetUpMapManager(scene.CreateNode("MapManager"));
    // ---- the map camera
    // ---- the run controller
    scene.CreateNode("GamePlayManager").Add<GamePlayManager>();
    // ---- the arrows on frontier rooms, pointing where the squad will come in
    if (auto* map = scene.Root().GetInChildren<MapManager>(true))
        map->reachablePreviewEntryArrowConfig.arrowSprite = std::string(MapTemplatePaths::EntryArrowSprite);
}

} // namespace marlow
