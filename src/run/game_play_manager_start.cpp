// Every road from the home screen into a running run, and the way back.
#include <algorithm>
#include <climits>
#include <optional>
#include <utility>

#include "battlebag/battle_bag_craft.h"
#include "battlebag/battle_bag_manager.h"
#include "campaign/home/view/popup_new_weapon.h"
#include "campaign/matching/matching_player_config.h"
#include "campaign/matching/matching_player_module.h"
#include "campaign/model/campaign_config.h"
#include "campaign/model/campaign_system.h"
#include "campaign/model/map_info.h"
#include "campaign/model/power_enemy_dynamic_system.h"
#include "campaign/model/ranking_system.h"
#include "campaign/model/weapon_pool_system.h"
#include "campaign/run/campaign_run_context.h"
#include "campaign/session/campaign_session_system.h"
#include "combat/battle/main_player_squad.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/atlas.h"
#include "engine/render/camera_component.h"
#include "engine/render/scene_renderer.h"
#include "foundation/config/config_manager.h"
#include "foundation/config/game_config.h"
#include "foundation/core/pool_manager.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/payment.h"
#include "foundation/player/player_model.h"
#include "foundation/sound/sound_manager.h"
#include "items/energy/energy_system.h"
#include "items/gear/gear_bag_skill_system.h"
#include "layoutgen/roles/layout_room_assignment_resolver.h"
#include "map/map_manager.h"
#include "platform/device.h"
#include "progression/stats/player_statistics.h"
#include "rooms/mysterybox/mystery_box_run_state.h"
#include "run/building_clock.h"
#include "run/building_time_milestone_run_state.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "run/save/in_progress_run_save_system.h"
#include "run/view/hud_battle.h"
#include "sidemodes/farm_bp/farm_bp_run.h"
#include "sidemodes/farm_gold/farm_gold_run.h"
#include "sidemodes/run/side_mode_analytics.h"
#include "sidemodes/run/side_mode_run_launcher.h"
#include "sidemodes/run/side_mode_run_state.h"
#include "telemetry/trackers/active_day_tracker.h"
#include "telemetry/trackers/pepperbox_pvp_tracker.h"
#include "telemetry/trackers/run_analytics_tracker.h"
#include "telemetry/trackers/tracking_params.h"
#include "tutorial/tut_manager.h"
#include "ui/hud/base_manager_hud.h"

namespace marlow {

namespace {

constexpr const char* ChapterDetailPopup = "PopupChapterDetail";
constexpr const char* ChapterSelectPopup = "PopupChapterSelect";
constexpr const char* NewWeaponPopup = "PopupNewWeapon";
// The rival never enters when the other-player mechanic is off.
constexpr int NeverTurn = INT_MAX;

void HideChapterPopups() {
    PopupManagerHUD* popups = PopupManagerHUD::Instance();
    if (!popups) return;
    for (const char* name : {ChapterDetailPopup, ChapterSelectPopup})
        if (popups->GetHUD(name)) popups->HideHUD(name, true);
}

void ShowBottomTabs() {
    // A scene without the home screen (the developer's panel) has no tab bar to show.
    ScreenManagerHUD* screens = ScreenManagerHUD::Instance();
    if (screens && engine::World::HasTemplate("HUD/MainTabsBottom"))
        screens->ShowHUD(EnumHUD::MainTabsBottom, false, true, {}, {});
}

// The run's screen goes at once: the home screen takes its place.
void HideBattleScreen() {
    if (ScreenManagerHUD* screens = ScreenManagerHUD::Instance())
        if (screens->GetHUD(HUDBattle::HudName)) screens->HideHUD(HUDBattle::HudName, true);
}

PlayerModel* CurrentPlayerModel() {
    GameManager* game = GameManager::Instance();
    return game ? game->PlayerModel() : nullptr;
}

} // namespace

void GamePlayManager::HideMainMenuScreenHUDs() {
    ScreenManagerHUD* screens = ScreenManagerHUD::Instance();
    if (!screens) return;
    for (EnumHUD hud : {EnumHUD::HUDShop, EnumHUD::HUDEquipment, EnumHUD::HUDMainGame, EnumHUD::HUDTalents,
                        EnumHUD::HUD_LeaderBoard, EnumHUD::MainTabsBottom})
        if (screens->GetHUD(hud)) screens->HideHUD(hud, true);
}

// ---- a campaign run without the opponent search

void GamePlayManager::StartBattleFromZone(std::string zoneId) {
    if (zoneId.empty()) {
        engine::Log::Error("[GamePlayManager] StartBattleFromZone: zoneId is null");
        return;
    }
    CampaignSessionSystem& sessions = CampaignSessionSystem::Instance();
    if (!sessions.CurrentLobbySession) sessions.EnsureChapterLayoutRolled(zoneId);
    HideMainMenuScreenHUDs();
    HideChapterPopups();
    PlayZone(std::move(zoneId));
}

std::shared_ptr<CampaignRunContext> GamePlayManager::ResolveZoneRunContext(const std::string& zoneId) {
    CampaignSessionSystem& sessions = CampaignSessionSystem::Instance();
    CampaignLobbySession::RolledLayout layout;
    auto tryTake = [&] {
        return sessions.CurrentLobbySession && sessions.CurrentLobbySession->TryGetRolledLayout(zoneId, layout) &&
               layout.BuildingLayout;
    };
    if (!tryTake()) {
        sessions.EnsureChapterLayoutRolled(zoneId);
        if (!tryTake()) {
            engine::Log::Error("[GamePlayManager] PlayZone: missing rolled layout for " + zoneId);
            return nullptr;
        }
    }
    const int32_t seed = sessions.CurrentLobbySession->GetMapSeedForChapter(zoneId);
    CampaignSystem& campaign = CampaignSystem::Instance();
    std::shared_ptr<CampaignRunContext> context = campaign.BuildRunContext(layout, seed);
    const CampaignLevel* current = campaign.GetCurrentLevel();
    if ((!context || context->ChapterId != zoneId) && current) {
        // A chapter other than the current one plays the current level in the zone's theme.
        CampaignLevel substitute;
        substitute.LevelInChapter = current->LevelInChapter;
        substitute.BagWidth = current->BagWidth;
        substitute.BagHeight = current->BagHeight;
        substitute.multipleStat = current->multipleStat;
        substitute.multipleStatBoss = current->multipleStatBoss;
        substitute.OtherPlayer = current->OtherPlayer;
        substitute.BuildingLayoutSource = current->BuildingLayoutSource;
        substitute.BuildingLayoutId = current->BuildingLayoutId;
        substitute.LayoutSeed = current->LayoutSeed;
        substitute.GenerateEnemyID = current->GenerateEnemyID;
        ThemeType theme = ThemeType::Apartment;
        if (!CampaignThemeIds::TryParseTheme(zoneId, theme)) theme = ThemeType::Apartment;
        substitute.ThemeType = theme;
        substitute.ParkingThemeType = theme;
        CampaignLevel currentCopy = *current;
        substitute.FloorConfig = currentCopy.ResolveFloorConfig();
        substitute.MapPreset = current->MapPreset ? current->MapPreset : BuildingSizePreset{};
        context = CampaignRunContext::CreateFromLevel(&substitute, campaign.GetCurrentChapterId(), layout, seed);
    }
    return context;
}

void GamePlayManager::PlayZone(std::string zoneId) {
    if (zoneId.empty()) {
        engine::Log::Error("[GamePlayManager] PlayZone: zoneId is null");
        ReturnHomeAfterRefusedStart();
        return;
    }
    std::shared_ptr<CampaignRunContext> context = ResolveZoneRunContext(zoneId);
    if (!context) {
        ReturnHomeAfterRefusedStart();
        return;
    }
    SetCurrCampaignRunContext(context);
    SetCurrMapInfor(context->ResolvedMapInfo);
    PlayInternal(context);
    CampaignSessionSystem::Instance().ClearLobbySession();
}

// ---- building the map while the opponent search shows

void GamePlayManager::BeginBattlePreloadForZone(std::string zoneId) {
    if (zoneId.empty() || IsBattlePreloadRunning() || _battleMapPreloaded) return;
    _battlePreloadCoroutine = StartRoutine(CoBattlePreloadForZone(std::move(zoneId)));
}

engine::Routine GamePlayManager::CoBattlePreloadForZone(std::string zoneId) {
    std::shared_ptr<const MatchingPlayerConfig> config = MatchingPlayerModule::SharedConfig();
    for (int frame = 0; frame < config->MapPreloadStartDelayFrames(); ++frame)
        co_await engine::NextFrame{};
    // The last run's trim, when still due (home left for the search within a second and a half of its end), comes
    // now, before this building takes its rooms and warms its enemies, so that what they take counts for this run.
    // Searched for from a result, the last run's building still stands: the run itself trims once it is parked.
    if (!mainPlayer) TrimPoolsForTheLastRun();
    std::shared_ptr<CampaignRunContext> context = ResolveZoneRunContext(zoneId);
    if (!context || !context->ResolvedMapInfo) co_return;
    _preloadedZoneContext = context;
    _preloadedMapInfo = context->ResolvedMapInfo;
    SetCurrMapInfor(context->ResolvedMapInfo);
    MapManager* map = MapManager::Instance();
    if (map) {
        map->SetBattleSceneVisualsActive(false);
        // Both spread their work over frames (rooms per slice and a time budget per frame), so the search keeps
        // its frame rate; the engine has no separate background loading priority to lower.
        co_await map->CoLoadBackGroud(_preloadedMapInfo->LevelMapID);
        co_await map->CoSetUpMap(context->RolledLayout.SizeMapWidth(), context->RolledLayout.SizeMapHeight(),
                                 config->MapPreloadRoomsPerYield(), context, config->MapPreloadMaxMsPerFrame());
        if (map->LastMapBuildFailed() || map->AllRoomMaps().empty()) {
            // Nothing is kept of a failed build: the commit builds the map itself and refuses the start if it fails.
            engine::Log::Error("[GamePlayManager] BattlePreload: the map for " + zoneId + " could not be built.");
            map->TearDownMapForMainMenu();
            map->SetBattleSceneVisualsActive(true);
            ClearPreloadFields();
            co_return;
        }
    }
    _battleMapPreloaded = true;
}

void GamePlayManager::StartBattleFromPendingZoneAfterMatching() {
    HideMainMenuScreenHUDs();
    if (IsBattlePreloadRunning()) {
        StartRoutine(CoStartPendingZoneWhenPreloadDone());
        return;
    }
    CommitPendingZoneBattle();
}

engine::Routine GamePlayManager::CoStartPendingZoneWhenPreloadDone() {
    while (IsBattlePreloadRunning())
        co_await engine::NextFrame{};
    CommitPendingZoneBattle();
}

void GamePlayManager::CommitPendingZoneBattle() {
    const std::string zoneId = MatchingPlayerModule::TakePendingZoneId();
    if (zoneId.empty()) {
        engine::Log::Error("[GamePlayManager] CommitPendingZoneBattle: no pending zone");
        ReturnHomeAfterRefusedStart();
        return;
    }
    HideChapterPopups();
    if (_battleMapPreloaded && _preloadedZoneContext && _preloadedZoneContext->ChapterId == zoneId) {
        std::shared_ptr<CampaignRunContext> context = _preloadedZoneContext;
        SetCurrCampaignRunContext(context);
        SetCurrMapInfor(context->ResolvedMapInfo);
        PlayInternal(context);
        CampaignSessionSystem::Instance().ClearLobbySession();
        return;
    }
    CancelBattlePreload();
    PlayZone(zoneId);
}

void GamePlayManager::ClearPreloadFields() {
    _battleMapPreloaded = false;
    _preloadedMapInfo.reset();
    _preloadedZoneContext.reset();
}

void GamePlayManager::CancelBattlePreload() {
    if (IsBattlePreloadRunning()) {
        _battlePreloadCoroutine.Stop();
        _battlePreloadCoroutine = {};
    } else if (!_battleMapPreloaded) {
        return;
    }
    if (MapManager* map = MapManager::Instance()) {
        map->TearDownMapForMainMenu();
        map->SetBattleSceneVisualsActive(true);
    }
    ClearPreloadFields();
}

// ---- starting the run

void GamePlayManager::PlayInternal(std::shared_ptr<CampaignRunContext> zoneContext) {
    // The energy is used for a run that starts: the daily tasks and the seven-day quests hear of it once the start
    // went through, before the entry checkpoint, which saves what they counted with the energy spent.
    std::optional<Payment> payment(std::in_place);
    // A side-mode run is one whose context names a side mode while the side-mode state is active; any other start
    // leaves no side-mode state behind.
    const bool sideModeRun = zoneContext && zoneContext->SideMode && SideModeRunState::IsActive();
    if (!sideModeRun && SideModeRunState::IsActive()) SideModeRunState::Clear();
    const bool tutorialRun = zoneContext && CampaignConfig::IsTutorialChapterId(zoneContext->ChapterId);
    const bool usePreloaded =
        !sideModeRun && _battleMapPreloaded && _preloadedMapInfo &&
        (!zoneContext || (_preloadedZoneContext && _preloadedZoneContext->ChapterId == zoneContext->ChapterId));

    // The map settings are checked before anything is spent or cleared: a start without them is refused whole.
    std::shared_ptr<MapInfo> mapInfo;
    if (zoneContext) {
        mapInfo = zoneContext->ResolvedMapInfo;
    } else if (usePreloaded) {
        mapInfo = _preloadedMapInfo;
    } else {
        mapInfo = CurrMapInfor();
        if (!mapInfo)
            if (std::optional<MapInfo> ranked = RankingSystem::Instance().GetMapInfo())
                mapInfo = std::make_shared<MapInfo>(*ranked);
    }
    if (!mapInfo) {
        engine::Log::Error("[GamePlayManager] CurrMapInfor is null");
        ReturnHomeAfterRefusedStart();
        return;
    }

    int energySpent = 0;
    if (!sideModeRun && !tutorialRun) {
        if (EnergySystem* energy = EnergySystem::Instance()) {
            const int cost = energy->GetLevelConsumeCost();
            if (!energy->TryConsumeLevelEntry()) {
                engine::Log::Warning("[GamePlayManager] Not enough energy to start a level.");
                ReturnHomeAfterRefusedStart();
                return;
            }
            energySpent = std::max(cost, 0);
            if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundFX(SoundFXID::SOUND_FX_EnergySpent);
        }
    }

    PlayerModel* model = CurrentPlayerModel();
    if (sideModeRun) {
        TrackingParams::MarkRunLevel();
    } else {
        InProgressRunSaveSystem::ClearUnfinishedRun(true);
        TrackingParams::MarkRunLevel();
        CurrentLevelTracker::MarkLevelStarted(TrackingParams::GetRunLevel().Index);
        if (model) model->RegisterRunStartForRankTierAnalytics();
    }
    RunAnalyticsTracker::BeginRun();
    if (zoneContext && !tutorialRun && !sideModeRun && model)
        model->RegisterCampaignLevelStarted(zoneContext->ChapterId, zoneContext->LevelInChapter);
    PepperboxPvpTracker::OnRunStarted();

    SetIsPlaying(true);
    CanInteractRoom = true;
    engine::Clock::Main().SetTimeScale(1);

    // The rival takes the matched opponent's name, so the match outlives the reset of a campaign run.
    std::optional<MatchedOpponentProfile> heldMatch;
    if (!sideModeRun && MatchingPlayerModule::CurrentMatch()) heldMatch = *MatchingPlayerModule::CurrentMatch();
    // Played again from its result, the last run is let go here rather than on the way home.
    const bool playedAgain = bool(mainPlayer);
    if (playedAgain) ReturnFreePagesSoon();
    ResetGamePlay();
    // The last run's building is parked now (played again, or left for home less than its trim's wait ago): the
    // pools keep what it needed before the new one takes its rooms, in this frame of building rather than in one of
    // play. What a search opened from home built ahead counted for this run already; one opened from a result built
    // while the last run's squad still stood, so its count starts here.
    TrimPoolsAsARunStarts();
    if (heldMatch) MatchingPlayerModule::StoreMatch(*heldMatch);

    SetCurrCampaignRunContext(zoneContext);
    _zoneBossKilledThisRun = false;
    _bossRoomClearedThisRun = false;
    _allRoomsClearedSfxPlayedThisRun = false;
    _rescueNpcSucceededThisRun = false;
    _rescuedSurvivorCountThisRun = 0;
    if (!sideModeRun) PlayerStatistics::AddStatistic(PlayerStatistics::Play_Times, 1);
    SetIsTutorialRun(tutorialRun);
    SetCurrMapInfor(mapInfo);

    CampaignSystem& campaign = CampaignSystem::Instance();
    if (sideModeRun) {
        RunEnemyMultipleStat = RunBossMultipleStat = RunBaseEnemyMultipleStat = RunBaseBossMultipleStat =
            RunCampaignAlpha = 1;
    } else {
        campaign.GetRunBaseEnemyStatMultipliers(tutorialRun, RunBaseEnemyMultipleStat, RunBaseBossMultipleStat);
        RunCampaignAlpha = campaign.GetRunCampaignAlpha(tutorialRun);
        campaign.GetRunEnemyStatMultipliers(tutorialRun, RunEnemyMultipleStat, RunBossMultipleStat);
    }
    PowerEnemyDynamicSystem::LogRunStart(tutorialRun, zoneContext ? zoneContext->ChapterId : std::string(),
                                         RunEnemyMultipleStat, RunBossMultipleStat, RunCampaignAlpha,
                                         RunBaseEnemyMultipleStat, RunBaseBossMultipleStat);

    TurnSpawnOrtherPlayer =
        mapInfo->IsOtherPlayerMechanicEnabled
            ? engine::Random::Range(mapInfo->MinTurnSpawnOtherPlayer, mapInfo->MaxTurnSpawnOtherPlayer)
            : NeverTurn;

    if (MapManager* map = MapManager::Instance()) {
        bool built = true;
        if (usePreloaded) {
            map->SetBattleSceneVisualsActive(true);
            // The search built the rooms before the campaign's multipliers were known.
            map->ResolveLayoutEnemyStatScales({RunEnemyMultipleStat, RunBossMultipleStat});
        } else if (zoneContext) {
            map->LoadBackGroud(mapInfo->LevelMapID);
            built = map->SetUpMap(zoneContext->RolledLayout.SizeMapWidth(), zoneContext->RolledLayout.SizeMapHeight(),
                                  zoneContext);
        } else {
            int width = 0, height = 0;
            GetDefaultMapGridSize(width, height);
            map->LoadBackGroud(mapInfo->LevelMapID);
            built = map->SetUpMap(width, height);
        }
        if (!built || map->AllRoomMaps().empty()) {
            engine::Log::Error("[GamePlayManager] PlayInternal: the map could not be built; the start is abandoned.");
            AbandonStartAfterSpending(energySpent);
            return;
        }
    }
    if (usePreloaded) ClearPreloadFields();
    gamePlayCamera = engine::Ref<engine::Camera>(engine::Camera::Main());

    SpawnMainPlayer();
    if (!mainPlayer) {
        // Nothing after the spawn works without the squad: the start is abandoned rather than left half-built.
        engine::Log::Error("[GamePlayManager] PlayInternal: the map gave no spawn room for the main player.");
        AbandonStartAfterSpending(energySpent);
        return;
    }
    GearBagSkillSystem::ApplyAtRunStart(mainPlayer.Get());
    // The baseline first: the entry checkpoint stores it.
    if (usePreloaded) RefreshMapLootBaselineFromCurrentMap();
    payment.reset();
    if (!sideModeRun) InProgressRunSaveSystem::CaptureRunEntryCheckpoint();
    if (ScreenManagerHUD* screens = ScreenManagerHUD::Instance())
        if (HUDBattle* hud = screens->ShowHUD<HUDBattle>()) hud->SetupStatPlayer(mainPlayer->Leader());
    FlushBattleLogLinesAfterHudShow();
    if (sideModeRun)
        OnSideModeRunStarted();
    else
        TryShowNewWeaponPopupAtRunStart();
}

void GamePlayManager::GetDefaultMapGridSize(int& width, int& height) const {
    const auto& config = ConfigManager::GameConfig();
    GameConfig defaults;
    width = config ? config->BuildingGridWidth : defaults.BuildingGridWidth;
    height = config ? config->BuildingGridHeight : defaults.BuildingGridHeight;
}

void GamePlayManager::ReturnHomeAfterRefusedStart() {
    CancelBattlePreload();
    ReturnToMainMenuKeepUnfinishedRun();
}

void GamePlayManager::AbandonStartAfterSpending(int energySpent) {
    // The player paid for a run that never began: the energy goes back.
    if (energySpent > 0) Payment::Refund(GameResourceType::Energy, static_cast<float>(energySpent));
    ReturnHomeAfterRefusedStart();
}

// ---- the start-tutorial run and the replay

void GamePlayManager::Play() {
    if (TutManager* tutorial = TutManager::Instance(); tutorial && tutorial->ShouldRunStartZoneTutorial()) {
        std::shared_ptr<CampaignRunContext> context = CampaignSystem::Instance().BuildTutorialRunContext();
        if (!context) {
            engine::Log::Error("[GamePlayManager] Play: failed to build tutorial run context.");
            return;
        }
        PlayInternal(std::move(context));
        return;
    }
    // The replay plays the campaign's current chapter: the first chapter's id would give a later chapter's run the
    // first chapter's building and theme.
    CampaignSystem& campaign = CampaignSystem::Instance();
    const std::string zoneId = campaign.GetCurrentChapterId();
    if (zoneId.empty()) {
        PlayInternal(nullptr);
        return;
    }
    CampaignSessionSystem& sessions = CampaignSessionSystem::Instance();
    if (!sessions.CurrentLobbySession) sessions.BeginLobbySession(CampaignLobbySession::CreateAndRollAll());
    PlayZone(zoneId);
}

// ---- side-mode runs

void GamePlayManager::StartSideModeRun(std::shared_ptr<CampaignRunContext> context) {
    const bool sideModeStateActive = SideModeRunState::IsActive();
    if (!context || !context->SideMode || !sideModeStateActive) {
        engine::Log::Error("[GamePlayManager] StartSideModeRun: invalid side mode context.");
        return;
    }
    CancelBattlePreload();
    HideMainMenuScreenHUDs();
    SetCurrCampaignRunContext(context);
    SetCurrMapInfor(context->ResolvedMapInfo);
    PlayInternal(context);
    if (!IsPlaying()) {
        engine::Log::Error("[GamePlayManager] StartSideModeRun: the run did not start.");
        ReturnToMainMenu();
    }
}

void GamePlayManager::OnSideModeRunStarted() {
    engine::Log::Info("[SideMode] Run started: {} stage {}.", engine::EnumName(SideModeRunState::Mode()),
                      SideModeRunState::Stage());
    if (SideModeRunState::IsFarmGold())
        FarmGoldRun::OnRunStarted();
    else if (SideModeRunState::IsFarmBP())
        FarmBPRun::OnRunStarted();
    SideModeAnalytics::OnRunStarted();
}

// ---- the new-weapon popup at run start

void GamePlayManager::TryShowNewWeaponPopupAtRunStart() {
    if (!CurrCampaignRunContext() || !CurrMapInfor()) return;
    const CampaignRunContext& context = *CurrCampaignRunContext();
    const std::string weaponId = WeaponPoolSystem::Instance().ResolveNewWeaponPopupWeaponId(
        context.ChapterId, context.LevelInChapter, CurrMapInfor().get());
    if (!weaponId.empty()) ShowWeaponHighlightPopup(context.ChapterId, context.LevelInChapter, weaponId);
}

void GamePlayManager::ShowWeaponHighlightPopup(std::string chapterId, int levelInChapter, std::string weaponId) {
    CanInteractRoom = false;
    PopupManagerHUD* popups = PopupManagerHUD::Instance();
    auto* popup = popups && engine::World::HasTemplate(std::string("HUD/") + NewWeaponPopup)
                      ? dynamic_cast<PopupNewWeapon*>(popups->ShowHUD(NewWeaponPopup, false, false, {}, {}))
                      : nullptr;
    if (popup) {
        popup->SetWeapon(weaponId);
        // Each closed popup asks the pool again: a level may highlight several weapons not shown yet.
        popup->SetOnClosed([self = engine::Ref<GamePlayManager>(this), chapterId, levelInChapter] {
            if (!self) return;
            const std::string next = WeaponPoolSystem::Instance().ResolveNewWeaponPopupWeaponId(
                chapterId, levelInChapter, self->CurrMapInfor().get());
            if (!next.empty()) {
                self->ShowWeaponHighlightPopup(chapterId, levelInChapter, next);
                return;
            }
            PlayerInstance* player = self->MainPlayer();
            self->TryRestoreMainPlayerRoomInteraction(player ? player->CurrRoom() : nullptr);
            if (TutManager* tutorial = TutManager::Instance()) tutorial->TryOpenTimeLineAfterPopupClosed();
        });
        return;
    }
    engine::Log::Warning("[GamePlayManager] PopupNewWeapon prefab missing; skipping new-weapon highlight.");
    TryRestoreMainPlayerRoomInteraction(mainPlayer ? mainPlayer->CurrRoom() : nullptr);
    if (TutManager* tutorial = TutManager::Instance()) tutorial->TryOpenTimeLineAfterPopupClosed();
}

// ---- back to the home screen

void GamePlayManager::ReturnToMainMenu() {
    engine::Clock::Main().SetTimeScale(1);
    // The first play's run stays saved while it is not won: the next start goes on with it.
    if (TutManager* tutorial = TutManager::Instance();
        tutorial && tutorial->ShouldRunStartZoneTutorial() && IsPlaying() && !RunEnded()) {
        ReturnToMainMenuKeepUnfinishedRun();
        return;
    }
    const bool sideModeRun = SideModeRunState::IsActive();
    if (sideModeRun) SideModeAnalytics::OnRunAbandoned(mainPlayer.Get());
    HideBattleScreen();
    DespawnAllEnemyGroupsInMap();
    ResetGamePlay();
    // The state table's Home: no run plays once the player is back on the home screen.
    SetIsPlaying(false);
    if (MapManager* map = MapManager::Instance()) map->TearDownMapForMainMenu();
    // A side-mode run leaves the campaign's checkpoint alone.
    if (!sideModeRun) InProgressRunSaveSystem::ClearUnfinishedRun(true);
    TrackingParams::ClearRunLevel();
    ShowBottomTabs();
    if (sideModeRun) SideModeRunLauncher::OnReturnedToMainMenu();
    ReturnFreePagesSoon();
}

void GamePlayManager::ReturnToMainMenuKeepUnfinishedRun() {
    engine::Clock::Main().SetTimeScale(1);
    SetIsPlaying(false);
    HideBattleScreen();
    DespawnAllEnemyGroupsInMap();
    ResetGamePlay();
    if (MapManager* map = MapManager::Instance()) map->TearDownMapForMainMenu();
    TrackingParams::ClearRunLevel();
    ShowBottomTabs();
    ReturnFreePagesSoon();
}

// A run's end frees its building, squads and screens over a few frames, and the next screen (home, or the run
// played again) draws its pictures and hands their pixels to the driver within a second: the pages left empty go back
// after that, in a frame with little else to do, so that a game played for an hour holds no more than one played for a
// run.
constexpr double FreePagesDelaySeconds = 1.5;

void GamePlayManager::ReturnFreePagesSoon() {
    // The room that the run's frames took for their quads goes with its building; the next screen's frames make
    // their own before the pages go back.
    engine::render::SceneRenderer::GiveBackFrameRoom();
    _freePagesRoutine.Stop();
    if (IsActiveAndEnabled()) _freePagesRoutine = StartRoutine(CoReturnFreePagesSoon());
}

engine::Routine GamePlayManager::CoReturnFreePagesSoon() {
    co_await engine::RealSeconds(FreePagesDelaySeconds);
    // On the way home the pools keep what this run needed, for the next building; what only earlier buildings needed
    // goes, at the end of this frame, before the pages do. A run played again from its result, or a run started or
    // searched for from home meanwhile, trimmed them as its preparation began; one playing now is not trimmed here.
    if (!IsPlaying()) TrimPoolsForTheLastRun();
    // So do the picture threads with nothing to draw, which end meanwhile: the blocks freed on them go back to the
    // heap with them.
    engine::render::PictureStore::Main().LetIdleWorkersGo();
    co_await engine::NextFrame{};
    platform::Device::ReturnFreePages();
}

void GamePlayManager::TrimPoolsForTheLastRun() {
    if (!std::exchange(_poolTrimDue, false)) return;
    PoolManager::TrimPools();
}

void GamePlayManager::TrimPoolsAsARunStarts() {
    TrimPoolsForTheLastRun();
    _poolTrimDue = true;
}

} // namespace marlow
