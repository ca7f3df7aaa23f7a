// The test runner: every test starts with a clean log, and an error that the test did not expect fails it.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "battlebag/battle_bag_item_so.h"
#include "engine/anim/rig.h"
#include "engine/core/log.h"
#include "engine/core/log_history.h"
#include "engine/render/atlas.h"
#include "engine/render/camera_component.h"
#include "engine/scene/registrations.h"
#include "engine/ui/canvas.h"
#include "foundation/config/config_manager.h"
#include "foundation/player/profile_documents.h"
#include "foundation/startup/app_version_history.h"
#include "offers/chests/chest_system.h"
#include "offers/shop/shop_free_daily_system.h"
#include "platform/data_folder.h"
#include "platform/links.h"
#include "platform/resource_store.h"
#include "platform/vendors/ads/ad_views.h"
#include "platform/vendors/ads/stand_in_ad_network.h"
#include "platform/vendors/analytics/analytics_service.h"
#include "platform/vendors/attribution/attribution_service.h"
#include "platform/vendors/consent/consent_platform.h"
#include "platform/vendors/game_analytics/game_analytics.h"
#include "platform/vendors/jsonl_file.h"
#include "platform/vendors/native_ads/stand_in_native_ads.h"
#include "platform/vendors/remote_config/remote_config_service.h"
#include "publisher_sdk/core/config/ks_config_controller.h"
#include "support/expect_log.h"
#include "ui/kit/hooks.h"

namespace {

// The log lines a test can read back: far more than the game keeps.
constexpr size_t TestLogHistoryLines = 20000;
constexpr size_t TestRecentRecords = 512;

std::vector<std::string>& Allowed() {
    static std::vector<std::string> allowed;
    return allowed;
}

std::optional<std::string> ReadResource(const std::string& path) {
    return platform::ResourceStore::Main().ReadText(path);
}

class LogGuard : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        engine::Log::ClearHistory();
        // The scenes, templates and start-up hooks as the process had them before any test: a test alone in its
        // process finds no popup, screen or stand-in that an earlier test registered or put in the game's place.
        engine::RestoreRegistrations(*startRegistrations_);
        Allowed().clear();
        // Each test writes into a data folder of its own, and never opens a link on the desktop.
        std::string folder = (std::filesystem::temp_directory_path() / "marlow-test-XXXXXX").string();
        if (mkdtemp(folder.data())) {
            dataFolder_ = folder;
            platform::DataFolder::Use(dataFolder_);
        }
        platform::Links::SetOpener([](const std::string&) { return true; });
        bagItemsGeneration_ = marlow::BattleBagItemSO::Generation();
        // Tuning that a game started by an earlier test loaded, which a test alone in its process never sees: the
        // game's rules (its miss chance above all), its campaign, power-ups, shop and calendars, the bag's expansion
        // tiers and the profile's energy document.
        marlow::ConfigManager::ForgetAll();
        marlow::ProfileDocuments::SetEnergy(nullptr);
        // Pictures and figures come from the resource store, as in the game, unless the test sets readers of its own
        // (any test that opens the main scene draws the home screen's pictures and its boss).
        engine::render::PictureStore::Main().SetReader(ReadResource);
        engine::RigLibrary::Main().SetReader(ReadResource);
        // A renderer sets the size that cameras take before their first picture to its window's, which an earlier
        // test's window left smaller; and the analytics' recent events would still hold an earlier game's.
        engine::Camera::SetDefaultPixelSize({1080, 1920});
        // So does the screen size that the UI lays out and hit-tests with, and its safe area, and the scale that
        // pictures are drawn at for it.
        engine::ui::Screen::SetSize({1080, 1920});
        engine::render::PictureStore::Main().SetScale(1);
        engine::ui::Screen::SetSafeArea(std::nullopt);
        platform::vendors::GameAnalytics::ClearRecent();
        // The version histories were read from an earlier test's preferences.
        marlow::AppVersionHistory::Forget();
        marlow::AppBuildVersionHistory::Forget();
        // A started app has the ad placeholders drawn on its screens, which would hold an earlier test's ads on a
        // screen nobody taps instead of playing them headless.
        platform::ads::StandInAdNetwork::SetPresenter(nullptr);
        platform::ads::AdViews::SetPresenter(nullptr);
        platform::native_ads::StandInNativeAds::SetPresenter(nullptr);
        // The device's services are fresh, as in a process of its own: a test that scripted the consent platform
        // (a form that fails to show, or one the player must answer) would hold the next game's start on it, and one
        // that scripted remote configuration, analytics or attribution would answer the next test as it asked.
        platform::vendors::ConsentPlatform::Use(nullptr);
        platform::vendors::RemoteConfigService::Use(nullptr);
        platform::vendors::AnalyticsService::Use(nullptr);
        platform::vendors::AttributionService::Use(nullptr);
        // The SDK reads its main and ads documents once: a test that read them from a resource store of its own
        // (one without them) would leave the next game an SDK with no attribution key.
        KestrelSDK::Config::KSConfigController::ResetForTests();
        KestrelSDK::Config::KSAdsConfigController::ResetForTests();
        // The chest shop and the free daily slots hook the new day once per app run.
        marlow::ChestSystem::ForgetShopDailyResetHook();
        marlow::ShopFreeDailySystem::ForgetNewDayHook();
        // A started game connects the kit's texts to its localization and its taps to its sound: a test of the kit
        // alone looks its texts up in nothing.
        marlow::kit::SetTextLookup(nullptr);
        marlow::kit::SetTapSound(nullptr);
    }
    void OnTestEnd(const testing::TestInfo&) override {
        std::error_code ignored;
        if (!dataFolder_.empty()) std::filesystem::remove_all(dataFolder_, ignored);
        dataFolder_.clear();
        // A test that put bag items of its own in place of the game's leaves the game's to the tests after it.
        if (marlow::BattleBagItemSO::Generation() != bagItemsGeneration_)
            marlow::BattleBagItemSO::ReloadFromResources();
        for (const auto& entry : engine::Log::History()) {
            if (entry.Level != engine::LogLevel::Error) continue;
            bool allowed = false;
            for (const auto& text : Allowed())
                if (entry.Message.find(text) != std::string::npos) allowed = true;
            if (!allowed) ADD_FAILURE() << "unexpected logged error: " << entry.Message;
        }
    }

    std::filesystem::path dataFolder_;
    uint32_t bagItemsGeneration_ = 0;
    const std::shared_ptr<const engine::Registrations> startRegistrations_ = engine::SaveRegistrations();
};

} // namespace

namespace testsupport {
void AllowLoggedError(std::string text) { Allowed().push_back(std::move(text)); }
} // namespace testsupport

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    // A test reads what it wrote, however much the game logged meanwhile.
    engine::log_history::SetLimit(TestLogHistoryLines);
    // And what the game sent to the stand-ins.
    platform::vendors::SetRecentRecords(TestRecentRecords);
    testing::UnitTest::GetInstance()->listeners().Append(new LogGuard);
    return RUN_ALL_TESTS();
}
