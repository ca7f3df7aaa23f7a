/*
 * Turns gameplay calls into analytics events for one run at a time and watches the main player for
 * stalls. BeginRunSession must come first: it fills the one TraceState the rest share, and without
 * an active session the tracking calls and the monitor send nothing. A tracking call builds a
 * short detail text and passes it to Emit; where the main player's step counts as progress,
 * MarkMainProgress then restarts the no-progress clock. TickStuckMonitor compares the clocks with
 * their limits, and both it and TrackUnresponsiveRoomTap report through TryEmitStuck, which caps
 * the reports per run.
 */
#include "telemetry/trackers/gameplay_event_tracker.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "combat/battle/battle_instance.h"
#include "combat/battle/group_unit.h"
#include "engine/core/clock.h"
#include "engine/core/format.h"
#include "engine/core/random.h"
#include "engine/scene/node.h"
#include "map/ai/ai_controller.h"
#include "map/ai/boss_controller.h"
#include "map/room_map.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "telemetry/analytics/firebase_manager.h"
#include "telemetry/trackers/tracking_params.h"

namespace marlow {
namespace {

// Applied to each reason before it is stored, so the joined list stays short.
constexpr size_t BlockedReasonMaxLength = 40;

// The state of the traced run, replaced as a whole by BeginRunSession. The clocks are readings of
// Now() and are compared only with later readings of it.
struct TraceState {
    std::string zoneId, runId, mapId, rankId;
    bool sessionActive = false;
    // Real seconds since the app started, as the engine's 32-bit clock reads them.
    float runStartRealtime = 0;
    // Restarted by MarkMainProgress; the no-progress limit is measured from here.
    float mainLastProgressRealtime = 0;
    std::string mainLastAction;
    // Stands in for the room in a stuck report when the main player has no current room.
    engine::Ref<RoomMap> mainLastRoom;
    // Set at a move's start and left alone by rooms entered on the way, so it times the whole
    // move.
    float mainMovingSinceRealtime = 0;
    bool mainWasMoving = false;
    int mainUnresponsiveTapCount = 0;
    float mainUnresponsiveTapWindowStart = 0;
    // Oldest first, at most MaxRecentBlockedReasons entries, emptied together with the tap count.
    std::deque<std::string> mainRecentBlockedReasons;
    float combatWaitStartRealtime = 0;
    // Set by TrackCombatWait and cleared by progress or by the end of a battle;
    // combatWaitStartRealtime has meaning only while this is true.
    bool mainInCombatWait = false;
    // Counts the reports of every stuck reason together against MaxStuckEventsPerRun.
    int stuckEventsEmittedThisRun = 0;
};

TraceState& State() {
    static TraceState state;
    return state;
}

float Now() { return static_cast<float>(engine::Clock::Main().RealTime()); }

GamePlayManager* Run() { return GamePlayManager::Instance(); }

// Null when there is no run manager, so callers can ask at any time.
PlayerInstance* Main() {
    GamePlayManager* run = Run();
    return run ? run->MainPlayer() : nullptr;
}

bool IsMain(const GroupUnit* unit) { return unit && unit == Main(); }

std::string Bool(bool value) { return value ? "True" : "False"; }

// A room as name, row and depth, for example "Hall[r=1,d=2]"; a null room becomes "null", so
// details can be built without checking first.
std::string RoomText(const RoomMap* room) {
    if (!room) return "null";
    return engine::Format("{0}[r={1},d={2}]", room->GetNode().Name(), room->Row, room->Depth());
}

std::string PathText(std::span<RoomMap* const> path, std::string_view separator = ">") {
    if (path.empty()) return "(empty)";
    std::string text;
    for (size_t i = 0; i < path.size(); ++i) {
        if (i > 0) text += separator;
        text += RoomText(path[i]);
    }
    return text;
}

std::string Cut(std::string_view text, size_t max) { return std::string(text.substr(0, std::min(text.size(), max))); }

// Rounds halves to the even number in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int RoundEven(float value) { return static_cast<int>(std::nearbyint(value)); }

int RunElapsed() {
    const TraceState& s = State();
    // Before the first session the start is still 0, and the elapsed time is then reported as 0
    // instead of the time since the app started.
    return s.runStartRealtime > 0 ? RoundEven(Now() - s.runStartRealtime) : 0;
}

std::string JoinReasons() {
    std::string text;
    for (const std::string& reason : State().mainRecentBlockedReasons) {
        if (!text.empty()) text += "|";
        text += reason;
    }
    return text;
}

// A player squad reports its own turn and another unit reports 0. With no actor, as in a battle
// without a player squad, the main player's turn is used.
int TurnOf(const GroupUnit* actor) {
    if (const auto* player = dynamic_cast<const PlayerInstance*>(actor)) return player->CurrentTurnCount;
    if (actor) return 0;
    const PlayerInstance* main = Main();
    return main ? main->CurrentTurnCount : 0;
}

// The common exit for gameplay events. A null actor is allowed and gets the role "Unknown"; a null
// room sends -1 for row and depth, and callers without a battle pass -1 as its id. The detail is
// cut to DetailMaxLength here, so callers put the most useful part first.
void Emit(std::string_view action, const GroupUnit* actor, const RoomMap* room, int battleId, std::string_view detail) {
    const TraceState& s = State();
    if (!s.sessionActive) return;
    FirebaseManager::GameplayActionEvent(s.runId, s.mapId, s.rankId, GameplayEventTracker::GetActorRole(actor), action,
                                         TurnOf(actor), room ? room->Row : -1, room ? room->Depth() : -1, battleId,
                                         RunElapsed(), Cut(detail, GameplayEventTracker::DetailMaxLength));
}

void MarkMainProgress(std::string_view action, GroupUnit* player) {
    TraceState& s = State();
    s.mainLastAction = std::string(action);
    s.mainLastProgressRealtime = Now();
    // A null player keeps the room recorded earlier.
    if (player) s.mainLastRoom = engine::Ref<RoomMap>(player->CurrRoom());
    // Progress ends a combat wait, so a wait that is to be timed has to be flagged after the last
    // progress mark.
    s.mainInCombatWait = false;
}

// Starts a new series of unresponsive taps. Count, start time and reasons change together, so a
// report never mixes reasons from two series.
void ResetTapWindow() {
    TraceState& s = State();
    s.mainUnresponsiveTapCount = 0;
    s.mainUnresponsiveTapWindowStart = Now();
    s.mainRecentBlockedReasons.clear();
}

// The guard for calls that need an actor; once it passes, the actor may be dereferenced.
bool Tracing(const GroupUnit* actor) { return State().sessionActive && actor; }

void TryEmitStuck(std::string_view reason, PlayerInstance* main, float elapsed, std::string_view detail) {
    TraceState& s = State();
    // Without a main player nothing is sent and the cap is not used up.
    if (s.stuckEventsEmittedThisRun >= GameplayEventTracker::MaxStuckEventsPerRun || !main) return;
    ++s.stuckEventsEmittedThisRun;
    const RoomMap* room = main->CurrRoom() ? main->CurrRoom() : s.mainLastRoom.Get();
    // The joined reasons go out in full as their own argument, while the detail is cut.
    FirebaseManager::PlayerStuckEvent(s.runId, s.mapId, s.rankId, reason, main->CurrentTurnCount, room ? room->Row : -1,
                                      room ? room->Depth() : -1, engine::EnumName(main->CurrentStateCharacter),
                                      s.mainLastAction, RoundEven(elapsed), RunElapsed(), JoinReasons(),
                                      Cut(detail, GameplayEventTracker::DetailMaxLength));
}

// Returns the unit itself when it is a player squad, else null, so it serves both as a test and as
// a value.
GroupUnit* PlayerSquad(GroupUnit* unit) { return dynamic_cast<PlayerInstance*>(unit) ? unit : nullptr; }

} // namespace

void GameplayEventTracker::BeginRunSession(std::string rankId, std::string mapId, std::string zoneId) {
    TraceState& s = State();
    // Clears everything left from the previous run, including its stuck count and move flag,
    // before the new values go in.
    s = TraceState{};
    std::string guid = engine::Random::Uuid();
    // The run id is the first 8 characters of the UUID without dashes, in lower case:
    // "3F2A-91BC-07..." would give "3f2a91bc".
    std::erase(guid, '-');
    std::ranges::transform(guid, guid.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    s.runId = guid.substr(0, 8);
    s.rankId = std::move(rankId);
    s.mapId = std::move(mapId);
    s.zoneId = std::move(zoneId);
    // A side-mode run still gets its ids, but stays inactive, so no events follow from it.
    s.sessionActive = !TrackingParams::IsSideModeRun();
    s.runStartRealtime = Now();
    // Both clocks start at the same moment; a progress clock left at 0 would count the time since
    // the app started as a stall.
    s.mainLastProgressRealtime = s.runStartRealtime;
    s.mainLastAction = "run_start";
    ResetTapWindow();
}

// Clears the ids and stops tracing. The clocks and counters keep their values until
// BeginRunSession replaces them.
void GameplayEventTracker::EndRunSession() {
    TraceState& s = State();
    s.zoneId.clear();
    s.runId.clear();
    s.mapId.clear();
    s.rankId.clear();
    s.sessionActive = false;
    s.mainInCombatWait = false;
}

bool GameplayEventTracker::SessionActive() { return State().sessionActive; }

std::string GameplayEventTracker::CurrentRunId() { return State().runId; }

void GameplayEventTracker::TrackRoomTap(GroupUnit* player, RoomMap* target, std::span<RoomMap* const> path) {
    if (!Tracing(player)) return;
    Emit("room_tap", player, target ? target : player->CurrRoom(), -1,
         "target=" + RoomText(target) + " path=" + PathText(path));
    // A tap reported here ends the series of unresponsive ones and counts as progress, even before
    // any move starts.
    if (IsMain(player)) {
        ResetTapWindow();
        MarkMainProgress("room_tap", player);
    }
}

// Counts taps that led to nothing. It sends no gameplay event and marks no progress, so the
// no-progress clock keeps running through them.
void GameplayEventTracker::TrackUnresponsiveRoomTap(GroupUnit* main, RoomMap* target, std::string_view reason) {
    TraceState& s = State();
    if (!s.sessionActive || !main || !IsMain(main)) return;
    const std::string text = "target=" + RoomText(target) + " " + std::string(reason);
    // The window is fixed at the first tap of a series. Taps at 0, 10 and 20 s reach the threshold
    // of 3 and report 20 s; taps at 0, 10 and 50 s do not, because 50 is past the 45 s window and
    // starts a new series with count 1.
    if (s.mainUnresponsiveTapCount == 0 || Now() - s.mainUnresponsiveTapWindowStart > StuckUnresponsiveTapWindowSeconds)
        ResetTapWindow();
    ++s.mainUnresponsiveTapCount;
    if (!text.empty()) s.mainRecentBlockedReasons.push_back(Cut(text, BlockedReasonMaxLength));
    while (s.mainRecentBlockedReasons.size() > static_cast<size_t>(MaxRecentBlockedReasons))
        s.mainRecentBlockedReasons.pop_front();
    if (s.mainUnresponsiveTapCount >= StuckUnresponsiveTapThreshold) {
        TryEmitStuck("unresponsive_room_tap", static_cast<PlayerInstance*>(Main()),
                     Now() - s.mainUnresponsiveTapWindowStart,
                     engine::Format("count={0} reasons={1}", s.mainUnresponsiveTapCount, JoinReasons()));
        // Must follow the report, which reads the count and the reasons. It also runs when the cap
        // blocked the report, so the next series starts from zero.
        ResetTapWindow();
    }
}

void GameplayEventTracker::TrackMoveStart(GroupUnit* actor, std::span<RoomMap* const> path,
                                          RoomMap* interactionDestination, bool moveInstance) {
    if (!Tracing(actor)) return;
    // The room to interact with is preferred, then the last room of the path, then the current
    // room when the path is empty.
    RoomMap* dest = interactionDestination ? interactionDestination : (!path.empty() ? path.back() : actor->CurrRoom());
    Emit("move_start", actor, actor->CurrRoom(), -1,
         engine::Format("dest={0} instant={1} path={2}", RoomText(dest), Bool(moveInstance), PathText(path)));
    if (IsMain(actor)) {
        MarkMainProgress("move_start", actor);
        // Stays set until TrackMoveDone, which lets the monitor notice a move that never finishes.
        State().mainWasMoving = true;
        State().mainMovingSinceRealtime = Now();
    }
}

// A blocked move is sent but is not progress, so repeated blocking still runs into the no-progress
// limit.
void GameplayEventTracker::TrackMoveBlocked(GroupUnit* actor, std::string_view reason) {
    if (!Tracing(actor)) return;
    Emit("move_blocked", actor, actor->CurrRoom(), -1, reason);
}

void GameplayEventTracker::TrackMoveElevatorDeferred(GroupUnit* actor, std::span<RoomMap* const> path) {
    if (!Tracing(actor)) return;
    Emit("move_deferred_elevator", actor, actor->CurrRoom(), -1, PathText(path));
}

void GameplayEventTracker::TrackMoveDone(GroupUnit* actor, RoomMap* room) {
    if (!Tracing(actor)) return;
    Emit("move_done", actor, room, -1, "state=Idle");
    if (IsMain(actor)) {
        MarkMainProgress("move_done", actor);
        State().mainWasMoving = false;
    }
}

void GameplayEventTracker::TrackEnterRoom(GroupUnit* actor, RoomMap* room, int turnCount) {
    if (!Tracing(actor)) return;
    Emit("enter_room", actor, room, -1, engine::Format("turn={0}", turnCount));
    if (IsMain(actor)) MarkMainProgress("enter_room", actor);
}

void GameplayEventTracker::TrackRoomAction(GroupUnit* actor, RoomMap* room, std::string_view action,
                                           std::string_view detail) {
    if (!Tracing(actor)) return;
    Emit("room_action", actor, room, -1,
         detail.empty() ? std::string(action) : std::string(action) + "|" + std::string(detail));
    // The remembered action leaves out the detail: action "open" with detail "gold" sends
    // "open|gold" and is kept as "room_action:open".
    if (IsMain(actor)) MarkMainProgress("room_action:" + std::string(action), actor);
}

void GameplayEventTracker::TrackCombatWait(GroupUnit* actor, RoomMap* room) {
    if (!Tracing(actor)) return;
    Emit("combat_wait", actor, room, -1, "waiting_for_battle");
    // The wait is timed by its own clock and does not touch the progress clock. A repeated call
    // restarts the wait.
    if (IsMain(actor)) {
        State().mainInCombatWait = true;
        State().combatWaitStartRealtime = Now();
    }
}

void GameplayEventTracker::TrackThinkingScheduled(GroupUnit* ai, float seconds, std::string_view reason) {
    if (!Tracing(ai)) return;
    Emit("ai_think_scheduled", ai, ai->CurrRoom(), -1, engine::Format("{0:F1}s reason={1}", seconds, reason));
}

void GameplayEventTracker::TrackThinkingComputed(GroupUnit* ai, float seconds, bool isBoss, int occupiedBagCells,
                                                 int totalBagCells, bool noLoot) {
    if (!Tracing(ai)) return;
    // A boss takes precedence over the no-loot case, and the bag counts appear only when neither
    // applies, as in "bag=12/30 2.5s".
    const std::string detail = isBoss ? engine::Format("boss_random {0:F1}s", seconds)
                               : noLoot
                                   ? engine::Format("no_loot {0:F1}s", seconds)
                                   : engine::Format("bag={0}/{1} {2:F1}s", occupiedBagCells, totalBagCells, seconds);
    Emit("ai_think_computed", ai, ai->CurrRoom(), -1, detail);
}

void GameplayEventTracker::TrackThinkingComplete(GroupUnit* ai) {
    if (!Tracing(ai)) return;
    Emit("ai_think_complete", ai, ai->CurrRoom(), -1, {});
}

void GameplayEventTracker::TrackChooseDestination(GroupUnit* ai, RoomMap* from, RoomMap* target,
                                                  std::string_view strategy, std::span<RoomMap* const> path) {
    if (!Tracing(ai)) return;
    Emit("ai_choose_destination", ai, from, -1,
         "from=" + RoomText(from) + " target=" + RoomText(target) + " strategy=" + std::string(strategy) +
             " path=" + PathText(path));
    if (IsMain(ai)) MarkMainProgress("ai_choose_destination", ai);
}

void GameplayEventTracker::TrackStuckEscapeViaPlayerRoom(GroupUnit* ai, RoomMap* from,
                                                         std::span<RoomMap* const> escapeNeighbors) {
    if (!Tracing(ai)) return;
    std::string exits;
    for (size_t i = 0; i < escapeNeighbors.size(); ++i)
        exits += (i > 0 ? "," : "") + RoomText(escapeNeighbors[i]);
    Emit("ai_stuck_escape", ai, from, -1, engine::Format("exits={0}", exits));
}

void GameplayEventTracker::TrackNoLegalMoveRetry(AIController* ai, RoomMap* room) {
    if (!Tracing(ai)) return;
    // Asked only after the guard, so the room is not examined when nothing is traced.
    const bool depleted = ai->IsCurrentRoomDepletedForLoot();
    Emit("ai_no_legal_move", ai, room, -1, engine::Format("depleted={0}", Bool(depleted)));
}

void GameplayEventTracker::TrackBattleTimeScheduled(GroupUnit* ai, GroupUnit* opponent, float seconds) {
    if (!Tracing(ai)) return;
    Emit("ai_battle_time_scheduled", ai, ai->CurrRoom(), -1,
         engine::Format("vs={0} {1:F1}s", GetActorRole(opponent), seconds));
}

void GameplayEventTracker::TrackBattleTimeFromCombatPower(GroupUnit* ai, GroupUnit* opponent, int aiPower,
                                                          int enemyPower, float seconds) {
    if (!Tracing(ai)) return;
    // The weaker power divided by the stronger: 80 against 100 gives 0.80 and equal powers give
    // 1.00. The extra 1 keeps the divisor from being zero, so 0 against 0 gives 0.
    const float even =
        static_cast<float>(std::min(aiPower, enemyPower)) / static_cast<float>(std::max({aiPower, enemyPower, 1}));
    Emit("ai_battle_time_computed", ai, ai->CurrRoom(), -1,
         engine::Format("vs={0} power={1}v{2} even={3:F2} {4:F1}s", GetActorRole(opponent), aiPower, enemyPower, even,
                        seconds));
}

void GameplayEventTracker::TrackBattleTimeComplete(GroupUnit* ai, GroupUnit* opponent) {
    if (!Tracing(ai)) return;
    Emit("ai_battle_time_complete", ai, ai->CurrRoom(), -1, "vs=" + GetActorRole(opponent));
}

void GameplayEventTracker::TrackAgentRoutineStopped(GroupUnit* ai, std::string_view reason) {
    if (!Tracing(ai)) return;
    Emit("ai_routine_stopped", ai, ai->CurrRoom(), -1, reason);
}

void GameplayEventTracker::TrackBossInstantBotDefeat(GroupUnit* boss, GroupUnit* defeatedBot, bool botEnteredBossRoom,
                                                     RoomMap* room) {
    if (!Tracing(boss)) return;
    Emit("boss_instant_bot_defeat", boss, room, -1,
         "defeated=" + FormatActor(defeatedBot) +
             " trigger=" + (botEnteredBossRoom ? "bot_entered_boss_room" : "boss_entered_bot_room"));
}

void GameplayEventTracker::TrackCombatStart(GroupUnit* actor, GroupUnit* opponent, bool skipAnimation,
                                            float battleTimeDelay) {
    // Without an actor a player squad among the opponents is reported as the one acting.
    if (!actor && PlayerSquad(opponent)) actor = opponent;
    if (!Tracing(actor)) return;
    RoomMap* room = actor->CurrRoom() ? actor->CurrRoom() : (opponent ? opponent->CurrRoom() : nullptr);
    std::string detail = engine::Format("vs={0} skipAnim={1}", FormatActor(opponent), Bool(skipAnimation));
    if (battleTimeDelay > 0) detail += engine::Format(" preDelay={0:F1}s", battleTimeDelay);
    Emit("combat_start", actor, room, -1, detail);
    // The fight is progress for the main player on either side, but is marked once at most.
    if (IsMain(actor))
        MarkMainProgress("combat_start", actor);
    else if (PlayerSquad(opponent) && IsMain(opponent))
        MarkMainProgress("combat_start", opponent);
}

void GameplayEventTracker::TrackBattleStart(const BattleInstance* battle) {
    if (!State().sessionActive || !battle) return;
    GroupUnit* a = battle->GroupUnitA.Get();
    GroupUnit* b = battle->GroupUnitB.Get();
    // Side A is preferred when both are player squads. With none the actor is null, and the event
    // still goes out.
    GroupUnit* actor = PlayerSquad(a) ? a : PlayerSquad(b);
    RoomMap* room = a && a->CurrRoom() ? a->CurrRoom() : (b ? b->CurrRoom() : nullptr);
    Emit("battle_start", actor, room, battle->BattleID,
         engine::Format("A={0} B={1} skipAnim={2}", FormatActor(a), FormatActor(b), Bool(battle->SkipAnimation)));
}

void GameplayEventTracker::TrackCombatEnd(const BattleInstance* battle, GroupUnit* winner, GroupUnit* loser) {
    if (!State().sessionActive || !battle) return;
    GroupUnit* actor = PlayerSquad(winner) ? winner : PlayerSquad(loser);
    GroupUnit* a = battle->GroupUnitA.Get();
    // The winner's room comes first; if it has none, side A's room is used.
    RoomMap* room = winner && winner->CurrRoom() ? winner->CurrRoom() : (a ? a->CurrRoom() : nullptr);
    Emit("battle_end_detail", actor, room, battle->BattleID,
         "winner=" + FormatActor(winner) + " loser=" + FormatActor(loser));
    if (IsMain(winner)) MarkMainProgress("battle_end", winner);
    if (IsMain(loser)) MarkMainProgress("battle_end", loser);
    // Runs whoever fought, so the end of a battle between others clears the main player's wait
    // too.
    State().mainInCombatWait = false;
}

void GameplayEventTracker::TickStuckMonitor() {
    TraceState& s = State();
    // Checks the cap first, so no state is read or text built once the reports are used up.
    if (!s.sessionActive || s.stuckEventsEmittedThisRun >= MaxStuckEventsPerRun) return;
    GamePlayManager* run = Run();
    if (!run || !run->IsPlaying()) return;
    PlayerInstance* main = run->MainPlayer();
    if (!main) return;
    const float now = Now();
    const bool inCombatFlow = run->IsMainPlayerInCombatFlow();
    // Fights, map movement and walking up to a fight may take long without a progress mark, so
    // they suspend the no-progress check. The two checks with their own clocks still apply.
    const bool expectedWait = inCombatFlow || run->IsPlayerInMapMovement(main) ||
                              main->CurrentStateCharacter == StateGroupUnit::Moving ||
                              run->IsPlayerApproachingCombatInRoom(main, main->CurrRoom());
    const std::string detail =
        engine::Format("state={0} turn={1} ", engine::EnumName(main->CurrentStateCharacter), main->CurrentTurnCount) +
        engine::Format("room={0} canInteract={1} ", RoomText(main->CurrRoom()), Bool(run->CanInteractRoom)) +
        engine::Format("inCombat={0} last={1}", Bool(inCombatFlow), s.mainLastAction);
    // At most one report per tick, in this order. A move begun 50 s ago without an end gives
    // "moving_timeout", as 50 is over 45 but under 90. Reporting resets no clock, so a stall that
    // lasts is reported again on later ticks until the cap.
    if (now - s.mainLastProgressRealtime >= StuckNoProgressSeconds && !expectedWait)
        TryEmitStuck("no_progress", main, now - s.mainLastProgressRealtime, detail);
    else if (s.mainWasMoving && now - s.mainMovingSinceRealtime >= StuckMovingSeconds)
        TryEmitStuck("moving_timeout", main, now - s.mainMovingSinceRealtime, detail);
    else if (s.mainInCombatWait && now - s.combatWaitStartRealtime >= StuckCombatWaitSeconds)
        TryEmitStuck("combat_wait_timeout", main, now - s.combatWaitStartRealtime, detail);
}

std::string GameplayEventTracker::GetActorRole(const GroupUnit* actor) {
    if (!actor) return "Unknown";
    // The order decides the role: the main player is "Player" whatever its class, and the boss
    // test precedes the general AI one, so a unit matching both is "AI Boss".
    if (IsMain(actor)) return "Player";
    if (dynamic_cast<const BossController*>(actor)) return "AI Boss";
    if (dynamic_cast<const AIController*>(actor)) return "AI Player";
    if (dynamic_cast<const PlayerInstance*>(actor)) return "Player";
    return "Room Enemy";
}

std::string GameplayEventTracker::FormatActor(const GroupUnit* actor) {
    if (!actor) return "Unknown";
    return GetActorRole(actor) + "(" + actor->GetNode().Name() + ")";
}

} // namespace marlow
