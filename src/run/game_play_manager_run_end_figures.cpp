// The figures of an ending run: the run-end analytics record, the campaign's record of the level, the battles
// recorded for the dynamic enemy power, and the monitor that reports a run that stopped making progress.
#include <algorithm>
#include <cmath>

#include "campaign/model/campaign_system.h"
#include "campaign/model/power_enemy_dynamic_system.h"
#include "campaign/run/campaign_run_context.h"
#include "campaign/session/campaign_session_system.h"
#include "combat/battle/battle_instance.h"
#include "combat/battle/battle_turn_base_manager.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/player_model.h"
#include "layoutgen/gameplay/building_layout_room_gameplay_config.h"
#include "layoutgen/model/building_layout.h"
#include "map/map_manager.h"
#include "map/room_map.h"
#include "offers/chapterreward/chapter_reward_manager.h"
#include "rooms/roguelike/level_in_battle.h"
#include "rooms/roguelike/roguelike_system.h"
#include "run/building_clock.h"
#include "run/end/run_end_granted_rewards.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "telemetry/analytics/firebase_manager.h"
#include "telemetry/analytics/tracking_records.h"
#include "telemetry/trackers/gameplay_event_tracker.h"
#include "telemetry/trackers/player_progression_tracker.h"
#include "telemetry/trackers/run_analytics_tracker.h"
#include "telemetry/trackers/tracking_params.h"

namespace marlow {

namespace {

// Seconds between two ticks of the stuck monitor.
constexpr float StuckMonitorIntervalSeconds = 5;

} // namespace

// Closes the books on a run, in an order that matters: the record is built while the campaign
// context is still set, because NotifyZoneRunEnd drops that context and the room type is read from
// it. The label picks the health figures and the recorded result, while runResult goes to the
// campaign and the enemy power. With no main player nothing here happens, not even stopping the
// stuck monitor.
void GamePlayManager::EmitRunEndAnalytics(bool runResult, int lootedGold, std::string runResultLabel) {
    PlayerInstance* main = mainPlayer.Get();
    if (!main) return;
    const bool lost = runResultLabel == RunEndResultLose;
    RoomMap* lastRoom = RunAnalyticsTracker::LastRoom() ? RunAnalyticsTracker::LastRoom() : main->CurrRoom();
    // Only the losing label gives the player 0 and keeps the tracked enemy health. Any other
    // label, a retreat included, reports the player's real percentage and 0 for the enemy.
    const int remainingPlayerHp = lost ? 0 : RunAnalyticsTracker::GetPlayerHpPercent(main);
    const int remainingEnemyHp = lost ? RunAnalyticsTracker::RemainingEnemyHpPercent : 0;
    RunEndData data = BuildRunEndData(main, lootedGold, RunEndGrantedRewards::GetGrantedBlueprintTotal(), lost,
                                      lastRoom, remainingPlayerHp, remainingEnemyHp);
    // The parameter is moved from here on, so the comparison below reads data.RunResult instead.
    data.RunResult = std::move(runResultLabel);
    RunAnalyticsTracker::OnRunEnding(data.RunResult == RunEndResultWin);
    // A side-mode run sends no run-end event, but every other closing step still runs for it.
    if (!TrackingParams::IsSideModeRun()) FirebaseManager::RunEndEvent(data);
    GameplayEventTracker::EndRunSession();
    StopGameplayStuckMonitor();
    NotifyZoneRunEnd(runResult, lootedGold);
    TryApplyPowerEnemyDynamicAfterRun(main, runResult);
}

RunEndData GamePlayManager::BuildRunEndData(PlayerInstance* main, int lootedGold, int lootedBlueprint,
                                            bool excludeUnfinishedRoom, RoomMap* lastRoom, int remainingPlayerHp,
                                            int remainingEnemyHp) const {
    RunEndData data;
    GameManager* game = GameManager::Instance();
    PlayerModel* model = game ? game->PlayerModel() : nullptr;
    data.Level = TrackingParams::GetRunLevel();
    data.RunId = model ? model->playerData.TotalRunCount : 0;
    data.PowerScore = PlayerProgressionTracker::GetPowerScore(model);
    // With the default rounding mode nearbyint sends halves to the even number: 62.5 seconds
    // becomes 62 and 63.5 becomes 64.
    data.RunDuration = static_cast<int32_t>(std::nearbyint(RunAnalyticsTracker::PlaySeconds));
    data.TurnsTaken = main ? main->CurrentTurnCount : 0;
    data.ClockTimer =
        TrackingParams::ToClockTimerHours(static_cast<float>(BuildingTimeRunState::CurrentMinutesOfDay()));
    data.LootedGold = lootedGold;
    data.LootedBlueprint = lootedBlueprint;
    MapManager* map = MapManager::Instance();
    data.TotalRooms = map ? static_cast<int32_t>(map->AllRoomMaps().size()) : 0;
    data.LootedRooms = GetRunEndLootedRoomsExcludingSpawn(main, excludeUnfinishedRoom);
    const RoguelikeSystem* roguelike = main ? main->Roguelike() : nullptr;
    const LevelInBattle* level = roguelike ? roguelike->levelInBattle() : nullptr;
    data.PlayerLevel = level ? level->CurrentLevel : 1;
    data.BattleRoomsVisited = RunAnalyticsTracker::BattleRoomsVisited;
    data.LastRoomId = lastRoom ? lastRoom->LayoutRoomId : -1;
    data.LastRoomType = GetRunEndRoomTypeForAnalytics(lastRoom);
    data.RemainingPlayerHp = remainingPlayerHp;
    // The tracked minimum may lag behind the final figure, so the lower one wins: 35 tracked with
    // 20 remaining gives 20, and a defeat always brings it down to 0 or less.
    data.MinPlayerHp = std::min(RunAnalyticsTracker::MinPlayerHpPercent, remainingPlayerHp);
    data.RemainingEnemyHp = remainingEnemyHp;
    data.LastBattleDps = static_cast<int32_t>(std::nearbyint(RunAnalyticsTracker::LastBattleDps));
    data.TotalPlaytime = FirebaseManager::GetTotalPlaytimeSeconds();
    return data;
}

// Fills the same record without the closing steps of EmitRunEndAnalytics, so the session, the
// monitor and the campaign context stay as they are. Enemy health comes from the battle in
// progress rather than from the tracker's stored figure.
std::optional<RunEndData> GamePlayManager::BuildRunExitData() const {
    PlayerInstance* main = mainPlayer.Get();
    if (!main) return std::nullopt;
    // A run that is still going: nothing looted is paid yet and the unfinished room does not count as looted.
    return BuildRunEndData(main, 0, 0, true, main->CurrRoom(), RunAnalyticsTracker::GetPlayerHpPercent(main),
                           RunAnalyticsTracker::GetEnemyHpPercent(FindRunningBattleOf(main), main));
}

std::string GamePlayManager::GetRunEndRoomTypeForAnalytics(const RoomMap* room) const {
    // A boss room the map picked for a generated building is not among the rolled layout's records.
    if (IsLayoutBossRoomForRunEnd(room)) return "boss";
    if (!room || !currCampaignRunContext_ || !currCampaignRunContext_->RolledLayout.BuildingLayout) return "other";
    const auto& gameplay = currCampaignRunContext_->RolledLayout.BuildingLayout->RoomGameplay();
    if (!gameplay) return "other";
    for (const auto& config : gameplay->EnemyConfigs) {
        // The first record carrying the room's layout id decides, and later ones are not looked
        // at. A room without a record falls through to "other".
        if (!config || config->RoomId != room->LayoutRoomId) continue;
        if (config->IsBossRoom) return "boss";
        return config->CustomEnemies.empty() ? "battle_random" : "fixed_battle";
    }
    return "other";
}

// The visited list includes the spawn room, hence the minus one: 5 visited rooms give 4, or 3 when
// the current room is unfinished. Both clamps keep an empty or spawn-only list at 0.
int GamePlayManager::GetRunEndLootedRoomsExcludingSpawn(const PlayerInstance* main,
                                                        bool excludeUnfinishedDeathRoom) const {
    if (!main) return 0;
    int rooms = std::max(0, static_cast<int>(main->VisitedNodeMaps().size()) - 1);
    if (excludeUnfinishedDeathRoom && ShouldExcludeDeathRoomFromRunEndVisitCount(main)) rooms = std::max(0, rooms - 1);
    return rooms;
}

bool GamePlayManager::ShouldExcludeDeathRoomFromRunEndVisitCount(const PlayerInstance* main) const {
    const RoomMap* room = main ? main->CurrRoom() : nullptr;
    if (!room) return false;
    // The local copy makes begin and end belong to the same container.
    const auto visited = main->VisitedNodeMaps();
    const bool wasVisited =
        std::any_of(visited.begin(), visited.end(), [room](const auto& ref) { return ref.Get() == room; });
    // All three conditions are needed. A room absent from the visited list was never counted, so
    // subtracting it would cost another room, and a room held in _deferredMainRoomForOnCompleted
    // still counts although it is not marked completed yet.
    return wasVisited && _deferredMainRoomForOnCompleted.Get() != room && !IsMainPlayerRoomCompleted(room);
}

// The main player may stand on either side of a battle, so both are compared. The result is a
// borrowed pointer, null when no running battle has this unit.
BattleInstance* GamePlayManager::FindRunningBattleOf(const GroupUnit* player) const {
    BattleTurnBaseManager* battles = BattleTurnBaseManager::Instance();
    if (!battles || !player) return nullptr;
    for (const auto& battle : battles->ActiveBattles())
        if (battle && battle->IsRunning() && (battle->GroupUnitA.Get() == player || battle->GroupUnitB.Get() == player))
            return battle.get();
    return nullptr;
}

// Goes through the loser's whole visited list, including its first entry, without asking whether
// the loser had finished each room.
void GamePlayManager::InheritMapAiPlayerRoomCompletionForRunEnd(PlayerInstance* mapAiLoser) {
    if (!mapAiLoser) return;
    for (const auto& room : mapAiLoser->VisitedNodeMaps())
        MarkMainPlayerRoomCompletedForRunEnd(room.Get());
}

// An empty result means the run leaves no campaign record: there is no context, or it is a
// tutorial run or chapter.
std::string GamePlayManager::ZoneRunEndChapterId() const {
    const std::string chapterId = currCampaignRunContext_ ? currCampaignRunContext_->ChapterId : std::string();
    if (IsTutorialRun() || chapterId.empty() || CampaignSystem::Instance().IsTutorialChapter(chapterId)) return {};
    return chapterId;
}

// Since the context is cleared at the end, a second call finds no chapter and records nothing
// twice.
void GamePlayManager::NotifyZoneRunEnd(bool won, int lootedGold) {
    const std::string chapterId = ZoneRunEndChapterId();
    // A defeat counted its salvage with its own save: only what the result shows beyond it counts here.
    const int32_t countedAhead = RunEndGrantedRewards::TakeChapterCoinsCountedAhead();
    if (!chapterId.empty()) {
        const bool allRooms = won && AreAllRoomsVisitedByMain();
        // A non-empty chapterId can only come from a set context, so LevelInChapter is read
        // without another null check.
        if (ChapterRewardManager* rewards = ChapterRewardManager::Instance(); won && rewards)
            rewards->RecordLevelWin(chapterId, currCampaignRunContext_->LevelInChapter);
        // With 120 looted and 50 counted ahead, 70 is passed on; with 150 counted ahead the clamp
        // gives 0 instead of a negative amount.
        CampaignSessionSystem::Instance().OnRunEnd(chapterId, won, _zoneBossKilledThisRun,
                                                   std::max(0, lootedGold - countedAhead), allRooms);
    }
    // Stands outside the condition so that tutorial runs drop their context too.
    SetCurrCampaignRunContext(nullptr);
}

// Collects the turn counts that TryApplyPowerEnemyDynamicAfterRun hands over at the end of the
// run. Tutorial battles and battles between others are passed over silently, while an unsuitable
// opponent or a battle not won is logged with its reason.
void GamePlayManager::TryRecordPowerEnemyDynamicBattle(BattleInstance& battle, GroupUnit* winner) {
    PlayerInstance* main = mainPlayer.Get();
    if (IsTutorialRun() || !main) return;
    GroupUnit* a = battle.GroupUnitA.Get();
    GroupUnit* b = battle.GroupUnitB.Get();
    if (!BattleInvolvesMainPlayer(a, b)) return;
    GroupUnit* opponent = a == main ? b : a;
    const std::string battleId = std::to_string(battle.BattleID);
    const std::string described = PowerEnemyDynamicSystem::DescribeOpponent(opponent);
    if (!PowerEnemyDynamicSystem::QualifiesBattleOpponent(opponent)) {
        PowerEnemyDynamicSystem::LogBattleSkipped(battleId, described, "boss or AI player battle");
        return;
    }
    // A null winner also ends here, so a battle without a winner is never recorded.
    if (winner != main) {
        PowerEnemyDynamicSystem::LogBattleSkipped(battleId, described, "main player lost");
        return;
    }
    int turns = battle.MainPlayerAttackTurnCount;
    // Falls back to the battle's whole turn count: 0 attack turns in a 7-turn battle record 7, and
    // 0 in both record 1. Every stored entry is therefore at least 1.
    if (turns < 1) turns = std::max(1, battle.TurnCount);
    _powerEnemyDynamicBattleTurns.push_back(turns);
    PowerEnemyDynamicSystem::LogBattleRecorded(static_cast<int>(_powerEnemyDynamicBattleTurns.size()), turns,
                                               battle.TurnCount, described, battleId);
}

void GamePlayManager::TryApplyPowerEnemyDynamicAfterRun(PlayerInstance* main, bool runWon) {
    if (!main) return;
    // Unlike the analytics figure, this count keeps an unfinished last room: 5 visited rooms give
    // 4 here even where the record says 3.
    const int lootedRooms = std::max(0, static_cast<int>(main->VisitedNodeMaps().size()) - 1);
    const bool qualifiesForChest = runWon && QualifiesForChestReward();
    // Only a lost run can skip the increase: a retreat has no opponent that beat the player.
    const bool skip = !runWon && _raidLossSkipsPowerIncrease;
    // The tutorial flag is passed along rather than tested here, which leaves that decision to the
    // power system.
    PowerEnemyDynamicSystem::TryApplyAfterRun(lootedRooms, _powerEnemyDynamicBattleTurns, IsTutorialRun(), runWon,
                                              qualifiesForChest, skip);
}

// ---- the stuck monitor

void GamePlayManager::StartGameplayStuckMonitor() {
    // Stopping first keeps a single loop alive; a second one would tick the tracker twice per
    // interval.
    StopGameplayStuckMonitor();
    _gameplayStuckMonitorCoroutine = StartRoutine(CoGameplayStuckMonitor());
}

void GamePlayManager::StopGameplayStuckMonitor() { _gameplayStuckMonitorCoroutine.Stop(); }

engine::Routine GamePlayManager::CoGameplayStuckMonitor() {
    // The condition is checked again after each wait, so the loop also ends by itself once play
    // stops or the main player is gone. The first tick comes before any wait.
    while (IsPlaying() && mainPlayer) {
        GameplayEventTracker::TickStuckMonitor();
        co_await engine::GameSeconds(StuckMonitorIntervalSeconds);
    }
}

} // namespace marlow
