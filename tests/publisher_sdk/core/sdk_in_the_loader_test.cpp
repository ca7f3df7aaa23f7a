// The SDK as the game starts it: in the loader scene, with the loader waiting for it.
#include "platform/vendors/analytics/analytics_service.h"
#include "publisher_sdk/core/tracking/ks_applovin_event_service.h"
#include "publisher_sdk/core/tracking/ks_firebase_tracking_service.h"
#include "publisher_sdk/core/tracking/ks_tracking.h"
#include "support/first_run.h"

#include <gtest/gtest.h>

#include "engine/render/atlas.h"
#include "platform/resource_store.h"

#include "engine/core/clock.h"
#include "engine/render/atlas.h"
#include "engine/ui/button.h"
#include "foundation/startup/start_game_behaviour.h"
#include "foundation/startup/startup_scenes.h"
#include "platform/resource_store.h"
#include "publisher_sdk/ads/internal/ks_ads_controller.h"
#include "publisher_sdk/core/sdk_test_support.h"
#include "support/expect_log.h"

namespace {

using namespace testsupport;
using platform::vendors::ConsentStandIn;

class SdkInTheLoader : public testing::Test {
protected:
    SdkInTheLoader() {
        ResetSdkState();
        testsupport::SaveFirstRunWon();
        marlow::RegisterStartupScenes();
        // The loader's screen is drawn with the kit's pictures, as the app reads them.
        engine::render::PictureStore::Main().SetReader(
            [](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); });
    }
    // The bus outlives the test: its listener on this fixture goes with it.
    ~SdkInTheLoader() override { KSEvent::Tracking::LogEventWithParams.Clear(); }
    // A launch of the game: a new world, started in the loader, run until the main scene or the time is out.
    void Launch() {
        events.clear();
        KSEvent::Tracking::LogEventWithParams.Clear();
        KSEvent::Tracking::LogEventWithParams.Add(
            [this](const std::string& name, const KSParams& parameters) { events.push_back({name, parameters}); });
        // The real tracking half: what it sends is read back from the analytics stand-in.
        Analytics::Tracking::Providers::Firebase::KSFirebaseTrackingService::ResetForTests();
        Analytics::Tracking::Providers::AppLovin::KSAppLovinEventService::ResetForTests();
        Analytics::Tracking::Public::KSTracking::Instance().DestroyEvent();
        KSEvent::Tracking::OnProviderReady.Clear();
        auto analytics = std::make_unique<platform::vendors::AnalyticsStandIn>();
        analytics_ = analytics.get();
        platform::vendors::AnalyticsService::Use(std::move(analytics));
        world.emplace();
        ASSERT_TRUE(world->StartFirstScene(marlow::InitSceneName));
    }
    // Real seconds until the main scene opened, or -1.
    double RunUntilMainScene(double limit) {
        for (double t = 0; t < limit; t += SdkWorld::Frame) {
            world->Frame(SdkWorld::Frame, false);
            if (world->ActiveScene().Name() == marlow::MainSceneName) return t;
        }
        return -1;
    }
    // The events that reached the analytics service, after those seen on the bus.
    std::vector<LoggedEvent> All() const {
        std::vector<LoggedEvent> all;
        if (!analytics_) return all;
        for (const auto& record : analytics_->Events()) {
            LoggedEvent e{record.Name, {}};
            for (const auto& p : record.Parameters)
                std::visit([&](const auto& v) { e.Parameters[p.Name] = v; }, p.Value);
            all.push_back(std::move(e));
        }
        return all;
    }
    std::vector<std::string> FunnelNames() const {
        std::vector<std::string> names;
        for (const auto& e : All())
            if (e.Name.starts_with("sdk_init_")) names.push_back(e.Name);
        return names;
    }
    std::vector<LoggedEvent> Named(const std::string& name) const {
        std::vector<LoggedEvent> found;
        for (const auto& e : All())
            if (e.Name == name) found.push_back(e);
        return found;
    }

    std::optional<engine::World> world;
    std::vector<LoggedEvent> events;
    platform::vendors::AnalyticsStandIn* analytics_ = nullptr;
};

TEST_F(SdkInTheLoader, ANormalStartSendsTheWholeFunnelAndTheLoaderPassesPromptly) {
    FakeModules modules(/*ads=*/true, /*tracking=*/false);
    Launch();
    const double seconds = RunUntilMainScene(5);
    ASSERT_GE(seconds, 0);
    EXPECT_LT(seconds, 1.0);
    EXPECT_EQ(FunnelNames(), (std::vector<std::string>{"sdk_init_start", "sdk_init_firebase", "sdk_init_consent",
                                                       "sdk_init_att", "sdk_init_ads", "sdk_init_remote_config",
                                                       "sdk_init_appsflyer", "sdk_init_done"}));
    auto init = Named("init_sdk");
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(Text(init[0].Parameters, "success"), "true");
    EXPECT_EQ(Text(Named("sdk_init_done")[0].Parameters, "issues"), "none");
    EXPECT_EQ(Text(Named("sdk_init_remote_config")[0].Parameters, "result"), "success");
    EXPECT_EQ(engine::Clock::Main().TimeScale(), 1);
}

TEST_F(SdkInTheLoader, AdsThatNeverReportHoldTheLoaderTwentySeconds) {
    FakeModules modules(/*ads=*/false, /*tracking=*/false);
    Launch();
    // The game's own ads report within ten seconds whatever their network does: this start goes without them.
    auto* ads = world->FindFirst<KestrelSDK::Ads::Internal::KSAdsController>();
    ASSERT_NE(ads, nullptr);
    KSEvent::InitEvent::ConsentInitComplete.Remove(*ads,
                                                   &KestrelSDK::Ads::Internal::KSAdsController::OnConsentComplete);
    const double seconds = RunUntilMainScene(25);
    ASSERT_GE(seconds, 0);
    EXPECT_NEAR(seconds, 20, 0.5);
    auto init = Named("init_sdk");
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(Text(init[0].Parameters, "success"), "false");
    EXPECT_EQ(Text(init[0].Parameters, "reason"), "mediation_fail");
    // Fifteen seconds after the report the ads step is closed, and the funnel reaches its end.
    for (int i = 0; i < 16 * 30; ++i)
        world->Frame(SdkWorld::Frame, false);
    EXPECT_EQ(FunnelNames().size(), 8u);
    EXPECT_EQ(Text(Named("sdk_init_ads")[0].Parameters, "result"), "timeout");
}

TEST_F(SdkInTheLoader, SilentConsentLetsTheStartGoOnAfterFiveSeconds) {
    FakeModules modules(/*ads=*/true, /*tracking=*/false);
    ConsentStandIn::Main()->Script(ConsentStandIn::Behaviour::Silence);
    Launch();
    const double seconds = RunUntilMainScene(10);
    ASSERT_GE(seconds, 0);
    EXPECT_NEAR(seconds, 5, 0.5);
    EXPECT_EQ(engine::Clock::Main().TimeScale(), 1);
    EXPECT_EQ(Text(Named("sdk_init_consent")[0].Parameters, "result"), "timeout");
}

TEST_F(SdkInTheLoader, ARequiredFormHoldsTheStartUntilThePlayerAnswers) {
    FakeModules modules(/*ads=*/true, /*tracking=*/false);
    ConsentStandIn::Main()->Script(ConsentStandIn::Behaviour::Required);
    // The form is drawn from the game's pictures.
    engine::render::PictureStore::Main().SetReader(
        [](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); });
    Launch();
    EXPECT_LT(RunUntilMainScene(30), 0);
    ASSERT_TRUE(ConsentStandIn::Main()->FormShowing());
    EXPECT_EQ(engine::Clock::Main().TimeScale(), 0) << "the game waits behind the form";
    engine::Node* accept = world->FindNode("ConsentForm");
    ASSERT_NE(accept, nullptr);
    accept = accept->FindDeep("consent_accept");
    ASSERT_NE(accept, nullptr);
    accept->Get<engine::ui::Button>()->OnClick.Invoke();
    EXPECT_GE(RunUntilMainScene(2), 0);
    EXPECT_EQ(Text(Named("sdk_init_consent")[0].Parameters, "result"), "form_done");
}

TEST_F(SdkInTheLoader, TheSecondLaunchKeepsTheUserIdAndCountsTwo) {
    FakeModules modules(/*ads=*/true, /*tracking=*/false);
    Launch();
    ASSERT_GE(RunUntilMainScene(5), 0);
    const std::string firstId = KSIdentity::UserId();
    world.reset();
    // The process ends and a new one starts on the same data folder.
    ResetSdkState();
    FakeModules again(/*ads=*/true, /*tracking=*/false);
    Launch();
    ASSERT_GE(RunUntilMainScene(5), 0);
    EXPECT_EQ(KSIdentity::UserId(), firstId);
    EXPECT_EQ(Text(Named("sdk_init_start")[0].Parameters, "launch_index"), "2");
}

} // namespace
