// The map around a run: showing and hiding it, covering every room at the end, tearing it all down, and the checks
// the tutorial asks before its map lessons.
#include <algorithm>
#include <functional>

#include "battlebag/battle_bag_craft.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "foundation/core/spawn.h"
#include "layoutgen/graph/room_graph_depth_from_spawn.h"
#include "map/level_map.h"
#include "map/map_manager.h"
#include "map/room_map.h"
#include "run/boss_room/boss_room_controller.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"

namespace marlow {

void MapManager::SetBattleSceneVisualsActive(bool active) {
    if (engine::Node* container = BackGroundContainer.Get()) container->SetActive(active);
    if (engine::Node* holder = mapHolder.Get()) holder->SetActive(active);
}

void MapManager::HiddenAllRooms() {
    for (const auto& ref : currRoomMaps) {
        RoomMap* room = ref.Get();
        if (!room) continue;
        room->HideFogCoverSprite(false, true);
        room->SetSelectHighlightVisible(false);
    }
    ClearEntryArrowsOfAllRooms();
}

void MapManager::ClearEntryArrowsOfAllRooms() {
    for (const auto& ref : currRoomMaps)
        if (RoomMap* room = ref.Get()) room->ClearReachableEntryArrow();
}

void MapManager::TearDownMapForMainMenu() {
    // TODO(rooms): RescueRunState.Clear, MysteryBoxRunState.Clear and the lock-key, event-room and heal-room
    // controllers' TearDown.
    BuildingRecycleRunState::Clear();
    BattleBagCraftRunState::Clear();
    BossRoomController::TearDown();
    ClearEntryArrowsOfAllRooms();
    ResetElevatorStateForMapRebuild();
    ClearEmptyCellBlocks();
    ClearTopFloorRoofProps();
    ClearBoundWallInstances();
    ClearBoundWallDecorInstances();
    if (marlow::LevelMap* level = LevelMap.Get()) level->ClearSpawnedSideStrips();
    roomDoor.clear();
    _reservedMainPlayerSpawnRoom = {};
    for (const auto& ref : currRoomMaps) {
        RoomMap* room = ref.Get();
        if (!room) continue;
        // Gates, doors and furniture of this map go back to their pools before the room does.
        room->ClearPooledRuntimeVisuals();
        Despawn(room->GetNode());
    }
    currRoomMaps.clear();
    ResetNeighborSelectHighlightState();
    RebuildVerticalBaseAdjacency({});
    _mapLayoutSeed = 0;
    _layoutRoomGameplay.reset();
    _buildingMask.clear();
    _underGroundHeight = 0;
    _emptyCellFillOccupancy.clear();
    _emptyCellFillObjects.clear();
}

void MapManager::ClearEmptyCellBlocks() {
    engine::Node* holder = FindShellHolder(emptyCellHolder, EmptyCellHolderName);
    if (!holder) return;
    for (size_t i = holder->ChildCount(); i-- > 0;)
        holder->Child(i).Destroy();
}

void MapManager::ClearTopFloorRoofProps() {
    engine::Node* holder = FindShellHolder(topFloorRoofHolder, TopFloorRoofHolderName);
    if (!holder) return;
    for (size_t i = holder->ChildCount(); i-- > 0;)
        holder->Child(i).Destroy();
}

void MapManager::ClearBoundWallInstances() {
    if (engine::Node* holder = FindShellHolder(boundWallHolder, BoundWallHolderName)) DespawnChildren(*holder);
}

void MapManager::ClearBoundWallDecorInstances() {
    if (engine::Node* holder = FindShellHolder(boundWallDecorHolder, BoundWallDecorHolderName))
        DespawnChildren(*holder);
}

int MapManager::ResolveSpawnRoomIdForDepth(const std::vector<RoomDef>& rooms,
                                           const BuildingLayoutRoomGameplayConfig* roomGameplay) const {
    return RoomGraphDepthFromSpawn::ResolveSpawnRoomId(&rooms, roomGameplay);
}

// ---- the tutorial's map lessons

namespace {

// Lessons point at rooms far enough from the spawn to be worth the walk.
constexpr int MinHighlightLessonDepth = 5;

} // namespace

RoomMap* MapManager::FindMovableNeighbor(RoomMap* from, const std::function<bool(const RoomMap&)>& wanted) const {
    GamePlayManager* gpm = GamePlayManager::Instance();
    PlayerInstance* main = gpm ? gpm->MainPlayer() : nullptr;
    if (!from || !main) return nullptr;
    for (const auto& ref : from->NeightBors()) {
        RoomMap* neighbor = ref.Get();
        if (neighbor && IsNeighborRoomCanMove(main, from, neighbor) && wanted(*neighbor)) return neighbor;
    }
    return nullptr;
}

bool MapManager::HasHighlightRoomTutorialTargetNow() const {
    return FindMovableNeighbor(_neighborSelectHighlightSourceRoom.Get(),
                               [](const RoomMap& room) { return room.Depth() >= MinHighlightLessonDepth; }) != nullptr;
}

bool MapManager::HasAttackPlayerOtherTutorialTargetNow() const {
    GamePlayManager* gpm = GamePlayManager::Instance();
    if (!gpm || gpm->ShouldBlockMapTutorialForMain()) return false;
    PlayerInstance* rival = gpm->AIInstance();
    PlayerInstance* main = gpm->MainPlayer();
    if (!rival || !main || !main->CurrRoom()) return false;
    const RoomMap* rivalRoom = rival->CurrRoom();
    return FindMovableNeighbor(main->CurrRoom(), [rivalRoom](const RoomMap& room) { return &room == rivalRoom; }) !=
           nullptr;
}

bool MapManager::HasBossAppearTutorialTargetNow() const {
    // The run's boss stands in a room that has its selection sprite.
    const GamePlayManager* gameplay = GamePlayManager::Instance();
    const PlayerInstance* boss = gameplay ? gameplay->BossInstance() : nullptr;
    const RoomMap* room = boss ? boss->CurrRoom() : nullptr;
    return room && room->SelectPreviewSprite();
}

void MapManager::CheckShowTutHighlightRoom() {
    // TODO(tutorial): unless TUT_HighlightRoom is completed, move the camera (TweenCameraWorldPositionTo, 0.5 s) to
    // the first movable neighbour of depth 5 or more of the highlight source room, anchor "TUT_HighlightRoom" on
    // its selection sprite, open the lesson and size its click mask to span x 180 by 220.
}

void MapManager::CheckShowTutAttackAI() {
    // TODO(tutorial): unless TUT_AttackPlayerOther is completed or blocked, move the camera to the rival's
    // neighbouring room, anchor "TUT_AttackPlayerOther" on it and size the next step's click mask to span x 190 by 220.
}

void MapManager::CheckShowTutBossAppear() {
    // TODO(tutorial): unless TUT_BossAppear is completed, move the camera to the boss's room, anchor
    // "TUT_HighlightRoomBoss" on its selection sprite, refresh the boss's marker and size the click mask to span x 180
    // by 220.
}

} // namespace marlow
