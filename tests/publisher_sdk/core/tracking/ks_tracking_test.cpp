// The analytics core as the game reaches it through the SDK facade: held until the providers are ready, then routed
// by provider list, and mirrored to the ad network's standard events.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/vendors/ads/stand_in_ad_network.h"
#include "publisher_sdk/core/sdk_test_support.h"
#include "publisher_sdk/core/tracking/ks_applovin_event_service.h"
#include "publisher_sdk/core/tracking/ks_tracking.h"
#include "publisher_sdk/core/tracking/ks_tracking_orchestrator.h"
#include "support/expect_log.h"

namespace {

using namespace testsupport;
using KestrelSDK::Analytics::Tracking::Core::KSTrackingOrchestrator;
using KestrelSDK::Analytics::Tracking::Core::KSTrackingState;
using KestrelSDK::Analytics::Tracking::Models::KSTrackingEvent;
using KestrelSDK::Analytics::Tracking::Providers::AppLovin::KSAppLovinEventService;
using KestrelSDK::Analytics::Tracking::Providers::Base::IKSTrackingService;
using KestrelSDK::Analytics::Tracking::Public::KSTracking;
using Provider = KSEvent::ProviderType;

// A provider that writes down what reaches it as "Class:event" and "Class:props".
class Recorder : public IKSTrackingService {
public:
    // The log is held by reference and shared by both recorders, so delivered shows one order
    // across providers. It must outlive them.
    Recorder(std::string className, std::vector<std::string>& log) : className_(std::move(className)), log_(log) {}
    void Initialize(bool, bool) override {}
    void LogEvent(const KSTrackingEvent& e) override { log_.push_back(className_ + ":" + e.EventName); }
    void SetConsent(bool, bool) override {}
    // Writes down just the first property, so the set passed in must not be empty.
    void SetUserProperties(const KSParams& p) override {
        log_.push_back(className_ + ":props " + p.begin()->first + "=" + KSValueText(p.begin()->second));
    }
    void SaveUserId(const std::string&) override {}
    std::string ClassName() const override { return className_; }

private:
    std::string className_;
    std::vector<std::string>& log_;
};

class TrackingThroughTheFacade : public testing::Test {
protected:
    TrackingThroughTheFacade() {
        KSAppLovinEventService::ResetForTests();
        orchestrator = std::make_shared<KSTrackingOrchestrator>(
            std::vector<std::pair<std::shared_ptr<IKSTrackingService>, Provider>>{
                {std::make_shared<Recorder>("KSFirebaseTrackingService", delivered), Provider::Firebase},
                {std::make_shared<Recorder>("KSAppsFlyerTrackingService", delivered), Provider::AppsFlyer}});
    }
    // DestroyEvent runs while the instance still exists, before the reset drops it.
    // OnProviderReady is cleared here because ResetSdkState leaves that bus alone.
    ~TrackingThroughTheFacade() override {
        KSTracking::Instance().DestroyEvent();
        KestrelSDK::Utils::KSSingleton<KSTracking>::ResetInstance();
        KSAppLovinEventService::ResetForTests();
        KSEvent::Tracking::OnProviderReady.Clear();
        platform::ads::AdNetwork::Install(nullptr);
    }

    // As the analytics controller does once consent is settled.
    void StartTracking() {
        orchestrator->Initialize(true, true);
        KSTracking::Instance().InitializeEvent(orchestrator);
    }

    SdkWorld sdk;
    std::vector<std::string> delivered;
    std::shared_ptr<KSTrackingOrchestrator> orchestrator;
};

// Five calls are queued but their deliveries differ: "first" and level_start go to Firebase by
// default, the properties go to both providers, attribution_only goes to AppsFlyer, and "nowhere"
// reaches none. That makes 1 + 2 + 1 + 1 + 0 = 5 entries, in the order of the calls.
TEST_F(TrackingThroughTheFacade, EventsLoggedBeforeReadyArriveInOrderOnceTheLastProviderReports) {
    StartTracking();
    KSSDK::LogEvent("first", {{"n", 1}});
    KSSDK::SetUserProperties({{"media_source", std::string("organic")}});
    KSSDK::LogEvent("attribution_only", {{"n", 2}}, Provider::AppsFlyer);
    KSSDK::LogLevelStart(5, 1, 0, "campaign", {});
    // An empty provider list is not the same as leaving the list out: the event still takes a
    // place in the queue but is delivered to no one.
    KSSDK::LogEvent("nowhere", std::vector<Provider>{});
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(orchestrator->QueuedCount(), 5u);

    KSEvent::Tracking::OnProviderReady(Provider::Firebase);
    EXPECT_TRUE(delivered.empty()) << "one provider of two is not enough";
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "[Tracking] Firebase ready (1/2)."));
    KSEvent::Tracking::OnProviderReady(Provider::AppsFlyer);
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "[Tracking] AppsFlyer ready (2/2)."));
    EXPECT_EQ(orchestrator->State(), KSTrackingState::Ready);
    EXPECT_EQ(delivered, (std::vector<std::string>{
                             "KSFirebaseTrackingService:first", "KSFirebaseTrackingService:props media_source=organic",
                             "KSAppsFlyerTrackingService:props media_source=organic",
                             "KSAppsFlyerTrackingService:attribution_only", "KSFirebaseTrackingService:level_start"}));
    EXPECT_EQ(orchestrator->QueuedCount(), 0u);

    // From now on nothing waits.
    KSSDK::LogEvent("later", {{"n", 3}});
    EXPECT_EQ(delivered.back(), "KSFirebaseTrackingService:later");
    // Nothing in this test sets the analytics half of readiness, so it must come from tracking
    // becoming ready.
    EXPECT_TRUE(KSInitStateMachine::IsAnalysticReady());
}

TEST_F(TrackingThroughTheFacade, AProviderThatNeverReportsHoldsTheEventsTenSecondsAndIsNamed) {
    StartTracking();
    KSSDK::LogEvent("held", {{"n", 1}});
    KSEvent::Tracking::OnProviderReady(Provider::Firebase);
    // A repeated report must not count as the second provider, or 2 of 2 would be reached and the
    // event released without AppsFlyer.
    KSEvent::Tracking::OnProviderReady(Provider::Firebase);
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "[Tracking] Firebase báo ready lần 2 — bỏ qua."));
    // The two runs bracket the limit: nothing at 9.9 s, delivery by 10.1 s.
    sdk.Run(9.9);
    EXPECT_TRUE(delivered.empty());
    sdk.Run(0.2);
    EXPECT_EQ(delivered, (std::vector<std::string>{"KSFirebaseTrackingService:held"}));
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "ép ready. Chưa về: AppsFlyer"));
}

TEST_F(TrackingThroughTheFacade, LevelStartAlsoReachesTheAdNetworksStandardEvents) {
    auto network = std::make_shared<platform::ads::StandInAdNetwork>();
    platform::ads::AdNetwork::Install(network);
    network->Initialize();
    // Lets the network finish starting before tracking does, with 0.2 s to spare beyond its
    // scripted start time.
    sdk.Run(network->Script().StartSeconds + 0.2);
    ASSERT_TRUE(network->IsSdkInitialized());
    StartTracking();
    KSSDK::LogLevelStart(5, 1, 0, "campaign", {}); // held: the providers have not reported
    KSSDK::LogLevelEnd(5, 1, 0, "campaign", 30, true, "win", {});
    // A lost level has no counterpart among the standard events, so level 6 must be missing from
    // the final list while the won level 5 appears as level_complete.
    KSSDK::LogLevelEnd(6, 1, 1, "campaign", 30, false, "lose", {});
    // The mirror waits with the queue: the three level calls add nothing to the ad network until
    // both providers have reported.
    EXPECT_EQ(network->TrackedEvents().size(), 1u) << "only the app's opening so far";
    KSEvent::Tracking::OnProviderReady(Provider::Firebase);
    KSEvent::Tracking::OnProviderReady(Provider::AppsFlyer);

    std::vector<std::string> tracked;
    // Flattens each event to its name and first data pair; app_open carries no data, so its name
    // stands alone.
    for (const auto& e : network->TrackedEvents())
        tracked.push_back(e.Name + (e.Data.empty() ? "" : " " + e.Data[0].first + "=" + e.Data[0].second));
    EXPECT_EQ(tracked, (std::vector<std::string>{"app_open", "level_start value=5", "level_complete value=5"}));
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "[AppLovin] TrackEvent level_start | value=5"));
    EXPECT_EQ(delivered.front(), "KSFirebaseTrackingService:level_start") << "Firebase has it too";
}

} // namespace
