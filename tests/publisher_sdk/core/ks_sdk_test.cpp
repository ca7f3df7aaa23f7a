/*
 * Takes the KSSDK object through its start in a simulated world, then checks the static calls the
 * game makes on it. A start runs from placing the component, through its first frame and the
 * consent step, to reports from the ads and tracking halves; it ends in one OnSDKReady raise and
 * one init_sdk event, forced after twenty seconds if a half stays silent. The tests steer this by
 * choosing which halves report and by advancing frames or seconds. The event buses are static, so
 * listeners that capture locals are scoped or cleared by hand.
 */
#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "foundation/config/config_test_support.h"
#include "platform/preferences.h"
#include "publisher_sdk/core/sdk_test_support.h"
#include "support/expect_log.h"

namespace {

using namespace testsupport;

class SdkStartTest : public testing::Test {
protected:
    // The SDK object as the loader scene holds it.
    KSSDK& Place() { return sdk.world.ActiveScene().CreateNode("KSSDK").Add<KSSDK>(); }

    SdkWorld sdk;
};

TEST_F(SdkStartTest, BothHalvesReportingMakesItReadyOnceWithSuccess) {
    sdk.RecordAnalytics();
    // This arranges for both halves to report once the start reaches them: IsInit is still false
    // after Place. Calling SetReady directly, as a later test does, makes the SDK ready during
    // creation instead.
    sdk.ModulesReportReady();
    int otherListeners = 0;
    ScopedListener other(KSEvent::InitEvent::OnSDKReady, [&] { ++otherListeners; });
    Place();
    EXPECT_FALSE(KSSDK::IsInit()) << "the SDK starts on its first frame";
    sdk.Frames(2);
    ASSERT_TRUE(KSSDK::IsInit());
    auto init = sdk.Named("init_sdk");
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(Text(init[0].Parameters, "success"), "true");
    EXPECT_EQ(Text(init[0].Parameters, "reason"), "none");
    EXPECT_EQ(Text(init[0].Parameters, "sdk_version"), "4.1.1-beta.3");
    // The duration varies from run to run, so only its type is checked.
    ASSERT_TRUE(std::holds_alternative<float>(init[0].Parameters.at("int_time")));
    std::vector<std::string> keys;
    for (const auto& [key, value] : init[0].Parameters)
        keys.push_back(key);
    // Parameters keep the order they were added in; sorted by name, "int_time" would come first.
    EXPECT_EQ(keys, (std::vector<std::string>{"success", "int_time", "reason", "sdk_version"}));
    EXPECT_EQ(otherListeners, 1);
    EXPECT_TRUE(KSInitFunnel::State(KSInitFunnel::Step::Done).Completed);
    // A later report of a half changes nothing but the check line.
    KSInitStateMachine::SetReady(KSInitState::Ads);
    // Twenty-five seconds also goes past the twenty-second limit, which shows that the timeout
    // adds no second report after a good start.
    sdk.Run(25);
    EXPECT_EQ(sdk.Named("init_sdk").size(), 1u);
    EXPECT_EQ(otherListeners, 1);
}

TEST(SdkReadyTimeout, AHalfThatNeverReportsIsForcedAfterTwentyRealSeconds) {
    // The flags say which halves report. In the first case ads report and tracking does not, so
    // the reason is "analytic_fail"; when both are silent the two reasons are joined by a comma,
    // mediation first.
    struct Case {
        bool Ads, Tracking;
        const char* Reason;
        const char* Warning;
    };
    for (const Case& c : {Case{true, false, "analytic_fail", "State: Analystic=❌ | Ads=✅"},
                          Case{false, true, "mediation_fail", "State: Analystic=✅ | Ads=❌"},
                          Case{false, false, "mediation_fail,analytic_fail", "State: Analystic=❌ | Ads=❌"}}) {
        SCOPED_TRACE(c.Reason);
        // Every case gets a new world. Locals are destroyed in reverse order, so the listener goes
        // before the counter it writes to, and both go before the world.
        SdkWorld world;
        world.RecordAnalytics();
        world.ModulesReportReady(c.Ads, c.Tracking);
        int otherListeners = 0;
        ScopedListener other(KSEvent::InitEvent::OnSDKReady, [&] { ++otherListeners; });
        world.world.ActiveScene().CreateNode("KSSDK").Add<KSSDK>();
        world.Frames(1);
        // A paused game does not hold the start back.
        engine::Clock::Main().SetTimeScale(0);
        // With the first frame this stays short of twenty seconds; the further second below brings
        // the total to about 20.5 and crosses the limit. Game time stands still throughout, so the
        // limit has to be counted in real time.
        world.Run(19.5);
        EXPECT_FALSE(KSSDK::IsInit());
        world.Run(1);
        // The clock is shared by all tests. The scale is restored before the ASSERT because a
        // failed ASSERT leaves the function at once and would leave the clock stopped for whatever
        // runs next.
        engine::Clock::Main().SetTimeScale(1);
        ASSERT_TRUE(KSSDK::IsInit());
        EXPECT_TRUE(Logged(engine::LogLevel::Info, "[SDK] OnSDKReady not called after 20s — forcing ready. "));
        EXPECT_TRUE(Logged(engine::LogLevel::Info, c.Warning));
        auto init = world.Named("init_sdk");
        ASSERT_EQ(init.size(), 1u);
        EXPECT_EQ(Text(init[0].Parameters, "success"), "false");
        EXPECT_EQ(Text(init[0].Parameters, "reason"), c.Reason);
        EXPECT_EQ(otherListeners, 1) << "the forced raise reaches the other listeners once";
        // The forced-ready line is the same in all three cases, so without this a later case could
        // pass on a line logged by an earlier one.
        engine::Log::ClearHistory();
    }
}

TEST_F(SdkStartTest, AMachineAlreadyReadyReportsDuringCreationWithNoTime) {
    sdk.RecordAnalytics();
    // The two states are bit flags, so one call can report both halves.
    KSInitStateMachine::SetReady(KSInitState::Analystic | KSInitState::Ads);
    Place();
    EXPECT_TRUE(KSSDK::IsInit()) << "before the first frame";
    auto init = sdk.Named("init_sdk");
    ASSERT_EQ(init.size(), 1u);
    // The report is sent before the first frame, when no start time has passed, so the duration is
    // exactly zero.
    EXPECT_EQ(std::get<float>(init[0].Parameters.at("int_time")), 0.0f);
    sdk.Run(21);
    EXPECT_EQ(sdk.Named("init_sdk").size(), 1u) << "the timeout finds the report done";
}

TEST_F(SdkStartTest, WithoutItsMainDocumentTheSdkNeverStarts) {
    // Replaces the resource store until the test ends, so the SDK cannot find its main document.
    testsupport::ScopedResourceStore emptyStore;
    sdk.ModulesReportReady();
    Place();
    // Longer than the twenty-second limit: had the timeout been armed, the SDK would have been
    // forced ready by now.
    sdk.Run(25);
    EXPECT_FALSE(KSSDK::IsInit()) << "no consent asked, no timeout armed";
    EXPECT_EQ(platform::vendors::ConsentStandIn::Main()->UpdateCount(), 0);
    EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Info, "[SDK] Start"));
}

TEST_F(SdkStartTest, ModulesThatThrowAreLoggedAndDoNotStopEachOther) {
    bool trackingStarted = false, consentFailed = false;
    KSEvent::InitEvent::ConsentInitComplete.Add([](bool) { throw std::runtime_error("no network SDK"); });
    ScopedListener tracking(KSEvent::Tracking::OnInitTracking, [&](bool, bool) {
        // Set before the throw, so the flag shows that tracking was reached even though the ads
        // step had thrown.
        trackingStarted = true;
        throw std::runtime_error("no analytics");
    });
    ScopedListener consent(KSEvent::Consent::OnConsentFailed, [&] { consentFailed = true; });
    Place();
    sdk.Frames(1);
    EXPECT_TRUE(trackingStarted);
    EXPECT_TRUE(consentFailed);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "[SDK] Ads initialization failed: no network SDK"));
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "[SDK] Tracking initialization failed: no analytics"));
}

TEST_F(SdkStartTest, ASecondSdkDestroysItselfAndStartsNothing) {
    KSSDK& first = Place();
    sdk.Frames(1);
    // Taken after the first SDK's own request, so any rise in the count would come from the second
    // one.
    int consentRequests = platform::vendors::ConsentStandIn::Main()->UpdateCount();
    KSSDK& second = sdk.world.ActiveScene().CreateNode("KSSDK copy").Add<KSSDK>();
    sdk.Frames(2);
    EXPECT_EQ(KSSDK::Instance(), &first);
    EXPECT_EQ(platform::vendors::ConsentStandIn::Main()->UpdateCount(), consentRequests);
    (void)second;
    // By now the second component is gone and its reference must not be used, so the check looks
    // the node up by name.
    EXPECT_EQ(sdk.world.FindNode("KSSDK copy"), nullptr);
}

TEST_F(SdkStartTest, BeforeTheAdsModuleOnlyANativeFullScreenShowAnswers) {
    std::string failure;
    bool rewarded = false, closed = false, complete = false;
    KSSDK::ShowRewarded(
        "energy_refill", "campaign", 3, [&] { rewarded = true; }, {},
        [&](const std::string& reason) { failure = reason; });
    EXPECT_FALSE(rewarded);
    EXPECT_EQ(failure, "") << "neither callback is called";
    KSSDK::ShowInterstitial("level_end", "campaign", 3, "default", {}, [&] { complete = true; });
    EXPECT_FALSE(complete);
    // With no module listening, this call runs the closing callback itself so that the caller can
    // go on. The rewarded and interstitial calls above run none of theirs.
    KSSDK::ShowNativeInter("default", "campaign", 3, "home", [&] { closed = true; });
    EXPECT_TRUE(closed);
    EXPECT_FALSE(KSSDK::IsRewardedReady());
    EXPECT_FALSE(KSSDK::IsRemoteConfigReady());
    EXPECT_EQ(KSSDK::GetRemoteConfigInt("IsBannerAutoShow", 7), 7);
    EXPECT_FALSE(KSSDK::GetDeeplinkResult());
    // Once the module subscribes, the request is its own.
    ScopedListener module(KSEvent::Ads::ShowRewarded,
                          [&](const std::string&, const std::string&, double, KSAction onRewarded, const KSParamsRef&,
                              KSFailAction) { onRewarded(); });
    failure.clear();
    KSSDK::ShowRewarded(
        "energy_refill", "campaign", 3, [&] { rewarded = true; }, {},
        [&](const std::string& reason) { failure = reason; });
    // The listener calls onRewarded directly, so the flag is already set when ShowRewarded
    // returns.
    EXPECT_TRUE(rewarded);
    EXPECT_EQ(failure, "");
}

TEST_F(SdkStartTest, ReadyMadeEventsKeepTheirTypesAndLetAdditionalParametersWin) {
    sdk.RecordAnalytics();
    // The extra "level" entry replaces the built-in one, type included: the number 4 becomes the
    // string "1-4" but stays first in the list.
    KSSDK::LogLevelStart(4, 2, 1, "campaign", {{"level", std::string("1-4")}});
    KSSDK::LogLevelEnd(4, 2, 1, "campaign", 95, false, "killed");
    KSSDK::LogLoadingEnd("home", true, 1.25);
    ASSERT_EQ(sdk.events.size(), 3u);
    EXPECT_EQ(sdk.events[0].Name, "level_start");
    EXPECT_EQ(std::get<std::string>(sdk.events[0].Parameters.at("level")), "1-4");
    EXPECT_EQ(sdk.events[0].Parameters.begin()->first, "level") << "the replaced entry keeps its place";
    const KSParams& end = sdk.events[1].Parameters;
    // Reading with std::get throws if the variant holds another type, so these lines fix the types
    // as well as the values: success is text, the duration a 64-bit integer and is_load a 32-bit
    // one.
    EXPECT_EQ(std::get<std::string>(end.at("success")), "false");
    EXPECT_EQ(std::get<int64_t>(end.at("play_duration")), 95);
    EXPECT_EQ(std::get<int32_t>(sdk.events[2].Parameters.at("is_load")), 1);
    EXPECT_EQ(std::get<double>(sdk.events[2].Parameters.at("value")), 1.25);
}

TEST_F(SdkStartTest, OnlyTheFirstEcpmOfTheInstallIsKept) {
    EXPECT_EQ(KSSDK::GetFirstInterEcpm(), -1);
    KSSDK::RecordFirstInterEcpm(0.5);
    // The second record is ignored: 0.5 is already stored, and -1 is what a getter answers when
    // nothing is.
    KSSDK::RecordFirstInterEcpm(2.0);
    EXPECT_EQ(KSSDK::GetFirstInterEcpm(), 0.5);
    EXPECT_EQ(KSSDK::GetFirstRewardEcpm(), -1);
    // Any number style of the invariant culture reads; anything else is -1.
    const std::pair<const char*, double> styles[] = {
        {"lots", -1},     {" +2.5 ", 2.5}, {"1,234.5", 1234.5}, {"(3.25)", -3.25}, {"4-", -4},   {"7+", 7},
        {"-1.5e2", -150}, {",5", -1},      {"1.2,5", -1},       {"+-3", -1},       {"(-3)", -1}, {"", -1}};
    for (const auto& [text, value] : styles) {
        // Written straight to the preference, because the recording call keeps the first value and
        // takes numbers, not text.
        platform::Preferences::SetString(KSSDK::PrefFirstRewardEcpm, text);
        EXPECT_EQ(KSSDK::GetFirstRewardEcpm(), value) << text;
    }
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "[KSSDK] first inter eCPM recorded: 0.5"));
}

TEST_F(SdkStartTest, AppOpenAdsAreHeldBackForFourGameSecondsAfterAFullscreenAd) {
    Place();
    sdk.Frames(1);
    KSSDK::openAppAction = KSSDK::OpenAppAction::Ads;
    KSEvent::Ads::ResetAOAction();
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "reset appopen ads Ads"));
    // The two runs bracket the four-second hold: at 3.9 the mark still stands, at 4.1 it is gone.
    sdk.Run(3.9);
    EXPECT_EQ(KSSDK::openAppAction.load(), KSSDK::OpenAppAction::Ads);
    sdk.Run(0.2);
    EXPECT_EQ(KSSDK::openAppAction.load(), KSSDK::OpenAppAction::NONE);
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "reset appopen ads NONE"));

    // An ad shown during the hold keeps its mark: the earlier close's hold does not clear it, its own close does.
    KSSDK::SetOpenAppAction(KSSDK::OpenAppAction::AO);
    KSEvent::Ads::ResetAOAction();
    sdk.Run(2);
    KSSDK::SetOpenAppAction(KSSDK::OpenAppAction::Ads);
    // The first hold would end four seconds after its close; this point is five seconds after it.
    // The mark set at two seconds is still there, so a hold that runs out must notice that another
    // ad was marked meanwhile.
    sdk.Run(3);
    EXPECT_EQ(KSSDK::openAppAction.load(), KSSDK::OpenAppAction::Ads);
    KSEvent::Ads::ResetAOAction();
    sdk.Run(3.9);
    EXPECT_EQ(KSSDK::openAppAction.load(), KSSDK::OpenAppAction::Ads);
    sdk.Run(0.2);
    EXPECT_EQ(KSSDK::openAppAction.load(), KSSDK::OpenAppAction::NONE);
}

TEST_F(SdkStartTest, AnMRecWithNoTargetGoesToTheScreenOrigin) {
    // Starts away from the origin, so reading (0, 0) later shows that the event really was raised.
    glm::vec2 point{-1, -1};
    KSEvent::Ads::UpdateMRecPosition.Add([&](glm::vec2 p) { point = p; });
    KSSDK::UpdateMRecPosition(nullptr, nullptr);
    EXPECT_EQ(point, glm::vec2(0, 0));
    KSEvent::Ads::UpdateMRecPosition.Clear();
    EXPECT_EQ(KSSDK::GetMRecSize(), glm::vec2(300, 250));
}

TEST_F(SdkStartTest, RemoveAdsGoesToTheAdsModuleAndTheSwitchReadsThePreference) {
    int removed = 0;
    // With no listener the call does nothing, and it is not remembered: the count is 1 after the
    // second call, not 2.
    KSSDK::ActivateRemoveAds();
    KSEvent::Ads::RemoveAds.Add([&] { ++removed; });
    KSSDK::ActivateRemoveAds();
    KSEvent::Ads::RemoveAds.Clear();
    EXPECT_EQ(removed, 1);
    // Raising the event leaves the stored switch off; SetIsRemoveAds is what turns it on below.
    EXPECT_FALSE(KSInternalData::IsRemoveAds());
    platform::Preferences::SetInt(KSInternalData::RemoveAdsKey, 2);
    EXPECT_FALSE(KSInternalData::IsRemoveAds()) << "on only when exactly 1";
    KSInternalData::SetIsRemoveAds(true);
    EXPECT_TRUE(KSInternalData::IsRemoveAds());
}

} // namespace
