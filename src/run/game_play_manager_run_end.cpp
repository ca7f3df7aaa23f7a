// The three ends of a campaign run (a win once the boss room is cleared, an extraction, a defeat in battle) and the
// end of a side-mode run: each stops the map, clears the checkpoint, empties the reward ledger and starts its
// result presentation. Every path checks that the run has not ended yet, so a second end does nothing.
#include <algorithm>
#include <cmath>

#include "battlebag/battle_bag_manager.h"
#include "campaign/model/campaign_system.h"
#include "campaign/model/chapter_run_stats_data.h"
#include "campaign/model/map_info.h"
#include "campaign/model/power_enemy_dynamic_system.h"
#include "campaign/run/campaign_run_context.h"
#include "campaign/session/campaign_session_system.h"
#include "campaign/session/chapter_player_statistics.h"
#include "combat/battle/battle_instance.h"
#include "combat/battle/battle_turn_base_manager.h"
#include "engine/core/log.h"
#include "foundation/core/pool_manager.h"
#include "foundation/core/spawn.h"
#include "foundation/game/game_manager.h"
#include "foundation/sound/sound_manager.h"
#include "map/ai/realtime_map_ai_manager.h"
#include "map/ai/realtime_map_interrupt_cache.h"
#include "map/camera/camera_pan_zoom_controller.h"
#include "map/map_manager.h"
#include "map/map_walker_loot_marker.h"
#include "map/room_map.h"
#include "offers/chests/battle_chest_slot_manager.h"
#include "progression/stats/player_statistics.h"
#include "rooms/rescue/rescue_run_state.h"
#include "rooms/roguelike/roguelike_system.h"
#include "run/boss_room/boss_room_run_state.h"
#include "run/end/run_end_granted_rewards.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "run/save/in_progress_run_save_system.h"
#include "run/view/popup_game_result.h"
#include "sidemodes/farm_bp/farm_bp_run.h"
#include "sidemodes/farm_gold/view/farm_gold_hud.h"
#include "sidemodes/run/side_mode_run_state.h"
#include "telemetry/trackers/run_analytics_tracker.h"
#include "telemetry/trackers/tracking_params.h"
#include "ui/effects/small_effects.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/popups/popup_yes_no.h"

namespace marlow {

namespace {

// Seconds the camera takes to reach the escape point of a win.
constexpr float WinEscapeCameraSeconds = 1.0f;

} // namespace

// ---- the boss room and the wait for a presentable win

bool GamePlayManager::IsLayoutBossRoomForRunEnd(const RoomMap* room) const {
    if (!room) return false;
    return BossRoomRunState::IsLayoutBossRoom(room);
}

void GamePlayManager::MarkLayoutBossRoomClearedForRun() {
    if (_bossRoomClearedThisRun) return;
    _bossRoomClearedThisRun = true;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundFX(SoundFXID::SOUND_FX_BossRoomCleared);
    ScheduleBossWinPresentationWhenReady();
}

void GamePlayManager::TryMarkLayoutBossRoomClearedFromMainPveWin(PlayerInstance* main, RoomMap* room) {
    if (!main || !room || RunEnded() || !IsLayoutBossRoomForRunEnd(room)) return;
    GroupUnit* opponent = nullptr;
    if (room->TryGetOpponent(main, opponent) && opponent) return;
    MarkLayoutBossRoomClearedForRun();
}

void GamePlayManager::NotifyZoneBossKilled() {
    _zoneBossKilledThisRun = true;
    PlayerInstance* main = mainPlayer.Get();
    if (main && IsLayoutBossRoomForRunEnd(main->CurrRoom())) MarkLayoutBossRoomClearedForRun();
    const std::string chapterId = currCampaignRunContext_ ? currCampaignRunContext_->ChapterId : std::string();
    if (IsTutorialRun() || chapterId.empty() || CampaignSystem::Instance().IsTutorialChapter(chapterId)) return;
    CampaignSessionSystem& session = CampaignSessionSystem::Instance();
    if (ChapterRunStatsData* progress = session.GetOrCreateProgress(chapterId)) progress->HasKilledBoss = true;
    ChapterPlayerStatistics::AddStatistic(chapterId, PlayerStatistics::KillBoss, 1);
    session.TryUnlockChapters();
}

void GamePlayManager::ScheduleBossWinPresentationWhenReady() {
    if (RunEnded() || !_bossRoomClearedThisRun || !IsActiveAndEnabled() || !_bossWinPresentationCoroutine.Done())
        return;
    _bossWinPresentationCoroutine = StartRoutine(CoPresentBossWinWhenReady());
}

void GamePlayManager::StopBossWinPresentationRetry() { _bossWinPresentationCoroutine.Stop(); }

void GamePlayManager::TryResumeBossWinPresentationAfterMainPlayerFlow() {
    if (RunEnded() || !mainPlayer) return;
    // The battle's experience lands first; the wait presents the win once it has.
    if (IsMainPlayerBattleExpGrantActive()) {
        ScheduleBossWinPresentationWhenReady();
        return;
    }
    FlushDeferredMainRoomCompletedEventIfAny();
    if (TryCheckWinAfterBossRoomCleared() || !_bossRoomClearedThisRun) return;
    ScheduleBossWinPresentationWhenReady();
}

engine::Routine GamePlayManager::CoPresentBossWinWhenReady() {
    co_await engine::NextFrame{};
    while (true) {
        if (CanPresentWinNow()) {
            FlushDeferredMainRoomCompletedEventIfAny();
            if (TryCheckWinAfterBossRoomCleared()) co_return;
        }
        if (RunEnded() || !_bossRoomClearedThisRun) co_return;
        co_await engine::NextFrame{};
    }
}

bool GamePlayManager::TryCheckWinAfterBossRoomCleared() {
    if (!CanPresentWinNow()) return false;
    CheckWinGamePlay();
    if (!RunEnded()) return false;
    StopBossWinPresentationRetry();
    // The win already took the checkpoint from memory; the result's save takes it from disk with the gains.
    return true;
}

void GamePlayManager::CheckWinGamePlay() {
    PlayerInstance* main = mainPlayer.Get();
    if (RunEnded() || !main || !_bossRoomClearedThisRun) return;
    if (RoguelikeSystem* roguelike = main->Roguelike()) roguelike->ClearPendingCardPicks();
    TriggerWinGamePlayer();
}

bool GamePlayManager::CanWinGamePlay() const { return !RunEnded() && mainPlayer && _bossRoomClearedThisRun; }

// ---- the win

// A won or left run's gains (the level, the bag's gear, the chests) are granted by the result, seconds after the run
// ends. The checkpoint goes from memory now but stays on disk until the result's save writes those gains with it,
// whatever saves come first (the background, a lost focus, a quit): ended in between, the game offers the run again
// instead of losing it, and nothing was paid yet.
namespace {
void ClearCheckpointUntilResultSaved() { InProgressRunSaveSystem::KeepCheckpointUntilResultSaved(); }
} // namespace

void GamePlayManager::TriggerWinGamePlayer() {
    if (RunEnded() || !mainPlayer) return;
    if (BossRoomRunState::IsActive() && !_bossRoomClearedThisRun) return;
    StopBossWinPresentationRetry();
    RunEndGrantedRewards::Reset();
    RecordRescuedSurvivorsAtRunEnd();
    EndRunNow();
    ClearCheckpointUntilResultSaved();
    const std::optional<std::string> chestId = TryGetChestReward();
    StopAllAIMapActivity();
    RemoveBahaviorGamePlay();
    AnimLogicWinAndEscape(chestId);
}

std::optional<std::string> GamePlayManager::TryGetChestReward() {
    if (!currMapInfor_ || !mainPlayer) return std::nullopt;
    const bool allRooms = AreAllRoomsVisitedByMain();
    const bool rival = _mainPlayerDefeatedAIInstanceThisRun;
    std::string chestId;
    if (allRooms && rival)
        chestId = currMapInfor_->GetRandomTwoMilestoneChestRewardId();
    else if (allRooms || rival)
        chestId = currMapInfor_->GetRandomOneMilestoneChestRewardId();
    if (chestId.empty()) return std::nullopt;
    int slot = -1;
    if (BattleChestSlotManager::TryAddChestById(chestId, slot, BattleChestSlotManager::GetCurrentRankId()))
        RunEndGrantedRewards::RecordBattleChest(chestId);
    return chestId;
}

bool GamePlayManager::QualifiesForChestReward() const {
    return AreAllRoomsVisitedByMain() || _mainPlayerDefeatedAIInstanceThisRun;
}

bool GamePlayManager::QualifiesForLoot100PercentMission() const { return AreAllRoomsVisitedByMain(); }

void GamePlayManager::AnimLogicWinAndEscape(std::optional<std::string> chestRewardChestId) {
    ClearMapForRunEnd();
    const glm::vec3 escape = ResolveWinEscapeSpawnWorld();
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundFX(SoundFXID::SOUND_FX_Helicopter);
    ReturnHelicopterToPool();
    if (!helicopterPrefab.empty())
        if (engine::Node* node = PoolManager::Instance().Spawn(helicopterPrefab, escape)) {
            Helicopter* landing = node->Get<Helicopter>();
            if (!landing) landing = &node->Add<Helicopter>();
            helicopter = engine::Ref<Helicopter>(*landing);
            landing->PlayLanding();
        }
    if (CameraPanZoomController* camera = cameraPanZoomController.Get())
        camera->TweenToWinEscapeRooftop(escape, WinEscapeCameraSeconds, {});
    StartRoutine(
        PopupGameResult::CoPresentWinRunEnd(engine::Ref<GamePlayManager>(*this), std::move(chestRewardChestId), false));
}

glm::vec3 GamePlayManager::ResolveWinEscapeSpawnWorld() const {
    glm::vec3 point{0};
    MapManager* map = MapManager::Instance();
    if (map && map->TryGetBuildingWorldRooftopCenter(point)) return point;
    PlayerInstance* main = mainPlayer.Get();
    if (main && main->CurrRoom()) return main->CurrRoom()->GetCenterFloorStandPoint();
    if (map && map->TryGetBuildingLayoutWorldCenter(point)) return point;
    if (main) return main->GetNode().WorldPosition();
    return glm::vec3{0};
}

// ---- extraction

bool GamePlayManager::CanPlayerExtract() const {
    if (!IsPlaying() || RunEnded() || !mainPlayer || IsTutorialRun() || TrackingParams::IsSideModeRun()) return false;
    BattleTurnBaseManager* battles = BattleTurnBaseManager::Instance();
    if (battles && battles->ActiveBattleCount() > 0) return false;
    if (IsPlayerApproachingBattle(mainPlayer.Get()) || IsBattleBagHudOpen() || UI_NotifyLoot::IsRunning()) return false;
    if (IsMainPlayerInMapMovement()) return false;
    PopupManagerHUD* popups = PopupManagerHUD::Instance();
    return !(popups && popups->IsHUDShowing(PopupYesNo::HudName));
}

void GamePlayManager::TriggerPlayerExtract() {
    if (!CanPlayerExtract()) return;
    RunEndGrantedRewards::Reset();
    RecordRescuedSurvivorsAtRunEnd();
    EndRunNow();
    ClearCheckpointUntilResultSaved();
    RealtimeMapInterruptCache::ClearAll("PlayerExtract");
    StopAllAIMapActivity();
    RemoveBahaviorGamePlay();
    ClearMapForRunEnd();
    StartRoutine(PopupGameResult::CoPresentRetreatRunEnd(engine::Ref<GamePlayManager>(*this)));
}

// ---- defeat

void GamePlayManager::TryNotifyLoseFromBattle(BattleInstance& battle, GroupUnit* winner) {
    PlayerInstance* main = mainPlayer.Get();
    if (RunEnded() || !main) return;
    GroupUnit* a = battle.GroupUnitA.Get();
    GroupUnit* b = battle.GroupUnitB.Get();
    if (!BattleInvolvesMainPlayer(a, b) || (winner && winner == main)) return;
    if (TrackingParams::IsSideModeRun()) {
        EndSideModeRun(false);
        return;
    }
    _raidLossOpponent = engine::Ref<GroupUnit>();
    if (GroupUnit* other = a == main ? b : a) _raidLossOpponent = engine::Ref<GroupUnit>(*other);
    _raidLossSkipsPowerIncrease =
        PowerEnemyDynamicSystem::ShouldSkipPowerIncreaseAfterRaidLoss(_raidLossOpponent.Get());
    RunAnalyticsTracker::OnRunLostInBattle(&battle, main);
    RealtimeMapInterruptCache::ClearAll("MainPlayerLostBattle");
    RunEndGrantedRewards::Reset();
    RecordRescuedSurvivorsAtRunEnd();
    EndRunNow();
    // A defeat is final the moment it is saved, so what it keeps goes into that save: the bag's coins, blueprints,
    // gear and chests are handed over here, not as the bag pays out seconds later, and a game ended between the two
    // loses neither the defeat nor the salvage.
    const int32_t salvage = PopupGameResult::GrantDefeatSalvage(BattleBagManager::ExistingInstance(), main);
    // The salvage's coins count for the chapter's missions in the same save as the coins themselves.
    if (const std::string chapterId = ZoneRunEndChapterId(); !chapterId.empty() && salvage > 0) {
        CampaignSessionSystem::Instance().CountRunCoins(chapterId, salvage);
        RunEndGrantedRewards::RememberChapterCoinsCountedAhead(salvage);
    }
    if (!InProgressRunSaveSystem::ClearUnfinishedRun(true))
        if (GameManager* game = GameManager::Instance()) game->SaveGameNow();
    StopAllAIMapActivity();
    RemoveBahaviorGamePlay();
    ClearMapForRunEnd();
    StartRoutine(PopupGameResult::CoPresentLoseRunEnd(engine::Ref<GamePlayManager>(*this)));
}

// ---- side-mode runs

bool GamePlayManager::TryHandleSideModeMainBattleWon(RoomMap* combatRoom) {
    if (!SideModeRunState::IsFarmBP() || !FarmBPRun::IsWinRoom(combatRoom)) return false;
    EndSideModeRun(true);
    return true;
}

bool GamePlayManager::TryHandleSideModeRoomCompleted(RoomMap* room) {
    if (!SideModeRunState::IsFarmBP() || !FarmBPRun::IsWinRoom(room)) return false;
    EndSideModeRun(true);
    return true;
}

void GamePlayManager::EndSideModeRun(bool won) {
    if (RunEnded() || !mainPlayer || !TrackingParams::IsSideModeRun()) return;
    RealtimeMapInterruptCache::ClearAll("SideModeRunEnd");
    RunEndGrantedRewards::Reset();
    EndRunNow();
    // The run is settled and saved as it ends, not after the coins fly or the fragments sell: a game sent to the
    // background and ended, or quit, during that presentation keeps the gold or the blueprints and the stage played
    // for its ticket. Another mode has no ending of its own here.
    int32_t granted = 0;
    if (SideModeRunState::IsFarmGold())
        granted = PopupGameResult::SettleFarmGoldRunEnd();
    else if (SideModeRunState::IsFarmBP())
        granted = PopupGameResult::SettleFarmBPRunEnd(mainPlayer.Get(), won);
    StopAllAIMapActivity();
    RemoveBahaviorGamePlay();
    StartRoutine(CoPresentSideModeRunEnd(won, granted));
}

engine::Routine GamePlayManager::CoPresentSideModeRunEnd(bool won, int32_t granted) {
    engine::Ref<GamePlayManager> self(*this);
    const bool farmGold = SideModeRunState::IsFarmGold();
    const bool farmBP = SideModeRunState::IsFarmBP();
    if (farmGold)
        co_await FarmGoldHud::CoCollectAllAndPresentTotal();
    else if (farmBP && won)
        co_await PopupGameResult::CoPlayFarmBPExitGem(self);
    if (!self) co_return;
    ClearMapForRunEnd();
    if (farmGold)
        co_await PopupGameResult::CoPresentFarmGoldRunEnd(self, granted);
    else if (farmBP)
        co_await PopupGameResult::CoPresentFarmBPRunEnd(self, won, granted);
}

// ---- shared end steps

void GamePlayManager::EndRunNow() {
    _runEnded = true;
    SetIsPlaying(false);
}

void GamePlayManager::RemoveBahaviorGamePlay() {
    for (const auto& walking : _squadPathByPlayer.Snapshot())
        StopSquadPathMovement(walking.Player.Get());
    for (const auto& footsteps : _mapFootstepLoopByPlayer.Snapshot())
        StopMapFootstepLoopForPlayer(footsteps.Player.Get());
}

void GamePlayManager::ReturnHelicopterToPool() {
    if (Helicopter* old = helicopter.Get()) Despawn(old->GetNode());
    helicopter.Reset();
}

void GamePlayManager::ClearMapForRunEnd() {
    DespawnAllEnemyGroupsInMap();
    if (MapManager* map = MapManager::Instance()) map->HiddenAllRooms();
}

void GamePlayManager::StopAllAIMapActivity() {
    if (RealtimeMapAIManager* ai = RealtimeMapAIManager::Instance()) ai->PauseAllAgents();
    for (const auto& player : playerInstances)
        if (player && player.Get() != mainPlayer.Get()) StopSquadPathMovement(player.Get());
}

void GamePlayManager::RecordRescuedSurvivorsAtRunEnd() {
    const int count = RescueRunState::MainPlayerRescuedCount();
    _rescuedSurvivorCountThisRun = count;
    _rescueNpcSucceededThisRun = count > 0;
    if (count > 0) PlayerStatistics::AddStatistic(PlayerStatistics::Rescue, count);
}

} // namespace marlow
