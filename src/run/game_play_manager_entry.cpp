// What a room does to a squad that crosses into it and arrives: the turn, the room's enemies, the meeting with an
// opponent (the approach walk and the battle start) and the loot of a peaceful room; and the queries that tell the
// map whether the main player is busy.
#include <algorithm>

#include "battlebag/battle_bag_room_move_heal.h"
#include "campaign/model/map_info.h"
#include "combat/battle/battle_layout.h"
#include "combat/battle/battle_turn_base_manager.h"
#include "combat/units/agent.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/sound/sound_manager.h"
#include "items/gear/gear_skill_buff_pipeline.h"
#include "map/ai/ai_controller.h"
#include "map/ai/boss_controller.h"
#include "map/ai/realtime_map_ai_manager.h"
#include "map/ai/realtime_map_ai_room_combat.h"
#include "map/ai/realtime_map_interrupt_cache.h"
#include "map/camera/camera_pan_zoom_controller.h"
#include "map/map_manager.h"
#include "map/map_walker_loot_marker.h"
#include "map/room_map.h"
#include "rooms/eventrooms/event_room_controller.h"
#include "rooms/lockkey/lock_key_room_controller.h"
#include "rooms/lockkey/lock_key_run_state.h"
#include "rooms/rescue/rescue_room_setup.h"
#include "rooms/rescue/rescue_run_state.h"
#include "rooms/roguelike/roguelike_system.h"
#include "run/boss_room/boss_room_controller.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "run/view/hud_battle.h"
#include "run/visited_room_marker_icons.h"
#include "telemetry/trackers/gameplay_event_tracker.h"
#include "telemetry/trackers/run_analytics_tracker.h"
#include "ui/hud/base_manager_hud.h"

namespace marlow {

namespace {

// Takes a squad through a room in steps: RaiseRoomEnterGate at the gate, RaiseRoomEnterState on
// arrival, and ProcessRoomEnterAction, which chooses between a wait, a fight and loot. The gate
// step records in _lastGateFromByPlayer and _lastGateToByPlayer where a squad came from, and enemy
// spawning and battle layout read that later. StartRoomEncounterCombat settles boss against bot
// without a battle, starts other fights without the main player at once, and puts an approach
// routine before the main player's. StartCombat passes a callback that leads back to OnBattleEnd.
// The queries read approaches, active battles and pending loot to tell whether the main player is
// busy.
bool IsSquad(const GroupUnit* group) { return dynamic_cast<const PlayerInstance*>(group) != nullptr; }

// Turns the out-parameter query into a plain pointer that is null for a missing room as well as
// for a room without the boss.
BossController* BossStandingIn(const RoomMap* room) {
    BossController* boss = nullptr;
    return room && room->TryGetBossControllerInNode(boss) ? boss : nullptr;
}

bool BossStandsIn(const RoomMap* room) { return BossStandingIn(room) != nullptr; }

bool IsBossSquad(const GroupUnit* group) { return dynamic_cast<const BossController*>(group) != nullptr; }

} // namespace

// ---- crossing a gate into a room

void GamePlayManager::RaiseRoomEnterGate(PlayerInstance* player, RoomMap* from, RoomMap* to) {
    if (!to || !player) return;
    const bool isMain = IsMainPlayer(player);
    // In turn mode map taps are locked from the gate onwards; AITryMoveToVisitNodeMap unlocks them
    // when every bot has had its turn. In realtime mode this step leaves them alone.
    if (isMain && !UseRealtimeMapAI()) CanInteractRoom = false;
    auto* bossMover = dynamic_cast<BossController*>(player);
    // The suppression follows the boss: walking from room 3 to room 4 clears the flag on 3 and
    // sets it on 4. Without the clearing, the enemies of room 3 would stay out of action for the
    // squads that come later.
    if (bossMover) {
        // Enemies do not fight a boss that walks through their room.
        if (from) from->SetRoomEnemiesEncounterSuppressed(false);
        to->SetRoomEnemiesEncounterSuppressed(true);
    } else if (!BossStandsIn(to) && !to->RoomEnemiesEncounterSuppressed) {
        // The rescue encounter is set up before the spawn check, so the check already sees the
        // room with it. Both steps are repeated on arrival in ProcessMainEnterNodeEncounter.
        TryEnsureRescueEncounterBeforeCombat(to);
        to->CheckSpawnEnemy(from, player);
    }
    // The two records are written and removed as a pair, because TryGetPlayerEntranceToRoom needs
    // both. A squad that arrives without a previous room loses its old pair, so a stale entrance
    // cannot turn its next battle line.
    if (from) {
        _lastGateFromByPlayer.Set(player, engine::Ref<RoomMap>(from));
        _lastGateToByPlayer.Set(player, engine::Ref<RoomMap>(to));
    } else {
        _lastGateFromByPlayer.Remove(player);
        _lastGateToByPlayer.Remove(player);
    }
    // Comes after the spawn check, so enemies placed by it are covered by the visibility update
    // too.
    if (isMain) {
        to->ApplyMilestoneRespawnEnemyVisibilityForMain();
        if (BossController* boss = BossStandingIn(to)) {
            to->ApplyBossOccupancyWhenBossPresent();
            boss->RevealMapVisualsToMain();
        }
    }
    RevealSquadsMetAtGate(player, to);
}

// Works in both directions: when the main player moves, the bots already in the room are revealed;
// when a bot moves, it is revealed only if the main player stands in the room it enters.
void GamePlayManager::RevealSquadsMetAtGate(PlayerInstance* mover, RoomMap* to) {
    if (IsMainPlayer(mover)) {
        // Loops over a copy of the room's groups, so a change to the room's list during a reveal
        // does not invalidate the loop.
        for (const auto& groupRef : std::vector(to->GroupsInNode().begin(), to->GroupsInNode().end())) {
            auto* other = dynamic_cast<AIController*>(groupRef.Get());
            if (!other || other == mover) continue;
            if (auto* boss = dynamic_cast<BossController*>(other))
                boss->RevealMapVisualsToMain();
            else
                other->SetMapGameplayVisualsVisible(true);
        }
        RefreshNonMainAndStrayEnemyVisuals();
        return;
    }
    // Bots that meet out of the main player's sight are not revealed.
    if (!RoomContainsMainPlayer(to)) return;
    if (auto* boss = dynamic_cast<BossController*>(mover)) {
        boss->RevealMapVisualsToMain();
    } else if (dynamic_cast<AIController*>(mover)) {
        mover->SetMapGameplayVisualsVisible(true);
        RefreshNonMainAndStrayEnemyVisuals();
    }
}

// May be called several times for one room, at the gate and again on arrival. The preview and
// resolved flags make the later calls do nothing, so a rescue that is already over is not set up
// anew.
void GamePlayManager::TryEnsureRescueEncounterBeforeCombat(RoomMap* room) {
    if (!CurrMapInfor() || !room || !room->IsRescueRoom || room->RescuePreviewSpawned || room->RescueEncounterResolved)
        return;
    RescueRoomSetup::EnsureEncounterSpawned(room, CurrMapInfor().get());
}

// ---- arriving in a room

void GamePlayManager::RaiseRoomEnterState(PlayerInstance* player, RoomMap* room) {
    if (!player || !room) return;
    // The units are attached to the squad's own node again before the arrival is processed, so
    // they belong to the squad when a fight or the next walk begins.
    for (const auto& unit : player->ListUnits())
        if (unit) unit->GetNode().SetParent(&player->GetNode(), true);
    if (IsMainPlayer(player)) RunAnalyticsTracker::OnMainRoomEntered(room);
    // The order matters: first the visit and turn are recorded, then the walking state ends, and
    // only then may the room start a fight or hand out loot.
    EnterNode(player, room);
    OnRoomArrivalMoveDone(player, room);
    ProcessRoomEnterAction(player, room);
}

void GamePlayManager::EnterNode(PlayerInstance* player, RoomMap* room) {
    if (!player) return;
    // Called even for a null room, before the null check; everything after that check needs a real
    // room.
    player->AssignVisitedRoomMap(room);
    if (!room) return;
    // Raised before the tracking call below, so the event carries the number of the turn that
    // begins with this room.
    player->IncrementTurnCount();
    BattleBagRoomMoveHeal::ApplyForPlayer(player);
    GearSkillBuffPipeline::OnRoomEntered(player);
    GameplayEventTracker::TrackEnterRoom(player, room, player->CurrentTurnCount);
    if (BossStandsIn(room)) room->ApplyBossOccupancyWhenBossPresent();
    if (IsMainPlayer(player)) {
        if (HUDBattle* hud = HUDBattle::Instance()) {
            hud->UpdateTurnText();
            hud->UpdateProgressRoomText();
        }
        if (BossController* boss = BossStandingIn(room)) boss->RevealMapVisualsToMain();
    } else if (auto* boss = dynamic_cast<BossController*>(player);
               boss && mainPlayer && mainPlayer->CurrRoom() == room) {
        boss->RevealMapVisualsToMain();
    }
}

void GamePlayManager::OnRoomArrivalMoveDone(PlayerInstance* player, RoomMap* room) {
    if (!player || !room) return;
    GameplayEventTracker::TrackMoveDone(player, room);
    // A squad that is still in map movement keeps its state; going idle here would cut into a walk
    // that leads on through this room.
    if (!IsPlayerInMapMovement(player)) player->SetGroupUnitState(StateGroupUnit::Idle);
    if (RealtimeMapAIManager* ai = RealtimeMapAIManager::Instance()) ai->SanitizeAgents();
}

// ---- what the room does to the squad

void GamePlayManager::ProcessRoomEnterAction(PlayerInstance* player, RoomMap* room) {
    if (!player || !room) return;
    const bool isMain = IsMainPlayer(player);
    if (isMain) {
        // Stays null when the squad has no recorded gate, so the three room controllers may be
        // told of a change without a previous room.
        RoomMap* from = nullptr;
        TryGetLastGateFromRoom(player, from);
        LockKeyRoomController::OnMainPlayerRoomChanged(from, room);
        EventRoomController::OnMainPlayerRoomChanged(from, room);
        BossRoomController::OnMainPlayerRoomChanged(from, room);
        VisitedRoomMarkerIcons::RefreshAll();
    }
    // Tried for every squad, not just the main player, and before any wait or fight can end the
    // method.
    if (LockKeyRunState::IsActive() && room == LockKeyRunState::LockRoom())
        LockKeyRoomController::TryUnlockWithKey(player, room);
    RealtimeMapAIManager* ai = RealtimeMapAIManager::Instance();
    if (ai && ai->UseRealtimeMapAI()) {
        engine::Ref<GamePlayManager> self(this);
        engine::Ref<PlayerInstance> playerRef(*player);
        engine::Ref<RoomMap> roomRef(*room);
        // If the entry is put off, the callback later calls this same method from the top, so the
        // steps above run a second time for the same arrival. The Refs are tested first because
        // the squad or the room may be gone by then.
        const bool deferred = ai->TryDeferMainEnterNode(player, room, [self, playerRef, roomRef] {
            if (self && playerRef && roomRef) self->ProcessRoomEnterAction(playerRef.Get(), roomRef.Get());
        });
        if (deferred) {
            // The room stays unvisited until the wait lets the squad in.
            UpdateVisualAINotify();
            LockKeyRoomController::UpdateVisualLockKeyNotify();
            EventRoomController::UpdateVisualNotify();
            if (isMain) RefreshNonMainAndStrayEnemyVisuals();
            return;
        }
        auto* bot = dynamic_cast<AIController*>(player);
        // A true result means the AI manager has dealt with the bot's arrival, so the encounter
        // step is skipped. The notices are still refreshed and the room still counts as visited.
        if (bot && ai->HandleAIEnterNode(bot, room)) {
            UpdateVisualAINotify();
            LockKeyRoomController::UpdateVisualLockKeyNotify();
            EventRoomController::UpdateVisualNotify();
            RefreshNonMainAndStrayEnemyVisuals();
            MarkRoomVisitedUnlessBoss(player, room);
            return;
        }
    }
    // Has to run before the room is marked as visited at the end: a bot collects the loot only
    // while IsVisited is still false, so marking first would leave it with nothing.
    ProcessMainEnterNodeEncounter(player, room);
    UpdateVisualAINotify();
    LockKeyRoomController::UpdateVisualLockKeyNotify();
    EventRoomController::UpdateVisualNotify();
    if (isMain) {
        RefreshNonMainAndStrayEnemyVisuals();
        // The encounter step above may have started a fight, and its participants must be visible
        // to the main player even if they were hidden a moment ago.
        if (room->IsRoomHasBattle) RevealVisibleCombatParticipantsInRoom(room);
    }
    MarkRoomVisitedUnlessBoss(player, room);
}

void GamePlayManager::MarkRoomVisitedUnlessBoss(PlayerInstance* player, RoomMap* room) {
    // A room counts as visited once anybody but the boss has been there: the boss takes nothing from it.
    if (!IsBossSquad(player)) room->SetIsVisited(true);
}

// Works as a chain of early exits: a fight comes first, then the boss leaves empty-handed, a
// respawned encounter offers just the key, bots collect at once, and only what remains reaches the
// main player's loot notice.
bool GamePlayManager::ProcessMainEnterNodeEncounter(PlayerInstance* player, RoomMap* room) {
    if (!player || !room) return false;
    const bool isMain = IsMainPlayer(player);
    const bool bossMover = IsBossSquad(player);
    // Repeats the gate's spawn check for squads that reach the room, this time with the previous
    // room taken from the gate record. A room the boss holds, or one whose enemies are suppressed,
    // is left out.
    if (!bossMover && !room->RoomEnemiesEncounterSuppressed && !BossStandsIn(room)) {
        TryEnsureRescueEncounterBeforeCombat(room);
        RoomMap* from = nullptr;
        if (const auto* recorded = _lastGateFromByPlayer.Find(player)) from = recorded->Get();
        room->CheckSpawnEnemy(from, player);
    }
    GroupUnit* opponent = nullptr;
    // An opponent ends the chain here. No loot is given before the fight; it is left to the end of
    // the battle.
    if (room->TryGetOpponent(player, opponent) && opponent) {
        GameplayEventTracker::TrackRoomAction(player, room, "EncounterOpponent",
                                              GameplayEventTracker::FormatActor(opponent));
        if (isMain) RunAnalyticsTracker::OnBattleRoomEntered();
        StartRoomEncounterCombat(player, opponent);
        return false;
    }
    if (isMain && AreAllRoomsVisitedByMain()) {
        if (HUDBattle* hud = HUDBattle::Instance()) hud->AddLogKey("log_all_rooms_cleared");
        TryPlayAllRoomsClearedSfx();
    }
    if (bossMover) return false;
    if (room->IsMilestoneTimeRespawnEncounter()) {
        LockKeyRoomController::TryOfferKeyLoot(player, room);
        return false;
    }
    // Marks a room that still has something to take although it may have been visited before, such
    // as the belongings of a bot that was beaten there.
    const bool leftover = isMain && room->HasReward() && !room->IsEventRoom() && !room->IsHealRoom;
    if (!isMain) {
        // Only the first visitor collects. A bot that enters a room somebody has already been to
        // gets no more than the key offer.
        if (!room->IsVisited) {
            GameplayEventTracker::TrackRoomAction(player, room, "CollectLoot");
            room->GiveRewardForPlayerInstance(player);
        }
        LockKeyRoomController::TryOfferKeyLoot(player, room);
        return false;
    }
    // A completed room never shows the notice again. Otherwise a visited room is skipped only if
    // nothing is left in it: visited with a reward goes on to the notice, visited and empty stops
    // here.
    if (IsMainPlayerRoomCompleted(room) || (!leftover && (room->IsVisited || player->IsVisitedNodeMap(room)))) {
        LockKeyRoomController::TryOfferKeyLoot(player, room);
        return false;
    }
    // Event and heal rooms run their own flows when the walk ends.
    if (room->IsEventRoom() || room->IsHealRoom) return false;
    GameplayEventTracker::TrackRoomAction(player, room, "ShowLootNotify", leftover ? "leftover" : "");
    // Only a room with something to take opens a room session of its own.
    if (room->HasReward()) RunAnalyticsTracker::OnMainRoomActionStarted(room);
    engine::Ref<GamePlayManager> self(this);
    engine::Ref<PlayerInstance> main(player);
    engine::Ref<RoomMap> lootRoom(room);
    // Nothing is given until the notice calls back, which can be some time after this method has
    // returned, hence the Refs and the tests inside.
    player->ShowNotifyLoot([self, main, lootRoom] {
        if (!self || !main || !lootRoom) return;
        lootRoom->GiveRewardForPlayerInstance(main.Get());
        // The experience cache is read after the reward has been given, in the same callback.
        // Completion and the key offer wait for the grant to land.
        self->GrantMainPlayerBattleExpWithFly(
            main.Get(), lootRoom->rewardExpCache, "",
            [self, main, lootRoom] {
                if (!self || !main || !lootRoom) return;
                self->NotifyPlayerRoomCompleted(main.Get(), lootRoom.Get());
                LockKeyRoomController::TryOfferKeyLoot(main.Get(), lootRoom.Get());
            },
            lootRoom.Get());
    });
    return false;
}

// Empty references in the list count as visited and so cannot block completion. A map without
// rooms also gives true, while a missing map or main player gives false.
bool GamePlayManager::AreAllRoomsVisitedByMain() const {
    MapManager* map = MapManager::Instance();
    PlayerInstance* main = mainPlayer.Get();
    if (!main || !map) return false;
    return std::all_of(map->AllRoomMaps().begin(), map->AllRoomMaps().end(), [main](const engine::Ref<RoomMap>& room) {
        return !room || main->IsVisitedNodeMap(room.Get());
    });
}

void GamePlayManager::TryPlayAllRoomsClearedSfx() {
    // More than one path can find all rooms visited, on arrival and after a win, and this flag
    // keeps the sound to one play per run.
    if (_allRoomsClearedSfxPlayedThisRun) return;
    _allRoomsClearedSfxPlayedThisRun = true;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundFX(SoundFXID::SOUND_FX_AllRoomsCleared);
}

bool GamePlayManager::IsMainPlayerRoomCompleted(const RoomMap* room) const {
    return room && std::any_of(_mainRoomsRoomLootCompleted.begin(), _mainRoomsRoomLootCompleted.end(),
                               [room](const auto& r) { return r.Get() == room; });
}

// ---- starting an encounter

void GamePlayManager::StartRoomEncounterCombat(PlayerInstance* player, GroupUnit* opponent) {
    if (!player || !opponent) return;
    const bool withMain = BattleInvolvesMainPlayer(player, opponent);
    // Comes first, while an open pick can still be saved. The saved pick comes back through
    // RealtimeMapInterruptCache after a win.
    if (withMain) RealtimeMapInterruptCache::TryPrepareMainPlayerCombatInterrupt(mainPlayer.Get());
    RoomMap* combatRoom = player->CurrRoom() ? player->CurrRoom() : opponent->CurrRoom();
    // ProcessRoomEnterAction reads this flag as soon as the encounter step returns, to decide
    // whether to reveal the fighters.
    if (combatRoom) combatRoom->IsRoomHasBattle = true;
    if (withMain && mainPlayer) {
        RunAnalyticsTracker::OnMainRoomActionStarted(mainPlayer->CurrRoom() ? mainPlayer->CurrRoom() : combatRoom);
        if (IsBossSquad(player) || IsBossSquad(opponent)) UpdateVisualAINotify();
    }
    const bool skipAnimation = !withMain;
    GameplayEventTracker::TrackCombatStart(player, opponent, skipAnimation, 0);
    if (RealtimeMapAIManager* ai = RealtimeMapAIManager::Instance()) ai->OnCombatEngaged(player, opponent);
    // Both squads are halted before the fight is settled or started, so neither walks out of the
    // room during it. Enemy groups that are not squads have no path to stop.
    StopSquadPathMovement(player);
    if (auto* opponentSquad = dynamic_cast<PlayerInstance*>(opponent)) StopSquadPathMovement(opponentSquad);
    if (IsMainPlayer(player)) CanInteractRoom = false;
    bool enteringPlayerWasRemoved = false;
    // Sorted out before the call below, which may remove the bot. When a bot walks in on the boss,
    // the boss is the opponent and the beaten side is the entering player. The two names carry
    // meaning only if that call returns true.
    auto* boss = IsBossSquad(player) ? player : dynamic_cast<PlayerInstance*>(opponent);
    GroupUnit* beaten = boss == player ? opponent : static_cast<GroupUnit*>(player);
    if (TryResolveBossVsMapBotCombatImmediate(player, opponent, enteringPlayerWasRemoved)) {
        GameplayEventTracker::TrackBossInstantBotDefeat(boss, beaten, enteringPlayerWasRemoved, combatRoom);
        // No battle was created, so OnBattleEnd will not run. The notices about the end of the
        // fight that it would send are sent from here, with -1 for the powers that were not
        // measured.
        RealtimeMapAIRoomCombat::OnRoomCombatEnded(combatRoom);
        if (RealtimeMapAIManager* ai = RealtimeMapAIManager::Instance())
            ai->NotifyAICombatEnded(boss, combatRoom, beaten, -1, -1);
        return;
    }
    if (skipAnimation) {
        StartCombat(player, opponent, true, true);
        return;
    }
    // A second request while the squad is already walking up to a battle is dropped, so that one
    // meeting cannot start two approach routines.
    if (IsPlayerApproachingBattle(player)) return;
    const engine::RoutineHandle approach = StartRoutine(CoBattleApproachThenStart(player, opponent));
    // A routine can finish within StartRoutine. Recording it then would leave an entry for an
    // approach that is already over.
    if (approach.Done()) return;
    // Both squads are entered under the same handle, so each of them counts as approaching for as
    // long as the routine lasts.
    _battleApproachRoutines.Set(player, approach);
    if (auto* opponentSquad = dynamic_cast<PlayerInstance*>(opponent))
        _battleApproachRoutines.Set(opponentSquad, approach);
}

// Returns true only when one side is the boss, the other is an ordinary bot, and neither is the
// main player. On false nothing has been changed and the caller goes on with a normal fight.
bool GamePlayManager::TryResolveBossVsMapBotCombatImmediate(PlayerInstance* mover, GroupUnit* opponent,
                                                            bool& enteringPlayerWasRemoved) {
    enteringPlayerWasRemoved = false;
    if (IsMainPlayer(mover) || IsMainPlayer(opponent)) return false;
    // The boss meeting a bot defeats it without a battle: the bot's loot stays in the room.
    auto* boss = dynamic_cast<BossController*>(mover);
    if (!boss) boss = dynamic_cast<BossController*>(opponent);
    // Takes the side that is not the boss. The check below also turns away a second boss, which
    // would otherwise pass as a bot.
    auto* bot = dynamic_cast<AIController*>(boss == mover ? opponent : static_cast<GroupUnit*>(mover));
    if (!boss || !bot || dynamic_cast<BossController*>(bot)) return false;
    RoomMap* room =
        mover->CurrRoom() ? mover->CurrRoom() : (opponent->CurrRoom() ? opponent->CurrRoom() : bot->CurrRoom());
    // Must come before RemoveGroupUnit, while the bot still has its belongings and the room is
    // known.
    TransferDefeatedPlayerLootToRoom(room, bot);
    StopSquadPathMovement(bot);
    if (HUDBattle* hud = HUDBattle::Instance()) hud->AddLogKey("log_player_enemy_defeated");
    // Tells the caller that the squad which has just walked in is the one taken off the map.
    enteringPlayerWasRemoved = bot == mover;
    // Leaving the map takes it out of the run's lists and clears the rival.
    bot->RemoveGroupUnit();
    boss->ValidateTeamMembers();
    RefreshNonMainAndStrayEnemyVisuals();
    return true;
}

// ---- the approach before a visible battle

std::optional<glm::vec3> GamePlayManager::GetBattleLayoutDirForCombat(PlayerInstance* player, RoomMap* combatRoom) {
    RoomMap* entrance = nullptr;
    // Without a recorded entrance there is no direction, and the battle starts with an empty one.
    // This call also rejects a null player, so the lines below may use the pointer.
    if (!TryGetPlayerEntranceToRoom(player, combatRoom, entrance)) return std::nullopt;
    UnitBase* leader = player->Leader();
    // The leader's position is the better hint for where the squad stands; the squad's own node is
    // used when it has no leader.
    const glm::vec3 hint = leader ? leader->GetNode().WorldPosition() : player->GetNode().WorldPosition();
    return BattleLayout::DirectionBattleLineTeamAToTeamB(combatRoom, entrance, hint);
}

bool GamePlayManager::TryGetPlayerEntranceToRoom(PlayerInstance* player, RoomMap* room, RoomMap*& entranceRoom) {
    entranceRoom = nullptr;
    if (!player || !room) return false;
    const auto* to = _lastGateToByPlayer.Find(player);
    const auto* from = _lastGateFromByPlayer.Find(player);
    if (!to || !from) return false;
    // A record counts only if it leads into the room asked about. After crossing from room 3 to
    // room 4, asking for 4 gives 3 as the entrance, while asking for 5 gives false.
    if (to->Get() != room || !*from) return false;
    entranceRoom = from->Get();
    return true;
}

// Both kinds of start end up here: the direct one without animation and the one after an approach.
// The line direction is worked out only when side A is a squad; otherwise the battle is given
// none.
void GamePlayManager::StartCombat(GroupUnit* groupUnitA, GroupUnit* groupUnitB, bool skipAnimation,
                                  bool applyInitialLayout) {
    RoomMap* room = nullptr;
    std::optional<glm::vec3> dir;
    if (auto* squadA = dynamic_cast<PlayerInstance*>(groupUnitA)) {
        room = squadA->CurrRoom() ? squadA->CurrRoom() : (groupUnitB ? groupUnitB->CurrRoom() : nullptr);
        dir = GetBattleLayoutDirForCombat(squadA, room);
    } else if (IsSquad(groupUnitB)) {
        room = groupUnitB->CurrRoom() ? groupUnitB->CurrRoom() : (groupUnitA ? groupUnitA->CurrRoom() : nullptr);
    }
    // The camera moves only for the main player's battles, and before the battle starts.
    // OnBattleEnd brings it back under the same condition.
    if (room && BattleInvolvesMainPlayer(groupUnitA, groupUnitB))
        if (CameraPanZoomController* camera = cameraPanZoomController.Get()) camera->EnterBattleCameraForRoom(room, {});
    BattleTurnBaseManager* battles = BattleTurnBaseManager::Instance();
    if (!battles) return;
    engine::Ref<GamePlayManager> self(this);
    // The callback is the only link from the finished battle back to this manager, and its Ref is
    // tested in case the manager is gone by then.
    const std::shared_ptr<BattleInstance> battle = battles->StartBattle(
        groupUnitA, groupUnitB,
        [self](BattleInstance& battle) {
            if (self) self->OnBattleEnd(battle);
        },
        skipAnimation, applyInitialLayout, dir);
    GameplayEventTracker::TrackBattleStart(battle.get());
}

// ---- room progress without a walk

void GamePlayManager::ApplyRoomProgress(PlayerInstance* playerInstanceTarget, RoomMap* room) {
    if (!playerInstanceTarget || !room) return;
    // Sets the visit and the current room without what an arrival brings: no turn is counted, no
    // enemies spawn, and no fight or loot begins.
    playerInstanceTarget->AssignVisitedRoomMap(room);
    playerInstanceTarget->SetCurrRoom(room);
    if (IsMainPlayer(playerInstanceTarget)) {
        if (HUDBattle* hud = HUDBattle::Instance()) hud->UpdateProgressRoomText();
        room->HideFogCoverSprite(true, false);
        room->ApplyMilestoneRespawnEnemyVisibilityForMain();
        if (MapManager* map = MapManager::Instance()) map->PreviewMapVisitedUnion();
        if (BossController* boss = BossStandingIn(room)) {
            room->ApplyBossOccupancyWhenBossPresent();
            boss->RevealMapVisualsToMain();
        }
    }
}

// ---- queries

bool GamePlayManager::AreCombatantsEngaged(PlayerInstance* a, PlayerInstance* b) const {
    if (!a || !b) return false;
    // During an approach no battle exists yet, so the battle list alone would report the two
    // squads as free.
    if (IsPlayerApproachingBattle(a) && IsPlayerApproachingBattle(b)) return true;
    BattleTurnBaseManager* battles = BattleTurnBaseManager::Instance();
    if (!battles) return false;
    for (const auto& battle : battles->ActiveBattles()) {
        if (!battle || !battle->IsRunning()) continue;
        GroupUnit* ga = battle->GroupUnitA.Get();
        GroupUnit* gb = battle->GroupUnitB.Get();
        // The sides are compared in both orders, since who became group A depends on who walked
        // in.
        if ((ga == a && gb == b) || (ga == b && gb == a)) return true;
    }
    return false;
}

namespace {
// Finished battles may still be in the list, so being listed is not enough; the battle must also
// be running.
bool InActiveBattle(const GroupUnit* group) {
    BattleTurnBaseManager* battles = BattleTurnBaseManager::Instance();
    if (!battles || !group) return false;
    return std::any_of(battles->ActiveBattles().begin(), battles->ActiveBattles().end(), [group](const auto& battle) {
        return battle && battle->IsRunning() &&
               (battle->GroupUnitA.Get() == group || battle->GroupUnitB.Get() == group);
    });
}
} // namespace

// Covers three stages: the walk up to a fight, the battle itself, and waiting for another fight in
// the room to finish.
bool GamePlayManager::IsPlayerInCombatFlow(const PlayerInstance* player) const {
    if (!player) return false;
    return IsPlayerApproachingBattle(player) || InActiveBattle(player) || RealtimeMapAIRoomCombat::IsWaiting(player);
}

bool GamePlayManager::IsMainPlayerInCombatFlow() const { return IsPlayerInCombatFlow(mainPlayer.Get()); }

// Narrower than IsPlayerInCombatFlow: a player who is waiting for someone else's fight has no
// battle of its own on screen and is left out.
bool GamePlayManager::IsMainPlayerBattlePresentationActive() const {
    PlayerInstance* main = mainPlayer.Get();
    return main && (IsPlayerApproachingBattle(main) || InActiveBattle(main));
}

bool GamePlayManager::IsMainPlayerBagAndRoguelikeFlowBusy() const {
    // Loot that waits for a survivor to leave counts as busy even though nothing may be on screen
    // yet. The same goes for the cached picks tested next.
    if (RescueRunState::HasPendingMainPlayerLoot()) return true;
    if (RealtimeMapInterruptCache::HasPendingLootResume() || RealtimeMapInterruptCache::HasBagPickCache() ||
        RealtimeMapInterruptCache::HasRoguelikeCache())
        return true;
    const HUDBattle* hud = HUDBattle::Instance();
    const PlayerInstance* main = mainPlayer.Get();
    // Card picks that are still owed keep the flow busy, even before their popup has opened.
    const bool picksPending = main && main->Roguelike() && main->Roguelike()->HasPendingCardPicks();
    return IsMainPlayerBattlePresentationActive() || IsMainPlayerBattleExpGrantActive() ||
           (hud && hud->IsBattleXpGainPresentationActive()) || UI_NotifyLoot::IsRunning() ||
           IsPopupBattleBagPickOpen() || picksPending ||
           (PopupManagerHUD::Instance() && PopupManagerHUD::Instance()->IsHUDShowing("PopupRoguelike"));
}

bool GamePlayManager::ShouldBlockMapTutorialForMain() const {
    PlayerInstance* main = mainPlayer.Get();
    // Movement is tested both through the path query and through the squad's state, so a lesson
    // stays closed if either one says that the player is on the way.
    if (!main || IsPlayerInMapMovement(main) || IsPlayerInCombatFlow(main) ||
        main->CurrentStateCharacter == StateGroupUnit::Moving)
        return true;
    MapManager* map = MapManager::Instance();
    return map && map->IsElevatorRideBusy();
}

// ---- who is shown during a battle

void GamePlayManager::RevealBattleParticipantGroup(GroupUnit* group) {
    if (!group) return;
    // The boss is shown through its own reveal call; every other group uses the plain visibility
    // switch.
    if (auto* boss = dynamic_cast<BossController*>(group))
        boss->RevealMapVisualsToMain();
    else
        group->SetMapGameplayVisualsVisible(true);
}

void GamePlayManager::RevealBattleParticipantsForVisibleCombat(GroupUnit* groupA, GroupUnit* groupB) {
    RevealBattleParticipantGroup(groupA);
    RevealBattleParticipantGroup(groupB);
}

void GamePlayManager::RevealVisibleCombatParticipantsInRoom(RoomMap* room) {
    BattleTurnBaseManager* battles = BattleTurnBaseManager::Instance();
    if (!room || !battles) return;
    // Takes a copy of the active battles, so the loop does not depend on the manager's list while
    // groups are being revealed.
    const auto active = battles->ActiveBattles();
    for (const auto& battle : active) {
        // Battles without animation are not presented to the player, so their participants are not
        // revealed from here.
        if (!battle || !battle->IsRunning() || battle->SkipAnimation) continue;
        GroupUnit* a = battle->GroupUnitA.Get();
        GroupUnit* b = battle->GroupUnitB.Get();
        // One participant in the room is enough to reveal both sides, since the other may not have
        // this room as its current one.
        if ((a && a->CurrRoom() == room) || (b && b->CurrRoom() == room))
            RevealBattleParticipantsForVisibleCombat(a, b);
    }
}

bool GamePlayManager::ShouldRevealMilestoneRespawnEnemiesInRoom(const RoomMap* room) const {
    // Answers only for respawned encounters. For any other room the result is false, whatever the
    // main player is doing.
    if (!room || !room->IsMilestoneTimeRespawnEncounter()) return false;
    PlayerInstance* main = MainPlayer();
    if (!main) return false;
    // The main player sees the respawned squad from inside the room, or while it steps in.
    return main->CurrRoom() == room || IsMainPlayerCrossingGateTo(room);
}

} // namespace marlow
