// Squad movement on the map: whether the main player may tap a room, how a path becomes a walk (or waits behind a
// busy elevator), the movement queries, stopping at the next room, the destination preview, arrival, and the walk
// itself, segment by segment through doorways and elevator shafts.
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "combat/units/agent.h"
#include "engine/anim/tween.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "map/ai/ai_controller.h"
#include "map/ai/realtime_map_ai_manager.h"
#include "map/ai/realtime_map_ai_room_combat.h"
#include "map/camera/camera_pan_zoom_controller.h"
#include "map/elevator_controller.h"
#include "map/map_manager.h"
#include "map/map_walker_loot_marker.h"
#include "map/room_map.h"
#include "rooms/eventrooms/event_room_controller.h"
#include "rooms/eventrooms/event_room_run_state.h"
#include "rooms/heal/heal_room_controller.h"
#include "rooms/heal/heal_room_run_state.h"
#include "rooms/rescue/rescue_run_state.h"
#include "run/building_time_milestone_run_state.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "run/squad_formation_direction.h"
#include "run/squad_walk_segment.h"
#include "run/view/hud_battle.h"
#include "run/visited_room_marker_icons.h"
#include "telemetry/trackers/gameplay_event_tracker.h"
#include "tutorial/enter_game_tutorial_map_service.h"
#include "tutorial/tut_manager.h"

namespace marlow {

namespace tween = engine::tween;

namespace {
constexpr float MinMoveSpeed = 0.05f;
// Walk points of a floor-to-floor crossing stand this much in front of the gate.
constexpr float VerticalWalkPointDepthOffset = 0.05f;
// Two shaft gate points closer than this (squared, in x and y) belong to one straight shaft.
constexpr float AlignedShaftSquaredTolerance = 0.0004f;

std::vector<Agent*> SquadAgents(const PlayerInstance& player) {
    std::vector<Agent*> agents;
    for (const auto& unit : player.ListUnits())
        if (auto* agent = dynamic_cast<Agent*>(unit.Get())) agents.push_back(agent);
    return agents;
}

// A fight between squads runs in the room, so nobody walks in.
bool IsRoomBlockedForEntry(const RoomMap* room) { return RealtimeMapAIRoomCombat::IsRoomBlockedForEntry(room); }

// A floor-to-floor walk point stands just in front of its gate, and never behind the doors of the elevator that
// serves it: the gate points of a shaft lie on the back wall, where the car stands against it.
float VerticalWalkDepth(const MapManager& map, RoomMap* room, RoomMap* toward, float gateDepth) {
    float depth = gateDepth - VerticalWalkPointDepthOffset;
    if (const ElevatorController* car = map.FindElevatorForOwner(room, room, toward))
        if (std::optional<float> doors = car->DoorsWorldZ())
            depth = std::min(depth, *doors - VerticalWalkPointDepthOffset);
    return depth;
}

// The floor point a walk uses as its first gate hint: the room's floor at its full cavity depth.
glm::vec3 FloorHint(const RoomMap& room) { return room.GetWorldFloorStandPoint(0, 0, false); }
} // namespace

std::vector<RoomMap*> GamePlayManager::LiveRooms(const std::vector<engine::Ref<RoomMap>>& rooms) {
    std::vector<RoomMap*> live;
    for (const auto& room : rooms)
        if (room) live.push_back(room.Get());
    return live;
}

std::vector<engine::Ref<RoomMap>> GamePlayManager::RoomRefs(const std::vector<RoomMap*>& rooms) {
    std::vector<engine::Ref<RoomMap>> refs;
    refs.reserve(rooms.size());
    for (RoomMap* room : rooms)
        refs.emplace_back(room);
    return refs;
}

// ---- tap permission and move target

bool GamePlayManager::CanMainPlayerTapRoom() const {
    PlayerInstance* main = MainPlayer();
    if (!main || !IsPlaying() || RunEnded()) return false;
    // The room tap repairs stale interaction state before it asks.
    const_cast<GamePlayManager*>(this)->SanitizeMapInteractionState();
    if (IsPlayerInCombatFlow(main) || RealtimeMapAIRoomCombat::IsWaiting(main)) return false;
    if (IsBattleBagHudOpen()) return false;
    if (UI_NotifyLoot::IsRunning()) return false;
    if (RescueRunState::IsBlockingMainPlayerRoomSelection()) return false;
    if (HealRoomRunState::IsBlockingMainPlayerRoomSelection() || HealRoomController::IsRestStopPopupOpen())
        return false;
    if (EnterGameTutorialMapService::IsBlockingMainPlayerRoomSelection()) return false;
    if (TutManager* tutorial = TutManager::Instance();
        tutorial && tutorial->IsTutorialBlockingMainPlayerRoomSelection())
        return false;
    if (IsPlayerInMapMovement(main)) return false;
    if (UseRealtimeMapAI()) {
        // The rivals move on their own clocks, so only a camera swing to one of them holds the taps back.
        const CameraPanZoomController* camera = cameraPanZoomController.Get();
        return !(camera && camera->IsExploreHighlightActive());
    }
    return CanInteractRoom;
}

bool GamePlayManager::TryGetMainPlayerMoveTargetRoom(RoomMap*& target) const {
    target = nullptr;
    PlayerInstance* main = MainPlayer();
    if (!main || !IsPlayerInMapMovement(main)) return false;
    if (const PendingMoveAfterElevator* pending = _pendingMoveAfterElevatorByPlayer.Find(main)) {
        target = pending->InteractionDestination.Get();
        if (!target && !pending->Path.empty()) target = pending->Path.back().Get();
        return true;
    }
    target = _mainPathDestinationRoom.Get();
    return true;
}

// ---- starting a move

void GamePlayManager::MovePlayerInPath(PlayerInstance* playerInstanceTarget, std::vector<RoomMap*> paths,
                                       RoomMap* interactionDestination, bool moveInstance) {
    std::erase(paths, nullptr);
    if (!playerInstanceTarget || paths.empty()) return;
    PlayerInstance* player = playerInstanceTarget;
    CleanupStaleSquadPathState(player);
    if (IsPlayerInMapMovement(player)) {
        GameplayEventTracker::TrackMoveBlocked(player, "Path already active");
        return;
    }
    if (dynamic_cast<AIController*>(player) && UseRealtimeMapAI() && ShouldBlockAIMapMove(player)) {
        GameplayEventTracker::TrackMoveBlocked(player, "ShouldBlockAIMapMove");
        return;
    }
    SubscribeElevatorRideResetIfNeeded();
    const bool isMain = IsMainPlayer(player);
    MapManager* map = MapManager::Instance();
    if (map && ShouldDeferMoveForBusyElevator(player, paths)) {
        _pendingMoveAfterElevatorByPlayer.Set(player, {RoomRefs(paths), engine::Ref<RoomMap>(interactionDestination)});
        GameplayEventTracker::TrackMoveElevatorDeferred(player, paths);
        if (isMain) map->RefreshNeighborSelectHighlight(nullptr);
        return;
    }
    _pendingMoveAfterElevatorByPlayer.Remove(player);
    if (isMain) {
        if (map) map->RefreshNeighborSelectHighlight(nullptr);
        if (TutManager* tutorial = TutManager::Instance()) tutorial->NotifyEnterGameMainPlayerChoseRoom();
    }
    GameplayEventTracker::TrackMoveStart(player, paths, interactionDestination, moveInstance);
    if (isMain && paths.size() > 1) RevealDestinationRoomOnPathStart(paths);
    if (isMain) CanInteractRoom = false;
    StopSquadPathMovement(player);
    player->AssignVisitedRoomMap(paths.front());
    player->SetCurrRoom(paths.front());
    if (map && !player->ListUnits().empty()) {
        player->SetGroupUnitState(StateGroupUnit::Moving);
        if (moveInstance) {
            ApplySquadPathInstanly(player, paths, interactionDestination);
            return;
        }
        _squadPathByPlayer.Set(player, std::nullopt);
        engine::RoutineHandle walk = StartRoutine(MoveSquadThroughGatesRoutine(
            engine::Ref<PlayerInstance>(player), RoomRefs(paths), engine::Ref<RoomMap>(interactionDestination)));
        // A walk that already finished inside its first step removed its own entry.
        if (std::optional<engine::RoutineHandle>* entry = _squadPathByPlayer.Find(player)) *entry = walk;
        return;
    }
    if (isMain && map) map->RefreshNeighborSelectHighlight(player->CurrRoom());
}

// ---- waiting behind a busy elevator

bool GamePlayManager::ShouldDeferMoveForBusyElevator(const PlayerInstance* /*player*/,
                                                     const std::vector<RoomMap*>& paths) const {
    MapManager* map = MapManager::Instance();
    if (!map || !map->IsElevatorRideBusy() || paths.size() < 2) return false;
    return std::any_of(paths.begin(), paths.end(),
                       [map](const RoomMap* room) { return map->RoomParticipatesInActiveElevatorRide(room); });
}

void GamePlayManager::SubscribeElevatorRideResetIfNeeded() {
    if (_subscribedElevatorRideReset) return;
    MapManager* map = MapManager::Instance();
    if (!map) return;
    // The listener lapses with this controller.
    map->OnElevatorRideStateReset.Add(*this, &GamePlayManager::OnElevatorRideStateResetForPendingPath);
    _subscribedElevatorRideReset = true;
}

void GamePlayManager::OnElevatorRideStateResetForPendingPath() {
    RestoreMainPlayerRoomInteractionAfterElevatorRide();
    if (_pendingMoveAfterElevatorByPlayer.Empty()) return;
    // Taken out first: a move that defers again during the resume waits for the next reset.
    auto pending = _pendingMoveAfterElevatorByPlayer.Snapshot();
    _pendingMoveAfterElevatorByPlayer.Clear();
    for (auto& entry : pending)
        TryResumeElevatorPendingMove(entry.Player.Get(), LiveRooms(entry.Value.Path),
                                     entry.Value.InteractionDestination.Get());
}

void GamePlayManager::RestoreMainPlayerRoomInteractionAfterElevatorRide() {
    // A walk that ends while the doors close behind it still counts as moving when it hands the room back, so the
    // taps it held back are given back once the ride is over.
    PlayerInstance* main = MainPlayer();
    if (!main || CanInteractRoom || _squadPathByPlayer.Contains(main) || HasPendingMoveAfterElevator(main)) return;
    if (main->CurrentStateCharacter != StateGroupUnit::Idle) return;
    if (RoomMap* room = main->CurrRoom(); room && !room->HasReward()) TryRestoreMainPlayerRoomInteraction(room);
}

void GamePlayManager::TryResumeElevatorPendingMove(PlayerInstance* p, std::vector<RoomMap*> stalePaths,
                                                   RoomMap* interaction) {
    MapManager* map = MapManager::Instance();
    if (!p || stalePaths.empty() || !stalePaths.back() || !map || !p->CurrRoom()) return;
    RoomMap* target = stalePaths.back();
    RoomMap* current = p->CurrRoom();
    std::vector<RoomMap*> newPath;
    if (target != current) { newPath = map->FindPath(p, current, target, -1, !IsMainPlayer(p), false); }
    if (!newPath.empty()) {
        MovePlayerInPath(p, newPath, interaction, false);
        return;
    }
    if (IsMainPlayer(p)) map->RefreshNeighborSelectHighlight(current);
    if (auto* bot = dynamic_cast<AIController*>(p)) bot->SetHasMoved(false);
}

void GamePlayManager::ClearPendingMoveAfterElevator() { _pendingMoveAfterElevatorByPlayer.Clear(); }

bool GamePlayManager::HasPendingMoveAfterElevator(const PlayerInstance* p) const {
    return _pendingMoveAfterElevatorByPlayer.Contains(p);
}

void GamePlayManager::CleanupStalePendingElevatorMove(const PlayerInstance* player) const {
    MapManager* map = MapManager::Instance();
    if (!map || !map->IsElevatorRideBusy()) _pendingMoveAfterElevatorByPlayer.Remove(player);
}

bool GamePlayManager::IsPlayerWaitingOnActiveElevator(const PlayerInstance* player) const {
    MapManager* map = MapManager::Instance();
    if (!player || !map || !map->IsElevatorRideBusy()) return false;
    return map->RoomParticipatesInActiveElevatorRide(player->CurrRoom());
}

// ---- movement queries

bool GamePlayManager::IsPlayerInMapMovement(const PlayerInstance* player) const {
    if (!player) return false;
    MapManager* map = MapManager::Instance();
    const bool rideBusy = map && map->IsElevatorRideBusy();
    if (HasPendingMoveAfterElevator(player)) {
        if (rideBusy) return true;
        CleanupStalePendingElevatorMove(player);
    }
    const bool hasWalk = _squadPathByPlayer.Contains(player);
    const bool moving = player->CurrentStateCharacter == StateGroupUnit::Moving;
    if (IsPlayerWaitingOnActiveElevator(player) && (hasWalk || moving)) return true;
    if (hasWalk) return moving;
    if (moving) return IsPlayerSquadActuallyMoving(player);
    return false;
}

bool GamePlayManager::IsMainPlayerInMapMovement() const {
    PlayerInstance* main = MainPlayer();
    return main && IsPlayerInMapMovement(main);
}

bool GamePlayManager::IsPlayerSquadActuallyMoving(const PlayerInstance* player) const {
    if (!player) return false;
    for (const auto& unit : player->ListUnits())
        if (auto* agent = dynamic_cast<const Agent*>(unit.Get()); agent && agent->IsMapExploreMoving()) return true;
    return false;
}

void GamePlayManager::CleanupStaleSquadPathState(PlayerInstance* player) {
    if (!player) return;
    const bool moving = player->CurrentStateCharacter == StateGroupUnit::Moving;
    if (_squadPathByPlayer.Contains(player)) {
        if (!moving) {
            _squadPathByPlayer.Remove(player);
            StopMapFootstepLoopForPlayer(player);
        }
        return;
    }
    // An instant path of a single room leaves the squad Moving until this repair.
    if (moving && !IsPlayerSquadActuallyMoving(player)) {
        StopMapFootstepLoopForPlayer(player);
        player->SetGroupUnitState(StateGroupUnit::Idle);
    }
}

bool GamePlayManager::IsPlayerSquadGatePathActive(const PlayerInstance* p) const {
    if (!p || !_squadPathByPlayer.Contains(p)) return false;
    if (p->CurrentStateCharacter == StateGroupUnit::Moving) return true;
    _squadPathByPlayer.Remove(p);
    return false;
}

bool GamePlayManager::IsInstantSquadPathApplying(const PlayerInstance* player) const {
    return _instantSquadPathPlayers.Contains(player);
}

bool GamePlayManager::ShouldBlockAIMapMove(const PlayerInstance* ai) const {
    if (!dynamic_cast<const AIController*>(ai) || RunEnded()) return true;
    if (IsPlayerInMapMovement(ai) || IsPlayerInCombatFlow(ai)) return true;
    if (RealtimeMapAIRoomCombat::IsWaiting(ai)) return true;
    if (RoomMap* room = ai->CurrRoom()) return RealtimeMapAIRoomCombat::HasLiveCombatInRoom(room);
    return false;
}

bool GamePlayManager::IsAnyPlayerApproachingCombatInRoom(const RoomMap* room) const {
    if (!room) return false;
    for (const auto& entry : _battleApproachActivePlayers.Snapshot())
        if (entry.Player->CurrRoom() == room) return true;
    return false;
}

bool GamePlayManager::IsPlayerApproachingCombatInRoom(const PlayerInstance* player, const RoomMap* room) const {
    return player && room && _battleApproachActivePlayers.Contains(player) && player->CurrRoom() == room;
}

bool GamePlayManager::TryGetLastGateFromRoom(const PlayerInstance* player, RoomMap*& fromRoom) const {
    const engine::Ref<RoomMap>* recorded = _lastGateFromByPlayer.Find(player);
    fromRoom = recorded ? recorded->Get() : nullptr;
    return fromRoom != nullptr;
}

bool GamePlayManager::TryGetLastGateToRoom(const PlayerInstance* player, RoomMap*& toRoom) const {
    const engine::Ref<RoomMap>* recorded = _lastGateToByPlayer.Find(player);
    toRoom = recorded ? recorded->Get() : nullptr;
    return toRoom != nullptr;
}

bool GamePlayManager::IsMainPlayerCrossingGateTo(const RoomMap* destination) const {
    RoomMap* to = nullptr;
    return destination && TryGetLastGateToRoom(MainPlayer(), to) && to == destination;
}

// ---- stopping at the next room

bool GamePlayManager::CanMainPlayerStopAtNextRoom() const {
    PlayerInstance* main = MainPlayer();
    return main && !_mainPlayerStopAtNextRoomRequested && !_mainPlayerOnFinalPathSegment &&
           IsPlayerSquadGatePathActive(main);
}

void GamePlayManager::RequestMainPlayerStopAtNextRoom() {
    if (CanMainPlayerStopAtNextRoom()) _mainPlayerStopAtNextRoomRequested = true;
}

bool GamePlayManager::ShouldStopAtNextRoom(const PlayerInstance* player) const {
    return _mainPlayerStopAtNextRoomRequested && player && IsMainPlayer(player);
}

// ---- destination preview and arrival

void GamePlayManager::RevealDestinationRoomOnPathStart(const std::vector<RoomMap*>& paths) {
    if (paths.size() < 2 || !paths.back()) return;
    RoomMap* destination = paths.back();
    _mainPathDestinationRoom = engine::Ref<RoomMap>(destination);
    BossController* boss = nullptr;
    if (!destination->RoomEnemiesEncounterSuppressed && !destination->TryGetBossControllerInNode(boss)) {
        TryEnsureRescueEncounterBeforeCombat(destination);
        destination->CheckSpawnEnemy(paths[paths.size() - 2], MainPlayer());
    }
    RefreshNonMainAndStrayEnemyVisuals();
}

void GamePlayManager::RevertAbortedMainPathDestinationPreview(RoomMap* intendedDestination) {
    PlayerInstance* main = MainPlayer();
    if (!intendedDestination || (main && main->CurrRoom() == intendedDestination)) return;
    if (main && main->IsVisitedNodeMap(intendedDestination)) return;
    if (intendedDestination->IsRescueRoom && intendedDestination->RescuePreviewSpawned &&
        intendedDestination->RescueContentVisibleBeforeVisit)
        return;
    intendedDestination->GetVisualByStatus(false);
}

void GamePlayManager::ApplyMainPlayerPathArrival(RoomMap* arrived, RoomMap* interactionDestination) {
    if (!arrived) return;
    arrived->OnMovementArrived();
    if (arrived != interactionDestination) RevertAbortedMainPathDestinationPreview(interactionDestination);
}

void GamePlayManager::FinalizePathMovement(PlayerInstance* player, RoomMap* room) {
    if (!player) return;
    _squadPathByPlayer.Remove(player);
    const bool isMain = IsMainPlayer(player);
    if (isMain) {
        _mainPathDestinationRoom.Reset();
        RefreshNonMainAndStrayEnemyVisuals();
    }
    if (isMain && room) {
        if (!room->IsRoomHasBattle && !room->HasReward()) {
            if (ShouldNotifyMainRoomCompletedNow(room))
                NotifyPlayerRoomCompleted(player, room);
            else
                _deferredMainRoomForOnCompleted = engine::Ref<RoomMap>(room);
        }
        if (!room->HasReward()) TryRestoreMainPlayerRoomInteraction(room);
        if (room->IsEventRoom()) EventRoomController::TryStartMainFlow(player, room);
        if (room->IsHealRoom) HealRoomController::TryStartMainFlow(player, room);
    }
    if (RealtimeMapAIManager* ai = RealtimeMapAIManager::Instance()) ai->SanitizeAgents();
    player->SetGroupUnitState(StateGroupUnit::Idle);
    // Taking turns, a bot's walk is followed by its own pending initial move, or else the next bot's step.
    if (auto* bot = dynamic_cast<AIController*>(player); bot && !UseRealtimeMapAI())
        if (!bot->CheckTurnInitMove()) AITryMoveToVisitNodeMap();
}

void GamePlayManager::TryRestoreMainPlayerRoomInteraction(RoomMap* /*room*/) {
    PlayerInstance* main = MainPlayer();
    if (!main || IsPlayerInCombatFlow(main) || IsBattleBagHudOpen()) return;
    if (RealtimeMapAIRoomCombat::IsWaiting(main)) return;
    if (UI_NotifyLoot::IsRunning()) return;
    if (RescueRunState::IsBlockingMainPlayerRoomSelection()) return;
    if (HealRoomRunState::IsBlockingMainPlayerRoomSelection()) return;
    if (EnterGameTutorialMapService::IsBlockingMainPlayerRoomSelection()) return;
    if (TutManager* tutorial = TutManager::Instance();
        tutorial && tutorial->IsTutorialBlockingMainPlayerRoomSelection())
        return;
    if (IsPlayerInMapMovement(main)) return;
    CanInteractRoom = true;
    main->SetGroupUnitState(StateGroupUnit::Idle);
    if (MapManager* map = MapManager::Instance()) map->RefreshNeighborSelectHighlight(main->CurrRoom());
}

// ---- stopping a walk

void GamePlayManager::StopGateCrossRoutines(const PlayerInstance* player) {
    if (auto* routines = _gateCrossRoutinesByPlayer.Find(player))
        for (auto& routine : *routines)
            routine.Stop();
    _gateCrossRoutinesByPlayer.Remove(player);
}

void GamePlayManager::StopSquadPathMovement(PlayerInstance* playerInstanceTarget) {
    PlayerInstance* player = playerInstanceTarget;
    if (!player) return;
    player->SetGroupUnitState(StateGroupUnit::Idle);
    bool stoppedWalk = false;
    if (std::optional<engine::RoutineHandle>* entry = _squadPathByPlayer.Find(player)) {
        if (entry->has_value() && !(*entry)->Done()) {
            (*entry)->Stop();
            stoppedWalk = true;
        }
        if (stoppedWalk) _squadPathByPlayer.Remove(player);
    }
    StopGateCrossRoutines(player);
    const bool isMain = IsMainPlayer(player);
    if (isMain) StopSquadMoveSpeedBoost();
    if (IsPlayerWaitingOnActiveElevator(player))
        if (MapManager* map = MapManager::Instance()) map->CancelActiveElevatorRideForInterruptedMovement();
    for (const auto& unit : player->ListUnits()) {
        if (!unit) continue;
        tween::Kill(&unit->GetNode());
        if (auto* agent = dynamic_cast<Agent*>(unit.Get())) agent->ForceMapLocomotionIdle();
    }
    if (stoppedWalk && isMain) {
        _mainPathDestinationRoom.Reset();
        RefreshNonMainAndStrayEnemyVisuals();
        if (MapManager* map = MapManager::Instance()) map->RefreshNeighborSelectHighlight(player->CurrRoom());
    }
    StopMapFootstepLoopForPlayer(player);
}

// ---- camera and HUD

void GamePlayManager::FocusCameraFitRoom(RoomMap* room) {
    if (!room || !GetCameraPanZoomController()) return;
    GetCameraPanZoomController()->FocusFitRoomHorizontal(room);
}

void GamePlayManager::SlideContainerTimeForMainPlayerBattle(PlayerInstance* player, GroupUnit* opponent) {
    if (!BattleInvolvesMainPlayer(player, opponent)) return;
    if (HUDBattle* hud = HUDBattle::Instance()) hud->BeginContainerTimeFlow();
}

// ---- passed-through fog

void GamePlayManager::ApplyMainPlayerPassedThroughFogOnRoomSegment(PlayerInstance* player, RoomMap* leftRoom,
                                                                   RoomMap* enteredRoom) {
    if (!player || !IsMainPlayer(player)) return;
    if (leftRoom && player->IsVisitedNodeMap(leftRoom)) leftRoom->SetPassedThroughFogVisible(true);
    if (enteredRoom && player->IsVisitedNodeMap(enteredRoom)) enteredRoom->HidePassedThroughFogIfVisible();
    VisitedRoomMarkerIcons::RefreshAll();
}

void GamePlayManager::RefreshMainPlayerPassedThroughFogOverlay() {
    PlayerInstance* main = MainPlayer();
    if (!main) return;
    for (const auto& room : main->VisitedNodeMaps())
        if (room) room->SetPassedThroughFogVisible(room.Get() != main->CurrRoom());
    VisitedRoomMarkerIcons::RefreshAll();
}

// ---- elevator shafts

bool GamePlayManager::IsAlignedElevatorShaft(RoomMap* middleRoom, RoomMap* lowerOrPrev, RoomMap* upperOrNext) const {
    MapManager* map = MapManager::Instance();
    if (!map || !middleRoom || !lowerOrPrev || !upperOrNext) return false;
    // A ride passes through the middle room only where its elevator serves both neighbours.
    glm::vec3 standTowardPrev, standTowardNext;
    if (!map->TryGetElevatorInteriorStandWorldPosition(middleRoom, lowerOrPrev, standTowardPrev) ||
        !map->TryGetElevatorInteriorStandWorldPosition(middleRoom, upperOrNext, standTowardNext))
        return false;
    glm::vec3 towardPrev, towardNext;
    if (!map->TryGetGateWorldBetweenRooms(middleRoom, lowerOrPrev, FloorHint(*middleRoom), towardPrev)) return false;
    if (!map->TryGetGateWorldBetweenRooms(middleRoom, upperOrNext, towardPrev, towardNext)) return false;
    const float dx = towardPrev.x - towardNext.x;
    const float dy = towardPrev.y - towardNext.y;
    return dx * dx + dy * dy <= AlignedShaftSquaredTolerance;
}

// ---- formation in the entered room

engine::Routine GamePlayManager::CoTweenSquadToFormationInCurrRoom(engine::Ref<PlayerInstance> playerInstanceTarget,
                                                                   engine::Ref<RoomMap> roomEntered,
                                                                   glm::vec3 entryGateSharedWorld, float speed,
                                                                   bool clusterAtRoomCenter) {
    speed = std::max(speed, MinMoveSpeed);
    if (!roomEntered) co_return;
    const glm::vec3 gate = roomEntered->GetWorldGateWalkPosition(entryGateSharedWorld);
    const glm::vec3 centre = roomEntered->GetWorldFloorStandPoint(0, 0, true);
    const glm::vec3 into = SquadIntoRoomDirection(centre - gate);
    glm::vec3 anchor = centre;
    if (!clusterAtRoomCenter) {
        const float inset = std::max(squadFormationInsetFromGate, 0.0f);
        anchor = {gate.x + into.x * inset, gate.y, gate.z + into.z * inset};
    }
    co_await CoTweenSquadToFormationAtAnchor(playerInstanceTarget, roomEntered, anchor, into, speed);
}

// ---- building clock stops

engine::Routine GamePlayManager::CoSettleSquadInRoomAfterBuildingTimeMilestone(engine::Ref<PlayerInstance> player,
                                                                               engine::Ref<RoomMap> room,
                                                                               glm::vec3 gateWorldHint,
                                                                               bool formationTweenAlreadyRan) {
    if (formationTweenAlreadyRan || !player || !room) co_return;
    co_await CoTweenSquadToFormationInCurrRoom(player, room, gateWorldHint, squadFormationMoveSpeed, false);
}

engine::Routine GamePlayManager::CoTryStopSquadPathForBuildingTimeMilestone(engine::Ref<PlayerInstance> player,
                                                                            engine::Ref<RoomMap> arrivedRoom,
                                                                            std::function<void(bool)> onStopped) {
    if (!player || !ShouldTrackBuildingTimeForPlayer(player.Get())) {
        if (onStopped) onStopped(false);
        co_return;
    }
    // The notice, stronger enemies and respawns play out before the room's own entry.
    auto fired = std::make_shared<bool>(false);
    co_await BuildingTimeMilestoneRunState::CoTryTriggerMilestoneOnArrival(
        arrivedRoom, engine::Ref<GamePlayManager>(*this), [fired](bool done) { *fired = done; });
    if (onStopped) onStopped(*fired);
}

engine::Routine GamePlayManager::CoFinishSquadRoomSegmentWithOptionalBuildingTimeMilestone(
    engine::Ref<PlayerInstance> player, engine::Ref<RoomMap> room, glm::vec3 gateWorldHint,
    bool formationTweenAlreadyRan, std::function<void(bool)> onStoppedForMilestone) {
    if (player && ShouldTrackBuildingTimeForPlayer(player.Get()) && !formationTweenAlreadyRan) {
        // The squad stands in the room before the milestone's notice stops the game.
        if (BuildingTimeMilestoneRunState::PeekNextMilestoneMatchesCurrentTime())
            co_await CoSettleSquadInRoomAfterBuildingTimeMilestone(player, room, gateWorldHint, false);
    }
    auto fired = std::make_shared<bool>(false);
    co_await CoTryStopSquadPathForBuildingTimeMilestone(player, room, [fired](bool stopped) { *fired = stopped; });
    if (player && room) RaiseRoomEnterState(player.Get(), room.Get());
    if (onStoppedForMilestone) onStoppedForMilestone(*fired);
}

// ---- the instant path

void GamePlayManager::ApplySquadPathInstanly(PlayerInstance* playerInstanceTarget, const std::vector<RoomMap*>& paths,
                                             RoomMap* interactionDestination) {
    PlayerInstance* player = playerInstanceTarget;
    if (!player || paths.size() < 2) return;
    _squadPathByPlayer.Set(player, std::nullopt);
    _instantSquadPathPlayers.Set(player, true);
    engine::Ref<PlayerInstance> guard(player);
    // The player leaves the instant set on every way out, a failing step included.
    struct LeaveInstantSet {
        GamePlayManager& self;
        engine::Ref<PlayerInstance> player;
        ~LeaveInstantSet() { self._instantSquadPathPlayers.Remove(player.Get()); }
    } leave{*this, guard};

    StartMapFootstepTimedBurstForPlayer(player, mapFootstepInstantPathDuration * static_cast<float>(paths.size() - 1));
    const size_t last = paths.size() - 1;
    std::vector<int> rows;
    for (RoomMap* room : paths)
        rows.push_back(room ? room->Row : 0);
    size_t start = 0;
    while (start < last && guard) {
        RoomMap* from = paths[start];
        OnRoomEnterGate.Raise(player, from, paths[start + 1]);
        const size_t end =
            static_cast<size_t>(SquadWalkSegment::From(rows, static_cast<int>(start), [&](int middle) {
                                    return IsAlignedElevatorShaft(paths[middle], paths[middle - 1], paths[middle + 1]);
                                }).End);
        RoomMap* to = paths[end];
        ApplyMainPlayerPassedThroughFogOnRoomSegment(player, from, to);
        for (size_t i = start + 1; i <= end; ++i)
            ApplyRoomProgress(player, paths[i]);
        AdvanceBuildingTimeOnMainPlayerRoomSegment(player, from, to);
        player->UpdateTeamFormation(1);
        if (ShouldTrackBuildingTimeForPlayer(player) &&
            BuildingTimeMilestoneRunState::PeekNextMilestoneMatchesCurrentTime())
            SettleSquadInRoomAfterBuildingTimeMilestoneInstant(player, to);
        const bool milestone = TryStopSquadPathForBuildingTimeMilestone(player, to);
        RaiseRoomEnterState(player, to);
        if (milestone || IsRoomBlockedForEntry(to)) break;
        start = end;
    }
    if (!guard) return;
    RoomMap* current = player->CurrRoom();
    if (IsMainPlayer(player) && MapManager::Instance()) {
        ApplyMainPlayerPathArrival(current, interactionDestination);
        MapManager::Instance()->RefreshNeighborSelectHighlight(current);
        RefreshMainPlayerPassedThroughFogOverlay();
    }
    FinalizePathMovement(player, current ? current : paths.back());
}

// ---- the walk

engine::Routine GamePlayManager::MoveSquadThroughGatesRoutine(engine::Ref<PlayerInstance> playerInstanceTarget,
                                                              std::vector<engine::Ref<RoomMap>> paths,
                                                              engine::Ref<RoomMap> interactionDestination) {
    engine::Ref<PlayerInstance> player = playerInstanceTarget;
    if (!player) co_return;
    const bool isMain = IsMainPlayer(player.Get());
    const float speed = std::max(squadGateMoveSpeed, MinMoveSpeed);
    int walkToken = 0;
    if (isMain) {
        walkToken = BeginSquadMoveSpeedBoost();
        _mainPlayerStopAtNextRoomRequested = false;
    }
    // The closing step runs however the walk ends, also when one of its steps throws or the walk is stopped.
    struct Closing {
        GamePlayManager& self;
        engine::Ref<PlayerInstance> player;
        int token;
        bool isMain;
        bool done = false;
        void Run() {
            if (done) return;
            done = true;
            if (!player) return;
            self.StopMapFootstepLoopForPlayer(player.Get());
            self._squadPathByPlayer.Remove(player.Get());
            self._gateCrossRoutinesByPlayer.Remove(player.Get());
            if (token != 0) self.EndSquadMoveSpeedBoost(token);
            if (isMain) self._mainPlayerStopAtNextRoomRequested = false;
        }
        ~Closing() { Run(); }
    } closing{*this, player, walkToken, isMain};

    // Room entry can start a battle, which stops this walk from outside: its remaining steps and its finish are
    // then skipped (the routine ends at its next wait, so the steps in between must not run either).
    auto stoppedFromOutside = [this, player] {
        return !player || !_squadPathByPlayer.Contains(player.Get()) ||
               player->CurrentStateCharacter != StateGroupUnit::Moving;
    };
    const int n = static_cast<int>(paths.size());
    std::vector<int> rows;
    for (const auto& room : paths)
        rows.push_back(room ? room->Row : 0);
    int s = 0;
    while (s < n - 1 && player) {
        RoomMap* origin = paths[s].Get();
        RoomMap* first = paths[s + 1].Get();
        if (!origin || !first) break;
        const SquadWalkSegment segment = SquadWalkSegment::From(rows, s, [&](int middle) {
            return paths[middle - 1] && paths[middle + 1] &&
                   IsAlignedElevatorShaft(paths[middle].Get(), paths[middle - 1].Get(), paths[middle + 1].Get());
        });
        engine::Ref<RoomMap> finalRoom = paths[segment.End];
        engine::Ref<RoomMap> sourceLinked = paths[s + 1];
        engine::Ref<RoomMap> destinationLinked = paths[segment.End - 1];
        const bool pathEnd = segment.End >= n - 1;
        if (isMain) _mainPlayerOnFinalPathSegment = pathEnd;
        const glm::vec3 hint = FloorHint(*origin);

        // Gates: a coarse look-up from the floor, then a fine one from the lead unit.
        MapManager* map = MapManager::Instance();
        glm::vec3 gateA{0}, gateB{0};
        bool gatesFound = map && finalRoom && sourceLinked && destinationLinked &&
                          map->TryGetGateWorldBetweenRooms(origin, sourceLinked.Get(), hint, gateA) &&
                          map->TryGetGateWorldBetweenRooms(finalRoom.Get(), destinationLinked.Get(), gateA, gateB);
        Agent* lead = nullptr;
        if (gatesFound) {
            for (const auto& unit : player->ListUnits())
                if (unit) unit->GetNode().SetParent(nullptr, true);
            for (Agent* agent : SquadAgents(*player))
                if ((lead = agent)) break;
            if (!lead) gatesFound = false;
        }
        if (gatesFound) {
            glm::vec3 fineA, fineB;
            if (map->TryGetGateWorldBetweenRooms(origin, sourceLinked.Get(), lead->GetNode().WorldPosition(), fineA) &&
                map->TryGetGateWorldBetweenRooms(finalRoom.Get(), destinationLinked.Get(), fineA, fineB)) {
                gateA = fineA;
                gateB = fineB;
            } else if (!(map->TryGetGateWorldBetweenRooms(origin, sourceLinked.Get(), hint, gateA) &&
                         map->TryGetGateWorldBetweenRooms(finalRoom.Get(), destinationLinked.Get(), gateA, gateB))) {
                gatesFound = false;
            }
        }

        auto milestoneStop = std::make_shared<bool>(false);
        if (!gatesFound) {
            // No doorway geometry: the segment passes in a short footstep burst.
            const float duration = GetInstantPathSegmentDuration();
            StartMapFootstepTimedBurstForPlayer(player.Get(), duration);
            OnRoomEnterGate.Raise(player.Get(), origin, finalRoom.Get());
            if (!player) break;
            if (!player->ListUnits().empty()) player->UpdateTeamFormation(1);
            co_await engine::GameSeconds(duration);
            if (!player || !finalRoom) break;
            AdvanceBuildingTimeOnMainPlayerRoomSegment(player.Get(), origin, finalRoom.Get());
            for (int i = s + 1; i <= segment.End; ++i)
                if (paths[i]) ApplyRoomProgress(player.Get(), paths[i].Get());
            if (walkToken != 0 && pathEnd) EndSquadMoveSpeedBoost(walkToken);
            co_await CoFinishSquadRoomSegmentWithOptionalBuildingTimeMilestone(
                player, finalRoom, hint, false, [milestoneStop](bool stopped) { *milestoneStop = stopped; });
            if (stoppedFromOutside()) co_return;
            if (*milestoneStop || IsRoomBlockedForEntry(finalRoom.Get()) || ShouldStopAtNextRoom(player.Get()) ||
                pathEnd)
                break;
            s = segment.End;
            continue;
        }

        const bool vertical = origin->Row != finalRoom->Row;
        glm::vec3 walkA = origin->GetWorldGateWalkPosition(gateA);
        glm::vec3 walkB = finalRoom->GetWorldGateWalkPosition(gateB);
        if (!vertical) {
            walkA.z = walkB.z = unitStandWorldZ + horizontalGatePathZOffset;
        } else {
            walkA.z = VerticalWalkDepth(*map, origin, sourceLinked.Get(), walkA.z);
            walkB.z = VerticalWalkDepth(*map, finalRoom.Get(), destinationLinked.Get(), walkB.z);
        }
        // The squad forms up from where it came in: in front of the car after a ride.
        const glm::vec3 entryGate = vertical ? glm::vec3(gateB.x, gateB.y, walkB.z) : gateB;

        auto pending = std::make_shared<int>(0);
        auto revealPending = std::make_shared<bool>(true);
        StartMapFootstepLoopForPlayer(player.Get());
        engine::Ref<GamePlayManager> self(this);
        engine::Ref<RoomMap> originRef(origin);
        auto onGateA = [self, player, originRef, finalRoom, revealPending, walkToken, pathEnd, isMain] {
            if (!*revealPending || !self) return;
            *revealPending = false;
            if (walkToken != 0 &&
                (pathEnd || self->ShouldStopAtNextRoom(player.Get()) || IsRoomBlockedForEntry(finalRoom.Get())))
                self->EndSquadMoveSpeedBoost(walkToken);
            if (isMain && finalRoom) {
                finalRoom->HideFogCoverSprite(true, false);
                if (player && player->IsVisitedNodeMap(finalRoom.Get())) VisitedRoomMarkerIcons::RefreshAll();
            }
            if (player) self->OnRoomEnterGate.Raise(player.Get(), originRef.Get(), finalRoom.Get());
        };
        std::vector<engine::RoutineHandle> crossings;
        int k = 0;
        const float stagger = std::max(squadGateFollowStaggerSeconds, 0.0f);
        for (Agent* agent : SquadAgents(*player)) {
            ++*pending;
            crossings.push_back(StartRoutine(CoGateCrossAfterStagger(
                engine::Ref<Agent>(agent), stagger * static_cast<float>(k), walkA, walkB, vertical, speed,
                [pending] { --*pending; }, onGateA, originRef, finalRoom, sourceLinked, destinationLinked,
                segment.FloorSteps)));
            ++k;
        }
        _gateCrossRoutinesByPlayer.Set(player.Get(), std::move(crossings));
        co_await engine::Until([pending] { return *pending < 1; });
        _gateCrossRoutinesByPlayer.Remove(player.Get());
        if (!player || !finalRoom) break;

        StopMapFootstepLoopForPlayer(player.Get());
        AdvanceBuildingTimeOnMainPlayerRoomSegment(player.Get(), origin, finalRoom.Get());
        const bool stopHere = pathEnd || ShouldStopAtNextRoom(player.Get());
        bool formation = false;
        bool opponentPresent = false;
        if (stopHere) {
            const bool firstVisit = EventRoomRunState::ShouldUseFirstVisitConversationLayout(finalRoom.Get());
            GroupUnit* opponent = nullptr;
            opponentPresent = finalRoom->TryGetOpponent(player.Get(), opponent);
            formation = !firstVisit || opponentPresent;
        }
        for (int i = s + 1; i <= segment.End; ++i)
            if (paths[i]) ApplyRoomProgress(player.Get(), paths[i].Get());
        if (formation && player && finalRoom)
            co_await CoTweenSquadToFormationInCurrRoom(player, finalRoom, entryGate, squadFormationMoveSpeed,
                                                       stopHere && !opponentPresent);
        co_await engine::NextFrame{};
        if (!player || !finalRoom) break;
        co_await CoFinishSquadRoomSegmentWithOptionalBuildingTimeMilestone(
            player, finalRoom, entryGate, formation, [milestoneStop](bool stopped) { *milestoneStop = stopped; });
        if (stoppedFromOutside()) co_return;
        if (!player || !finalRoom) break;
        if (*milestoneStop || IsRoomBlockedForEntry(finalRoom.Get())) break;
        if (ShouldStopAtNextRoom(player.Get())) {
            if (!stopHere) co_await CoSettleSquadInRoomAfterBuildingTimeMilestone(player, finalRoom, entryGate, false);
            break;
        }
        if (pathEnd) break;
        s = segment.End;
    }

    closing.Run();
    if (!player) co_return;
    RoomMap* current = player->CurrRoom();
    if (isMain && MapManager::Instance()) {
        ApplyMainPlayerPathArrival(current, interactionDestination.Get());
        MapManager::Instance()->RefreshNeighborSelectHighlight(current);
        RefreshMainPlayerPassedThroughFogOverlay();
    }
    RoomMap* last = paths.empty() ? nullptr : paths.back().Get();
    FinalizePathMovement(player.Get(), current ? current : last);
}

} // namespace marlow
