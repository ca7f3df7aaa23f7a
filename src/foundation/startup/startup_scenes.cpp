#include "foundation/startup/startup_scenes.h"
#include "battlebag/view/battle_bag_views.h"

#include "battlebag/view/battle_bag_pick_views.h"
#include "battlebag/view/battle_bag_views.h"
#include "campaign/home/view/campaign_popup_views.h"
#include "campaign/home/view/home_views.h"
#include "campaign/matching/view/popup_matching_player.h"
#include "campaign/ui/popup_chapter_select.h"
#include "dailylibs/adapters/view/daily_lib_views.h"
#include "dailylibs/adapters/view/daily_mission_views.h"
#include "engine/render/camera_component.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "foundation/core/pool_manager.h"
#include "foundation/game/game_manager.h"
#include "foundation/localization/kit_hooks.h"
#include "foundation/settings/game_settings.h"
#include "foundation/settings/view/popup_setting.h"
#include "foundation/sound/sound_manager.h"
#include "foundation/startup/popup_app_update.h"
#include "foundation/startup/start_game_behaviour.h"
#include "items/view/equipment_views.h"
#include "items/view/item_views.h"
#include "offers/chests/view/chest_views.h"
#include "offers/shop/view/shop_views.h"
#include "offers/view/offer_home_buttons.h"
#include "progression/afk/view/afk_views.h"
#include "progression/collection/view/popup_collection_list.h"
#include "progression/features/view/popup_unlock_func.h"
#include "progression/leaderboard/view/hud_leader_board.h"
#include "progression/missions/view/popup_mission.h"
#include "progression/premium/view/premium_card_views.h"
#include "progression/profile/view/popup_edit_user_profile.h"
#include "progression/talents/view/info_stats_views.h"
#include "progression/talents/view/talents_views.h"
#include "publisher_sdk/ads/internal/ks_ads_controller.h"
#include "publisher_sdk/core/ks_load_hooks.h"
#include "publisher_sdk/core/ks_sdk.h"
#include "publisher_sdk/core/tracking/ks_analytics_controller.h"
#include "rooms/cards/view/cards_views.h"
#include "rooms/eventrooms/event_room_kind_handler.h"
#include "rooms/eventrooms/view/event_room_views.h"
#include "rooms/heal/view/popup_rest_stop.h"
#include "rooms/rescue/view/popup_rescue_offer.h"
#include "run/run_scene.h"
#include "run/save/in_progress_run_save_system.h"
#include "run/view/hud_battle.h"
#include "run/view/popup_boss_win_choice.h"
#include "run/view/popup_game_result.h"
#include "run/view/popup_resume_run.h"
#include "sidemodes/view/side_mode_views.h"
#include "telemetry/telemetry_startup.h"
#include "tutorial/view/tutorial_templates.h"
#include "ui/effects/effect_templates.h"
#include "ui/effects/small_effects.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/kit.h"
#include "ui/popups/shared_popups.h"

namespace marlow {
namespace {

// What the loading screen's title says before the texts are loaded, which is as long as the loader shows.
constexpr std::string_view LoaderTitle = "Marlow";

void AddUiCamera(engine::Scene& scene) {
    engine::Node& node = scene.CreateNode("Main Camera");
    node.SetTag("MainCamera");
    auto& camera = node.Add<engine::Camera>();
    camera.SetClearFlags(engine::CameraClear::Color);
    // The dusk sky of the game's backgrounds.
    camera.SetBackgroundColor({0x32 / 255.0f, 0x2e / 255.0f, 0x63 / 255.0f, 1});
}

// The loading screen: the game's title over the dusk sky and, near the bottom, the progress bar with its text.
void BuildLoaderCanvas(engine::Scene& scene, StartGameBehaviour& behaviour) {
    engine::Node& root = scene.CreateNode("LoaderCanvas");
    root.Add<engine::ui::Canvas>();
    auto& rootScaler = root.Add<engine::ui::CanvasScaler>();
    rootScaler.MatchWidthOrHeight = 0.5f;
    rootScaler.KeepReferenceWhole = true;
    rootScaler.KeepReferenceShape = true;
    engine::Node& sky = root.AddChild("Background");
    kit::Fill().Apply(engine::ui::RectTransform::Of(sky), {0, 0});
    sky.Add<engine::ui::ScreenWidthFill>();
    auto& backdrop = sky.Add<engine::ui::Image>();
    backdrop.Color = kit::Backdrop;
    backdrop.RaycastTarget = false;
    kit::Title(root, "loader_title",
               {.at = kit::Centre(0, 260), .width = 900, .size = 120, .heavy = true, .authored = LoaderTitle});
    auto& bar = kit::Bar(root, {.at = kit::Bottom(300), .size = {760, 56}, .style = kit::Yellow, .value = 0});
    auto& text = kit::Label(root, StartGameBehaviour::InitializingText,
                            {.at = kit::Bottom(210), .width = 760, .size = 40, .color = kit::Muted});
    behaviour._loadingSlider = engine::Ref<kit::ProgressBar>(bar);
    behaviour._loadingText = engine::Ref<engine::ui::Label>(text);
}

void BuildInitScene(engine::Scene& scene) {
    AddUiCamera(scene);
    // The SDK starts with the app, before the loader waits for it.
    scene.CreateNode("KSSDK").Add<KestrelSDK::Public::KSSDK>();
    // Waits for the SDK's consent step, then starts the ads; it outlives the loader.
    scene.CreateNode("KSAdsController").Add<KestrelSDK::Ads::Internal::KSAdsController>();
    // Starts tracking once the SDK has settled consent; it outlives the loader.
    scene.CreateNode("KSAnalyticsController").Add<KestrelSDK::Analytics::Internal::KSAnalyticsController>();
    AddTelemetryObjects(scene);
    engine::Node& loader = scene.CreateNode("StartGameBehaviour");
    auto& behaviour = loader.Add<StartGameBehaviour>();
    BuildLoaderCanvas(scene, behaviour);
}

void BuildMainScene(engine::Scene& scene) {
    AddUiCamera(scene);
    auto& pools = scene.CreateNode("PoolManager").Add<PoolManager>();
    scene.CreateNode("ShaderVariableManager").Add<ShaderVariableManager>();
    scene.CreateNode("SoundManager").Add<SoundManager>();
    // The screens' canvas is also where UI spawns such as the run-reward texts land (set before the pools wake).
    pools.canvasUIContainer = engine::Ref<engine::ui::Canvas>(AddHudManagers(scene));
    // Before any screen is built, so that every anchor finds the manager; its canvas draws above the popups.
    AddTutorialObjects(scene);
    scene.CreateNode("GameManager").Add<GameManager>();
    AddRunObjects(scene);
}

} // namespace

void RegisterStartupScenes() {
    if (engine::World::HasScene(InitSceneName)) return;
    // First, so that the SDK's funnel is reset before any other load hook runs.
    KestrelSDK::RegisterLoadHooks();
    RegisterPopupAppUpdate();
    RegisterPopupSetting();
    RegisterEffectTemplates();
    RegisterTelemetryStartupHooks();
    // The player's settings exist before anything reads them.
    engine::World::AddStartupHook(engine::StartupHook::BeforeFirstScene, [] {
        GameSettings::SeedDefaults();
        InProgressRunSaveSystem::OnAppLaunched();
        ConnectKitHooks();
        GameSettings::WriteOutWhenTheAppLeaves(engine::World::Require());
    });
    RegisterSharedPopups();
    RegisterItemViews();
    RegisterMatchingViews();
    RegisterHomeViews();
    RegisterDailyMissionViews();
    RegisterSideModeViews();
    RegisterChestViews();
    RegisterShopViews();
    RegisterOfferViews();
    RegisterCampaignPopupViews();
    RegisterFeatureUnlockViews();
    RegisterHudBattleViews();
    RegisterGameResultViews();
    RegisterBossWinChoiceViews();
    RegisterResumeRunViews();
    RegisterBattleBagViews();
    RegisterBattleBagPickViews();
    RegisterCardViews();
    RegisterEventRoomViews();
    RegisterRestStopViews();
    RegisterRescueViews();
    EventRoomBootstrap::RegisterHandlers();
    RegisterInfoStatsViews();
    RegisterTalentViews();
    RegisterEquipmentViews();
    RegisterUserProfileViews();
    RegisterMissionViews();
    RegisterLeaderBoardViews();
    RegisterCollectionViews();
    RegisterChapterSelectViews();
    RegisterDailyRewardViews();
    RegisterSevenDayChallengeViews();
    RegisterAfkViews();
    RegisterPremiumCardViews();
    engine::World::RegisterScene(InitSceneName, BuildInitScene);
    engine::World::RegisterScene(MainSceneName, BuildMainScene);
}

} // namespace marlow
