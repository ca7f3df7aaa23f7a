// The run's checkpoints (the stable one taken when the player is idle again, and filling the record) and the resume
// that rebuilds a run from a saved record.
#include <algorithm>

#include "battlebag/battle_bag_craft.h"
#include "campaign/matching/matching_player_module.h"
#include "campaign/model/campaign_config.h"
#include "campaign/model/campaign_system.h"
#include "campaign/model/map_info.h"
#include "campaign/run/campaign_run_context.h"
#include "campaign/session/campaign_lobby_session.h"
#include "campaign/session/campaign_session_system.h"
#include "combat/battle/main_player_squad.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/render/camera_component.h"
#include "foundation/core/pool_manager.h"
#include "layoutgen/model/building_layout.h"
#include "map/ai/ai_controller.h"
#include "map/ai/boss_controller.h"
#include "map/ai/realtime_map_ai_manager.h"
#include "map/ai/realtime_map_interrupt_cache.h"
#include "map/camera/camera_pan_zoom_controller.h"
#include "map/map_manager.h"
#include "map/map_walker_loot_marker.h"
#include "map/room_map.h"
#include "progression/profile/user_profile_module.h"
#include "rooms/eventrooms/event_room_controller.h"
#include "rooms/eventrooms/event_room_run_state.h"
#include "rooms/heal/heal_room_run_state.h"
#include "rooms/lockkey/lock_key_room_controller.h"
#include "rooms/mysterybox/mystery_box_run_state.h"
#include "rooms/rescue/rescue_rooftop_layout.h"
#include "rooms/rescue/rescue_room_setup.h"
#include "rooms/rescue/rescue_run_state.h"
#include "rooms/roguelike/roguelike_system.h"
#include "run/boss_room/boss_room_controller.h"
#include "run/building_clock.h"
#include "run/building_time_milestone_run_state.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "run/save/in_progress_run_save_system.h"
#include "run/view/hud_battle.h"
#include "telemetry/trackers/gameplay_event_tracker.h"
#include "telemetry/trackers/pepperbox_pvp_tracker.h"
#include "telemetry/trackers/run_analytics_tracker.h"
#include "telemetry/trackers/tracking_params.h"
#include "tutorial/tut_manager.h"
#include "ui/hud/base_manager_hud.h"

namespace marlow {

namespace {

// Writes a running game into a plain record and rebuilds the game from such a record. Capturing
// turns rooms into layout ids, since the room objects of a rebuilt map are new ones.
// ResumeInProgressRun is order-bound: it checks the record, resets, rebuilds the context through a
// temporary lobby session, sets up the map, lays the saved room state over it, spawns the squads,
// restores the run stores and then shows the HUD. A context, map or main player that cannot be
// rebuilt sends the player back to the main menu with the unfinished run kept.
constexpr const char* MainPlayerUnitId = "Agent_Guard";
// Used for the rival when there is no map info, or when its unit id is empty or the enemy one.
constexpr const char* DefaultBotUnitId = "Player_AI_1";
// An enemy unit id given for the rival is a mistake in the map settings: the rival is a player.
constexpr const char* EnemyBotUnitId = "Enemy_AI_1";

// The milestone multiplier the saved boss was spawned with; older checkpoints only kept the cumulative one.
float SavedBossMilestoneMultiplier(const InProgressRunSaveData& save) {
    // The cumulative value is the fallback. With 1.5 cumulative and 1.2 stored on the boss the
    // result is 1.2; with nothing stored on the boss it is 1.5.
    float milestone = save.BuildingTimeCumulativeEnemyStatMultiplier;
    if (save.BossPlayer && save.BossPlayer->SpawnEnemyStatMultiplier)
        milestone = *save.BossPlayer->SpawnEnemyStatMultiplier;
    // Zero or a negative number would wipe out the boss's stats in the multiplication, so it
    // counts as 1.
    return milestone > 0 ? milestone : 1.0f;
}

std::vector<int32_t> CopyInts(const std::vector<int>& values) { return {values.begin(), values.end()}; }

} // namespace

// ---- the stable checkpoint

void GamePlayManager::ScheduleStableRunCheckpointCapture() {
    // An inactive manager starts no routine, so that request is dropped and not kept for later.
    if (!IsActiveAndEnabled()) return;
    StartRoutine(CoTryCaptureStableRunCheckpointNextFrame());
}

// Waits one frame so the work of the current frame can finish, then makes a single attempt. It
// does not try again by itself.
engine::Routine GamePlayManager::CoTryCaptureStableRunCheckpointNextFrame() {
    co_await engine::NextFrame{};
    InProgressRunSaveSystem::TryCaptureStableRunCheckpoint();
}

// Answers whether the run is at rest, without changing anything. Combat, looting and open card
// picks each make it false.
bool GamePlayManager::CanPersistStableRunCheckpoint() const {
    if (!IsPlaying() || RunEnded()) return false;
    PlayerInstance* main = MainPlayer();
    if (!main || IsPlayerInCombatFlow(main)) return false;
    // An open loot notice, an open bag or a pending loot resume means the player is in the middle
    // of something, so the checkpoint has to wait.
    if (UI_NotifyLoot::IsRunning() || IsBattleBagHudOpen()) return false;
    if (RealtimeMapInterruptCache::HasPendingLootResume()) return false;
    // A squad without a roguelike system has no picks to wait for and passes.
    const RoguelikeSystem* roguelike = main->Roguelike();
    return !(roguelike && roguelike->HasPendingCardPicks());
}

// ---- filling the record

std::shared_ptr<InProgressRunSaveData> GamePlayManager::CaptureInProgressRun() {
    PlayerInstance* main = MainPlayer();
    const std::shared_ptr<CampaignRunContext>& context = CurrCampaignRunContext();
    // Null means there is nothing to record. The layout is required here because
    // ResumeInProgressRun rejects a record without one.
    if (!IsPlaying() || RunEnded() || !main || !context || !context->RolledLayout.BuildingLayout) return nullptr;
    auto data = std::make_shared<InProgressRunSaveData>();
    data->HasUnfinishedRun = true;
    data->ChapterId = context->ChapterId;
    data->LevelInChapter = context->LevelInChapter;
    data->MapSeed = context->MapSeed;
    // Both seeds get the same value. The resume falls back to MapSeed when a record holds a
    // session seed of 0.
    data->SessionSeed = context->MapSeed;
    MapManager* map = MapManager::Instance();
    data->MapWidth = map ? map->WidthMap() : 0;
    data->MapHeight = map ? map->HeightMap() : 0;

    data->RunEnemyMultipleStat = RunEnemyMultipleStat;
    data->RunBossMultipleStat = RunBossMultipleStat;
    data->TurnSpawnOtherPlayer = TurnSpawnOrtherPlayer;
    data->HasSpawnedBoss = hasSpawnedBoss;
    data->ZoneBossKilledThisRun = _zoneBossKilledThisRun;
    data->BossRoomClearedThisRun = _bossRoomClearedThisRun;
    data->RescueNpcSucceededThisRun = _rescueNpcSucceededThisRun;
    data->MainPlayerDefeatedAIInstanceThisRun = _mainPlayerDefeatedAIInstanceThisRun;
    data->MapLootTotalUnitsAtSpawn = _mapLootTotalUnitsAtSpawn;
    data->MainPlayerLootCollectedUnits = _mainPlayerLootCollectedUnits;
    data->ContinuingLootAfterBossKill = false;
    data->RescuedSurvivorCountThisRun = RescueRunState::MainPlayerRescuedCount();
    data->RivalEnteredThisRun = RivalEnteredThisRun();
    // The opponent's name is kept while no rival stands on the map. Once one does, BotPlayer
    // carries the rival instead.
    if (const MatchedOpponentProfile* match = MatchingPlayerModule::CurrentMatch(); match && !AIInstance())
        data->PendingRivalName = match->DisplayName;

    data->Layout = BuildingLayoutSaveData::FromLayout(context->RolledLayout.BuildingLayout.get());
    data->MainPlayer = InProgressRunSaveSystem::CapturePlayer(main);
    data->BotPlayer = InProgressRunSaveSystem::CapturePlayer(AIInstance());
    data->BossPlayer = InProgressRunSaveSystem::CapturePlayer(BossInstance());
    // This stays empty when the value was not registered for this very boss, and
    // SavedBossMilestoneMultiplier then falls back to the cumulative multiplier.
    if (data->BossPlayer) data->BossPlayer->SpawnEnemyStatMultiplier = BossSpawnEnemyStatMultiplier();
    data->PowerEnemyDynamicBattleTurns = CopyInts(_powerEnemyDynamicBattleTurns);
    // Rooms are stored by layout id, and RestoreCompletedRoomsFromSave looks the new room objects
    // up from those ids.
    for (const auto& room : _mainRoomsRoomLootCompleted)
        if (room) data->CompletedRoomIds.push_back(room->LayoutRoomId);
    if (map)
        for (const auto& room : map->AllRoomMaps())
            if (room) data->Rooms.push_back(InProgressRunSaveSystem::CaptureRoom(room.Get()));

    // The list is created only if some event room has state. Left empty, it makes the resume look
    // at the single merchant entry instead.
    if (EventRoomRunState::HasAny()) {
        data->EventRooms.emplace();
        for (const EventRoomInstanceState* state : EventRoomRunState::AllStates())
            if (RoomMap* room = state->Room.Get())
                data->EventRooms->push_back({room->LayoutRoomId, state->Type, state->UsedByMain});
    }
    LockKeyRoomController::CaptureForSave(*data);
    HealRoomRunState::CaptureForSave(&data->HealRooms);
    // The rescue part is written even when the count is 0, because transfers may still be pending.
    data->Rescue.emplace();
    data->Rescue->MainPlayerRescuedCount = RescueRunState::MainPlayerRescuedCount();
    RescueRunState::CapturePendingTransfers(&data->Rescue->PendingTransfers);
    MysteryBoxRunState::CaptureForSave(data.get());
    data->BuildingRecycleResource = BuildingRecycleRunState::TotalResource();
    data->BattleBagCraftCount = BattleBagCraftRunState::CraftCount();
    data->BattleBagCraftPaidFor = BattleBagCraftRunState::CraftPaidFor();

    data->BuildingMinutesOfDay = BuildingTimeRunState::GetMinutesOfDayForSave();
    data->BuildingTimeNextMilestoneIndex = BuildingTimeMilestoneRunState::GetNextMilestoneIndexForSave();
    data->BuildingTimeCumulativeEnemyStatMultiplier =
        BuildingTimeMilestoneRunState::GetCumulativeEnemyStatMultiplierForSave();
    // These ids go back into RestoreForRun, so the rebuilt map can get its respawned milestone
    // groups again.
    data->BuildingTimeMilestoneRespawnRoomIds =
        BuildingTimeMilestoneRunState::CopyRoomsWithLiveMilestoneRespawnForSave();
    data->AnalyticsPlaySeconds = RunAnalyticsTracker::PlaySeconds;
    data->AnalyticsMinPlayerHpPercent = RunAnalyticsTracker::MinPlayerHpPercent;
    data->AnalyticsBattleRoomsVisited = RunAnalyticsTracker::BattleRoomsVisited;
    data->AnalyticsLastBattleDps = RunAnalyticsTracker::LastBattleDps;
    // The health percentage is worked out at this moment from the main player, while the values
    // above are copied from the tracker.
    data->AnalyticsPlayerHpPercent = RunAnalyticsTracker::GetPlayerHpPercent(main);
    data->AnalyticsTotalRooms = map ? static_cast<int32_t>(map->AllRoomMaps().size()) : 0;
    data->AnalyticsLastRoomType = GetRunEndRoomTypeForAnalytics(main->CurrRoom());
    RunAnalyticsTracker::CaptureRooms(*data);
    return data;
}

// Stores the value together with the boss it belongs to. A null boss clears the owner, so the
// getter returns nothing, and a value of 0 or less is stored as 1.
void GamePlayManager::SetBossSpawnEnemyStatMultiplier(PlayerInstance* boss, float milestoneMultiplier) {
    _bossSpawnMultiplierOwner = boss ? engine::Ref<PlayerInstance>(*boss) : engine::Ref<PlayerInstance>();
    _bossSpawnEnemyStatMultiplier = milestoneMultiplier > 0 ? milestoneMultiplier : 1.0f;
}

std::optional<float> GamePlayManager::BossSpawnEnemyStatMultiplier() const {
    // The value belongs to the boss that told it: a later boss of another run never inherits it.
    PlayerInstance* boss = BossInstance();
    // No boss, or a boss other than the registered one, gives an empty result and not a default of
    // 1, so the caller can tell that nothing is known.
    if (!boss || _bossSpawnMultiplierOwner.Get() != boss) return std::nullopt;
    return _bossSpawnEnemyStatMultiplier;
}

// Combines the run's boss multiplier with the milestone part: 3 and a saved 1.5 give 4.5.
float GamePlayManager::ResolveResumedBossStatMultiplier(const InProgressRunSaveData& save) {
    return save.RunBossMultipleStat * SavedBossMilestoneMultiplier(save);
}

// ---- the resume

void GamePlayManager::ResumeInProgressRun(const InProgressRunSaveData& save) {
    // The record is checked before anything is touched, so an unusable one leaves the current
    // state as it is.
    if (!save.HasUnfinishedRun || !save.Layout || !save.MainPlayer) {
        engine::Log::Error("[GamePlayManager] ResumeInProgressRun: invalid snapshot.");
        return;
    }
    TrackingParams::MarkRunLevel();
    RunAnalyticsTracker::Restore(save);
    // The layout is rebuilt ahead of the menu change and the reset, so a failure here leaves both
    // the menu and the old run standing.
    std::shared_ptr<BuildingLayout> layout = save.Layout->ToLayout();
    if (!layout) {
        engine::Log::Error("[GamePlayManager] ResumeInProgressRun: layout rebuild failed.");
        return;
    }
    HideMainMenuScreenHUDs();
    SetIsPlaying(true);
    CanInteractRoom = true;
    // Game time runs at normal speed again, whatever scale was set before.
    engine::Clock::Main().SetTimeScale(1);
    // The reset must come before the restoring steps below. It clears the context, multipliers,
    // tutorial flag and run stores, and would wipe them if it ran later.
    ResetGamePlay();
    // A run taken up again trims for its own needs at its end, as any run does.
    TrimPoolsAsARunStarts();

    // The session is a carrier: RebuildRunContextFromSave reads the rolled layout back from the
    // current lobby session. It is cleared once the run stands.
    auto session = std::make_shared<CampaignLobbySession>();
    session->SessionSeed = save.SessionSeed != 0 ? save.SessionSeed : save.MapSeed;
    session->RestoreRolledLayout(save.ChapterId, layout);
    CampaignSessionSystem& sessions = CampaignSessionSystem::Instance();
    sessions.BeginLobbySession(session);
    // The helper has already logged the error and returned to the main menu when it gives false.
    if (!RebuildRunContextFromSave(save)) return;

    const std::shared_ptr<MapInfo>& mapInfo = CurrMapInfor();
    const CampaignRunContext& context = *CurrCampaignRunContext();
    MapManager* map = MapManager::Instance();
    if (map) {
        map->LoadBackGroud(mapInfo->LevelMapID);
        // A map that reports success but holds no rooms counts as a failure too, since there would
        // be nowhere to put the squads.
        if (!map->SetUpMap(context.RolledLayout.SizeMapWidth(), context.RolledLayout.SizeMapHeight(),
                           CurrCampaignRunContext()) ||
            map->AllRoomMaps().empty()) {
            engine::Log::Error("[GamePlayManager] ResumeInProgressRun: the map could not be built.");
            sessions.ClearLobbySession();
            // The run is kept on this way out, so the player can try to resume it again.
            ReturnToMainMenuKeepUnfinishedRun();
            return;
        }
    }
    // Saved room state goes on before squads and enemy groups are placed, as the group restore
    // further down works on these rooms.
    OverlayRoomsFromSave(save);
    // Setting up the map may have counted loot of its own, so the saved totals are written after
    // it.
    RestoreMapLootProgress(save.MapLootTotalUnitsAtSpawn, save.MainPlayerLootCollectedUnits);
    gamePlayCamera = engine::Ref<engine::Camera>(engine::Camera::Main());

    SpawnMainPlayerFromSave(save);
    // SpawnMainPlayerFromSave returns nothing, so an unset mainPlayer is the sign that it failed.
    // The reset had cleared it, so it cannot be left over from an earlier run.
    if (!mainPlayer) {
        engine::Log::Error("[GamePlayManager] ResumeInProgressRun: the main player could not be spawned.");
        sessions.ClearLobbySession();
        ReturnToMainMenuKeepUnfinishedRun();
        return;
    }
    SpawnBotPlayerFromSave(save);
    // A rival yet to walk in keeps the searched opponent's name across the restart.
    if (!save.BotPlayer && !save.PendingRivalName.empty())
        MatchingPlayerModule::StoreMatch(MatchedOpponentProfile{.DisplayName = save.PendingRivalName});
    SpawnBossFromSave(save);
    RestoreSpawnedEnemyGroupsFromSave(save);
    RestoreCompletedRoomsFromSave(save);
    RestoreLockKeyFromSave(save);
    RestoreEventRoomsFromSave(save);
    RestoreHealRoomsFromSave(save);
    RestoreRescueFromSave(save);
    RestoreRunStoresFromSave(save);
    // The run context now holds what the run needs, and the temporary session has done its work.
    sessions.ClearLobbySession();

    // The HUD comes after the run stores, so its first texts show the restored clock, loot and
    // rescue numbers.
    ShowBattleHudAfterResume();
    LockKeyRoomController::ApplyPostMainPlayerSpawn();
    EventRoomController::ApplyPostMainPlayerSpawn();
    BossRoomController::ApplyPostMainPlayerSpawn();
    if (HUDBattle* hud = HUDBattle::Instance()) hud->SyncRoomKeyHudFromRunState();
    RefreshNonMainAndStrayEnemyVisuals();
    if (map) map->PreviewMapVisitedUnion();
    RescueRoomSetup::ApplyPostSpawnReveal();
    RefreshMainPlayerPassedThroughFogOverlay();

    // A resumed run plays no intro, so no completion callback would lower this flag.
    _runStartCameraIntroActive = false;
    if (!cameraPanZoomController)
        cameraPanZoomController = engine::Ref<CameraPanZoomController>(GetWorld().FindFirst<CameraPanZoomController>());
    // The camera goes straight to the room the squad was restored into.
    if (CameraPanZoomController* camera = cameraPanZoomController.Get())
        camera->SnapToRoomAtMaxZoom(mainPlayer->CurrRoom());
    {
        const std::string mapId = currMapInfor_ ? currMapInfor_->LevelMapID : std::string();
        const int level = std::max(1, TrackingParams::GetRunLevel().Index);
        GameplayEventTracker::BeginRunSession("Lv" + std::to_string(level), mapId, save.ChapterId);
    }
    // The match began in an earlier process: it is open again, so that its end is counted.
    PepperboxPvpTracker::OnRunStarted();
    StartGameplayStuckMonitor();
    CanInteractRoom = true;
    // This needs the main player, its room and the cleared flag, all restored by now.
    TryResumeBossWinFlowAfterLoad();
    if (TutManager* tutorial = TutManager::Instance()) tutorial->TryOpenRoomTypeIntroduceOnGameplayEntered();
    engine::Log::Info("[InProgressRun] Resumed {} level {} in room {}.", save.ChapterId, save.LevelInChapter,
                      save.MainPlayer->CurrentRoomId);
}

// Rebuilds the context and map info from the record and the current lobby session, then puts back
// the run's flags and multipliers. False means the return to the main menu has already been
// started. On true, both context and map info are set, which the caller uses without checking
// again.
bool GamePlayManager::RebuildRunContextFromSave(const InProgressRunSaveData& save) {
    CampaignSessionSystem& sessions = CampaignSessionSystem::Instance();
    CampaignLobbySession::RolledLayout rolled;
    // The session is tested before it is asked for the layout, and the layout pointer is looked at
    // after rolled has been filled.
    if (!sessions.CurrentLobbySession || !sessions.CurrentLobbySession->TryGetRolledLayout(save.ChapterId, rolled) ||
        !rolled.BuildingLayout) {
        engine::Log::Error("[GamePlayManager] ResumeInProgressRun: rolled layout missing after restore.");
        ReturnToMainMenuKeepUnfinishedRun();
        return false;
    }
    CampaignSystem& campaign = CampaignSystem::Instance();
    std::shared_ptr<CampaignRunContext> context =
        campaign.BuildRunContextForResume(save.ChapterId, save.LevelInChapter, rolled, save.MapSeed);
    if (!context || !context->ResolvedMapInfo) {
        engine::Log::Error("[GamePlayManager] ResumeInProgressRun: failed to rebuild campaign context.");
        ReturnToMainMenuKeepUnfinishedRun();
        return false;
    }
    SetCurrCampaignRunContext(context);
    SetCurrMapInfor(context->ResolvedMapInfo);
    const bool tutorialRun = CampaignConfig::IsTutorialChapterId(save.ChapterId);
    SetIsTutorialRun(tutorialRun);
    // The two base multipliers are filled in by the campaign from the chapter kind. The record
    // does not supply them, unlike the run multipliers below.
    campaign.GetRunBaseEnemyStatMultipliers(tutorialRun, RunBaseEnemyMultipleStat, RunBaseBossMultipleStat);
    RunCampaignAlpha = campaign.GetRunCampaignAlpha(tutorialRun);
    // Saved values replace the defaults of 1 and 3 set by the reset, so growth gained during the
    // run is kept.
    RunEnemyMultipleStat = save.RunEnemyMultipleStat;
    RunBossMultipleStat = save.RunBossMultipleStat;
    TurnSpawnOrtherPlayer = save.TurnSpawnOtherPlayer;
    // This keeps a boss that had already appeared on record, even if no boss squad was saved with
    // it.
    hasSpawnedBoss = save.HasSpawnedBoss;
    _zoneBossKilledThisRun = save.ZoneBossKilledThisRun;
    _bossRoomClearedThisRun = save.BossRoomClearedThisRun;
    _rescueNpcSucceededThisRun = save.RescueNpcSucceededThisRun;
    _rescuedSurvivorCountThisRun = save.RescuedSurvivorCountThisRun;
    _mainPlayerDefeatedAIInstanceThisRun = save.MainPlayerDefeatedAIInstanceThisRun;
    // A rival that has entered never enters again, also after a resume.
    SetRivalEnteredThisRun(save.RivalEnteredThisRun);
    _powerEnemyDynamicBattleTurns.assign(save.PowerEnemyDynamicBattleTurns.begin(),
                                         save.PowerEnemyDynamicBattleTurns.end());
    return true;
}

// Pairs each saved room with its rebuilt one through the layout id. The map has to be built first.
void GamePlayManager::OverlayRoomsFromSave(const InProgressRunSaveData& save) {
    for (const RoomRunSaveData& room : save.Rooms)
        InProgressRunSaveSystem::OverlayRoom(FindRoomByLayoutId(room.LayoutRoomId), room, this);
}

// Brings layout enemies back in rooms where they had already spawned. It needs the overlaid room
// state, so it runs after OverlayRoomsFromSave.
void GamePlayManager::RestoreSpawnedEnemyGroupsFromSave(const InProgressRunSaveData& save) {
    for (const RoomRunSaveData& data : save.Rooms) {
        // Rooms whose enemies had not spawned yet are left to do so in play, and a resolved rescue
        // encounter does not get its group back.
        if (!data.HasLayoutEnemiesSpawned || data.RescueEncounterResolved) continue;
        if (RoomMap* room = FindRoomByLayoutId(data.LayoutRoomId)) room->TryRestoreLayoutEnemyGroupFromSave();
    }
}

// Negative saved numbers become 0, so -3 collected is taken as 0. The HUD text is refreshed if the
// HUD exists; otherwise ShowBattleHudAfterResume does it later.
void GamePlayManager::RestoreMapLootProgress(int total, int collected) {
    _mapLootTotalUnitsAtSpawn = std::max(total, 0);
    _mainPlayerLootCollectedUnits = std::max(collected, 0);
    if (HUDBattle* hud = HUDBattle::Instance()) hud->UpdateLootPercentText();
}

void GamePlayManager::SpawnMainPlayerFromSave(const InProgressRunSaveData& save) {
    // Every early exit here leaves mainPlayer unset, which the caller treats as a failed resume.
    if (!save.MainPlayer || playerPrefab.empty()) return;
    engine::Node* node = PoolManager::Instance().Spawn(playerPrefab, {0, 0, unitStandWorldZ});
    auto* main = node ? node->Get<PlayerInstance>() : nullptr;
    if (!main) return;
    main->Init();
    const std::string profileName = UserProfileModule::GetDisplayName();
    if (!profileName.empty()) main->SetDisplayName(profileName);
    // As with a fresh spawn, this comes before SpawnUnitForPlayer so that the new agent is
    // recognised as the main player's.
    mainPlayer = engine::Ref<PlayerInstance>(main);
    MainPlayerSquad::Set(main);
    playerInstances.emplace_back(*main);
    // The unit joins before the progress is restored, so the saved state meets a squad that has
    // its member.
    SpawnUnitForPlayer(main, MainPlayerUnitId, 1);
    InProgressRunSaveSystem::RestorePlayerProgress(main, *save.MainPlayer, this);
    // The room is known after RestorePlayerProgress, as no spawn room is picked here. Taking it
    // out of the door pool keeps it from being handed out as a starting room.
    if (MapManager* map = MapManager::Instance()) map->RemoveRoomFromDoorPool(main->CurrRoom());
}

// Brings the rival back if the record has one. A failure leaves the run without a rival but does
// not stop the resume.
void GamePlayManager::SpawnBotPlayerFromSave(const InProgressRunSaveData& save) {
    if (!save.BotPlayer || aiPrefab.empty()) return;
    engine::Node* node = PoolManager::Instance().Spawn(aiPrefab, {0, 0, unitStandWorldZ});
    auto* bot = node ? node->Get<AIController>() : nullptr;
    if (!bot) {
        // A node without an AIController goes back to the pool and is not left standing in the
        // scene.
        if (node) PoolManager::Instance().Kill(node);
        return;
    }
    bot->Init();
    playerInstances.emplace_back(*bot);
    std::string unitId = currMapInfor_ ? currMapInfor_->OtherPlayerUnitId : DefaultBotUnitId;
    // An empty id or "Enemy_AI_1" becomes "Player_AI_1"; another id from the map info is used as
    // it is.
    if (unitId.empty() || unitId == EnemyBotUnitId) unitId = DefaultBotUnitId;
    if (!SpawnUnitForPlayer(bot, unitId, 1)) {
        // Just playerInstances has to be undone, because the controller list and aiInstance_ are
        // filled after the unit has spawned.
        std::erase_if(playerInstances, [bot](const engine::Ref<PlayerInstance>& p) { return p.Get() == bot; });
        PoolManager::Instance().Kill(node);
        return;
    }
    aIControllers.emplace_back(*bot);
    aiInstance_ = engine::Ref<PlayerInstance>(*bot);
    InProgressRunSaveSystem::RestorePlayerProgress(bot, *save.BotPlayer, this);
    if (MapManager* map = MapManager::Instance()) map->RemoveRoomFromDoorPool(bot->CurrRoom());
    // Registration comes last, so the manager takes over a bot that already has its unit, progress
    // and room.
    if (RealtimeMapAIManager* manager = RealtimeMapAIManager::Instance()) manager->RegisterAI(bot);
}

// Puts the boss back with its saved strength and room. Map info is required, as it names the boss
// unit.
void GamePlayManager::SpawnBossFromSave(const InProgressRunSaveData& save) {
    if (!save.BossPlayer || bossPrefab.empty() || !currMapInfor_) return;
    engine::Node* node = PoolManager::Instance().Spawn(bossPrefab, {0, 0, unitStandWorldZ});
    auto* boss = node ? node->Get<BossController>() : nullptr;
    if (!boss) {
        if (node) PoolManager::Instance().Kill(node);
        return;
    }
    boss->Init();
    playerInstances.emplace_back(*boss);
    // Both lists hold the boss before its unit is spawned, so the failure path below must take it
    // out of both.
    aIControllers.emplace_back(*boss);
    // The boss comes back as strong as it was spawned, clock milestones included.
    if (!SpawnUnitForPlayer(boss, currMapInfor_->BossUnitId, ResolveResumedBossStatMultiplier(save))) {
        engine::Log::Error("[GamePlayManager] ResumeInProgressRun: the boss unit could not be spawned.");
        // The entries go before the node is killed, so neither list is left holding a boss that is
        // back in the pool.
        std::erase_if(playerInstances, [boss](const engine::Ref<PlayerInstance>& p) { return p.Get() == boss; });
        std::erase_if(aIControllers, [boss](const engine::Ref<AIController>& p) { return p.Get() == boss; });
        PoolManager::Instance().Kill(node);
        return;
    }
    // The milestone part alone is registered for the new boss object. Storing the full product
    // would apply the boss multiplier twice at the next resume: 3 times 1.5 is 4.5, and 3 times
    // 4.5 would be 13.5.
    SetBossSpawnEnemyStatMultiplier(boss, SavedBossMilestoneMultiplier(save));
    InProgressRunSaveSystem::RestorePlayerProgress(boss, *save.BossPlayer, this);
    hasSpawnedBoss = true;
    boss->HideBossMapVisualsUntilRevealed();
    // The boss is hidden first and shown again if both squads were restored into the same room.
    // This depends on both having their rooms already.
    if (mainPlayer && boss->CurrRoom() && boss->CurrRoom() == mainPlayer->CurrRoom()) boss->RevealMapVisualsToMain();
    if (RealtimeMapAIManager* manager = RealtimeMapAIManager::Instance()) manager->RegisterAI(boss);
}

// Rebuilds the list from ids. An id with no room in the rebuilt map is skipped.
void GamePlayManager::RestoreCompletedRoomsFromSave(const InProgressRunSaveData& save) {
    _mainRoomsRoomLootCompleted.clear();
    for (int32_t id : save.CompletedRoomIds)
        if (RoomMap* room = FindRoomByLayoutId(id)) _mainRoomsRoomLootCompleted.emplace_back(*room);
}

void GamePlayManager::RestoreLockKeyFromSave(const InProgressRunSaveData& save) {
    // A record without lock and key data passes null.
    LockKeyRoomController::RestoreFromSave(save.LockKey ? &*save.LockKey : nullptr);
}

void GamePlayManager::RestoreHealRoomsFromSave(const InProgressRunSaveData& save) {
    HealRoomRunState::RestoreFromSave(&save.HealRooms);
}

void GamePlayManager::RestoreEventRoomsFromSave(const InProgressRunSaveData& save) {
    // A list that is present decides alone, even if no entry in it was used. The merchant entry
    // below is then ignored.
    if (save.EventRooms) {
        for (const EventRoomRunSaveEntry& entry : *save.EventRooms)
            if (entry.UsedByMain) EventRoomRunState::RestoreUsedByMain(entry.LayoutRoomId, true);
        return;
    }
    // An older checkpoint knew only one merchant.
    if (save.Merchant && save.Merchant->UsedByMain)
        EventRoomRunState::RestoreUsedByMain(save.Merchant->MerchantRoomId, true);
}

// Refills the stores that ResetGamePlay emptied, from recycled resources and crafting to the
// building clock and its milestones.
void GamePlayManager::RestoreRunStoresFromSave(const InProgressRunSaveData& save) {
    BuildingRecycleRunState::SetTotalResource(save.BuildingRecycleResource);
    BattleBagCraftRunState::SetCraftCount(save.BattleBagCraftCount);
    BattleBagCraftRunState::SetCraftPaidFor(save.BattleBagCraftPaidFor);
    MysteryBoxRunState::RestoreFromSave(&save);
    BuildingTimeRunState::RestoreForRun(save.BuildingMinutesOfDay);
    // The map seed is passed again, the same source a fresh run uses when it sets up its
    // milestones.
    BuildingTimeMilestoneRunState::RestoreForRun(save.BuildingTimeNextMilestoneIndex,
                                                 save.BuildingTimeCumulativeEnemyStatMultiplier,
                                                 save.BuildingTimeMilestoneRespawnRoomIds, save.MapSeed);
    // This takes no arguments and works from the state RestoreForRun has just set, room ids
    // included, so the two calls cannot be swapped.
    BuildingTimeMilestoneRunState::RestoreMilestoneRespawnGroupsFromSave();
}

// Shows the battle HUD and fills its texts from the restored state, so it belongs after the run
// stores have been refilled.
void GamePlayManager::ShowBattleHudAfterResume() {
    ScreenManagerHUD* screens = ScreenManagerHUD::Instance();
    HUDBattle* hud = screens ? screens->ShowHUD<HUDBattle>() : nullptr;
    // Log lines held back until the HUD shows are flushed before the null check, so this happens
    // even when no HUD could be shown.
    FlushBattleLogLinesAfterHudShow();
    if (!hud) return;
    // The stat panel needs a leader. Without one it is skipped and the remaining texts are still
    // updated.
    if (mainPlayer && mainPlayer->Leader()) hud->SetupStatPlayer(mainPlayer->Leader());
    hud->UpdateTurnText();
    hud->UpdateBuildingTimeText();
    hud->UpdateProgressRoomText();
    hud->UpdateLootPercentText();
    hud->UpdateRescuedSurvivorCount(RescueRunState::MainPlayerRescuedCount());
}

// Respawns open rescue encounters first, then the survivors already saved, then the transfers
// still pending. The first part works from the overlaid rooms and runs even if the record has no
// rescue data.
void GamePlayManager::RestoreRescueFromSave(const InProgressRunSaveData& save) {
    // An encounter spawned on a squad's arrival is not spawned again by the rebuilt map: it comes back here, so a
    // room saved as spawned never stands without its survivor.
    MapManager* map = MapManager::Instance();
    if (map && CurrMapInfor())
        for (const auto& ref : map->AllRoomMaps()) {
            RoomMap* room = ref.Get();
            // A room qualifies if it is a rescue room marked as spawned, is not resolved and has
            // no survivor. One whose survivor is already there is passed over, so no second one
            // appears.
            if (!room || !room->IsRescueRoom || !room->RescuePreviewSpawned || room->RescueEncounterResolved ||
                RescueRunState::GetNpcForRoom(room))
                continue;
            // The mark is lowered before the content is spawned anew, because the overlay had set
            // the room as spawned while its survivor was missing.
            room->SetRescuePreviewSpawned(false);
            RescueRoomSetup::SpawnPreviewContent(room, CurrMapInfor().get());
        }
    if (!save.Rescue) return;
    // The rooftop batch also sets the rescued count, which the rebuilt map started again from 0.
    if (save.Rescue->MainPlayerRescuedCount > 0)
        RescueRooftopLayout::SpawnBatchOnRooftop(save.Rescue->MainPlayerRescuedCount);
    // Pending transfers follow the rooftop batch, so they are added to a rescued count that is
    // already in place.
    RescueRunState::RestorePendingTransfers(save.Rescue->PendingTransfers, this);
    if (HUDBattle* hud = HUDBattle::Instance())
        hud->UpdateRescuedSurvivorCount(RescueRunState::MainPlayerRescuedCount());
}

// Picks up the win flow for a run saved after its boss room was cleared. It does nothing if the
// run has ended, there is no main player or the boss room is still open.
void GamePlayManager::TryResumeBossWinFlowAfterLoad() {
    if (RunEnded() || !mainPlayer || !_bossRoomClearedThisRun) return;
    // A room already deferred is kept. Otherwise the main player's current room stands in for it,
    // since the reset cleared the earlier one.
    if (!_deferredMainRoomForOnCompleted && mainPlayer->CurrRoom())
        _deferredMainRoomForOnCompleted = engine::Ref<RoomMap>(*mainPlayer->CurrRoom());
    TryResumeBossWinPresentationAfterMainPlayerFlow();
}

} // namespace marlow
