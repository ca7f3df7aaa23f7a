/*
 * Feeds the init funnel with step reports in different orders, at different times and from another
 * thread, and checks the events that reach a sink. Completed steps are held until every step
 * before them in the funnel is complete and a sink is attached, then go out in funnel order. The
 * start step is the exception: it goes to the analytics service first and uses the sink only when
 * that fails. The fixture makes it fail by default, so sdk_init_start is normally the first entry
 * in sent. Launch count, timeouts and the list of issues are checked on the same path.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/preferences.h"
#include "platform/vendors/analytics/analytics_service.h"
#include "publisher_sdk/core/sdk_test_support.h"
#include "support/expect_log.h"

namespace {

using namespace testsupport;
using Step = KSInitFunnel::Step;
using platform::vendors::AnalyticsService;
using platform::vendors::AnalyticsStandIn;

// An analytics service whose direct path fails, as on a device without it.
class NoDirectPath : public AnalyticsStandIn {
public:
    // The funnel catches this exception and logs its text, then leaves the start step to the sink.
    void LogEvent(const std::string&, const std::vector<platform::vendors::AnalyticsParameter>&) override {
        throw std::runtime_error("no analytics classes");
    }
};

// The destructor body runs before the members are destroyed, so a clock that captured this is gone
// before now is.
class FunnelTest : public testing::Test {
protected:
    FunnelTest() { AnalyticsService::Use(std::make_unique<NoDirectPath>()); }
    ~FunnelTest() override {
        AnalyticsService::Use(nullptr);
        KSInitFunnel::UseClock(nullptr);
    }

    // The funnel's stopwatch on a steady clock of the test's own, which moves only when told.
    void HoldTheClock() {
        // The atomic is read as raw ticks of the steady clock. It is atomic because the funnel may
        // ask for the time on another thread.
        KSInitFunnel::UseClock(
            [this] { return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(now.load())); });
    }
    void Advance(int milliseconds) {
        // Milliseconds are turned into the clock's own ticks; with nanosecond ticks, 800 ms adds
        // 800'000'000.
        now += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::milliseconds(milliseconds))
                   .count();
    }
    std::atomic<std::chrono::steady_clock::rep> now{1'000'000'000};

    void Attach() {
        // Attaching also delivers what is already waiting, so a test may attach before or after it
        // completes steps.
        KSInitFunnel::AttachSink(
            [this](const std::string& name, const KSParams& parameters) { sent.push_back({name, parameters}); });
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : sent)
            names.push_back(e.Name);
        return names;
    }

    SdkWorld sdk;
    std::vector<LoggedEvent> sent;
};

TEST_F(FunnelTest, StepsGoOutInOrderAndWaitForTheFirstOpenOne) {
    KSInitFunnel::Begin();
    Attach();
    // Ads and consent are reported before firebase and have to wait. Completing firebase releases
    // firebase and consent; completing att then releases att and ads.
    KSInitFunnel::CompleteAds("success", "max");
    KSInitFunnel::Complete(Step::Consent, std::string("not_required"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"sdk_init_start"})) << "firebase is still open";
    KSInitFunnel::Complete(Step::Firebase);
    KSInitFunnel::Complete(Step::Att);
    EXPECT_EQ(Names(), (std::vector<std::string>{"sdk_init_start", "sdk_init_firebase", "sdk_init_consent",
                                                 "sdk_init_att", "sdk_init_ads"}));
    // The start step went through the sink because the direct path failed, with its own parameters only.
    const KSParams& start = sent[0].Parameters;
    EXPECT_EQ(std::get<int64_t>(start.at("launch_index")), 1);
    EXPECT_EQ(Text(start, "net_type"), "wifi");
    EXPECT_EQ(Text(start, "sdk_version"), "4.1.1-beta.3");
    // The start is where the stopwatch begins, so it carries no reach time.
    EXPECT_FALSE(start.contains("elapsed_ms"));
    EXPECT_EQ(Text(sent[4].Parameters, "ad_network"), "max");
    EXPECT_EQ(Text(sent[2].Parameters, "result"), "not_required");
    // A second completion keeps the first result.
    KSInitFunnel::CompleteAds("timeout", "none");
    EXPECT_EQ(KSInitFunnel::State(Step::Ads).Result, "success");
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "[InitFunnel] sdk_init_start native: no analytics classes"));
}

TEST_F(FunnelTest, TheStartGoesStraightToTheAnalyticsServiceAndNotAgainThroughTheSink) {
    // Replaces the failing service of the fixture. The cast below is valid because this exact type
    // has just been installed.
    AnalyticsService::Use(std::make_unique<AnalyticsStandIn>());
    auto& analytics = static_cast<AnalyticsStandIn&>(AnalyticsService::Current());
    KSInitFunnel::Begin();
    const auto events = analytics.Events();
    ASSERT_EQ(events.size(), 1u);
    const auto& start = events[0];
    EXPECT_EQ(start.Name, "sdk_init_start");
    // The parameters arrive as an ordered list here, so they are checked by position.
    ASSERT_EQ(start.Parameters.size(), 3u);
    EXPECT_EQ(start.Parameters[0].Name, "launch_index");
    EXPECT_EQ(std::get<int64_t>(start.Parameters[0].Value), 1);
    EXPECT_EQ(std::get<std::string>(start.Parameters[1].Value), "wifi");
    EXPECT_EQ(std::get<std::string>(start.Parameters[2].Value), "4.1.1-beta.3");
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "[InitFunnel] sdk_init_start (native)"));
    Attach();
    KSInitFunnel::Complete(Step::Firebase);
    // The sink was attached after the start had already gone out directly, so firebase is the
    // first event it sees.
    EXPECT_EQ(Names(), (std::vector<std::string>{"sdk_init_firebase"}));
}

TEST_F(FunnelTest, ReachTimesNeverGoBackAndUnstartedStepsTakeNoTime) {
    HoldTheClock();
    KSInitFunnel::Begin();
    KSInitFunnel::Started(Step::Consent);
    Advance(800);
    KSInitFunnel::Complete(Step::Consent, std::string("obtained")); // at 800 ms
    Advance(400);
    KSInitFunnel::Complete(Step::Firebase); // at 1200 ms, before consent in the funnel
    KSInitFunnel::Complete(Step::Att);
    Attach();
    // The four are start, firebase, consent and att, which gives the indices used below.
    ASSERT_EQ(sent.size(), 4u);
    const KSParams& firebase = sent[1].Parameters;
    const KSParams& consent = sent[2].Parameters;
    EXPECT_EQ(std::get<int64_t>(firebase.at("elapsed_ms")), 1200);
    // Consent was done at 800 ms but follows firebase, which was reached at 1200 ms, so its reach
    // time is raised to 1200. Its step time stays its own, 800 ms from Started to Complete.
    EXPECT_EQ(std::get<int64_t>(consent.at("elapsed_ms")), 1200);
    EXPECT_EQ(std::get<int64_t>(consent.at("step_ms")), 800);
    EXPECT_EQ(std::get<int64_t>(firebase.at("step_ms")), 0) << "firebase was never marked started";
}

TEST_F(FunnelTest, TimesAreReadAtTheCallOnTheCallersThreadNotByTheFrame) {
    HoldTheClock();
    KSInitFunnel::Begin();
    Attach();
    // These three come before ads in the funnel; with them closed, ads goes out at once as the
    // fifth event, index 4.
    for (Step step : {Step::Firebase, Step::Consent, Step::Att})
        KSInitFunnel::Complete(step);
    // Within one frame: the stopwatch moves between the calls although the frame clock does not.
    KSInitFunnel::Started(Step::Ads);
    Advance(30);
    KSInitFunnel::CompleteAds("success", "max");
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(std::get<int64_t>(sent[4].Parameters.at("step_ms")), 30);
    // A report from another thread keeps the time it was made at, not the time the main thread takes it up.
    KSInitFunnel::Started(Step::RemoteConfig);
    Advance(1000);
    // The join makes sure the report is made before the clock moves on by another 2000 ms.
    std::thread([] { KSInitFunnel::Complete(Step::RemoteConfig, std::string("success")); }).join();
    Advance(2000);
    // The report from the other thread is taken up by the main thread in this frame.
    sdk.Frames(1);
    ASSERT_EQ(sent.size(), 6u);
    // 1000 ms and not 3000, because the time was read at the call. The elapsed time is the 30 ms
    // of ads plus these 1000 ms.
    EXPECT_EQ(std::get<int64_t>(sent[5].Parameters.at("step_ms")), 1000);
    EXPECT_EQ(std::get<int64_t>(sent[5].Parameters.at("elapsed_ms")), 1030);
}

TEST_F(FunnelTest, TheDoneStepNamesTheIssuesAndClosesWhatNeverAnsweredAfterFifteenSeconds) {
    KSInitFunnel::Begin();
    Attach();
    for (Step step : {Step::Firebase, Step::Att})
        KSInitFunnel::Complete(step);
    KSInitFunnel::Complete(Step::Consent, std::string("timeout")); // consent's issue counts too
    KSInitFunnel::Complete(Step::RemoteConfig, std::string("fail"));
    // Done is reported while ads and appsflyer are still open, so it waits and starts the limit
    // for them.
    KSInitFunnel::Complete(Step::Done);
    // 14.9 s and then 0.2 s put the fifteen-second limit between the two checks. Until then the
    // sink has start, firebase, consent and att; remote_config is complete but held behind ads.
    sdk.Run(14.9);
    EXPECT_EQ(sent.size(), 4u) << "ads is still open";
    sdk.Run(0.2);
    ASSERT_EQ(sent.size(), 8u);
    EXPECT_EQ(sent[7].Name, "sdk_init_done");
    // Remote_config failed before ads timed out, yet ads is named first: the list does not follow
    // the order of the reports.
    EXPECT_EQ(Text(sent[7].Parameters, "issues"), "consent:timeout,ads:timeout,remote_config:fail,appsflyer:timeout");
    EXPECT_FALSE(sent[7].Parameters.contains("step_ms"));
    // An ads step closed by the time limit still carries a network name, "none".
    EXPECT_EQ(Text(sent[4].Parameters, "ad_network"), "none");
}

TEST_F(FunnelTest, IssuesAreNoneWithoutFailuresAndNeverLongerThanAHundredCharacters) {
    KSInitFunnel::Begin();
    KSInitFunnel::Complete(Step::Firebase, std::string("fail")); // firebase and att have no issue names
    KSInitFunnel::Complete(Step::Att, std::string("error"));
    EXPECT_EQ(KSInitFunnel::Issues(), "none");
    // One entry such as network_sdk_0:fail has 18 characters, so the twelve would need 229 with
    // their commas. Five whole entries take 94; a length of exactly 100 shows that the text is cut
    // at the limit and not at the last whole entry.
    for (int i = 0; i < 12; ++i)
        KSInitFunnel::AddIssue("network_sdk_" + std::to_string(i), "fail");
    KSInitFunnel::AddIssue("network_sdk_0", "fail");
    EXPECT_EQ(KSInitFunnel::Issues().size(), 100u);
    EXPECT_TRUE(KSInitFunnel::Issues().starts_with("network_sdk_0:fail,network_sdk_1:fail,"));
}

TEST_F(FunnelTest, TheSecondLaunchOfTheInstallCountsTwo) {
    KSInitFunnel::Begin();
    EXPECT_EQ(KSInitFunnel::LaunchIndex(), 1);
    // Clears the funnel's state in memory, while the launch count stays in the preferences and
    // goes on from 1 to 2.
    KSInitFunnel::ResetState(); // the next launch
    KSInitFunnel::Begin();
    EXPECT_EQ(KSInitFunnel::LaunchIndex(), 2);
    EXPECT_EQ(platform::Preferences::GetInt(KSInitFunnel::LaunchIndexKey), 2);
}

TEST_F(FunnelTest, AStepTimeoutLosesToARealResultAndASinkFailureIsLogged) {
    KSInitFunnel::Begin();
    KSInitFunnel::StartTimeout(Step::AppsFlyer);
    KSInitFunnel::StartTimeout(Step::RemoteConfig);
    KSInitFunnel::Complete(Step::AppsFlyer, std::string("success"));
    // Both step timeouts run out within these 10.1 s. AppsFlyer already has its result and keeps
    // it; remote_config has none and is closed as "timeout".
    sdk.Run(10.1);
    EXPECT_EQ(KSInitFunnel::State(Step::AppsFlyer).Result, "success");
    EXPECT_EQ(KSInitFunnel::State(Step::RemoteConfig).Result, "timeout");
    // The start step is still waiting for a sink, so attaching one sends it at once and meets the
    // exception. The funnel logs it and goes on: firebase is still offered to the same sink and
    // logged in its turn.
    KSInitFunnel::AttachSink([](const std::string&, const KSParams&) { throw std::runtime_error("disk full"); });
    KSInitFunnel::Complete(Step::Firebase);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "[InitFunnel] sdk_init_start: disk full"));
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "[InitFunnel] sdk_init_firebase: disk full"));
}

} // namespace
