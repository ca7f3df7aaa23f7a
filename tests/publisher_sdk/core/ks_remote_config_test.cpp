#include <gtest/gtest.h>

#include "engine/json/record.h"
#include "publisher_sdk/core/ks_internet_checker.h"
#include "publisher_sdk/core/sdk_test_support.h"
#include "support/expect_log.h"

namespace {

using namespace testsupport;
using Analytics::RemoteConfig::KSRemoteConfigFirebase;
using platform::vendors::RemoteConfigStandIn;

struct BannerTuning {
    int Seconds = 0;
    std::string Position;
    RECORD(Seconds, Position)
};

class RemoteConfigTest : public testing::Test {
protected:
    RemoteConfigTest() {
        // Each value is JSON text, so a string carries its own quotes: "words" reads as hello, and
        // "empty" is a present but empty string.
        RemoteConfigStandIn::WriteTemplate({{"zero", "0"},
                                            {"five", "5"},
                                            {"empty", "\"\""},
                                            {"on", "true"},
                                            {"tuning", R"({"Seconds": 30, "Position": "bottom"})"},
                                            {"words", "\"hello\""}});
        KSRemoteConfigFirebase::Instance().RegisterEvent();
    }
    // The buses outlive the test: listeners on its locals go with it.
    ~RemoteConfigTest() override {
        KSEvent::RemoteConfig::OnRemoteConfigFetched.Clear();
        KSPublicEvent::RemoteConfig::OnRemoteConfigFetched.Clear();
    }
    void FirebaseBecomesReady() {
        // The flag is set before the event is raised, so a listener that looks at it during the
        // raise already finds it true.
        KSEvent::InitEvent::FirebaseReady = true;
        KSEvent::InitEvent::FirebaseInitComplete();
        sdk.Frames(3);
    }

    SdkWorld sdk;
};

TEST_F(RemoteConfigTest, BeforeTheFirstFetchEveryReaderGivesItsDefault) {
    EXPECT_FALSE(KSSDK::IsRemoteConfigReady());
    EXPECT_EQ(KSSDK::GetRemoteConfigInt("five", 9), 9);
    EXPECT_TRUE(KSSDK::GetRemoteConfigBool("on", true));
    // The template holds true for this key, so getting false here shows the answer is the caller's
    // default and not a stored value.
    EXPECT_FALSE(KSSDK::GetRemoteConfigBool("on", false));
    EXPECT_EQ(KSSDK::GetRemoteConfigString("words", "x"), "x");
    EXPECT_EQ(KSSDK::GetRemoteConfigValue<BannerTuning>("tuning", {7, "top"}).Seconds, 7);
}

TEST_F(RemoteConfigTest, FetchedValuesAreReadWithTheCallersDefaultsForWhatIsMissing) {
    int fetched = 0, announced = 0;
    KSEvent::RemoteConfig::OnRemoteConfigFetched.Add([&] { ++fetched; });
    KSPublicEvent::RemoteConfig::OnRemoteConfigFetched.Add([&] { ++announced; });
    FirebaseBecomesReady();
    KSPublicEvent::RemoteConfig::OnRemoteConfigFetched.Clear();
    ASSERT_TRUE(KSSDK::IsRemoteConfigReady());
    EXPECT_EQ(fetched, 1);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(KSInitFunnel::State(KSInitFunnel::Step::RemoteConfig).Result, "success");
    EXPECT_TRUE(KSSDK::GetRemoteConfigBool("absent", true));
    EXPECT_EQ(KSSDK::GetRemoteConfigInt("zero", 5), 0);
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "remote int zero = 0"));
    EXPECT_EQ(KSSDK::GetRemoteConfigInt("words", 5), 5) << "not a number";
    // A key that is present but holds an empty string is treated like a missing one.
    EXPECT_EQ(KSSDK::GetRemoteConfigString("empty", "fallback"), "fallback");
    EXPECT_EQ(KSSDK::GetRemoteConfigString("words", "fallback"), "hello");
    const BannerTuning tuning = KSSDK::GetRemoteConfigValue<BannerTuning>("tuning", {7, "top"});
    EXPECT_EQ(tuning.Seconds, 30);
    EXPECT_EQ(tuning.Position, "bottom");
    EXPECT_EQ(KSSDK::GetRemoteConfigValue<BannerTuning>("words", {7, "top"}).Seconds, 7) << "not a JSON object";
    // The typed getter differs from GetRemoteConfigInt here: the same stored 0 comes back as 0
    // from the int getter with default 5, but as the default 7 from this one.
    EXPECT_EQ(KSSDK::GetRemoteConfigValue<int>("zero", 7), 7) << "a zero value gives the default";
}

TEST_F(RemoteConfigTest, AnOfflineStartFetchesWhenTheNetworkComesBackAndOnlyThen) {
    platform::Network::Pretend(platform::Reachability::None);
    Utils::KSInternetChecker::AutoStart();
    // With the network already gone, this first fetch fails and closes the funnel step as "fail".
    // The later success makes the config ready.
    FirebaseBecomesReady();
    EXPECT_FALSE(KSSDK::IsRemoteConfigReady());
    EXPECT_EQ(KSInitFunnel::State(KSInitFunnel::Step::RemoteConfig).Result, "fail");
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "[Firebase Remote Config] Fetch failed: the network is unreachable"));
    platform::Network::Pretend(platform::Reachability::LocalArea);
    // Just over five seconds, so that one check of the internet checker falls inside the run.
    sdk.Run(5.1);
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "[InternetChecker] Network restored"));
    ASSERT_TRUE(KSSDK::IsRemoteConfigReady());
    EXPECT_EQ(KSSDK::GetRemoteConfigInt("five", 0), 5);
    // Once fetched, later restorations leave the values alone.
    const int fetches = RemoteConfigStandIn::Main()->FetchCount();
    platform::Network::Pretend(platform::Reachability::None);
    // The loss needs its own run: the checker compares states at its checks, so a loss and return
    // between two of them would raise no restoration and prove nothing about the fetch count.
    sdk.Run(5.1);
    platform::Network::Pretend(platform::Reachability::LocalArea);
    sdk.Run(5.1);
    EXPECT_EQ(RemoteConfigStandIn::Main()->FetchCount(), fetches);
}

TEST_F(RemoteConfigTest, ASilentServerLeavesTheStepToItsTimeout) {
    // Silence means neither success nor failure is reported, so the step's own time limit is all
    // that can close it.
    RemoteConfigStandIn::Main()->Script(RemoteConfigStandIn::Behaviour::Silence);
    FirebaseBecomesReady();
    sdk.Run(10.1);
    EXPECT_EQ(KSInitFunnel::State(KSInitFunnel::Step::RemoteConfig).Result, "timeout");
    EXPECT_FALSE(KSSDK::IsRemoteConfigReady());
}

TEST_F(RemoteConfigTest, AFailingAnswerGivesTheDefaultWithAWarning) {
    // The real reader is unsubscribed first, so the throwing listener below is the one that
    // answers.
    KSRemoteConfigFirebase::Instance().DestroyEvent();
    KSEvent::RemoteConfig::OnGetRemoteConfigBool.Add(
        [](const std::string&, bool) -> bool { throw std::runtime_error("broken"); });
    EXPECT_TRUE(KSSDK::GetRemoteConfigBool("on", true));
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "[RemoteConfig] Lỗi khi lấy giá trị int cho key: on. Error: broken"));
    // The fixture's destructor clears just the two fetched events, so this bus has to be emptied
    // here or the throwing listener would stay for later tests.
    KSEvent::RemoteConfig::OnGetRemoteConfigBool.Clear();
}

} // namespace
