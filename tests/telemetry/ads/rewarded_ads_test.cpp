/*
 * Plays rewarded ads through MAXManager against a fake SDK part and checks what comes out: the
 * callbacks that run, the energy granted and the events logged. A tap asks the manager for an ad;
 * if the fake has one loaded, it keeps the placement, parameters and outcome handlers it is
 * handed, and the test then drives display, reward and closing by hand. Those handlers exist once
 * a request has reached the fake, so the tap comes first. Interstitials, banners and paid revenue
 * are checked on the same fixture without a tap.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>

#include "foundation/player/player_data.h"
#include "items/energy/energy_system.h"
#include "publisher_sdk/core/ks_ads_info.h"
#include "publisher_sdk/core/ks_public_event.h"
#include "support/expect_log.h"
#include "telemetry/ads/max_analytics.h"
#include "telemetry/ads/max_events.h"
#include "telemetry/ads/max_manager.h"
#include "telemetry/telemetry_fixture.h"
#include "telemetry/trackers/ads_tracker.h"

namespace {

using KestrelSDK::Public::Common::KSAdsInfo;
using KestrelSDK::Public::Common::KSEvent;
using KestrelSDK::Public::Common::KSPublicEvent;
using marlow::AdsTracker;
using marlow::AdType;
using marlow::MAXManager;
using testsupport::TelemetryWorld;

// The SDK's ads part as the manager meets it: whether an ad is loaded, and the one show request it was handed.
struct AdsPart {
    // Both handlers capture this and sit in events that outlive the object, so the destructor has
    // to clear them; a later show request would otherwise write into a dead AdsPart.
    AdsPart() {
        KSEvent::Ads::IsRewardedReady.Add([this] { return loaded; });
        KSEvent::Ads::ShowRewarded.Add([this](const std::string& placement, const std::string&, double,
                                              testsupport::KSAction onRewarded, const KestrelSDK::KSParamsRef& params,
                                              testsupport::KSFailAction onFailed) {
            // A new request overwrites the last one, so a test settles one before it makes the
            // next. A null parameter reference becomes an empty map.
            shownPlacement = placement;
            parameters = params ? *params : testsupport::KSParams();
            this->onRewarded = std::move(onRewarded);
            this->onFailed = std::move(onFailed);
        });
    }
    ~AdsPart() {
        KSEvent::Ads::IsRewardedReady.Clear();
        KSEvent::Ads::ShowRewarded.Clear();
    }
    // Reports carry the placement of the last request, so this is built after the tap. The 0.02 is
    // the ad's revenue.
    KSAdsInfo Info() const {
        return KSAdsInfo("unit-1", "REWARDED", "standin", {}, shownPlacement, {}, 0.02, {}, 0, {});
    }
    // The player watches to the end: display, reward, close, as the network reports them.
    void WatchToTheEnd() {
        // The reward callback runs between the completed and closed reports, so the request has
        // its outcome before the ad goes and the failure that follows finds it settled.
        const KSAdsInfo info = Info();
        KSPublicEvent::Rewarded::OnRewardedShownEvent(info);
        KSPublicEvent::Rewarded::OnRewardedCompletedEvent(info);
        onRewarded();
        KSPublicEvent::Rewarded::OnRewardedClosedEvent(info);
        onFailed("user_closed"); // a late outcome of the same request changes nothing
    }
    void CloseEarly() {
        const KSAdsInfo info = Info();
        KSPublicEvent::Rewarded::OnRewardedShownEvent(info);
        KSPublicEvent::Rewarded::OnRewardedClosedEvent(info);
        onFailed("user_closed");
    }

    bool loaded = true;
    std::string shownPlacement;
    testsupport::KSParams parameters;
    testsupport::KSAction onRewarded;
    testsupport::KSFailAction onFailed;
};

class RewardedAdTest : public testing::Test {
protected:
    // The manager's node gets its analytics and event parts, then one frame passes before Init is
    // called by hand. Events sent during this set-up are cleared at the end, so a test compares
    // with what its own steps sent.
    RewardedAdTest() {
        sdk.StartAnalytics(false);
        engine::Node& node = sdk.world.ActiveScene().CreateNode("MAXManager");
        node.Add<marlow::MAXAnalytics>();
        events = &node.Add<marlow::MAXEvents>();
        ads = &node.Add<MAXManager>();
        sdk.Frames(1);
        ads->Init();
        // The game's defaults: rewarded only.
        ads->SetAdDefaultUnlockState(AdType::Rewarded, true);
        ads->SetAdDefaultUnlockState(AdType::Interstitial, false);
        ads->SetAdDefaultUnlockState(AdType::Banner, false);
        AdsTracker::Subscribe();
        AdsTracker::Subscribe(); // subscribing again still sends each event once
        energy = &sdk.world.Instantiate([](engine::Node& root) { root.Add<marlow::EnergySystem>(); })
                      .GetOrAdd<marlow::EnergySystem>();
        energy->SetProfileSource([this] { return &profile; });
        energy->InitializeForSession(true);
        sdk.events.clear();
    }

    // What the buy-energy popup does when the player taps its ad button.
    void TapWatchAdForEnergy() {
        // The callbacks stand for the reward, the failure and the not-ready message, with a
        // counter apiece, so a test can tell which outcome came and how often. A grant counts when
        // TryGrantEnergyFromAds returns true, not merely when the reward arrives.
        ads->ShowRewardedVideo([this] { granted += energy->TryGrantEnergyFromAds() ? 1 : 0; }, [this] { ++failed; },
                               [this] { ++notReadyMessages; }, AdsTracker::EnergyRefill, nullptr);
    }
    // Keeps the names in the order they were sent. Both prefixes end in ads_, so ad_show_duration
    // and ad_impression are left out and have to be looked up by name.
    std::vector<std::string> AdEvents() const {
        std::vector<std::string> names;
        for (const auto& e : sdk.events)
            if (e.Name.starts_with("videoads_") || e.Name.starts_with("ads_")) names.push_back(e.Name);
        return names;
    }

    TelemetryWorld sdk;
    AdsPart part;
    marlow::MAXEvents* events = nullptr;
    MAXManager* ads = nullptr;
    marlow::PlayerData profile;
    marlow::EnergySystem* energy = nullptr;
    int granted = 0, failed = 0, notReadyMessages = 0;
};

TEST_F(RewardedAdTest, TheEnergyAdWatchedToTheEndGrantsOnceAndLogsItsFunnel) {
    const int before = energy->GetEnergy();
    int watchedHooks = 0;
    events->rewardedOnReward.Add([&] { ++watchedHooks; });
    TapWatchAdForEnergy();
    EXPECT_EQ(part.shownPlacement, "energy_refill");
    part.WatchToTheEnd();
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(energy->GetEnergy(), before + energy->GetAdsEnergyAmount());
    EXPECT_EQ(watchedHooks, 1) << "the daily missions count the ad through this hook";
    // The whole list is compared, order included: a name sent twice by the fixture's second
    // Subscribe, or a stray event after the late user_closed, would break it.
    EXPECT_EQ(AdEvents(),
              (std::vector<std::string>{"videoads_show_called", "videoads_show_ready", "videoads_show", "ads_clicked",
                                        "ads_watched", "videoads_rewardreceived", "videoads_finish"}));
    for (const char* name : {"ads_clicked", "ads_watched"})
        EXPECT_EQ(testsupport::KSValueText(sdk.LastSdk(name)->Parameters.at("placement")), "energy_refill") << name;
    EXPECT_NE(sdk.LastSdk("ad_show_duration"), nullptr);
    EXPECT_FALSE(ads->IsShowingInterReward());
}

// The time an ad stayed on screen, also when the device's clock moves an hour forward for summer time meanwhile.
TEST_F(RewardedAdTest, TheShowDurationIsTheTimeOnScreenEvenAcrossASummerTimeChange) {
    const char* before = std::getenv("TZ");
    const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    using namespace std::chrono;
    // 01:59:50 local winter time; the clocks jump to 03:00 ten seconds later.
    const auto start = sys_days{year{2027} / March / 28} + minutes(59) + seconds(50);
    // The start is 00:59:50 UTC, and twenty seconds later it is 01:00:10 UTC but 03:00:10 in
    // Berlin. A difference of local times would give 3620 s in place of 20 s.
    engine::Clock::Main().SetUtcNow(start);
    TapWatchAdForEnergy();
    engine::Clock::Main().SetUtcNow(start + seconds(20));
    // CloseEarly reports display and closing at the same clock time, after the 20 s have passed,
    // so the 20000 ms expected below run from the tap.
    part.CloseEarly();
    if (saved)
        setenv("TZ", saved->c_str(), 1);
    else
        unsetenv("TZ");
    // The zone goes back before the first assertion: ASSERT_NE returns from the test on failure
    // and would leave later tests in Berlin time.
    tzset();
    ASSERT_NE(TelemetryWorld::LastMirror("ad_show_duration"), nullptr);
    EXPECT_EQ(TelemetryWorld::MirrorText(*TelemetryWorld::LastMirror("ad_show_duration"), "duration"), "20000")
        << "20 s on screen, not the hour the wall clock jumped";
}

TEST_F(RewardedAdTest, ClosedEarlyItGrantsNothingWithoutANotReadyMessage) {
    const int before = energy->GetEnergy();
    TapWatchAdForEnergy();
    part.CloseEarly();
    EXPECT_EQ(granted, 0);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(notReadyMessages, 0);
    EXPECT_EQ(energy->GetEnergy(), before);
    for (const std::string& name : AdEvents())
        EXPECT_NE(name, "videoads_show_notready");
}

TEST_F(RewardedAdTest, WithNoAdTheNotReadyMessageShowsAndTheRequestIsStillAnnounced) {
    part.loaded = false;
    std::vector<std::string> requested;
    MAXManager::OnRewardedAdRequested.Add(*ads, [&](std::string placement) { requested.push_back(placement); });
    // The request is announced whether or not an ad is loaded, so the listener hears energy_refill
    // although the SDK is not asked to show. The funnel then holds the single not-ready event,
    // with no videoads_show_called ahead of it.
    TapWatchAdForEnergy();
    EXPECT_EQ(notReadyMessages, 1);
    EXPECT_EQ(granted, 0);
    EXPECT_TRUE(part.shownPlacement.empty()) << "nothing reached the SDK";
    EXPECT_EQ(requested, std::vector<std::string>{"energy_refill"});
    EXPECT_EQ(AdEvents(), std::vector<std::string>{"videoads_show_notready"});
    EXPECT_EQ(sdk.providerEvents.size(), 1u) << "af_rewarded_logicgame goes to attribution at every request";
}

TEST_F(RewardedAdTest, TheSdksNotReadyReasonsAreNotReadyAndOtherReasonsAreFailures) {
    struct Case {
        const char* Reason;
        int NotReady;
        int Failed;
    };
    // Reasons are matched exactly, case included: not_ready runs the not-ready callback, while
    // Not_Ready lands among the failures beside display_failed.
    const Case cases[] = {{"not_ready", 1, 0}, {"sdk_not_ready", 1, 0},  {"disabled", 1, 0},
                          {"Not_Ready", 0, 1}, {"display_failed", 0, 1}, {"user_closed", 0, 1}};
    for (const Case& c : cases) {
        // The granted counter is not set back, since it has to stay 0 over the whole table.
        notReadyMessages = failed = 0;
        TapWatchAdForEnergy();
        part.onFailed(c.Reason);
        part.onRewarded(); // too late: the request has its outcome
        EXPECT_EQ(notReadyMessages, c.NotReady) << c.Reason;
        EXPECT_EQ(failed, c.Failed) << c.Reason;
        EXPECT_EQ(granted, 0) << c.Reason;
    }
}

TEST_F(RewardedAdTest, AnEmptyPlacementIsRewardedAndTheLevelLabelTravelsInACopy) {
    marlow::TrackingParameters mine{{"level_label", std::string("caller's")}};
    ads->ShowRewardedVideo({}, {}, {}, "", &mine);
    EXPECT_EQ(part.shownPlacement, "rewarded");
    EXPECT_EQ(std::get<std::string>(mine.at("level_label")), "caller's") << "the caller's map is left alone";
    // No campaign document: no label of the run's level, so the caller's entry travels as it was.
    EXPECT_EQ(testsupport::KSValueText(part.parameters.at("level_label")), "caller's");
}

TEST_F(RewardedAdTest, InterstitialsAndBannersStayLockedWithTheGamesDefaults) {
    int notReady = 0, visibility = 0;
    ads->BannerChangeVisibilityCallback.Add(*ads, [&] { ++visibility; });
    ads->ShowInterstitial([] {}, [&] { ++notReady; });
    EXPECT_EQ(notReady, 1);
    ads->ShowBanner();
    EXPECT_EQ(visibility, 0) << "a locked banner tells no one";
    EXPECT_FALSE(ads->IsBannerShowing());
    ads->HideBanner();
    EXPECT_EQ(visibility, 1) << "hiding always tells the screens";
}

TEST_F(RewardedAdTest, OnlyRevenuesAboveNothingUpToADollarAreRecorded) {
    marlow::MAXAnalytics& analytics = *ads->GetNode().Get<marlow::MAXAnalytics>();
    // The upper bound is inclusive: 1.0 is taken and 1.0001 is not. With both counted the total
    // would be 2.0001 in place of 1.0.
    for (double revenue : {1.0, 1.0001, 0.0}) {
        KSAdsInfo info("unit", "BANNER", "standin", {}, "banner", {}, revenue, {}, 0, {});
        analytics.OnRevenuePaid(&info, "");
    }
    sdk.Frames(2);
    EXPECT_DOUBLE_EQ(marlow::FirebaseManager::TotalAdRevenue(), 1.0);
    const auto* impression = TelemetryWorld::LastMirror("ad_impression");
    ASSERT_NE(impression, nullptr);
    EXPECT_EQ(TelemetryWorld::MirrorText(*impression, "placement"), "banner");
    EXPECT_EQ(TelemetryWorld::MirrorText(*impression, "currency"), "USD");
}

} // namespace
