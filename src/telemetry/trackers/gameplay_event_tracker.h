// A trace of one run's gameplay for diagnosing stalls: taps, moves, fights and the rivals' decisions, each sent as
// a gameplay event, and a monitor that reports the main player stuck. It has no effect on the game.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace marlow {

class AIController;
class BattleInstance;
class GroupUnit;
class PlayerInstance;
class RoomMap;

class GameplayEventTracker {
public:
    static constexpr int DetailMaxLength = 100;
    static constexpr float StuckNoProgressSeconds = 90;
    static constexpr float StuckMovingSeconds = 45;
    static constexpr float StuckCombatWaitSeconds = 90;
    static constexpr int StuckUnresponsiveTapThreshold = 3;
    static constexpr float StuckUnresponsiveTapWindowSeconds = 45;
    static constexpr int MaxStuckEventsPerRun = 3;
    static constexpr int MaxRecentBlockedReasons = 5;

    // At the main player's spawn and when a saved run is resumed.
    static void BeginRunSession(std::string rankId, std::string mapId, std::string zoneId);
    static void EndRunSession();
    static bool SessionActive();
    // The traced run's short id; empty between runs.
    static std::string CurrentRunId();

    static void TrackRoomTap(GroupUnit* player, RoomMap* target, std::span<RoomMap* const> path);
    static void TrackUnresponsiveRoomTap(GroupUnit* main, RoomMap* target, std::string_view reason);
    static void TrackMoveStart(GroupUnit* actor, std::span<RoomMap* const> path, RoomMap* interactionDestination,
                               bool moveInstance);
    static void TrackMoveBlocked(GroupUnit* actor, std::string_view reason);
    static void TrackMoveElevatorDeferred(GroupUnit* actor, std::span<RoomMap* const> path);
    static void TrackMoveDone(GroupUnit* actor, RoomMap* room);
    static void TrackEnterRoom(GroupUnit* actor, RoomMap* room, int turnCount);
    static void TrackRoomAction(GroupUnit* actor, RoomMap* room, std::string_view action, std::string_view detail = {});
    static void TrackCombatWait(GroupUnit* actor, RoomMap* room);
    static void TrackThinkingScheduled(GroupUnit* ai, float seconds, std::string_view reason);
    static void TrackThinkingComputed(GroupUnit* ai, float seconds, bool isBoss, int occupiedBagCells,
                                      int totalBagCells, bool noLoot);
    static void TrackThinkingComplete(GroupUnit* ai);
    static void TrackChooseDestination(GroupUnit* ai, RoomMap* from, RoomMap* target, std::string_view strategy,
                                       std::span<RoomMap* const> path);
    static void TrackStuckEscapeViaPlayerRoom(GroupUnit* ai, RoomMap* from, std::span<RoomMap* const> escapeNeighbors);
    static void TrackNoLegalMoveRetry(AIController* ai, RoomMap* room);
    static void TrackBattleTimeScheduled(GroupUnit* ai, GroupUnit* opponent, float seconds);
    static void TrackBattleTimeFromCombatPower(GroupUnit* ai, GroupUnit* opponent, int aiPower, int enemyPower,
                                               float seconds);
    static void TrackBattleTimeComplete(GroupUnit* ai, GroupUnit* opponent);
    static void TrackAgentRoutineStopped(GroupUnit* ai, std::string_view reason);
    static void TrackBossInstantBotDefeat(GroupUnit* boss, GroupUnit* defeatedBot, bool botEnteredBossRoom,
                                          RoomMap* room);
    static void TrackCombatStart(GroupUnit* actor, GroupUnit* opponent, bool skipAnimation, float battleTimeDelay);
    static void TrackBattleStart(const BattleInstance* battle);
    static void TrackCombatEnd(const BattleInstance* battle, GroupUnit* winner, GroupUnit* loser);

    // Called by the run controller when its stuck monitor starts and then every 5 s of game time while a run plays.
    static void TickStuckMonitor();

    // "Player", "AI Boss", "AI Player", "Room Enemy" or "Unknown".
    static std::string GetActorRole(const GroupUnit* actor);
    static std::string FormatActor(const GroupUnit* actor);
};

} // namespace marlow
