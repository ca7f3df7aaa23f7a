// Which rooms hold a fight while the rivals roam on their own clocks, and the squads that arrived at such a room and
// wait, hidden, until the fight is over. Shared by the whole run.
#pragma once

#include <functional>
#include <set>

#include "engine/core/routine.h"

namespace marlow {

class BattleInstance;
class PlayerInstance;
class RoomMap;

class RealtimeMapAIRoomCombat {
public:
    static constexpr const char* BattleInProgressMessageKey = "log_battle_in_progress";

    static bool HasOngoingCombat(const RoomMap* room);
    static bool IsRoomBlockedForEntry(const RoomMap* room) { return HasOngoingCombat(room); }
    // A running battle has a side in the room, or a squad approaches a fight there.
    static bool HasLiveCombatInRoom(const RoomMap* room);
    static bool IsBattleInRoom(const BattleInstance& battle, const RoomMap* room);
    static bool IsPlayerEngagedInRoom(const PlayerInstance* player, const RoomMap* room);
    // A fight runs in the room and the player takes no part in it.
    static bool ShouldDeferEnter(const PlayerInstance* player, const RoomMap* room);
    static bool IsWaiting(const PlayerInstance* player);
    static void ClearWaiter(const PlayerInstance* player);
    // Hides the player and lets it in (running release) once the room's fight is over and the room is ready.
    static void BeginWait(PlayerInstance* player, RoomMap* room, std::function<void()> release);
    static engine::Routine CoWaitThenRelease(engine::Ref<PlayerInstance> player, engine::Ref<RoomMap> room,
                                             std::function<void()> release);
    static bool IsRoomReadyForNextEncounter(const RoomMap* room);
    static bool IsPlayerPopupBlockingRealtimeRoomEntry();
    static void OnRoomCombatEnded(RoomMap* room);
    static void TryReleaseStaleWaiters();
    static bool TryGetRoomTapBlockMessage(const RoomMap* room, const char*& message);
    static void gpmRefreshVisuals();
    // Run reset: nobody waits.
    static void ClearWaiters();

private:
    static std::set<const PlayerInstance*>& Waiters();
};

} // namespace marlow
