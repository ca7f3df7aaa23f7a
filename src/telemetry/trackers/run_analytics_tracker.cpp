/*
 * Collects a run's totals and room sessions in static state and turns them into room, run-end and
 * run-exit events. BeginRun or Restore must come first: they set the totals, read the attempt and
 * run ids and switch tracking on. The room callbacks then number rooms and keep at most one
 * session open, while the component's Update feeds Tick with playing time and the squad's HP.
 * Going to the background sends a run exit built by the run controller. An abandoned run is
 * reported from its save data, without touching the live totals.
 */
#include "telemetry/trackers/run_analytics_tracker.h"

#include <algorithm>
#include <cmath>

#include "combat/battle/battle_instance.h"
#include "combat/stats/stat.h"
#include "combat/units/agent.h"
#include "engine/core/clock.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/player_model.h"
#include "map/room_map.h"
#include "run/building_clock.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "run/save/in_progress_run_save_data.h"
#include "telemetry/analytics/firebase_manager.h"
#include "telemetry/trackers/last_screen_tracker.h"
#include "telemetry/trackers/player_progression_tracker.h"
#include "telemetry/trackers/tracking_params.h"
#include <tsl/ordered_map.h>

namespace marlow {
namespace {

// Shared by the static methods and the helpers here. Once SetTotals raises active it stays true,
// so Tick and SendRunExit also ask the run whether it is playing. trackRooms is false in side
// modes and holds back room events.
struct RoomState {
    bool active = false;
    bool trackRooms = false;
    bool inBackground = false;
    // Layout room id to the order in which the main player first entered it.
    tsl::ordered_map<int, int> roomCounts;
    // The highest number handed out so far; the spawn room is entered as 0 and does not raise it.
    int roomCount = 0;
    // The room the main player is in, used to ignore repeated entries.
    engine::Ref<RoomMap> mainRoom;
    // The room whose "room_start" was sent and whose "room_end" is still due; empty between
    // sessions.
    engine::Ref<RoomMap> sessionRoom;
    // The main player's room when a battle lost the run; SetTotals clears it.
    engine::Ref<RoomMap> lastRoom;
};

RoomState& State() {
    static RoomState state;
    return state;
}

int RoundEven(double value) { return static_cast<int>(std::nearbyint(value)); }

PlayerModel* Model() {
    GameManager* game = GameManager::Instance();
    return game ? game->PlayerModel() : nullptr;
}

GamePlayManager* Run() { return GamePlayManager::Instance(); }

PlayerInstance* Main() {
    GamePlayManager* run = Run();
    return run ? run->MainPlayer() : nullptr;
}

// A unit that is not an Agent leaves a null in the list, so users must skip nulls as
// TryGetHpPercent does. The pointers are borrowed and meant for use at once.
std::vector<Agent*> AgentsOf(std::span<const engine::Ref<UnitBase>> units) {
    std::vector<Agent*> agents;
    for (const auto& unit : units)
        agents.push_back(dynamic_cast<Agent*>(unit.Get()));
    return agents;
}

// The room must not be null. The HP values matter only for an end event, where they are limited to
// 0 to 100.
void SendRoom(RoomMap* room, bool end, int playerHp, int enemyHp) {
    const TrackingLevel level = TrackingParams::GetRunLevel();
    const std::string type = RunAnalyticsTracker::GetRoomType(room);
    const int count = RunAnalyticsTracker::GetRoomCount(room);
    if (end)
        FirebaseManager::RoomEndEvent(level, RunAnalyticsTracker::AttemptIndex, RunAnalyticsTracker::RunId,
                                      room->LayoutRoomId, type, count, std::clamp(playerHp, 0, 100),
                                      std::clamp(enemyHp, 0, 100));
    else
        FirebaseManager::RoomStartEvent(level, RunAnalyticsTracker::AttemptIndex, RunAnalyticsTracker::RunId,
                                        room->LayoutRoomId, type, count);
}

void EndRoomSession(int remainingPlayerHp, int remainingEnemyHp) {
    RoomMap* room = State().sessionRoom.Get();
    // Cleared whether or not an event follows, so a second call finds no session and sends
    // nothing.
    State().sessionRoom.Reset();
    if (room) SendRoom(room, true, remainingPlayerHp, remainingEnemyHp);
}

void StartRoomSession(RoomMap* room) {
    State().sessionRoom = engine::Ref<RoomMap>(room);
    SendRoom(room, false, 0, 0);
}

} // namespace

void RunAnalyticsTracker::BeginRun() {
    // The lowest HP starts at 100 because Tick only ever lowers it.
    SetTotals(0, 100, 0, 0);
    ResetRooms();
}

void RunAnalyticsTracker::Restore(const InProgressRunSaveData& save) {
    SetTotals(save.AnalyticsPlaySeconds, save.AnalyticsMinPlayerHpPercent, save.AnalyticsBattleRoomsVisited,
              save.AnalyticsLastBattleDps);
    // Must come before the loop, since it empties the room table that the loop fills.
    ResetRooms();
    RoomState& s = State();
    // The two lists are paired by position; if their lengths differ, the surplus entries are
    // ignored.
    const size_t n = std::min(save.AnalyticsRoomIds.size(), save.AnalyticsRoomCounts.size());
    for (size_t i = 0; i < n; ++i) {
        s.roomCounts[save.AnalyticsRoomIds[i]] = save.AnalyticsRoomCounts[i];
        // Numbering goes on from the highest saved number: with saved counts 0, 1, 2 and 3, the
        // next new room gets 4.
        s.roomCount = std::max(s.roomCount, save.AnalyticsRoomCounts[i]);
    }
}

void RunAnalyticsTracker::CaptureRooms(InProgressRunSaveData& data) {
    data.AnalyticsRoomIds.clear();
    data.AnalyticsRoomCounts.clear();
    // Writes ids and counts in step, the pairing that Restore relies on. The open session is not
    // saved.
    for (const auto& [id, count] : State().roomCounts) {
        data.AnalyticsRoomIds.push_back(id);
        data.AnalyticsRoomCounts.push_back(count);
    }
}

void RunAnalyticsTracker::SetTotals(float playSeconds, int minPlayerHpPercent, int battleRoomsVisited,
                                    float lastBattleDps) {
    PlaySeconds = std::max(0.0f, playSeconds);
    MinPlayerHpPercent = std::clamp(minPlayerHpPercent, 0, 100);
    BattleRoomsVisited = std::max(0, battleRoomsVisited);
    LastBattleDps = std::max(0.0f, lastBattleDps);
    RemainingEnemyHpPercent = 0;
    State().lastRoom.Reset();
    PlayerModel* model = Model();
    // Both ids are read once and reused by the room events, so the player's counters must be up to
    // date before the run begins or is restored.
    AttemptIndex = model ? model->playerData.PlayCountSinceLastCampaignLevelChange : 0;
    RunId = model ? model->playerData.TotalRunCount : 0;
    State().active = true;
    // Decided here for the whole run, so the side-mode state must already be set.
    State().trackRooms = !TrackingParams::IsSideModeRun();
}

void RunAnalyticsTracker::ResetRooms() {
    RoomState& s = State();
    s.roomCounts.clear();
    s.mainRoom.Reset();
    s.roomCount = 0;
    s.sessionRoom.Reset();
    LastScreenTracker::Reset();
}

void RunAnalyticsTracker::Create() {
    engine::World* world = engine::World::Current();
    // An existing tracker ends the call, as a second one would add every frame's time twice.
    if (!world || world->FindFirst<RunAnalyticsTracker>(true)) return;
    engine::Node& node = world->ActiveScene().CreateNode("RunAnalyticsTracker");
    node.Add<RunAnalyticsTracker>();
    world->DontDestroyOnLoad(node);
}

// Unscaled time keeps slow motion or fast forward from changing the measured play time.
void RunAnalyticsTracker::Update() { Tick(engine::Clock::Main().UnscaledDeltaTime()); }

void RunAnalyticsTracker::OnApplicationPause(bool paused) {
    if (paused)
        SendRunExit();
    else
        OnReturnToForeground();
}

void RunAnalyticsTracker::Tick(float deltaSeconds) {
    GamePlayManager* run = Run();
    if (!State().active || !run || !run->IsPlaying()) return;
    // A frame that took 5 seconds adds only 1, and a negative step adds nothing.
    PlaySeconds += std::clamp(deltaSeconds, 0.0f, MaxFrameSeconds);
    if (PlayerInstance* main = run->MainPlayer()) {
        const auto agents = AgentsOf(main->TeamMembers());
        int percent = 0;
        // The check for success matters: with no readable health percent is 0, which would wrongly
        // become the run's lowest HP.
        if (TryGetHpPercent(agents, percent) && percent < MinPlayerHpPercent) MinPlayerHpPercent = percent;
    }
}

void RunAnalyticsTracker::OnMainSpawnRoom(RoomMap* room) {
    if (!room) return;
    // try_emplace keeps a number brought back by Restore; a spawn room not yet known gets 0.
    State().roomCounts.try_emplace(room->LayoutRoomId, 0);
    State().mainRoom = engine::Ref<RoomMap>(room);
}

void RunAnalyticsTracker::OnMainRoomEntered(RoomMap* room) {
    RoomState& s = State();
    if (!s.trackRooms || !room || room == s.mainRoom.Get()) return;
    // Moving to another room closes the open session, with the enemy's HP reported as 0.
    if (s.sessionRoom) EndRoomSession(CurrentMainHpPercent(), 0);
    s.mainRoom = engine::Ref<RoomMap>(room);
    // Only the first entry into a layout id takes a number: spawn 0, then A 1, B 2, and back in A
    // still 1.
    if (!s.roomCounts.contains(room->LayoutRoomId)) s.roomCounts[room->LayoutRoomId] = ++s.roomCount;
}

void RunAnalyticsTracker::OnMainRoomActionStarted(RoomMap* room) {
    RoomState& s = State();
    if (!s.trackRooms || !room || room == s.sessionRoom.Get()) return;
    // Ends the old session before opening the next, so starts and ends stay paired.
    if (s.sessionRoom) EndRoomSession(CurrentMainHpPercent(), 0);
    StartRoomSession(room);
}

void RunAnalyticsTracker::OnMainRoomFlowCompleted(RoomMap* room) {
    // A completion for any room other than the open one is ignored, including a repeated one.
    if (room && room == State().sessionRoom.Get()) EndRoomSession(CurrentMainHpPercent(), 0);
}

void RunAnalyticsTracker::OnRunEnding(bool won) {
    if (won)
        EndRoomSession(CurrentMainHpPercent(), 0);
    else
        State().sessionRoom.Reset();
}

// Should run before OnRunEnding(false), which drops the session: after that drop, this method
// would open the room again and send a second "room_start".
void RunAnalyticsTracker::OnRunLostInBattle(const BattleInstance* battle, PlayerInstance* mainPlayer) {
    if (!battle) return;
    RoomState& s = State();
    RemainingEnemyHpPercent = GetEnemyHpPercent(battle, mainPlayer);
    s.lastRoom = engine::Ref<RoomMap>(mainPlayer ? mainPlayer->CurrRoom() : nullptr);
    MinPlayerHpPercent = 0;
    if (!s.trackRooms || !s.lastRoom) return;
    // Opens a session when none is open, so that the "room_end" below has its "room_start".
    if (!s.sessionRoom) StartRoomSession(s.lastRoom.Get());
    EndRoomSession(0, RemainingEnemyHpPercent);
}

void RunAnalyticsTracker::OnBattleRoomEntered() {
    if (State().active) ++BattleRoomsVisited;
}

void RunAnalyticsTracker::OnBattleDpsUpdated(float dps) {
    if (State().active) LastBattleDps = std::max(0.0f, dps);
}

int RunAnalyticsTracker::GetPlayerHpPercent(const PlayerInstance* player) {
    if (!player) return 0;
    return GetHpPercent(AgentsOf(player->TeamMembers()));
}

int RunAnalyticsTracker::GetHpPercent(std::span<Agent* const> units) {
    int percent = 0;
    return TryGetHpPercent(units, percent) ? percent : 0;
}

// Pools the units instead of averaging their percentages: 50 of 100 and 0 of 300 give 5000 / 400 =
// 12.5, rounded to 12. Negative health counts as 0 but its maximum still counts. False means no
// unit had health or the maxima added up to nothing; percent is then 0.
bool RunAnalyticsTracker::TryGetHpPercent(std::span<Agent* const> units, int& percent) {
    percent = 0;
    double current = 0, max = 0;
    bool any = false;
    for (Agent* unit : units) {
        if (!unit) continue;
        Stat* health = unit->GetStat(StatType::Health);
        if (!health) continue;
        any = true;
        current += std::max(0.0f, health->CurrentValue());
        max += health->GetMaxValue();
    }
    if (!any || max <= 0) return false;
    percent = std::clamp(RoundEven(current * 100 / max), 0, 100);
    return true;
}

int RunAnalyticsTracker::CurrentMainHpPercent() { return GetPlayerHpPercent(Main()); }

int RunAnalyticsTracker::GetEnemyHpPercent(const BattleInstance* battle, const PlayerInstance* mainPlayer) {
    if (!battle) return 0;
    const bool mainIsA = mainPlayer && battle->GroupUnitA.Get() == mainPlayer;
    // If the main player is null or not group A, team A is taken as the enemy.
    return GetHpPercent(AgentsOf(mainIsA ? battle->TeamB : battle->TeamA));
}

std::string RunAnalyticsTracker::GetRoomType(const RoomMap* room) {
    GamePlayManager* run = Run();
    return run ? run->GetRunEndRoomTypeForAnalytics(room) : "other";
}

int RunAnalyticsTracker::GetRoomCount(const RoomMap* room) {
    if (!room) return 0;
    const auto it = State().roomCounts.find(room->LayoutRoomId);
    // 0 stands for both the spawn room and a room not in the table.
    return it == State().roomCounts.end() ? 0 : it->second;
}

RoomMap* RunAnalyticsTracker::LastRoom() { return State().lastRoom.Get(); }

void RunAnalyticsTracker::SendAbandonRunEnd(const InProgressRunSaveData& save) {
    if (!save.HasUnfinishedRun) return;
    PlayerModel* model = Model();
    RunEndData data;
    data.Level = TrackingParams::FormatLevel(save.ChapterId, save.LevelInChapter);
    data.RunId = model ? model->playerData.TotalRunCount : 0;
    data.RunResult = "abandon";
    data.PowerScore = PlayerProgressionTracker::GetPowerScore(model);
    data.RunDuration = RoundEven(std::max(0.0f, save.AnalyticsPlaySeconds));
    const PlayerRunSaveData* main = save.MainPlayer ? &*save.MainPlayer : nullptr;
    data.TurnsTaken = main ? main->TurnCount : 0;
    // A negative saved time means none is usable, so the building's entry time is taken.
    const int minutes = save.BuildingMinutesOfDay >= 0 ? save.BuildingMinutesOfDay
                                                       : BuildingTimeConfig::Resolve()->GetEntryMinutesOfDay();
    data.ClockTimer = TrackingParams::ToClockTimerHours(static_cast<float>(minutes));
    data.TotalRooms = save.AnalyticsTotalRooms;
    // One visited room is left out: 5 visited give 4, and an empty list gives 0, not -1.
    data.LootedRooms = main ? std::max(0, static_cast<int>(main->VisitedRoomIds.size()) - 1) : 0;
    data.PlayerLevel = main ? main->BattleLevel : 1;
    data.BattleRoomsVisited = save.AnalyticsBattleRoomsVisited;
    data.LastRoomId = main ? main->CurrentRoomId : -1;
    data.LastRoomType = save.AnalyticsLastRoomType.empty() ? "other" : save.AnalyticsLastRoomType;
    data.RemainingPlayerHp = std::clamp(save.AnalyticsPlayerHpPercent, 0, 100);
    // The lowest HP may not exceed the remaining HP: a saved minimum of 40 with 25 remaining is
    // sent as 25.
    data.MinPlayerHp = std::min(std::clamp(save.AnalyticsMinPlayerHpPercent, 0, 100), data.RemainingPlayerHp);
    data.RemainingEnemyHp = 0;
    data.LastBattleDps = RoundEven(std::max(0.0f, save.AnalyticsLastBattleDps));
    data.TotalPlaytime = FirebaseManager::GetTotalPlaytimeSeconds();
    FirebaseManager::RunEndEvent(data);
}

void RunAnalyticsTracker::SendRunExit() {
    RoomState& s = State();
    if (s.inBackground) return;
    // Set before the other checks, so a repeated pause does nothing until OnReturnToForeground
    // clears it.
    s.inBackground = true;
    GamePlayManager* run = Run();
    PlayerInstance* main = Main();
    if (!s.active || !s.trackRooms || TrackingParams::IsSideModeRun() || !run || !run->IsPlaying() || run->RunEnded() ||
        !main)
        return;
    // The run controller builds the record, as it does for the run's end.
    const std::optional<RunEndData> data = run->BuildRunExitData();
    if (!data) return;
    FirebaseManager::RunExitEvent(*data, LastScreenTracker::Current());
}

void RunAnalyticsTracker::OnReturnToForeground() { State().inBackground = false; }

} // namespace marlow
