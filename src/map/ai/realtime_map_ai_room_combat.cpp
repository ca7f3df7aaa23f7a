/*
 * Decides whether a fight holds a room, from the room's own flag, the running battles and the
 * squads approaching one, and parks squads that arrive meanwhile. BeginWait puts a squad into one
 * static set, hides it and starts CoWaitThenRelease, which polls frame by frame and finally runs
 * the caller's release. OnRoomCombatEnded drops the room flag and then sweeps the set, so a squad
 * can leave the set through its own routine or through the sweep. The set holds bare pointers,
 * which are compared with the run's live squads before use.
 */
#include "map/ai/realtime_map_ai_room_combat.h"

#include <vector>

#include "combat/battle/battle_instance.h"
#include "combat/battle/battle_turn_base_manager.h"
#include "map/ai/realtime_map_ai_manager.h"
#include "map/map_manager.h"
#include "map/map_walker_loot_marker.h"
#include "map/room_map.h"
#include "rooms/rescue/rescue_run_state.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "telemetry/trackers/gameplay_event_tracker.h"
#include "ui/hud/base_manager_hud.h"

namespace marlow {

std::set<const PlayerInstance*>& RealtimeMapAIRoomCombat::Waiters() {
    static std::set<const PlayerInstance*> waiters;
    return waiters;
}

bool RealtimeMapAIRoomCombat::IsBattleInRoom(const BattleInstance& battle, const RoomMap* room) {
    const GroupUnit* a = battle.GroupUnitA.Get();
    const GroupUnit* b = battle.GroupUnitB.Get();
    // One side in the room is enough. The null test matters because a side that stands in no room
    // would otherwise equal a null room.
    return room && ((a && a->CurrRoom() == room) || (b && b->CurrRoom() == room));
}

bool RealtimeMapAIRoomCombat::HasLiveCombatInRoom(const RoomMap* room) {
    if (!room) return false;
    if (BattleTurnBaseManager* battles = BattleTurnBaseManager::Instance())
        for (const auto& battle : battles->ActiveBattles())
            if (battle && battle->IsRunning() && IsBattleInRoom(*battle, room)) return true;
    GamePlayManager* gpm = GamePlayManager::Instance();
    return gpm && gpm->IsAnyPlayerApproachingCombatInRoom(room);
}

bool RealtimeMapAIRoomCombat::HasOngoingCombat(const RoomMap* room) {
    if (!room) return false;
    // The flag holds the room even when no battle runs and nobody approaches; in this class
    // OnRoomCombatEnded is what clears it.
    return room->IsRoomHasBattle || HasLiveCombatInRoom(room);
}

bool RealtimeMapAIRoomCombat::IsPlayerEngagedInRoom(const PlayerInstance* player, const RoomMap* room) {
    if (!player || !room) return false;
    // An approaching squad already makes HasLiveCombatInRoom true before its battle exists.
    // Without this test ShouldDeferEnter would hold back the very squad that is walking to that
    // fight.
    if (GamePlayManager* gpm = GamePlayManager::Instance())
        if (gpm->IsPlayerApproachingCombatInRoom(player, room)) return true;
    if (BattleTurnBaseManager* battles = BattleTurnBaseManager::Instance())
        for (const auto& battle : battles->ActiveBattles()) {
            if (!battle || !battle->IsRunning() || !IsBattleInRoom(*battle, room)) continue;
            if (battle->GroupUnitA.Get() == player || battle->GroupUnitB.Get() == player) return true;
        }
    return false;
}

bool RealtimeMapAIRoomCombat::ShouldDeferEnter(const PlayerInstance* player, const RoomMap* room) {
    return player && room && HasOngoingCombat(room) && !IsPlayerEngagedInRoom(player, room);
}

bool RealtimeMapAIRoomCombat::IsWaiting(const PlayerInstance* player) { return player && Waiters().contains(player); }

void RealtimeMapAIRoomCombat::ClearWaiter(const PlayerInstance* player) {
    if (player) Waiters().erase(player);
}

void RealtimeMapAIRoomCombat::ClearWaiters() { Waiters().clear(); }

void RealtimeMapAIRoomCombat::BeginWait(PlayerInstance* player, RoomMap* room, std::function<void()> release) {
    if (!player || !room || !release) return;
    // The insert doubles as the guard for one wait per squad: a second call while the squad is in
    // the set ends here, and its release is dropped.
    if (!Waiters().insert(player).second) return;
    GameplayEventTracker::TrackCombatWait(player, room);
    GamePlayManager* gpm = GamePlayManager::Instance();
    // With no manager there is nothing to run the routine, so the entry is taken back; otherwise
    // IsWaiting would keep reporting a squad that has no routine to let it in.
    if (!gpm) {
        Waiters().erase(player);
        return;
    }
    gpm->StopSquadPathMovement(player);
    player->SetGroupUnitState(StateGroupUnit::Idle);
    player->SetMapGameplayVisualsVisible(false);
    if (gpm->IsMainPlayer(player)) gpm->SetCanInteractRoom(false);
    // The routine gets references instead of the bare pointers because it lives across frames, in
    // which the squad or the room may go away.
    gpm->StartRoutine(
        CoWaitThenRelease(engine::Ref<PlayerInstance>(*player), engine::Ref<RoomMap>(*room), std::move(release)));
}

engine::Routine RealtimeMapAIRoomCombat::CoWaitThenRelease(engine::Ref<PlayerInstance> player,
                                                           engine::Ref<RoomMap> room, std::function<void()> release) {
    auto standsThere = [&] { return player && room && player->CurrRoom() == room.Get(); };
    // Leaving the room ends both loops. The second one tests for combat again along with the
    // popups, so a new fight that starts while a popup is open prolongs the wait.
    while (standsThere() && HasOngoingCombat(room.Get()))
        co_await engine::NextFrame{};
    while (standsThere() && !IsRoomReadyForNextEncounter(room.Get()))
        co_await engine::NextFrame{};
    // The entry must go before the re-check below, because BeginWait turns away a squad that is
    // still in the set. A squad that has left the room ends here without its release being run.
    ClearWaiter(player.Get());
    if (!standsThere()) co_return;
    co_await engine::NextFrame{};
    // Another squad may have started a fight during the extra frame. The wait then starts over
    // with the same release, moved into a new routine.
    if (ShouldDeferEnter(player.Get(), room.Get())) {
        BeginWait(player.Get(), room.Get(), std::move(release));
        co_return;
    }
    gpmRefreshVisuals();
    release();
    GamePlayManager* gpm = GamePlayManager::Instance();
    if (gpm && player && gpm->IsMainPlayer(player.Get())) gpm->TryRestoreMainPlayerRoomInteraction(room.Get());
}

bool RealtimeMapAIRoomCombat::IsRoomReadyForNextEncounter(const RoomMap* room) {
    return room && !HasOngoingCombat(room) && !IsPlayerPopupBlockingRealtimeRoomEntry();
}

bool RealtimeMapAIRoomCombat::IsPlayerPopupBlockingRealtimeRoomEntry() {
    RealtimeMapAIManager* manager = RealtimeMapAIManager::Instance();
    // When map time runs on under popups, an open popup holds nobody back.
    if (manager && manager->IsTimeAlwaysRunning()) return false;
    if (UI_NotifyLoot::IsRunning()) return true;
    GamePlayManager* gpm = GamePlayManager::Instance();
    if (gpm && gpm->IsBattleBagHudOpen()) return true;
    PopupManagerHUD* popups = PopupManagerHUD::Instance();
    return popups && popups->IsHUDShowing("PopupRoguelike");
}

void RealtimeMapAIRoomCombat::OnRoomCombatEnded(RoomMap* room) {
    if (!room) return;
    // The flag is cleared before the sweep: HasOngoingCombat reads it, and the room's waiters
    // would still count as blocked.
    room->IsRoomHasBattle = false;
    TryReleaseStaleWaiters();
    gpmRefreshVisuals();
    GamePlayManager* gpm = GamePlayManager::Instance();
    PlayerInstance* main = gpm ? gpm->MainPlayer() : nullptr;
    if (!main) return;
    // The squad's taps and highlight wait for its freed survivor to walk out.
    if (RescueRunState::IsBlockingMainPlayerRoomSelection()) return;
    if (MapManager* map = MapManager::Instance()) map->RefreshNeighborSelectHighlight(main->CurrRoom());
    gpm->TryRestoreMainPlayerRoomInteraction(main->CurrRoom());
}

void RealtimeMapAIRoomCombat::TryReleaseStaleWaiters() {
    if (Waiters().empty()) return;
    GamePlayManager* gpm = GamePlayManager::Instance();
    // The loop erases from the set, which would invalidate an iterator over it, so it walks a
    // copy.
    const std::vector<const PlayerInstance*> snapshot(Waiters().begin(), Waiters().end());
    for (const PlayerInstance* entry : snapshot) {
        // A waiter that is gone leaves the set through OnPlayerDestroyed; a live one is looked up among the run's.
        PlayerInstance* waiter = nullptr;
        if (gpm)
            for (const auto& ref : gpm->AllPlayerInstances())
                if (ref.Get() == entry) waiter = ref.Get();
        if (!waiter) {
            Waiters().erase(entry);
            continue;
        }
        RoomMap* room = waiter->CurrRoom();
        // A waiter without a room counts as free too. The sweep changes the set, the visuals and
        // the interaction; running the release stays with the waiter's routine.
        if (room && HasOngoingCombat(room)) continue;
        Waiters().erase(entry);
        waiter->SetMapGameplayVisualsVisible(true);
        gpmRefreshVisuals();
        if (gpm && gpm->IsMainPlayer(waiter)) gpm->TryRestoreMainPlayerRoomInteraction(room);
    }
}

bool RealtimeMapAIRoomCombat::TryGetRoomTapBlockMessage(const RoomMap* room, const char*& message) {
    // Cleared first, so the caller gets null whenever the result is false, a null room included.
    message = nullptr;
    if (!HasOngoingCombat(room)) return false;
    message = BattleInProgressMessageKey;
    return true;
}

void RealtimeMapAIRoomCombat::gpmRefreshVisuals() {
    if (GamePlayManager* gpm = GamePlayManager::Instance()) gpm->RefreshNonMainAndStrayEnemyVisuals();
}

} // namespace marlow
