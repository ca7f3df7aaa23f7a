// Squad movement on the map: whether the main player may tap a room, how a path becomes a walk (or waits behind a
// busy elevator), the movement queries, stopping at the next room, the destination preview and arrival.

#include "combat/units/agent.h"
#include "engine/anim/tween.h"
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
#include "rooms/heal/heal_room_controller.h"
#include "rooms/heal/heal_room_run_state.h"
#include "rooms/rescue/rescue_run_state.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "run/view/hud_battle.h"
#include "run/visited_room_marker_icons.h"
#include "telemetry/trackers/gameplay_event_tracker.h"
#include "tutorial/enter_game_tutorial_map_service.h"
#include "tutorial/tut_manager.h"

namespace marlow {

namespace tween = engine::tween;

// Empty refs are skipped, so the result can be shorter than the input and two rooms side by side
// in it need not have been neighbours on the original path.
std::vector<RoomMap*> GamePlayManager::LiveRooms(const std::vector<engine::Ref<RoomMap>>& rooms) {
    std::vector<RoomMap*> live;
    for (const auto& room : rooms)
        if (room) live.push_back(room.Get());
    return live;
}

// Counterpart of LiveRooms. A path that outlasts the current call, in a pending move or a walk
// routine, is stored as refs, and LiveRooms later filters out the ones that no longer resolve.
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
    // This also covers a move parked behind a busy elevator. Deferring leaves CanInteractRoom as
    // it was, so it is this check that refuses taps during the wait.
    if (IsPlayerInMapMovement(main)) return false;
    if (UseRealtimeMapAI()) {
        // The rivals move on their own clocks, so only a camera swing to one of them holds the taps back.
        const CameraPanZoomController* camera = cameraPanZoomController.Get();
        return !(camera && camera->IsExploreHighlightActive());
    }
    // When taking turns, the flag has the last word: MovePlayerInPath lowers it as a walk starts
    // and TryRestoreMainPlayerRoomInteraction raises it again. With realtime rivals the branch
    // above returns first and the flag is not read.
    return CanInteractRoom;
}

// True means that the main player is moving, not that a target is known: target may still be null,
// for example on a one-room path, which sets no destination. Callers have to check both.
bool GamePlayManager::TryGetMainPlayerMoveTargetRoom(RoomMap*& target) const {
    target = nullptr;
    PlayerInstance* main = MainPlayer();
    if (!main || !IsPlayerInMapMovement(main)) return false;
    // A waiting move comes first because its walk has not started, so _mainPathDestinationRoom has
    // not been set for it. The movement check above has already dropped an entry that outlived its
    // ride.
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
    // Nulls go before the emptiness test, so a path made of nothing but nulls is ignored like an
    // empty one and front() and back() are valid from here on.
    std::erase(paths, nullptr);
    if (!playerInstanceTarget || paths.empty()) return;
    PlayerInstance* player = playerInstanceTarget;
    // Has to precede the movement check: leftovers of a finished walk are cleared here. A move
    // that is really under way survives the cleanup, and the new request is then refused, not
    // queued.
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
    // Deferring returns before the squad's state or current room is touched. The path and its
    // interaction target are parked until the map reports that the elevator ride was reset.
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
    // Sets the squad Idle and ends leftover tweens, so it must run before the state becomes Moving
    // below. The destination recorded by the reveal above survives, because the stop clears it
    // only after cutting a live walk, and the movement check has ruled that out.
    StopSquadPathMovement(player);
    // The squad counts as standing in the path's first room from this point, even when it has no
    // units to walk.
    player->AssignVisitedRoomMap(paths.front());
    player->SetCurrRoom(paths.front());
    if (map && !player->ListUnits().empty()) {
        player->SetGroupUnitState(StateGroupUnit::Moving);
        // An instant move gets no entry in _squadPathByPlayer from this method, so the movement
        // queries judge it by the group state and by whether agents are really moving.
        if (moveInstance) {
            ApplySquadPathInstanly(player, paths, interactionDestination);
            return;
        }
        // The empty entry goes in before the routine starts, so that code running inside the first
        // step already sees a walk, and so that FinalizePathMovement has something to remove.
        // Setting the handle only afterwards would bring back the entry of a finished walk.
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
    // One room on the path taking part in the ride is enough to hold back the whole move. With a
    // path A, B, C where only C belongs to the ride, the squad does not set out for B either. A
    // path of one room crosses nothing and is not deferred.
    MapManager* map = MapManager::Instance();
    if (!map || !map->IsElevatorRideBusy() || paths.size() < 2) return false;
    return std::any_of(paths.begin(), paths.end(),
                       [map](const RoomMap* room) { return map->RoomParticipatesInActiveElevatorRide(room); });
}

void GamePlayManager::SubscribeElevatorRideResetIfNeeded() {
    // Guards against a second subscription. The flag is raised only once a map exists, so a call
    // made too early is simply repeated by the next move.
    if (_subscribedElevatorRideReset) return;
    MapManager* map = MapManager::Instance();
    if (!map) return;
    // The listener lapses with this controller.
    map->OnElevatorRideStateReset.Add(*this, &GamePlayManager::OnElevatorRideStateResetForPendingPath);
    _subscribedElevatorRideReset = true;
}

void GamePlayManager::OnElevatorRideStateResetForPendingPath() {
    if (_pendingMoveAfterElevatorByPlayer.Empty()) return;
    // Taken out first: a move that defers again during the resume waits for the next reset.
    auto pending = _pendingMoveAfterElevatorByPlayer.Snapshot();
    // If entries stayed in place while another ride became busy, IsPlayerInMapMovement would
    // report their owners as moving and MovePlayerInPath would refuse the very moves being
    // resumed.
    _pendingMoveAfterElevatorByPlayer.Clear();
    for (auto& entry : pending)
        TryResumeElevatorPendingMove(entry.Player.Get(), LiveRooms(entry.Value.Path),
                                     entry.Value.InteractionDestination.Get());
}

// Plans the route afresh from the room the player is in now; the stored path only supplies the
// target.
void GamePlayManager::TryResumeElevatorPendingMove(PlayerInstance* p, std::vector<RoomMap*> stalePaths,
                                                   RoomMap* interaction) {
    MapManager* map = MapManager::Instance();
    if (!p || stalePaths.empty() || !stalePaths.back() || !map || !p->CurrRoom()) return;
    // Rooms that vanished during the wait were already filtered out, so this is the last surviving
    // one: a stored path A, B, C whose C is gone leads to B.
    RoomMap* target = stalePaths.back();
    RoomMap* current = p->CurrRoom();
    std::vector<RoomMap*> newPath;
    // If the player already stands in the target room, newPath stays empty and the code falls
    // through to the release below, just as when no route is found.
    if (target != current) { newPath = map->FindPath(p, current, target, -1, !IsMainPlayer(p), false); }
    if (!newPath.empty()) {
        MovePlayerInPath(p, newPath, interaction, false);
        return;
    }
    // Nothing is left to walk, so the effects of the parked move are undone: the main player gets
    // back the neighbour highlight cleared when deferring, and a bot is marked as not having
    // moved.
    if (IsMainPlayer(p)) map->RefreshNeighborSelectHighlight(current);
    if (auto* bot = dynamic_cast<AIController*>(p)) bot->SetHasMoved(false);
}

void GamePlayManager::ClearPendingMoveAfterElevator() { _pendingMoveAfterElevatorByPlayer.Clear(); }

bool GamePlayManager::HasPendingMoveAfterElevator(const PlayerInstance* p) const {
    return _pendingMoveAfterElevatorByPlayer.Contains(p);
}

// An entry is stale once no ride is busy or there is no map. It is discarded here, not resumed;
// resuming belongs to OnElevatorRideStateResetForPendingPath. The method is const because the
// movement queries call it, although it changes the pending map.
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
    // Answers from the strongest evidence down: a pending move during a ride, then waiting on the
    // elevator, then a walk entry, then the group state checked against the agents. Asking can
    // itself discard a stale pending entry.
    if (!player) return false;
    MapManager* map = MapManager::Instance();
    const bool rideBusy = map && map->IsElevatorRideBusy();
    if (HasPendingMoveAfterElevator(player)) {
        if (rideBusy) return true;
        CleanupStalePendingElevatorMove(player);
    }
    const bool hasWalk = _squadPathByPlayer.Contains(player);
    const bool moving = player->CurrentStateCharacter == StateGroupUnit::Moving;
    // Squads on the elevator count as moving on either sign alone: a walk entry while the state is
    // not Moving, or a Moving state while no agent is walking. Both would otherwise come out as
    // false below.
    if (IsPlayerWaitingOnActiveElevator(player) && (hasWalk || moving)) return true;
    // With an entry the group state decides. Without one, Moving is not believed until an agent
    // confirms it, so a state left behind by a finished move does not block the next one.
    if (hasWalk) return moving;
    if (moving) return IsPlayerSquadActuallyMoving(player);
    return false;
}

bool GamePlayManager::IsMainPlayerInMapMovement() const {
    PlayerInstance* main = MainPlayer();
    return main && IsPlayerInMapMovement(main);
}

// Asks the units themselves instead of the recorded state. Units that are not agents are ignored,
// and an empty squad yields false.
bool GamePlayManager::IsPlayerSquadActuallyMoving(const PlayerInstance* player) const {
    if (!player) return false;
    for (const auto& unit : player->ListUnits())
        if (auto* agent = dynamic_cast<const Agent*>(unit.Get()); agent && agent->IsMapExploreMoving()) return true;
    return false;
}

// Repairs two opposite mismatches: a walk entry whose squad is not Moving loses the entry, and a
// squad that is Moving without an entry or a walking agent is set to Idle. An entry with a Moving
// squad is taken as a live walk and left alone.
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

// Drops an entry whose squad is no longer Moving while answering, so a const query may alter the
// walk map. Unlike CleanupStaleSquadPathState it does not touch the footstep loop.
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
    // Null and players that are not bots also come back as blocked, so true does not by itself
    // mean that a bot is busy.
    if (!dynamic_cast<const AIController*>(ai) || RunEnded()) return true;
    if (IsPlayerInMapMovement(ai) || IsPlayerInCombatFlow(ai)) return true;
    if (RealtimeMapAIRoomCombat::IsWaiting(ai)) return true;
    // Looks at the room the bot stands in, not at the one it wants to enter.
    if (RoomMap* room = ai->CurrRoom())
        return RealtimeMapAIRoomCombat::IsRoomBlockedForEntry(room) ||
               RealtimeMapAIRoomCombat::HasLiveCombatInRoom(room);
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

// False covers both no recorded gate and a recorded room that no longer resolves; fromRoom is null
// in either case, so an older value in the caller's variable is overwritten.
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
    // On the final segment the next room is already the end of the path, so there is nothing to
    // cut short. The path check stands last because it may remove a stale entry, and the cheaper
    // flags can spare that.
    PlayerInstance* main = MainPlayer();
    return main && !_mainPlayerStopAtNextRoomRequested && !_mainPlayerOnFinalPathSegment &&
           IsPlayerSquadGatePathActive(main);
}

void GamePlayManager::RequestMainPlayerStopAtNextRoom() {
    if (CanMainPlayerStopAtNextRoom()) _mainPlayerStopAtNextRoomRequested = true;
}

// The request is a single flag for the main player, so the identity test keeps bots from obeying
// it when they walk at the same time.
bool GamePlayManager::ShouldStopAtNextRoom(const PlayerInstance* player) const {
    return _mainPlayerStopAtNextRoomRequested && player && IsMainPlayer(player);
}

// ---- destination preview and arrival

void GamePlayManager::RevealDestinationRoomOnPathStart(const std::vector<RoomMap*>& paths) {
    // Index size - 2 below needs at least two rooms.
    if (paths.size() < 2 || !paths.back()) return;
    RoomMap* destination = paths.back();
    _mainPathDestinationRoom = engine::Ref<RoomMap>(destination);
    BossController* boss = nullptr;
    if (!destination->RoomEnemiesEncounterSuppressed && !destination->TryGetBossControllerInNode(boss)) {
        TryEnsureRescueEncounterBeforeCombat(destination);
        // Passes the room from which the destination is entered: for a path A, B, C that is B.
        destination->CheckSpawnEnemy(paths[paths.size() - 2], MainPlayer());
    }
    RefreshNonMainAndStrayEnemyVisuals();
}

// Takes back the preview of a room that was announced but not reached. It stays when the main
// player is in the room, has visited it before, or when it is a rescue room whose content was
// spawned to be visible ahead of a visit.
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
    // Applies when a walk ends early: stopping at B on the way to C reverts C and leaves B alone.
    // With no interaction destination the revert returns at once.
    if (arrived != interactionDestination) RevertAbortedMainPathDestinationPreview(interactionDestination);
}

void GamePlayManager::FinalizePathMovement(PlayerInstance* player, RoomMap* room) {
    if (!player) return;
    // Must come before the interaction is restored below. The squad is still Moving at that point,
    // and with the entry in place IsPlayerInMapMovement would return true and taps would stay
    // locked.
    _squadPathByPlayer.Remove(player);
    const bool isMain = IsMainPlayer(player);
    if (isMain) {
        _mainPathDestinationRoom.Reset();
        RefreshNonMainAndStrayEnemyVisuals();
    }
    // Taking turns, a bot's walk is followed by its own pending initial move, or else the next bot's step.
    if (auto* bot = dynamic_cast<AIController*>(player); bot && !UseRealtimeMapAI())
        if (!bot->CheckTurnInitMove()) AITryMoveToVisitNodeMap();
    if (isMain && room) {
        // A room with neither battle nor reward has nothing left to finish, so arriving completes
        // it, at once or through the single deferred slot, where a later room replaces an earlier
        // one.
        if (!room->IsRoomHasBattle && !room->HasReward()) {
            if (ShouldNotifyMainRoomCompletedNow(room))
                NotifyPlayerRoomCompleted(player, room);
            else
                _deferredMainRoomForOnCompleted = engine::Ref<RoomMap>(room);
        }
        // An uncollected reward holds back this restore, so when taking turns CanInteractRoom
        // stays lowered after arrival.
        if (!room->HasReward()) TryRestoreMainPlayerRoomInteraction(room);
        if (room->IsEventRoom()) EventRoomController::TryStartMainFlow(player, room);
        if (room->IsHealRoom) HealRoomController::TryStartMainFlow(player, room);
    }
    if (RealtimeMapAIManager* ai = RealtimeMapAIManager::Instance()) ai->SanitizeAgents();
    // TryRestoreMainPlayerRoomInteraction sets Idle only for the main player and only if its
    // guards pass; this covers the remaining cases.
    player->SetGroupUnitState(StateGroupUnit::Idle);
}

void GamePlayManager::TryRestoreMainPlayerRoomInteraction(RoomMap* /*room*/) {
    // Works from the main player's current room, not from the argument. If a guard holds, it
    // returns without changing the flag, the squad state or the highlight, so it can be called
    // again later.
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
    // Removed after the loop, since routines points at the list held by this entry.
    _gateCrossRoutinesByPlayer.Remove(player);
}

void GamePlayManager::StopSquadPathMovement(PlayerInstance* playerInstanceTarget) {
    PlayerInstance* player = playerInstanceTarget;
    if (!player) return;
    player->SetGroupUnitState(StateGroupUnit::Idle);
    bool stoppedWalk = false;
    if (std::optional<engine::RoutineHandle>* entry = _squadPathByPlayer.Find(player)) {
        // An entry without a handle belongs to a walk still inside its first step. It is neither
        // stopped nor removed here, and the same goes for a walk that is already done.
        if (entry->has_value() && !(*entry)->Done()) {
            (*entry)->Stop();
            stoppedWalk = true;
        }
        if (stoppedWalk) _squadPathByPlayer.Remove(player);
    }
    StopGateCrossRoutines(player);
    const bool isMain = IsMainPlayer(player);
    if (isMain) StopSquadMoveSpeedBoost();
    // A squad interrupted in a room of the active ride takes the ride down with it.
    if (IsPlayerWaitingOnActiveElevator(player))
        if (MapManager* map = MapManager::Instance()) map->CancelActiveElevatorRideForInterruptedMovement();
    for (const auto& unit : player->ListUnits()) {
        if (!unit) continue;
        tween::Kill(&unit->GetNode());
        if (auto* agent = dynamic_cast<Agent*>(unit.Get())) agent->ForceMapLocomotionIdle();
    }
    // Runs only if a live walk was cut, so a stop that found nothing to stop leaves the recorded
    // destination and the highlight as they are.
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
    // Updates just the two ends of the segment, and only if they were visited: the room left
    // behind gets the fog and the one entered loses it.
    if (leftRoom && player->IsVisitedNodeMap(leftRoom)) leftRoom->SetPassedThroughFogVisible(true);
    if (enteredRoom && player->IsVisitedNodeMap(enteredRoom)) enteredRoom->HidePassedThroughFogIfVisible();
    VisitedRoomMarkerIcons::RefreshAll();
}

void GamePlayManager::RefreshMainPlayerPassedThroughFogOverlay() {
    PlayerInstance* main = MainPlayer();
    if (!main) return;
    // Rebuilds the fog from the whole visited list instead of one step: with A, B and C visited
    // and the player in B, A and C are fogged and B is clear.
    for (const auto& room : main->VisitedNodeMaps())
        if (room) room->SetPassedThroughFogVisible(room.Get() != main->CurrRoom());
    VisitedRoomMarkerIcons::RefreshAll();
}

} // namespace marlow
