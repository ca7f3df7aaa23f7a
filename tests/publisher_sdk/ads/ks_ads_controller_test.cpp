// The ads start once consent is settled: a document that cannot run ads settles the ads step as "disabled" at once;
// one that can makes the networks from it in its order and wires the SDK's ads requests. The facade answers every
// show even without an orchestrator. With the offline network the whole path runs: a watched rewarded ad rewards
// once, a skipped one not at all.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/data_folder.h"
#include "platform/network.h"
#include "platform/resource_store.h"
#include "platform/vendors/ads/stand_in_ad_network.h"
#include "platform/vendors/ads/stand_in_mobile_ads.h"
#include "publisher_sdk/ads/ads_test_support.h"
#include "publisher_sdk/ads/internal/ks_ads_controller.h"
#include "publisher_sdk/ads/main/ks_ads.h"
#include "publisher_sdk/core/config/ks_config_controller.h"
#include "support/expect_log.h"

using namespace adstest;
using engine::LogLevel;
using KestrelSDK::Ads::Internal::KSAdsController;
using KestrelSDK::Ads::Main::KSAds;
using KestrelSDK::Config::KSAdFormat;
using KestrelSDK::Config::KSAdsConfigController;
using KestrelSDK::Public::KSSDK;
using testsupport::Logged;

namespace {

class AdsStart : public AdsWorld {
protected:
    // Keeps a copy of the current resource store first, because UseDocument replaces the main one
    // and also needs the original folders.
    AdsStart() : original(platform::ResourceStore::Main()) {
        platform::Network::Pretend(platform::Reachability::LocalArea);
        network = std::make_shared<platform::ads::StandInAdNetwork>();
        platform::ads::AdNetwork::Install(network);
        // The second network starts a little later, so that the first network's start settles the ads step.
        mobile = std::make_shared<platform::ads::mobile::StandInMobileAds>();
        mobile->Script().StartSeconds = 0.6;
        platform::ads::mobile::MobileAds::Install(mobile);
        KSAdsConfigController::ResetForTests();
    }
    ~AdsStart() override {
        // The controller goes first and gets a frame to finish while its networks are still
        // installed. Only then are the orchestrator, resources and networks taken away.
        if (controller) controller->GetNode().Destroy();
        Frames(1);
        KSAds::Instance().SetOrchestrator(nullptr);
        platform::ResourceStore::SetMain(original);
        KSAdsConfigController::ResetForTests();
        platform::ads::AdNetwork::Install(nullptr);
        platform::ads::mobile::MobileAds::Install(nullptr);
        platform::Network::Pretend(std::nullopt);
        KestrelSDK::Public::Common::KSInternalData::SetIsRemoveAds(false);
    }

    // The resource store finds this ads document first (none: the document is missing).
    void UseDocument(const std::optional<std::string>& json) {
        const auto root = platform::DataFolder::Path() / "resources";
        std::filesystem::create_directories(root);
        // The stream is a temporary, so the file is closed and complete before the store is
        // replaced. A document written by an earlier call is not deleted, so within one test the
        // missing case has to come before the cases that write one.
        if (json) std::ofstream(root / "ks_ads_config.json") << *json;
        std::vector<std::filesystem::path> roots{root};
        // With a document, the original folders follow the test folder and supply everything else.
        // For a missing document they are left out, or the ads document found there would be used
        // instead.
        if (json) roots.insert(roots.end(), original.Roots().begin(), original.Roots().end());
        platform::ResourceStore::SetMain(platform::ResourceStore(roots));
    }
    void StartWith(const std::optional<std::string>& json) {
        UseDocument(json);
        controller = &world.ActiveScene().CreateNode("KSAdsController").Add<KSAdsController>();
        // The controller must already be in the scene when consent is announced, as this notice is
        // what sets it going.
        KSEvent::InitEvent::ConsentInitComplete(true);
        Frames(1);
    }

    platform::ResourceStore original;
    std::shared_ptr<platform::ads::StandInAdNetwork> network;
    std::shared_ptr<platform::ads::mobile::StandInMobileAds> mobile;
    KSAdsController* controller = nullptr;
};

} // namespace

TEST_F(AdsStart, ADocumentThatCannotRunAdsSettlesTheAdsStepAsDisabledAndLeavesTheRequestsUnwired) {
    struct Case {
        const char* Name;
        std::optional<std::string> Json;
        LogLevel Level;
        const char* Line;
    };
    // Each case stops at a different point: no document, one refused for its version, and one that
    // is valid but switched off. The last logs at Info, since it is a choice and not an error.
    const Case cases[] = {
        {"missing", std::nullopt, LogLevel::Error, "[Ads] Không có config ads — bỏ qua init."},
        {"blocking", Replaced(AdsJson(), R"("configVersion": 2)", R"("configVersion": 1)"), LogLevel::Error,
         "[Ads] ks_ads_config.json có lỗi chặn — ads KHÔNG init."},
        {"switched off", AdsJson(R"("max")", R"("enabled": false, "configVersion": 2,)"), LogLevel::Info,
         "[Ads] enabled = false trong config — ads tắt hoàn toàn."},
    };
    testsupport::AllowLoggedError("[KSSDK][Config] ks_ads_config.json");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Funnel, state machine and config are static. Left alone, they would still hold the first
        // case's result, and the later cases could pass without doing anything.
        KSInitFunnel::ResetState();
        KSInitStateMachine::Reset();
        KSAdsConfigController::ResetForTests();
        if (controller) controller->GetNode().Destroy();
        Frames(1);
        StartWith(c.Json);
        EXPECT_TRUE(Logged(c.Level, c.Line));
        EXPECT_EQ(AdsStepResult(), "disabled");
        EXPECT_EQ(AdsStepNetwork(), "none");
        // The step counts as ready even though no network runs, so whatever waits for it is not
        // held up by a document that cannot run ads.
        EXPECT_TRUE(KSInitStateMachine::IsMaxReady());
        EXPECT_FALSE(KSSDK::IsRewardedReady());
        EXPECT_FALSE(controller->Orchestrator());
    }
}

TEST_F(AdsStart, WithOnlyNativeAdsListedTheFacadeIsWiredWithoutAnOrchestrator) {
    StartWith(AdsJson(R"("native")"));
    EXPECT_TRUE(Logged(LogLevel::Info, "[Ads] Chỉ có native trong 'providers' — không dựng waterfall inter/banner."));
    // The native router is not here, so the step ends as a failure rather than waiting.
    EXPECT_EQ(AdsStepResult(), "fail");
    EXPECT_EQ(AdsStepNetwork(), "none");
    std::vector<std::string> failures;
    int closed = 0;
    // A null reward callback is accepted; the failure callback still gets its one answer.
    KSSDK::ShowRewarded("energy_refill", "main", 1, nullptr, {}, [&](const std::string& r) { failures.push_back(r); });
    KSSDK::ShowInterstitial("home", "main", 1, "", {}, [&] { ++closed; });
    EXPECT_EQ(failures, std::vector<std::string>{"sdk_not_ready"});
    EXPECT_EQ(closed, 0) << "an interstitial show without an orchestrator calls no completion";
}

TEST_F(AdsStart, TheMaxUnitsComeFromTheFloorsInTheirOrderOrFromTheSingleUnit) {
    // Adds four interstitial floors to the document. The blank name becomes "all" and the first of
    // the two "high" entries is dropped, which leaves low=L1, all=ALL1 and high=H1.
    std::string json = Replaced(AdsJson(R"("max")"), R"("appOpen": { "android": "max-ao" })",
                                R"("appOpen": { "android": "max-ao" }, "interstitialFloors": [
                                    { "floor": "low", "android": "L1" }, { "floor": " ", "android": "ALL1" },
                                    { "floor": "high", "android": "" }, { "floor": "high", "android": "H1" } ])");
    json = Replaced(json, R"("banner": { "android": "max-banner" })", R"("banner": { "android": "" })");
    const auto config = AdsConfig(json);
    const auto units = KSAdsController::BuildMaxUnits(*config);
    EXPECT_EQ(units.SdkKey, "test-sdk-key");
    EXPECT_EQ(units.BannerPosition, "bottom");
    // The unit's own id is that of its first floor. Floors keep the order of the document and are
    // not sorted by name: "low" stays ahead of "high".
    EXPECT_EQ(units.Interstitial.Id, "L1");
    ASSERT_EQ(units.Interstitial.FloorCount(), 3);
    EXPECT_EQ(units.Interstitial.FloorAt(1)->Name, "all");
    EXPECT_EQ(units.Interstitial.FloorAt(2)->Id, "H1");
    EXPECT_TRUE(units.Interstitial.Enabled);
    EXPECT_TRUE(Logged(LogLevel::Info, "[Ads MAX] Interstitial floors: low=L1 > all=ALL1 > high=H1"));
    EXPECT_EQ(units.Rewarded.Id, "max-reward");
    // A format with no floors listed still gets one, named "all", built from its single unit. The
    // banner changed above gets none and is switched off.
    ASSERT_EQ(units.Rewarded.FloorCount(), 1);
    EXPECT_EQ(units.Rewarded.FloorAt(0)->Name, "all");
    EXPECT_FALSE(units.Banner.Enabled);
    EXPECT_EQ(units.Banner.FloorCount(), 0);
}

TEST_F(AdsStart, TheAdMobSettingsComeFromTheDocumentAndAskItsReloadRulesWhenUsed) {
    std::string json = AdsJson(
        R"("admob", "max")", R"("behavior": { "retryBaseSeconds": 3, "retryMaxSeconds": 30, "retryMaxAttempts": 5 },)");
    json = Replaced(json, R"("android": "admob-inter-levelup" })",
                    R"("android": "admob-inter-levelup", "autoReloadAfterClose": false })");
    // The second argument marks the provider as a backfill and comes back as IsBackfill; it is not
    // read from the document.
    const auto options = KSAdsController::BuildAdmobOptions(AdsConfig(json), true);
    EXPECT_EQ(options.AppId, "ca-app-pub-1~1");
    EXPECT_EQ(options.RetryBaseSeconds, 3);
    EXPECT_EQ(options.RetryMaxSeconds, 30);
    EXPECT_EQ(options.RetryMaxAttempts, 5);
    EXPECT_TRUE(options.IsBackfill);
    EXPECT_EQ(options.MRecPosition, "center");
    // The rule is looked up by unit id. Only the unit that switched reloading off gets false;
    // another unit of the same format and an id that is not in the document both get true.
    EXPECT_FALSE(options.AutoReloadInterstitial("admob-inter-levelup"));
    EXPECT_TRUE(options.AutoReloadInterstitial("admob-inter-home"));
    EXPECT_TRUE(options.AutoReloadRewarded("anything"));
}

TEST_F(AdsStart, WithoutAnOrchestratorOnlyARewardedShowAnswersAndRemoveAdsActsOnce) {
    KSAds& ads = KSAds::Instance();
    // The facade is a singleton, so an orchestrator could be left over from elsewhere; the answers
    // below hold only without one.
    ads.SetOrchestrator(nullptr);
    int closed = 0;
    std::vector<std::string> failures;
    ads.ShowInterstitial("home", "main", 1, "", {}, [&] { ++closed; });
    ads.ShowRewarded(
        "energy_refill", "main", 1, [] { FAIL(); }, {}, [&](const std::string& reason) { failures.push_back(reason); });
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(failures, std::vector<std::string>{"sdk_not_ready"});
    EXPECT_FALSE(ads.IsRewardedReady());

    // Through the bus: the game's request reaches the facade once it is wired, and not after.
    ads.AddEvent();
    KSSDK::ActivateRemoveAds();
    EXPECT_TRUE(KestrelSDK::Public::Common::KSInternalData::IsRemoveAds());
    ads.RemoveEvent();
    // Cleared by hand, because the first request set it. Otherwise the last check could not tell
    // whether the second request was ignored.
    KestrelSDK::Public::Common::KSInternalData::SetIsRemoveAds(false);
    KSSDK::ActivateRemoveAds();
    EXPECT_FALSE(KestrelSDK::Public::Common::KSInternalData::IsRemoveAds());
}

TEST_F(AdsStart, ARewardedAdWatchedToTheEndRewardsOnceAndOneSkippedRewardsNothing) {
    StartWith(AdsJson(R"("max", "admob")"));
    KSEvent::InitEvent::ConsentInitComplete(true); // a second notice starts nothing
    EXPECT_EQ(network->LoadRequests(), 0);
    // Long enough for both networks to start, the second after 0.6 s, and for the first ads to
    // load. The step still names "max", because the start that comes first settles it.
    Wait(1.5);
    EXPECT_EQ(AdsStepResult(), "success");
    EXPECT_EQ(AdsStepNetwork(), "max");
    ASSERT_TRUE(KSSDK::IsRewardedReady());

    int rewards = 0;
    std::vector<std::string> failures;
    auto show = [&] {
        KSSDK::ShowRewarded(
            "energy_refill", "main", 4, [&] { ++rewards; }, {},
            [&](const std::string& reason) { failures.push_back(reason); });
    };
    show();
    Frames(1);
    EXPECT_TRUE(network->Showing());
    EXPECT_EQ(rewards, 0);
    // The reward is due only once the countdown has run out, which is why the count was still 0
    // right after the show.
    Wait(network->Script().CountdownSeconds + 0.5);
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(failures.empty());
    EXPECT_FALSE(network->Showing());

    // The next ad has loaded by itself; this viewer leaves early.
    Wait(1);
    ASSERT_TRUE(KSSDK::IsRewardedReady());
    // Changed only after the first ad has ended, so the same show call now meets a viewer who
    // leaves early. The reward count must stay at 1, and the failure list gets its first entry.
    network->Script().Viewer = platform::ads::HeadlessViewer::CloseEarly;
    show();
    Wait(2);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(failures, std::vector<std::string>{"user_closed"});
}

TEST_F(AdsStart, WithNoFillTheRewardedRequestFailsAsNotReady) {
    testsupport::AllowLoggedError("Load Failed");
    // Set before the start, so that the very first load already comes back empty. With "max" as
    // the only provider there is no other network to fall back on.
    network->Script().NoFill = true;
    StartWith(AdsJson(R"("max")"));
    Wait(1.5);
    EXPECT_FALSE(KSSDK::IsRewardedReady());
    std::vector<std::string> failures;
    KSSDK::ShowRewarded(
        "energy_refill", "main", 4, [] { FAIL(); }, {}, [&](const std::string& reason) { failures.push_back(reason); });
    // The reason tells the cases apart: "not_ready" means that ads run but none is loaded, while
    // "sdk_not_ready" is the answer when there is no orchestrator.
    EXPECT_EQ(failures, std::vector<std::string>{"not_ready"});
}

TEST_F(AdsStart, WhenEveryMaxFloorHasNoFillTheSecondNetworkServesAndWithBothEmptyNothingIsReady) {
    testsupport::AllowLoggedError("Load Failed");
    network->Script().NoFill = true;
    StartWith(Replaced(AdsJson(), R"("appOpen": { "android": "max-ao" })",
                       R"("appOpen": { "android": "max-ao" }, "rewardedFloors": [
                           { "floor": "high", "android": "max-r-high" }, { "floor": "low", "android": "max-r-low" } ])"));
    Wait(2);
    // Each floor logs its own failed load. The networks use different codes for the same outcome:
    // 204 here and 3 for the second network at the end of the test.
    EXPECT_TRUE(Logged(LogLevel::Error, "[Ads MAX][Rewarded] Load Failed | adUnit:max-r-high | code:204"));
    EXPECT_TRUE(Logged(LogLevel::Error, "[Ads MAX][Rewarded] Load Failed | adUnit:max-r-low | code:204"));
    EXPECT_TRUE(Logged(LogLevel::Info, "[Ads MAX][Rewarded] Retry #1 in 2s..."));
    ASSERT_TRUE(KSSDK::IsRewardedReady());

    // The second network serves, watched to the end.
    int rewards = 0;
    std::vector<std::string> failures;
    auto show = [&] {
        KSSDK::ShowRewarded(
            "energy_refill", "main", 4, [&] { ++rewards; }, {},
            [&](const std::string& reason) { failures.push_back(reason); });
    };
    // Has to come after the readiness check and before the show. The ad already loaded can still
    // be watched, but the reload after it closes comes back empty, which leaves both networks
    // without an ad.
    mobile->Script().NoFill = true; // from now on the second network is empty too
    show();
    Frames(2);
    EXPECT_TRUE(mobile->Showing());
    EXPECT_FALSE(network->Showing());
    Wait(mobile->Script().CountdownSeconds + 0.5);
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(failures.empty());

    // Both networks empty: the show fails at once as not ready, while the first network keeps retrying on its
    // schedule of 2, 4, 8 s.
    Wait(1);
    EXPECT_FALSE(KSSDK::IsRewardedReady());
    show();
    EXPECT_EQ(failures, std::vector<std::string>{"not_ready"});
    EXPECT_TRUE(Logged(LogLevel::Info, "[Ads MAX][Rewarded] Retry #2 in 4s..."));
    // Just past the 4 s of retry #2. That retry fails as well, and its failure is what schedules
    // retry #3 with the doubled delay of 8 s.
    Wait(4.5);
    EXPECT_TRUE(Logged(LogLevel::Info, "[Ads MAX][Rewarded] Retry #3 in 8s..."));
    EXPECT_TRUE(Logged(LogLevel::Error, "[Ads Admob][Rewarded] Load Failed | unit:admob-reward | code:3"));
}

TEST_F(AdsStart, OnlyOneBannerShowsAndItComesBackAfterTheNetworkDrops) {
    testsupport::AllowLoggedError("Load Failed");
    std::map<uint64_t, platform::ads::AdViewFrame> views;
    // Keeps the latest frame of each view by its id and drops a view once it is destroyed, so
    // views mirrors what is on screen at any moment.
    platform::ads::AdViews::SetPresenter([&](const platform::ads::AdViewFrame& frame) {
        if (frame.Destroyed)
            views.erase(frame.Id);
        else
            views[frame.Id] = frame;
    });
    // A banner counts only when it is both visible and filled. Banners loaded ahead but hidden are
    // left out, so a result with one entry also proves that the second network's banner is not
    // showing.
    auto shownBanners = [&] {
        std::vector<std::string> shown;
        for (const auto& [id, frame] : views)
            if (frame.Kind == platform::ads::ViewKind::Banner && frame.Visible && frame.Filled)
                shown.push_back(frame.Network);
        return shown;
    };
    // A short refresh on both networks makes the next refill, and with it the failure after the
    // drop, fall within the 3.5 s wait below.
    network->Script().RefreshSeconds = 3;
    mobile->Script().RefreshSeconds = 3;
    StartWith(AdsJson());
    Wait(1.5); // both networks have loaded their banners ahead
    KSSDK::ShowBanner("home", "main", 1, {});
    EXPECT_EQ(shownBanners(), std::vector<std::string>{"StandIn"});

    // The network drops: the next refill fails and the banner leaves the screen.
    platform::Network::Pretend(platform::Reachability::None);
    Wait(3.5);
    EXPECT_TRUE(shownBanners().empty());
    platform::Network::Pretend(platform::Reachability::LocalArea);
    // Leaves time for a retry after the network is back. ShowBanner is not called again, so the
    // banner returns only because the game's earlier request still stands.
    Wait(9);
    EXPECT_EQ(shownBanners(), std::vector<std::string>{"StandIn"});
    // The presenter refers to the local views map, so it is removed before that map goes away; the
    // fixture still runs a frame while it shuts down.
    platform::ads::AdViews::SetPresenter(nullptr);
}
