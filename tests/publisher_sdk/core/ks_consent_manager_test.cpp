#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "publisher_sdk/core/sdk_test_support.h"
#include "support/expect_log.h"

namespace {

using namespace testsupport;
using Consent::KSConsentManager;
using platform::vendors::ConsentStandIn;
using Behaviour = ConsentStandIn::Behaviour;

// Answers are counted, not just flagged, so a callback that ran twice would show as 2.
class ConsentTest : public testing::Test {
protected:
    ConsentStandIn& Platform() { return *ConsentStandIn::Main(); }
    void Request() {
        KSConsentManager::Instance().RequestConsent([this](bool isConsent, bool isATT) {
            ++answers;
            consent = isConsent;
            att = isATT;
        });
    }
    std::string FunnelResult() {
        const auto& state = KSInitFunnel::State(KSInitFunnel::Step::Consent);
        return state.Completed ? state.Result.value_or("<none>") : "<open>";
    }

    SdkWorld sdk;
    int answers = 0;
    bool consent = false, att = false;
};

TEST_F(ConsentTest, NotRequiredAnswersAtOnceAndTheGameRunsAgain) {
    Request();
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(consent);
    EXPECT_TRUE(att);
    EXPECT_EQ(FunnelResult(), "not_required");
    EXPECT_EQ(engine::Clock::Main().TimeScale(), 1);
    const auto& attStep = KSInitFunnel::State(KSInitFunnel::Step::Att);
    // Extra is dereferenced below, so the test has to stop here if it is empty.
    ASSERT_TRUE(attStep.Completed && attStep.Extra);
    EXPECT_EQ(std::get<std::string>(attStep.Extra->at("att_status")), "na");
    EXPECT_EQ(std::get<int64_t>(attStep.Extra->at("prompt_shown")), 0);
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "[Consent] Deliver (ump) — isConsent: True, ATT: True"));
}

TEST_F(ConsentTest, SilenceFailsOpenAfterFiveRealSecondsWithTheGamePaused) {
    Platform().Script(Behaviour::Silence);
    Request();
    EXPECT_EQ(engine::Clock::Main().TimeScale(), 0) << "the game waits";
    // 4.9 s and then 0.2 s make 5.1 s, which puts the five-second limit between the two checks.
    // The time scale is 0 meanwhile, so the limit must be counted in unscaled time or it would
    // never run out.
    sdk.Run(4.9);
    EXPECT_EQ(answers, 0);
    sdk.Run(0.2);
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(consent);
    EXPECT_TRUE(att);
    EXPECT_EQ(FunnelResult(), "timeout");
    EXPECT_EQ(engine::Clock::Main().TimeScale(), 1);
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "[Consent] Không có phản hồi sau 5s"));
}

TEST_F(ConsentTest, ARequiredFormWaitsForThePlayerHoweverLong) {
    Platform().Script(Behaviour::Required);
    Request();
    ASSERT_TRUE(Platform().FormShowing());
    // Sixty seconds is twelve times the limit that applies while the platform is silent.
    sdk.Run(60);
    EXPECT_EQ(answers, 0) << "no timeout while the form is on screen";
    Platform().AnswerForm(false);
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(consent) << "the player's own answer";
    EXPECT_EQ(FunnelResult(), "form_done");
    EXPECT_EQ(engine::Clock::Main().TimeScale(), 1);
    // Once answered, the platform knows it; the privacy button can open the form again.
    EXPECT_TRUE(KSConsentManager::Instance().IsConsentFormAvailable());
    // This is a different question from the isConsent the callback got: it holds here although the
    // callback received false.
    EXPECT_TRUE(KSConsentManager::Instance().HasConsentForAds());
}

TEST_F(ConsentTest, TheFormLoadIsWatchedAndALateErrorChangesNothing) {
    // Here the load of the form is what never answers, and the same five-second limit ends it.
    Platform().Script(Behaviour::SilentLoad);
    Request();
    sdk.Run(5.1);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(FunnelResult(), "timeout");
    // An error that arrives after the timeout finished the exchange is ignored; a second delivery too.
    KSInitFunnel::Complete(KSInitFunnel::Step::Consent, std::string("error"));
    EXPECT_EQ(FunnelResult(), "timeout");
}

TEST(ConsentErrors, EveryPlatformErrorStillLetsTheStartGoOn) {
    for (Behaviour behaviour : {Behaviour::UpdateError, Behaviour::LoadError, Behaviour::ShowError}) {
        // Each behaviour gets a fresh world, so the funnel and clock checks below start from a new
        // request every time.
        SdkWorld world;
        ConsentStandIn::Main()->Script(behaviour);
        int calls = 0;
        KSConsentManager::Instance().RequestConsent([&](bool isConsent, bool isATT) {
            ++calls;
            EXPECT_TRUE(isConsent);
            EXPECT_TRUE(isATT);
        });
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(KSInitFunnel::State(KSInitFunnel::Step::Consent).Result.value_or(""), "error");
        EXPECT_EQ(engine::Clock::Main().TimeScale(), 1);
    }
    // All three errors leave the same funnel result, "error"; only the log tells which stage
    // failed.
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "[Consent] UMP update error: "));
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "[Consent] Error loading consent form: "));
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "[Consent] Error showing consent form: "));
}

TEST_F(ConsentTest, PrivacyOptionsAnswerFalseAtOnceWhenNotRequired) {
    Request();
    std::optional<bool> shown;
    KSConsentManager::Instance().ShowPrivacyOptionsForm([&](bool ok) { shown = ok; });
    // An empty optional does not equal false, so this one check proves both that the callback ran
    // and that it answered false.
    EXPECT_EQ(shown, false);
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "Privacy options form not required."));
}

} // namespace
