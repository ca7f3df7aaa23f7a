#include "app/dev/dev_scene.h"

#include "app/dev/dev_ads.h"
#include "app/dev/dev_battle.h"
#include "offers/chests/battle_chest_slot_manager.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "campaign/home/hud_main_game.h"
#include "campaign/home/main_tabs_bottom.h"
#include "campaign/matching/matching_player_module.h"
#include "campaign/model/campaign_config.h"
#include "campaign/model/campaign_system.h"
#include "campaign/model/chapter_mission_manager.h"
#include "campaign/model/zone_mission_def.h"
#include "campaign/session/chapter_player_statistics.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "foundation/config/config_manager.h"
#include "foundation/game/game_manager.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/player/game_resource.h"
#include "foundation/player/player_model.h"
#include "foundation/settings/view/popup_setting.h"
#include "foundation/startup/app_version_checker.h"
#include "items/energy/energy_system.h"
#include "items/rewards/module_reward_resolver.h"
#include "items/view/popup_buy_energy.h"
#include "map/map_ground_void_diagnostics.h"
#include "map/map_manager.h"
#include "platform/data_folder.h"
#include "platform/vendors/consent/consent_platform.h"
#include "platform/vendors/remote_config/remote_config_service.h"
#include "progression/features/feature_unlock_system.h"
#include "progression/features/game_feature_ids.h"
#include "progression/missions/mission_config.h"
#include "progression/profile/user_profile_module.h"
#include "rooms/cards/view/card_intro_fx_preview.h"
#include "rooms/mysterybox/mystery_box_config.h"
#include "run/building_clock.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "run/view/hud_battle.h"
#include "sidemodes/tickets/side_mode_ticket_system.h"
#include "sidemodes/view/popup_side_mode.h"
#include "tutorial/tut_manager.h"
#include "tutorial/tutorial_id.h"
#include "ui/effects/resource_bar.h"
#include "ui/effects/view/resource_bar_view.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/kit.h"
#include "ui/popups/popup_yes_no.h"
#include "ui/widgets/mw_module_bridge.h"

namespace marlow::dev {
namespace {

// Over the screens (10), under the popups (20), so that a popup dims the panel.
constexpr int PanelSortOrder = 15;
constexpr const char* LogKey = "[Dev]";
constexpr int MaxLevelsInAChapter = 100;

std::string Text(std::string_view key) { return LocalizationManager::Instance().Get(key); }

RewardData Resource(std::string_view code, float amount) {
    RewardData reward;
    reward.RewardType = RewardType::Resource;
    reward.CodeReward = std::string(code);
    reward.RewardValue = amount;
    return reward;
}

// ---- the buttons' actions

void EarnCoins() {
    if (ModuleRewardResolver::Grant({Resource("Coin", 500)}, LogKey)) MWModuleBridge::ShowMessage(Text("dev_earned"));
}

void ShowRewards() {
    ModuleRewardResolver::GrantAndShow(
        {Resource("Coin", 250), Resource("Gem", 30), Resource("Energy", 5), Resource("BlueprintWeapon", 3)}, LogKey,
        nullptr, {});
}

RewardData Gear(std::string_view code, Rarity rarity) {
    RewardData reward;
    reward.RewardType = RewardType::Item;
    reward.CodeReward = std::string(code);
    reward.RewardValue = 1;
    reward.Rarity = rarity;
    return reward;
}

// A bag of gear of every slot and several rarities, with the coins and blueprints of a few armour upgrades.
void GiveGear() {
    ModuleRewardResolver::GrantAndShow(
        {Gear("Weapon_2_Shotgun", Rarity::Rare), Gear("Weapon_1_Bat", Rarity::Common), Gear("Armor_1", Rarity::Common),
         Gear("Armor_2_Jacket", Rarity::Uncommon), Gear("Helmet_1_Cap", Rarity::Epic),
         Gear("Gloves_1_Mitts", Rarity::Legendary), Gear("Boots_1_Sneakers", Rarity::Common),
         Gear("Artifact_1_Charm", Rarity::Rare), Resource("BlueprintArmor", 6), Resource("Coin", 300)},
        LogKey, nullptr, {});
}

void ShowToast() { MWModuleBridge::ShowMessage(Text("dev_toast_text")); }

void ShowYesNo() {
    PopupYesNo::Show(
        Text("dev_yes_no_title"), Text("dev_yes_no_text"), [] { MWModuleBridge::ShowMessage(Text("dev_answer_no")); },
        [] { MWModuleBridge::ShowMessage(Text("dev_answer_yes")); });
}

void UseEnergy() {
    EnergySystem* energy = EnergySystem::Instance();
    if (energy && energy->TryConsumeLevelEntry()) return;
    PopupBuyEnergy::TryShowWhenInsufficientEnergy(energy ? energy->GetLevelConsumeCost() : 0, "dev_scene");
}

void ShowBuyEnergy() { PopupBuyEnergy::Show(std::string("dev_scene")); }

void ShowSettings() { PopupSetting::Show(std::string_view("dev_scene")); }

// The update popup shows in the loader: the stand-in for remote configuration serves a version above this build
// from the next start on. Pressed again, the served values go (the file is the stand-in's whole template).
void ToggleRequiredUpdate() {
    const std::filesystem::path file = platform::DataFolder::Path() / platform::vendors::RemoteConfigStandIn::FileName;
    const bool required = !std::filesystem::exists(file);
    if (required) {
        platform::vendors::RemoteConfigStandIn::WriteTemplate(
            {{"app_update_config",
              "{\"min_app_version\":" + std::to_string(AppVersionChecker::GetClientVersion() + 1) + "}"}});
    } else {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
    }
    MWModuleBridge::ShowMessage(Text(required ? "dev_update_on" : "dev_update_off"));
}

// To one minute past the next Monday 00:00 UTC: a new day and a new week.
void JumpPastMonday() {
    using namespace std::chrono;
    engine::Clock& clock = engine::Clock::Main();
    const auto now = clock.UtcNow();
    const sys_days today = floor<days>(now);
    const weekday day{today};
    const sys_days monday = today + days((Monday - day).count() == 0 ? 7 : (Monday - day).count());
    clock.JumpUtc(duration_cast<seconds>(monday + minutes(1) - now));
    engine::Log::Info("{} The calendar moved past Monday 00:00 UTC", LogKey);
}

// At 0 the game stands still; toasts and popups run on real time and must still go.
void ToggleTimeScale() {
    engine::Clock& clock = engine::Clock::Main();
    clock.SetTimeScale(clock.TimeScale() == 0 ? 1.0f : 0.0f);
    MWModuleBridge::ShowMessage(Text(clock.TimeScale() == 0 ? "dev_time_stopped" : "dev_time_runs"));
}

constexpr float EasyEnemyFactor = 0.1f;

constexpr const char* RivalChapterId = "Chapter_Apartment";
constexpr int RivalLevelInChapter = 3;
// The apartment's sixth level, whose building holds one of each event room's figures.
constexpr int EventRoomsLevelInChapter = 6;

// The campaign moves as a run moves it: unheard by the home screen, which is away while a run plays.
template <class Move>
void MoveCampaignUnheardByHome(Move move) {
    PlayerModel* model = GameManager::Instance() ? GameManager::Instance()->PlayerModel() : nullptr;
    ScreenManagerHUD* screens = ScreenManagerHUD::Instance();
    HUDMainGame* home = screens ? screens->GetHUD<HUDMainGame>() : nullptr;
    const bool listening = model && home && home->IsShowing();
    if (listening) model->OnCampaignLevelChanged.Remove(*home, &HUDMainGame::UpdateCampaignProgress);
    move();
    if (listening) model->OnCampaignLevelChanged.Add(*home, &HUDMainGame::UpdateCampaignProgress);
}

// The search as the play button opens it, for the current chapter.
void ShowMatching() { MatchingPlayerModule::RequestBattleForZone(CampaignSystem::Instance().GetCurrentChapterId()); }

// A run of the first level with a rival (the apartment's third), through the search as the play button opens it.
// The home screen behind the search does not hear the move, so the popups the skipped levels owe wait for the next
// visit home instead of standing over the run; the run takes the level when the search commits it.
void StartRunAtLevel(int levelInChapter) {
    MatchingPlayerModule::RequestBattleForZone(RivalChapterId);
    if (GameManager* game = GameManager::Instance(); game && game->PlayerModel())
        MoveCampaignUnheardByHome([&] { game->PlayerModel()->SetCampaignProgress(RivalChapterId, levelInChapter); });
}

void StartRivalRun() { StartRunAtLevel(RivalLevelInChapter); }

// The same way into the level with all five event rooms.
void StartEventRoomsRun() { StartRunAtLevel(EventRoomsLevelInChapter); }

// Enough to try every way the shop sells: gems and a key of each shop chest.
void GiveShopWallet() {
    if (ModuleRewardResolver::Grant({Resource("Gem", 1000), Resource("ChestKey_Gear_Great", 1),
                                     Resource("ChestKey_Gear_Epic", 1), Resource("ChestKey_Gear_Legendary", 10)},
                                    LogKey))
        MWModuleBridge::ShowMessage(Text("dev_earned"));
}

// The apartment's ninth building keeps a rest stop, a key and its locked room: a run of it, started as the rival
// run starts its own.
constexpr int RestAndKeyLevelInChapter = 9;

void StartLevel9Run() { StartRunAtLevel(RestAndKeyLevelInChapter); }

// A run of the hospital's third building, whose room by the lobby holds a guarded survivor.
constexpr const char* RescueChapterId = "Chapter_Hospital";
constexpr int RescueLevelInChapter = 3;

void StartRescueRun() {
    MatchingPlayerModule::RequestBattleForZone(RescueChapterId);
    if (GameManager* game = GameManager::Instance(); game && game->PlayerModel())
        MoveCampaignUnheardByHome(
            [&] { game->PlayerModel()->SetCampaignProgress(RescueChapterId, RescueLevelInChapter); });
}

// A run of the hospital's ninth building, the first level that opens the mystery boxes, where a box comes with every
// room loot that opens the bag (no gap, no chance roll), with one skip-ads ticket to pay for a regular box. The boxes
// stay so until the game is closed: the next start reads the shipped chance and gap again.
constexpr int MysteryBoxLevelInChapter = 9;

void StartMysteryBoxRun() {
    MysteryBoxConfig armed = MysteryBoxConfig::Current();
    armed.AppearChance = 1;
    armed.GapMin = armed.GapMax = 0;
    ConfigManager::SetMysteryBoxConfig(std::make_shared<MysteryBoxConfig>(armed));
    MatchingPlayerModule::RequestBattleForZone(RescueChapterId);
    if (GameManager* game = GameManager::Instance(); game && game->PlayerModel()) {
        MoveCampaignUnheardByHome(
            [&] { game->PlayerModel()->SetCampaignProgress(RescueChapterId, MysteryBoxLevelInChapter); });
        game->PlayerModel()->ChangeResource(GameResourceType::SkipAdsTicket, 1);
    }
}

void ShowProfile() { UserProfileModule::OpenEditPopup({}); }

// Rooms between the squad and the boss that the panel sends in.
constexpr int RoamingBossDistance = 2;

// In a run, the roaming boss walks in that many rooms from the squad, hidden until the squad reaches it, and comes
// for it (a building with a boss room never sends it by itself).
void SendRoamingBoss() {
    GamePlayManager* run = GamePlayManager::Instance();
    PlayerInstance* main = run && run->IsPlaying() && !run->RunEnded() ? run->MainPlayer() : nullptr;
    const bool sent = main && !run->BossInstance() && run->TrySpawnBossAtDistance(main, RoamingBossDistance);
    MWModuleBridge::ShowMessage(Text(sent ? "dev_roaming_boss_sent" : "dev_roaming_boss_refused"));
}

// A chest as a run's end deposits it, into the first free slot of the home screen's row.
void GiveBattleChest() {
    int slot = -1;
    const bool given = BattleChestSlotManager::TryAddChestById("CHEST_1", slot, {});
    MWModuleBridge::ShowMessage(Text(given ? "dev_battle_chest_given" : "dev_no_chest_slot"));
}

// Runs from now on meet a dangerous time at the clock's first step: enemies half as strong again, and every cleared
// room fills again. Until the next start.
void ArmDangerTime() {
    auto config = std::make_shared<BuildingTimeConfig>(*BuildingTimeConfig::Resolve());
    const int first = config->GetEntryMinutesOfDay() + config->GetMinutesPerTimeUnit();
    auto milestone = std::make_shared<BuildingTimeMilestoneEntry>();
    milestone->Hour = first / 60 % 24;
    milestone->Minute = first % 60;
    milestone->EnemyStatMultiplier = 1.5f;
    milestone->RoomRespawnChance = 1;
    config->Milestones = {milestone};
    ConfigManager::SetBuildingTimeConfig(config);
    MWModuleBridge::ShowMessage(Text("dev_danger_time_armed"));
}

// Runs from now on meet enemies and bosses a tenth as strong, so that a scripted run reaches the boss and wins.
// Until the next start.
void ArmEasyEnemies() {
    const auto& current = ConfigManager::CampaignConfig();
    if (!current) return;
    // The document replaced stays alive: screens may still hold its chapters.
    static std::vector<std::shared_ptr<CampaignConfig>> retired;
    retired.push_back(current);
    auto config = std::make_shared<CampaignConfig>(*current);
    for (auto chapter = config->Chapters.begin(); chapter != config->Chapters.end(); ++chapter)
        for (auto level = chapter.value().Levels.begin(); level != chapter.value().Levels.end(); ++level) {
            level.value().multipleStat *= EasyEnemyFactor;
            level.value().multipleStatBoss *= EasyEnemyFactor;
        }
    ConfigManager::SetCampaignConfig(config);
    MWModuleBridge::ShowMessage(Text("dev_easy_enemies_armed"));
}

// The campaign moves as a won run moves it and is saved at once.
void SaveAfterWin() {
    if (GameManager* game = GameManager::Instance()) game->SaveGameNow();
}

// Won runs move the campaign with the home screen away; the player's return home then draws it once and offers
// what those wins earned, one popup.
template <class Win>
void WinAndReturnHome(Win win) {
    MoveCampaignUnheardByHome(win);
    SaveAfterWin();
    ScreenManagerHUD* screens = ScreenManagerHUD::Instance();
    if (HUDMainGame* home = screens ? screens->GetHUD<HUDMainGame>() : nullptr; home && home->IsShowing())
        home->UpdateCampaignProgress();
}

void WinLevel() {
    WinAndReturnHome([] { CampaignSystem::Instance().OnRunWon(); });
}

// Wins every level left in the chapter: the next chapter opens and each level's rewards are owed.
void WinChapter() {
    WinAndReturnHome([] {
        CampaignSystem& campaign = CampaignSystem::Instance();
        const std::string chapter = campaign.GetCurrentChapterId();
        for (int guard = 0; guard < MaxLevelsInAChapter && campaign.GetCurrentChapterId() == chapter; ++guard)
            if (!campaign.OnRunWon()) break;
    });
}

// The daily tasks open as they would at their level, without the lessons of the levels before it.
void UnlockDailyMissions() {
    FeatureUnlockSystem::PersistUnlockedFeature(GameFeatureIds::DailyMission);
    SaveAfterWin();
    if (ScreenManagerHUD* screens = ScreenManagerHUD::Instance())
        if (auto* home = screens->GetHUD<HUDMainGame>()) home->RefreshFeatureLockUi();
}

// The hospital's fifth level, where the chapter rewards, the growth fund, the starter pack and the hospital's chapter
// pack are open, with gems to buy growth fund rows.
constexpr int OffersLevelInChapter = 5;
constexpr float OffersGems = 300;

// As a player who took everything on the way: the levels' rewards and the chapter's are collected, the home screen's
// lessons done.
void ReachOffers() {
    GameManager* game = GameManager::Instance();
    if (!game || !game->PlayerModel()) return;
    PlayerModel& model = *game->PlayerModel();
    PlayerData& data = model.playerData;
    for (TutorialId lesson : {TutorialId::TUT_OpenChest, TutorialId::TUT_TalentTree, TutorialId::TUT_UseEquipment})
        data.TutData[lesson] = true;
    CampaignSystem& campaign = CampaignSystem::Instance();
    if (const CampaignConfig* config = CampaignSystem::Config())
        for (int global = 1; global <= config->ToGlobalLevelIndex(RescueChapterId, OffersLevelInChapter); ++global) {
            std::string chapter;
            int level = 1;
            if (config->TryFromGlobalLevelIndex(global, chapter, level))
                campaign.MarkLevelMilestoneRewardClaimed(chapter, level);
        }
    model.SetCampaignProgress(RescueChapterId, OffersLevelInChapter);
    model.ChangeResource(GameResourceType::Gem, OffersGems);
    model.IsChangeCampaignLevel = false;
    data.PendingChapterCompleteId.clear();
    game->SaveGameNow();
}

// Opens the leaderboard tab and the collection before their levels, until the next start rebuilds the features from
// the levels reached.
void OpenRankFeatures() {
    for (std::string_view feature : {GameFeatureIds::LeaderBoard, GameFeatureIds::Collection})
        FeatureUnlockSystem::PersistUnlockedFeature(feature);
    if (ScreenManagerHUD* screens = ScreenManagerHUD::Instance()) {
        if (auto* tabs = dynamic_cast<MainTabsBottom*>(screens->GetHUD(MainTabsBottom::HudName)))
            tabs->RefreshTabUnlockState();
        if (auto* home = dynamic_cast<HUDMainGame*>(screens->GetHUD(HUDMainGame::HudName)))
            home->RefreshFeatureLockUi();
    }
    SaveAfterWin();
    MWModuleBridge::ShowMessage(Text("dev_rank_features_opened"));
}

// The campaign moves, without its popups and lessons, to the level that opens the seven-day challenge (the daily
// reward opens before it): the home screen shows both buttons at once and the challenge starts.
void OpenDailyFeatures() {
    std::string chapter;
    int level = 0;
    PlayerModel* model = GameManager::Instance() ? GameManager::Instance()->PlayerModel() : nullptr;
    if (!model ||
        !FeatureUnlockSystem::TryGetFeatureUnlockRequirement(GameFeatureIds::SevenDayChallenge, chapter, level))
        return;
    model->SetCampaignProgress(chapter, level);
    if (ScreenManagerHUD* screens = ScreenManagerHUD::Instance())
        if (auto* home = screens->GetHUD<HUDMainGame>()) home->RefreshFeatureLockUi();
    GameManager::Instance()->SaveGameNow();
}

// Both side modes open for good with every ticket spent (the next UTC day refills them), then their list.
void OpenSideModes() {
    FeatureUnlockSystem::PersistUnlockedFeature(GameFeatureIds::SideMode);
    for (const std::string& code : SideModeTicketSystem::GetAllResourceCodes())
        SideModeTicketSystem::TryUseTicket(code, SideModeTicketSystem::GetTicket(code));
    if (GameManager* game = GameManager::Instance()) game->SaveGameNow();
    // The home screen shows its Modes button at once, as after the level that opens it.
    if (ScreenManagerHUD* screens = ScreenManagerHUD::Instance())
        if (auto* home = dynamic_cast<HUDMainGame*>(screens->GetHUD(HUDMainGame::HudName)))
            home->RefreshFeatureLockUi();
    PopupSideMode::Show();
}

// The current chapter's task in the first slot reaches its target, as if the runs it counts had been played: the
// chapter detail then offers its claim, and the next task takes the slot once it is claimed.
void FinishChapterTask() {
    ChapterMissionManager& missions = ChapterMissionManager::Instance();
    const std::string chapter = CampaignSystem::Instance().GetCurrentChapterId();
    const std::string code =
        missions.GetActiveMissionCodeName(chapter, 0, ChapterMissionManager::DefaultMaxActiveSlots);
    const ZoneMissionDef* definition = missions.GetMissionDef(chapter, code);
    if (!definition) return;
    const int missing = definition->RequireValue - missions.GetProgressMission(chapter, code);
    if (missing > 0)
        ChapterPlayerStatistics::AddStatistic(
            chapter,
            MissionConfig::GetMissionProgressStatisticKey(definition->TriggerID, definition->CollectItemRarity),
            missing);
    SaveAfterWin();
    MWModuleBridge::ShowMessage(Text("dev_chapter_task_done"));
}

// The bench of the power-up cards' rarity intro effects, over everything until its Close.
void OpenCardIntroFXPreview() {
    engine::World& world = engine::World::Require();
    if (world.FindFirst<CardIntroFXPreview>()) return;
    world.Instantiate(CardIntroFXPreviewTemplatePath, &world.ActiveScene().Root());
}

// The consent stand-in answers as in a region that asks for a form, and the form opens as it would at the start
// there (on this desktop it never asks by itself).
void ShowConsentForm() {
    using platform::vendors::ConsentForm;
    using platform::vendors::ConsentStandIn;
    using platform::vendors::FormError;
    ConsentStandIn* consent = ConsentStandIn::Main();
    if (!consent) return;
    consent->Script(ConsentStandIn::Behaviour::Required);
    consent->RequestConsentInfoUpdate({}, [](std::optional<FormError>) {
        if (ConsentStandIn* standIn = ConsentStandIn::Main())
            standIn->LoadConsentForm([](std::shared_ptr<ConsentForm> form, std::optional<FormError>) {
                if (form) form->Show([](std::optional<FormError>) {});
            });
    });
}

// The ground's ceiling voids of the building on the map: their fills spawned again, or the ceiling row's rooms and
// cubes with open cells above them, in the log.
void SpawnGroundVoidFills() {
    if (MapManager* map = MapManager::Instance())
        DebugSpawnGroundCeilingVoidFills(*map);
    else
        MWModuleBridge::ShowMessage(Text("dev_no_building"));
}

void ListGroundVoidRooms() {
    if (MapManager* map = MapManager::Instance())
        DebugListGroundFloorRoomsWithVoidAbove(*map);
    else
        MWModuleBridge::ShowMessage(Text("dev_no_building"));
}

// Out of the way of the screens under it, as for a player, until the next start.
void HidePanel() {
    if (engine::Node* panel = engine::World::Require().FindNode("DevScene")) panel->SetActive(false);
}

constexpr DevEntry Entries[] = {
    {"dev_earn_coins", kit::Green, EarnCoins},
    {"dev_rewards", kit::Yellow, ShowRewards},
    {"dev_toast", kit::Blue, ShowToast},
    {"dev_yes_no", kit::Blue, ShowYesNo},
    {"dev_use_energy", kit::Purple, UseEnergy},
    {"dev_buy_energy", kit::Purple, ShowBuyEnergy},
    {"dev_settings", kit::Blue, ShowSettings},
    {"dev_update", kit::Red, ToggleRequiredUpdate},
    {"dev_monday", kit::Yellow, JumpPastMonday},
    {"dev_time_scale", kit::Grey, ToggleTimeScale},
    {"dev_battle", kit::Red, OpenDevBattle},
    {"dev_matching", kit::Yellow, ShowMatching},
    {"dev_profile", kit::Blue, ShowProfile},
    {"dev_hide", kit::Grey, HidePanel},
    {"dev_battle_chest", kit::Green, GiveBattleChest},
    {"dev_rival_run", kit::Red, StartRivalRun},
    {"dev_roaming_boss", kit::Purple, SendRoamingBoss},
    {"dev_danger_time", kit::Red, ArmDangerTime},
    {"dev_win_level", kit::Green, WinLevel},
    {"dev_win_chapter", kit::Green, WinChapter},
    {"dev_easy_enemies", kit::Purple, ArmEasyEnemies},
    {"dev_gear", kit::Blue, GiveGear},
    {"dev_level_9_run", kit::Yellow, StartLevel9Run},
    {"dev_rescue_run", kit::Green, StartRescueRun},
    {"dev_mystery_box_run", kit::Purple, StartMysteryBoxRun},
    {"dev_event_rooms_run", kit::Yellow, StartEventRoomsRun},
    {"dev_shop_wallet", kit::Blue, GiveShopWallet},
    {"dev_banner", kit::Blue, ToggleBanner},
    {"dev_native_ads", kit::Purple, NextNativeAd},
    {"dev_daily_missions", kit::Blue, UnlockDailyMissions},
    {"dev_offers", kit::Green, ReachOffers},
    {"dev_rank_features", kit::Blue, OpenRankFeatures},
    {"dev_daily_features", kit::Green, OpenDailyFeatures},
    {"dev_side_modes", kit::Purple, OpenSideModes},
    {"dev_chapter_task", kit::Green, FinishChapterTask},
    {"dev_card_fx", kit::Blue, OpenCardIntroFXPreview},
    {"dev_mrec", kit::Blue, ToggleMRec},
    {"dev_consent", kit::Purple, ShowConsentForm},
    {"dev_void_fills", kit::Grey, SpawnGroundVoidFills},
    {"dev_void_rooms", kit::Grey, ListGroundVoidRooms},
};

// ---- the panel

constexpr glm::vec2 ButtonSize{440, 120};
constexpr float ColumnOffset = 235; // from the centre to each column's centre
constexpr float FirstRowInset = 150;
constexpr float RowStep = 150;
// The panel stays clear of the home screen's tab bar and top bar: more rows sit closer together, on lower buttons.
constexpr float MaxPanelHeight = 1540;
// Below the last row, so that its buttons stay inside the panel's outline.
constexpr float LastRowMargin = 30;
constexpr float ButtonGap = 8;

void BuildPanel(engine::Node& root) {
    root.Add<engine::ui::Canvas>().SetSortOrder(PanelSortOrder);
    auto& rootScaler = root.Add<engine::ui::CanvasScaler>();
    rootScaler.MatchWidthOrHeight = 0.5f;
    rootScaler.KeepReferenceWhole = true;
    rootScaler.KeepReferenceShape = true;
    // Where the home screen has its own, so that the two bars coincide instead of showing doubled figures.
    BuildResourceBar(root, {.at = kit::Top(28), .pillWidth = 300}).Show();
    const auto rows = static_cast<float>((std::size(Entries) + 1) / 2);
    const float rowStep = std::min(RowStep, (MaxPanelHeight - FirstRowInset - LastRowMargin) / rows);
    const glm::vec2 buttonSize{ButtonSize.x, std::min(ButtonSize.y, rowStep - ButtonGap)};
    engine::Node& panel =
        kit::Panel(root, {.at = kit::Centre(0, 70), .size = {1000, FirstRowInset + rows * rowStep + LastRowMargin}});
    kit::Title(panel, "dev_title", {.at = kit::Top(30), .width = 900, .size = 64, .heavy = true});
    for (size_t i = 0; i < std::size(Entries); ++i) {
        const DevEntry& entry = Entries[i];
        const float x = i % 2 == 0 ? -ColumnOffset : ColumnOffset;
        const float inset = FirstRowInset + static_cast<float>(i / 2) * rowStep;
        kit::Button(panel, entry.key, entry.style, {.at = kit::Top(inset, x), .size = buttonSize, .textSize = 34})
            .OnClick([run = entry.run] { run(); })
            .GetNode()
            .SetName(std::string(entry.key));
    }
}

// Waits for the game to be ready, then builds the panel into the main scene (it goes with that scene).
class DevSceneOpener : public engine::Component {
protected:
    // The run's screen shows its developer's controls while the panel can be opened.
    void Awake() override { HUDBattle::DeveloperControlsShown = true; }
    void OnDestroy() override { HUDBattle::DeveloperControlsShown = false; }
    void Update() override {
        GameManager* game = GameManager::Instance();
        if (!game || !game->IsInitialized()) return;
        if (!opened_) {
            opened_ = true;
            panel_ = engine::Ref<engine::Node>(GetWorld().Instantiate(BuildPanel, nullptr, "DevScene"));
            engine::Log::Info("{} Developer panel open", LogKey);
        }
        StepAsideForLessons();
    }

private:
    // A lesson points at the screens under the panel: the panel steps aside while one is open and comes back after
    // (unless it was hidden meanwhile).
    void StepAsideForLessons() {
        engine::Node* panel = panel_.Get();
        if (!panel) return;
        const TutManager* tut = TutManager::Instance();
        const bool lesson = tut && tut->IsInTut();
        if (lesson && panel->ActiveSelf()) {
            panel->SetActive(false);
            steppedAside_ = true;
        } else if (!lesson && steppedAside_) {
            panel->SetActive(true);
            steppedAside_ = false;
        }
    }

    bool opened_ = false;
    bool steppedAside_ = false;
    engine::Ref<engine::Node> panel_;
};

} // namespace

std::span<const DevEntry> DevEntries() { return Entries; }

void OpenDevScene(engine::World& world) { world.PersistentScene().CreateNode("DevSceneOpener").Add<DevSceneOpener>(); }

} // namespace marlow::dev
