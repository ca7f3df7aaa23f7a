// The run reset, which clears every trace of the last run, and the main player's squad spawned for the next.
#include <algorithm>
#include <climits>

#include "battlebag/battle_bag_craft.h"
#include "battlebag/battle_bag_manager.h"
#include "battlebag/view/popup_battle_bag_pick.h"
#include "battlebag/view/popup_battle_bag_view.h"
#include "campaign/matching/matching_player_module.h"
#include "campaign/model/campaign_config.h"
#include "campaign/model/campaign_system.h"
#include "campaign/model/ranking_system.h"
#include "campaign/model/weapon_pool_system.h"
#include "campaign/run/campaign_run_context.h"
#include "campaign/session/campaign_session_system.h"
#include "combat/battle/battle_turn_base_manager.h"
#include "combat/battle/main_player_squad.h"
#include "combat/log/player_stat_talent_log.h"
#include "combat/units/agent.h"
#include "combat/units/unit_manager.h"
#include "foundation/config/config_manager.h"
#include "foundation/core/pool_manager.h"
#include "map/ai/ai_controller.h"
#include "map/ai/realtime_map_ai_manager.h"
#include "map/ai/realtime_map_ai_room_combat.h"
#include "map/ai/realtime_map_interrupt_cache.h"
#include "map/camera/camera_pan_zoom_controller.h"
#include "map/map_manager.h"
#include "map/room_map.h"
#include "progression/profile/user_profile_module.h"
#include "progression/stats/player_statistics.h"
#include "rooms/eventrooms/event_room_controller.h"
#include "rooms/lockkey/lock_key_room_controller.h"
#include "rooms/mysterybox/mystery_box_run_state.h"
#include "rooms/rescue/rescue_room_setup.h"
#include "run/boss_room/boss_room_controller.h"
#include "run/building_clock.h"
#include "run/building_time_milestone_run_state.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "run/view/hud_battle.h"
#include "sidemodes/farm_bp/farm_bp_run.h"
#include "sidemodes/farm_gold/farm_gold_run.h"
#include "sidemodes/run/side_mode_run_state.h"
#include "telemetry/analytics/firebase_manager.h"
#include "telemetry/trackers/gameplay_event_tracker.h"
#include "telemetry/trackers/pepperbox_pvp_tracker.h"
#include "telemetry/trackers/run_analytics_tracker.h"
#include "telemetry/trackers/tracking_params.h"
#include "tutorial/tut_manager.h"
#include "ui/hud/base_manager_hud.h"
namespace marlow {

namespace {

// Takes the gameplay state back to its starting values and then builds the player's squad in a map
// that is already set up. ResetGamePlay stops running battles and walks before it removes the
// squads they work on, and it drops the run context, so a new context has to be set after it.
// SpawnMainPlayer refuses to run while mainPlayer is set, which makes the reset its precondition
// for a second run. The camera intro ends in OnRunStartCameraIntroComplete, directly or through a
// callback, and that releases a bot intro that had to wait.
constexpr const char* MainPlayerUnitId = "Agent_Guard";

} // namespace

void GamePlayManager::ResetGamePlay() {
    ClearPendingMoveAfterElevator();
    // Battles stop before the squads are taken away below, so no battle goes on with units that
    // have left.
    if (BattleTurnBaseManager* battles = BattleTurnBaseManager::Instance()) battles->StopAllBattles();
    // The loop walks a snapshot because stopping a walk may change the map being cleared.
    for (const auto& walking : _squadPathByPlayer.Snapshot())
        StopSquadPathMovement(walking.Player.Get());
    _squadPathByPlayer.Clear();
    for (const auto& footsteps : _mapFootstepLoopByPlayer.Snapshot())
        StopMapFootstepLoopForPlayer(footsteps.Player.Get());
    _mapFootstepLoopByPlayer.Clear();
    ReturnHelicopterToPool();
    _lastGateFromByPlayer.Clear();
    _lastGateToByPlayer.Clear();
    _battleApproachActivePlayers.Clear();
    _battleApproachRoutines.Clear();
    if (RealtimeMapAIManager* ai = RealtimeMapAIManager::Instance()) ai->ClearAll();
    RealtimeMapAIRoomCombat::ClearWaiters();
    RealtimeMapInterruptCache::ClearAll("ResetGamePlay");
    MatchingPlayerModule::ClearMatch();
    // The enemy groups are found through the main player's current room, so this must come before
    // RemoveGroupUnit takes the squad out of that room.
    if (PlayerInstance* main = mainPlayer.Get()) DespawnEnemyGroupsInRoom(main->CurrRoom());
    // This walks a copy, so a removal that touches playerInstances cannot break the iteration.
    for (const auto& player : std::vector<engine::Ref<PlayerInstance>>(playerInstances)) {
        // It leaves its room and goes back to the pool with its members.
        if (player) player->RemoveGroupUnit();
    }
    playerInstances.clear();
    aIControllers.clear();
    aiInstance_.Reset();
    // The shared squad pointer is cleared if it points at this manager's player. After
    // mainPlayer.Reset() the comparison could no longer recognise it.
    if (MainPlayerSquad::Is(mainPlayer.Get())) MainPlayerSquad::Set(nullptr);
    mainPlayer.Reset();
    // Enemies start from 1 and bosses from 3. A resume overwrites these values once its context is
    // rebuilt, so it has to reset first.
    RunEnemyMultipleStat = 1;
    RunBossMultipleStat = 3;
    RunBaseEnemyMultipleStat = 1;
    RunBaseBossMultipleStat = 3;
    RunCampaignAlpha = 1;
    SetIsTutorialRun(false);
    // The run brings its bag manager with it: without one the squad's bag loot would have nowhere to go.
    if (BattleBagManager* bag = BattleBagManager::Instance()) bag->InitializeFromSerializedSize();
    // The loot popup lets go of the last run's squad, its offers and its grid.
    if (PopupBattleBagPick* pick = PopupBattleBagPick::Loaded()) pick->ResetForNewRun();
    BuildingRecycleRunState::Clear();
    BattleBagCraftRunState::Clear();
    MysteryBoxRunState::Clear();
    BuildingTimeRunState::Clear();
    BuildingTimeMilestoneRunState::Clear();
    SideModeRunState::OnResetGamePlay();
    if (PopupManagerHUD* popups = PopupManagerHUD::Instance())
        if (auto* holdView = popups->GetHUD<PopupBattleBagView>()) {
            // The owner is let go before the popup hides, so a popup that stays loaded does not
            // keep pointing at the removed squad.
            holdView->SetBagOwner(nullptr);
            popups->HideHUD(PopupBattleBagView::HudName, true);
        }
    _mainRoomsRoomLootCompleted.clear();
    StopGameplayStuckMonitor();
    GameplayEventTracker::EndRunSession();
    _runEnded = false;
    _deferredMainRoomForOnCompleted.Reset();
    hasSpawnedBoss = false;
    // From here until a caller sets a new context there is no map seed or chapter to read.
    SetCurrCampaignRunContext(nullptr);
    _zoneBossKilledThisRun = false;
    _bossRoomClearedThisRun = false;
    _allRoomsClearedSfxPlayedThisRun = false;
    StopBossWinPresentationRetry();
    // A new run lets a rival enter again.
    _rivalEnteredThisRun = false;
    _battleLogLinesBeforeHudShow.clear();
    _raidLossOpponent.Reset();
    _raidLossSkipsPowerIncrease = false;
    _pendingMainPlayerBattleExpGrants.clear();
    _mainPlayerBattleExpGrantCoroutine.Stop();
    // A coroutine stopped halfway does not reach its own end, so the running flag is lowered by
    // hand.
    _mainPlayerBattleExpGrantRunning = false;
    _rescueNpcSucceededThisRun = false;
    _rescuedSurvivorCountThisRun = 0;
    _mainPlayerDefeatedAIInstanceThisRun = false;
    _powerEnemyDynamicBattleTurns.clear();
    SetMapLootBaselineFromSpawn(0);
}

// ---- the main player's squad

void GamePlayManager::SpawnMainPlayer() {
    MapManager* map = MapManager::Instance();
    // A second call while a main player exists spawns nothing.
    if (!map || mainPlayer) return;
    // The reserved spawn room, else the first door room, taken from the list so the rival never shares it.
    RoomMap* spawnRoom = map->TryPopMainPlayerSpawnRoom();
    // Leaving here costs nothing, as no node has been taken from the pool yet.
    if (!spawnRoom) return;
    engine::Node* node = PoolManager::Instance().Spawn(playerPrefab, {0, 0, unitStandWorldZ});
    auto* main = node ? node->Get<PlayerInstance>() : nullptr;
    if (!main) return;
    main->Init();
    const std::string profileName = UserProfileModule::GetDisplayName();
    if (!profileName.empty()) main->SetDisplayName(profileName);
    // This must be set before SpawnUnitForPlayer, which compares against mainPlayer to decide
    // whether to log the starting stats.
    mainPlayer = engine::Ref<PlayerInstance>(main);
    MainPlayerSquad::Set(main);
    playerInstances.emplace_back(*main);
    main->AssignVisitedRoomMap(spawnRoom);
    // The squad's room records it as an occupant.
    main->SetCurrRoom(spawnRoom);
    RunAnalyticsTracker::OnMainSpawnRoom(spawnRoom);
    SpawnUnitForPlayer(main, MainPlayerUnitId, 1);
    if (HUDBattle* hud = HUDBattle::Instance()) hud->UpdateProgressRoomText();
    BuildingTimeRunState::InitForRun();
    // Without a context the milestones are seeded with 0.
    BuildingTimeMilestoneRunState::InitForRun(currCampaignRunContext_ ? currCampaignRunContext_->MapSeed : 0);
    if (HUDBattle* hud = HUDBattle::Instance()) hud->UpdateBuildingTimeText();
    map->RefreshNeighborSelectHighlight(spawnRoom);
    // The flag goes up before the intro is started, because completion may come at once. Raised
    // afterwards, it would stay up.
    _runStartCameraIntroActive = true;
    if (!cameraPanZoomController)
        cameraPanZoomController = engine::Ref<CameraPanZoomController>(GetWorld().FindFirst<CameraPanZoomController>());
    // With no camera the completion is called directly, otherwise the flag would stay up and a
    // waiting bot would not get its intro.
    if (CameraPanZoomController* camera = cameraPanZoomController.Get())
        camera->PlayRunStartCameraIntro(spawnRoom, main, [this] { OnRunStartCameraIntroComplete(); });
    else
        OnRunStartCameraIntroComplete();
    RefreshNonMainAndStrayEnemyVisuals();
    map->PreviewMapVisitedUnion();
    RescueRoomSetup::ApplyPostSpawnReveal();
    LockKeyRoomController::ApplyPostMainPlayerSpawn();
    EventRoomController::ApplyPostMainPlayerSpawn();
    BossRoomController::ApplyPostMainPlayerSpawn();
    if (HUDBattle* hud = HUDBattle::Instance()) hud->SyncRoomKeyHudFromRunState();
    RefreshMainPlayerPassedThroughFogOverlay();
    spawnRoom->TrySetupDataForExistRoomAsigned();
    {
        const TrackingLevel level = TrackingParams::GetRunLevel();
        const CampaignRunContext* context = currCampaignRunContext_.get();
        const std::string mapId = currMapInfor_ ? currMapInfor_->LevelMapID : std::string();
        // The level is at least 1 in the label, so an index of 0 or 1 gives "Lv1" and 7 gives
        // "Lv7".
        GameplayEventTracker::BeginRunSession("Lv" + std::to_string(std::max(1, level.Index)), mapId,
                                              context ? context->ChapterId : std::string());
        // Side mode runs open the gameplay session above but send no run start event.
        if (!TrackingParams::IsSideModeRun())
            FirebaseManager::RunStartEvent(level, RunAnalyticsTracker::AttemptIndex, RunAnalyticsTracker::RunId,
                                           FirebaseManager::GetTotalPlaytimeSeconds());
    }
    StartGameplayStuckMonitor();
    // The bot is tried last, when the main squad stands in its room. If there was no camera, the
    // intro flag is already down by now.
    TrySpawnBotPlayer();
}

// Ends the intro and, if a bot was parked in _deferredBotPostSpawnIntro meanwhile, runs its intro
// now.
void GamePlayManager::OnRunStartCameraIntroComplete() {
    _runStartCameraIntroActive = false;
    if (AIController* bot = _deferredBotPostSpawnIntro.Get()) {
        // The reference is cleared before the call, so the same bot is not run again by a later
        // completion.
        _deferredBotPostSpawnIntro.Reset();
        RunBotPostSpawnIntro(bot);
    }
}

// Spawns an agent under the squad's node and adds it to the team. Returns null without a squad or
// when the spawn fails; the bot and boss resumes rely on that to undo their own spawn.
UnitBase* GamePlayManager::SpawnUnitForPlayer(PlayerInstance* playerInstance, std::string unitID, float multipleStat) {
    if (!playerInstance) return nullptr;
    auto* agent = UnitManager::SpawnAgent<Agent>(unitID, glm::vec3(0), &playerInstance->GetNode(), multipleStat);
    if (!agent) return nullptr;
    playerInstance->AddNewTeamMember(playerInstance, agent);
    // The snapshot is taken after the agent has joined, and for the main squad alone.
    if (playerInstance == mainPlayer.Get())
        PlayerStatTalentLog::LogPlayerStatsSnapshot(agent, "RunStart", StatType::NONE, 0);
    return agent;
}

} // namespace marlow
