#include "foundation/game/game_manager.h"

#include <filesystem>

#include "campaign/home/main_tabs_bottom.h"
#include "campaign/model/campaign_config.h"
#include "campaign/session/campaign_session_system.h"
#include "dailylibs/adapters/daily_mission_manager.h"
#include "dailylibs/adapters/daily_reward_manager.h"
#include "dailylibs/adapters/seven_day_challenge_game_manager.h"
#include "engine/core/clock.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/config/config_manager.h"
#include "foundation/core/object_manager.h"
#include "foundation/core/pool_manager.h"
#include "foundation/core/prefab_manager.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/sound/sound_manager.h"
#include "items/energy/energy_system.h"
#include "offers/chapterreward/chapter_reward_manager.h"
#include "offers/chests/battle_chest_slot_manager.h"
#include "offers/chests/chest_system.h"
#include "offers/growthfund/growth_fund_game_manager.h"
#include "offers/packs/chapter_pack_system.h"
#include "offers/shop/shop_free_daily_system.h"
#include "offers/starterpack/starter_pack_system.h"
#include "progression/afk/afk_manager.h"
#include "progression/missions/mission_manager.h"
#include "progression/premium/premium_card_system.h"
#include "progression/profile/user_profile_module.h"
#include "run/game_play_manager.h"
#include "run/save/in_progress_run_save_system.h"
#include "sidemodes/system/side_mode_system.h"
#include "sidemodes/tickets/side_mode_ticket_system.h"
#include "telemetry/ads/max_manager.h"
#include "telemetry/analytics/firebase_manager.h"
#include "telemetry/analytics/user_property_keys.h"
#include "telemetry/trackers/last_screen_tracker.h"
#include "tutorial/tut_manager.h"
#include "ui/hud/base_manager_hud.h"

namespace marlow {
namespace {

constexpr float FpsSmoothing = 0.1f;
constexpr float FpsGood = 50;
constexpr float FpsFair = 30;
// The meter's place (x, y from the top-left, width, height) and text size.
constexpr glm::vec4 FpsRect{20, 10, 150, 50};
constexpr float FpsTextSize = 26;
constexpr int FpsOverlayOrder = 1000;

} // namespace

float GameManager::RealNow() { return static_cast<float>(engine::Clock::Main().RealTime()); }

void GameManager::Awake() {
    Singleton<GameManager>::Awake();
    AfkManager::EnsureOnGameManager(GetNode());
    EnergySystem::EnsureOnGameManager(GetNode());
    ChapterRewardManager::EnsureOnGameManager(GetNode());
    // 60 frames a second with vertical sync off is how the app paces its frames, and the window keeps the screen
    // from dimming while the game runs: nothing to set here.
    try {
        ConfigManager::Instance().ReadLocalConfigs();
    } catch (const ConfigReadError& error) {
        // Half the tuning would give a broken game: the start stops here, saying which file and member.
        startupFailed_ = true;
        engine::Log::Error("[GameManager] Start-up stopped, a shipped document cannot be read: {}", error.what());
        return;
    }
    LocalizationManager::Instance().Load("Localization/Localization", "Localization/LocalizationSettings");
    PrefabManager::Instance().Init();
    LastScreenTracker::Init();
    LoadGame();
    // Rewarded ads only: interstitials and banners stay locked until the app restarts.
    if (MAXManager* ads = MAXManager::Instance()) {
        ads->SetAdDefaultUnlockState(AdType::Rewarded, true);
        ads->SetAdDefaultUnlockState(AdType::Interstitial, false);
        ads->SetAdDefaultUnlockState(AdType::Banner, false);
    }
}

void GameManager::LoadGame() {
    timeResetSystem_ = std::make_shared<marlow::TimeResetSystem>();
    savingSystem_ = std::make_unique<marlow::SavingSystem>();
    playerModel_ = std::make_unique<marlow::PlayerModel>(*savingSystem_);
    std::error_code ignored;
    bool isFirstLaunch = !std::filesystem::exists(marlow::SavingSystem::GetGameSavePath(), ignored);
    savingSystem_->RestoreState(savingSystem_->LoadFile());
    // A save that could not be read was kept aside: the game goes on from the fresh modules, as a new player.
    if (savingSystem_->SetAsideFile()) isFirstLaunch = true;
    UserProfileModule::EnsureInitialized(isFirstLaunch);
    playerModel_->EnsureCampaignInitialized(isFirstLaunch);
    playerModel_->LoadData();
    MissionManager::Instance().InitAfterLoad();
    CampaignSessionSystem::Instance().MigrateSaveData();
    // The reference instant is the last save's stamp (a new profile's is its creation time).
    timeResetSystem_->LoadLastLoginTime(playerModel_->playerData.lastLoginTime);
    ChestSystem::Instance().TrySubscribeShopDailyReset();
    if (EnergySystem* energy = EnergySystem::Instance()) energy->InitializeForSession(isFirstLaunch);
    PremiumCardSystem::Initialize();
    // The daily libraries come after the side modes, whose codes their missions and quests name.
    SideModeTicketSystem::Initialize();
    SideModeSystem::Initialize();
    DailyRewardManager::Initialize();
    DailyMissionManager::Initialize();
    GrowthFundGameManager::Initialize();
    SevenDayChallengeGameManager::Initialize();
    ShopFreeDailySystem::Initialize();
    StarterPackSystem::Initialize();
    ChapterPackSystem::Initialize();
}

void GameManager::Start() {
    if (startupFailed_) return;
    StartRoutine(FirstFrame());
}

engine::Routine GameManager::FirstFrame() {
    // The pools are built ahead by the scene's pool manager; no time limit.
    co_await engine::Until([this] {
        auto* pools = GetWorld().FindFirst<PoolManager>(true);
        return pools && pools->IsInitialized();
    });
    if (auto* sound = SoundManager::Instance()) sound->PlayMusic(SoundMusicID::BGM_MainPlay);
    _sessionStartTime = RealNow();
    if (FirebaseManager* analytics = FirebaseManager::Instance()) {
        const std::string& alias = analytics->AppUpdateConfig().UserAlias;
        if (!alias.empty()) playerModel_->SetUserAlias(alias);
        analytics->SetUserProperties(UserPropertyKeys::UserAlias, playerModel_->UserAlias());
    }
    _isInitialized = true;
    BattleChestSlotManager::EnsureInitialized();
    if (AfkManager* afk = AfkManager::Instance()) afk->NotifyGameReady();
    FirebaseManager::FtueLoadingFinishEvent();
    if (TutManager* tutorial = TutManager::Instance(); tutorial && tutorial->ShouldRunStartZoneTutorial())
        StartFirstPlay(*tutorial);
    else if (ScreenManagerHUD* screens = ScreenManagerHUD::Instance())
        screens->ShowHUD<MainTabsBottom>();
}

void GameManager::StartFirstPlay(TutManager& tutorial) {
    if (!tutorial.IsCompleted(TutorialId::TUT_EnterGame)) tutorial.CheckOpenTut(TutorialId::TUT_EnterGame);
    // A tutorial run left by quitting goes on where it stood.
    if (InProgressRunSaveSystem::HasUnfinishedRun())
        if (std::optional<InProgressRunSaveData> saved = InProgressRunSaveSystem::GetSave();
            saved && CampaignConfig::IsTutorialChapterId(saved->ChapterId)) {
            InProgressRunSaveSystem::ResumeSavedRun();
            return;
        }
    if (GamePlayManager* run = GamePlayManager::Instance()) run->Play();
}

void GameManager::Update() {
    if (startupFailed_) return;
    BattleChestSlotManager::TickSlots();
    if (EnergySystem* energy = EnergySystem::Instance()) energy->UpdateEnergy();
    if (playerModel_) playerModel_->CooldownSystem.UpdateLogic();
    if (timeResetSystem_) timeResetSystem_->UpdateCountdownTime();
    UpdateTickSystem();
    UpdateFPS();
}

void GameManager::UpdateTickSystem() {
    const float total = engine::Clock::Main().DeltaTime() + totalTime;
    const int ticks = static_cast<int>(total / tickTime);
    totalTime = total - tickTime * static_cast<float>(ticks);
    for (int i = 0; i < ticks; ++i)
        ObjectManager::Instance().OnTick(tickTime);
}

void GameManager::UpdateFPS() {
    if (!showFPS) return;
    _deltaTime += (engine::Clock::Main().UnscaledDeltaTime() - _deltaTime) * FpsSmoothing;
    if (_deltaTime > 0) _fps = 1.0f / _deltaTime;
    if (!_fpsLabel) _fpsLabel = engine::Ref<engine::ui::Label>(MakeFpsLabel());
    _fpsLabel->SetText(FpsText());
    _fpsLabel->Style.Color = FpsColor();
}

engine::ui::Label& GameManager::MakeFpsLabel() {
    // An overlay of its own over everything, in pixels as the meter is measured.
    engine::Node& overlay = GetNode().AddChild("FpsMeter");
    overlay.Add<engine::ui::Canvas>().SetSortOrder(FpsOverlayOrder);
    engine::Node& node = overlay.AddChild("Text");
    auto& rect = engine::ui::RectTransform::Of(node);
    rect.SetAnchors({0, 1}, {0, 1});
    rect.SetPivot({0, 1});
    rect.SetAnchoredPosition({FpsRect.x, -FpsRect.y});
    rect.SetSizeDelta({FpsRect.z, FpsRect.w});
    auto& label = node.Add<engine::ui::Label>();
    // Bold, in the plain colour alone: the heavy face, with no ink outline round it.
    label.Style.Font = engine::text::FontStyle::Title;
    label.Style.Outline = 0;
    label.Style.Size = FpsTextSize;
    label.Style.Horizontal = engine::text::HorizontalAlignment::Left;
    label.Style.Vertical = engine::text::VerticalAlignment::Top;
    label.RaycastTarget = false;
    return label;
}

std::string GameManager::FpsText() const { return engine::Format("FPS: {0:0.}", _fps); }

glm::vec4 GameManager::FpsColor() const {
    if (_fps >= FpsGood) return {0, 1, 0, 1};
    if (_fps >= FpsFair) return {1, 1, 0, 1};
    return {1, 0, 0, 1};
}

float GameManager::PlayedTime() const {
    if (!playerModel_) return 0;
    return playerModel_->playerData.playedTime + (RealNow() - _sessionStartTime);
}

void GameManager::SaveGameNow() {
    if (!playerModel_ || !savingSystem_) return;
    if (TutManager* tutorial = TutManager::Instance(); tutorial && tutorial->IsBlockingGameplayPersistence()) return;
    WriteGameSave();
}

void GameManager::WriteGameSave() {
    // The stretch is counted and the stamp moved together, so a write that fails cannot count it twice.
    const float now = RealNow();
    playerModel_->playerData.playedTime += now - _sessionStartTime;
    _sessionStartTime = now;
    InProgressRunSaveSystem::SyncAnalyticsPlaySeconds();
    // While a run is on, the file keeps the profile of its last checkpoint (a failure propagates to the caller).
    if (const std::optional<engine::json::Value> held = InProgressRunSaveSystem::HeldProfileFile()) {
        savingSystem_->Write(*held);
        return;
    }
    // While the use-equipment lesson runs the file gets the gear from before it; the token's end (after the write,
    // failed or not) puts the live gear back.
    InventorySaveBaselineToken baseline;
    if (TutManager* tutorial = TutManager::Instance()) baseline = tutorial->ApplyUseEquipmentInventorySaveBaseline();
    const engine::json::Value state = savingSystem_->Capture();
    savingSystem_->Write(state); // a failure propagates to the caller
    InProgressRunSaveSystem::OnProfileWritten(state);
}

void GameManager::OnLeaveForeground(const char* reason) {
    if (!_isInitialized) return;
    AfkManager::StampBackgroundTime(reason);
    StarterPackSystem::OnAppBackground();
    if (timeResetSystem_) timeResetSystem_->CheckForTimeBasedReset();
    SaveGameNow();
}

void GameManager::OnReturnToForeground(const char* reason) {
    if (!_isInitialized) return;
    _sessionStartTime = RealNow();
    if (AfkManager* afk = AfkManager::Instance()) afk->SyncForDisplay(reason);
    if (EnergySystem* energy = EnergySystem::Instance()) energy->UpdateEnergy();
    StarterPackSystem::OnAppForeground();
}

void GameManager::OnApplicationPause(bool paused) {
    if (paused)
        OnLeaveForeground("GameManager.OnApplicationPause");
    else
        OnReturnToForeground("AppResume");
}

void GameManager::OnApplicationFocus(bool focused) {
    if (!focused)
        OnLeaveForeground("GameManager.OnApplicationFocus");
    else
        OnReturnToForeground("AppFocus");
}

void GameManager::OnApplicationQuit() {
    // Not gated on _isInitialized: the save's own guards apply.
    AfkManager::StampBackgroundTime("Unknown");
    if (timeResetSystem_) timeResetSystem_->CheckForTimeBasedReset();
    SaveGameNow();
}

} // namespace marlow
