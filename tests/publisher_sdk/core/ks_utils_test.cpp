/*
 * Checks the small helpers the SDK stands on: its log, stored preferences, formatting and screen
 * sizes, the internet checker and the event bus. Results are read back from where the helpers
 * leave them, such as the engine's log history or the platform preferences. The checker is driven
 * by pretending a network state and running a simulated world past its next check. The bus tests
 * settle what a raise does with repeated, removed, destroyed and throwing subscribers.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/device.h"

#include "engine/ui/canvas.h"
#include "platform/device.h"
#include "platform/preferences.h"
#include "publisher_sdk/core/ks_internet_checker.h"
#include "publisher_sdk/core/ks_playerpref_helper.h"
#include "publisher_sdk/core/ks_utils.h"
#include "publisher_sdk/core/sdk_test_support.h"
#include "support/expect_log.h"

namespace {

using namespace testsupport;
using Utils::KSLogHelper;
using Utils::KSPlayerprefHelper;
using Utils::KSUtils;

TEST(SdkLog, EachKindHasItsHeadAndWarningsStayAtTheInfoLevel) {
    KSLogHelper::Log("one");
    KSLogHelper::TrackingLog("two");
    KSLogHelper::Warning("three");
    KSLogHelper::Error("four");
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "KestrelSDK | [KS SDK] [LOG] one"));
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "KestrelSDK | [KS SDK] [Tracking] two"));
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "KestrelSDK | [KS SDK] [WARNING] three"));
    EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Warning, "three"));
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "KestrelSDK | [KS SDK] [ERROR] four"));
    // Compared whole, because a search for part of the text would not show the space that ends the
    // message.
    EXPECT_EQ(engine::Log::History().back().Message, "KestrelSDK | [KS SDK] [ERROR] four ");
}

TEST(SdkPreferences, MalformedTextFallsBackAsEachGetterSays) {
    KSPlayerprefHelper::SetVector2("v2", {1.5f, -2});
    EXPECT_EQ(KSPlayerprefHelper::GetVector2("v2"), glm::vec2(1.5f, -2));
    // Three numbers do not fit a two-part vector. The text counts as malformed and the caller's
    // default comes back, not the first two numbers.
    platform::Preferences::SetString("v2", "1,2,3");
    EXPECT_EQ(KSPlayerprefHelper::GetVector2("v2", {9, 9}), glm::vec2(9, 9));
    EXPECT_EQ(KSPlayerprefHelper::GetVector3("absent", {1, 2, 3}), glm::vec3(1, 2, 3));
    platform::Preferences::SetString("c", "red");
    EXPECT_EQ(KSPlayerprefHelper::GetColor("c", glm::vec4(1)), glm::vec4(0)) << "four zeros, not the default";
    KSPlayerprefHelper::SetBool("b", true);
    EXPECT_TRUE(KSPlayerprefHelper::GetBool("b"));
    EXPECT_TRUE(KSPlayerprefHelper::GetBool("absent bool", true));
    platform::Preferences::SetString("list", "not a list");
    EXPECT_EQ(KSPlayerprefHelper::GetList<int>("list", {4, 5}), (std::vector<int>{4, 5}));
    EXPECT_EQ(platform::Preferences::GetString("list"), "not a list") << "the store is left alone";
    // A missing key is different from a malformed one: the default is returned and also stored, as
    // "[1]", while malformed text is left as it was.
    EXPECT_EQ(KSPlayerprefHelper::GetList<int>("new list", {1}), (std::vector<int>{1}));
    EXPECT_EQ(platform::Preferences::GetString("new list"), "[1]");
    KSPlayerprefHelper::ResetData("new list");
    EXPECT_FALSE(platform::Preferences::HasKey("new list"));
}

TEST(SdkUtils, ValuesFormatTheSameWhateverTheLanguageAndTheMRecFallsBackToTheDisplaysDpi) {
    EXPECT_EQ(KSUtils::FormatObject(1.5f), "1.5");
    EXPECT_EQ(KSUtils::FormatObject(false), "false");
    EXPECT_EQ(KSUtils::FormatObject(int64_t{-12}), "-12");
    EXPECT_EQ(KSUtils::FormatObject(KSValue{}), "");
    // Counts matching lines, so that the check can compare before and after and does not depend on
    // what was logged earlier.
    const auto densityWarnings = [] {
        int count = 0;
        for (const auto& entry : engine::Log::History())
            count += entry.Message.find("[MREC] GetScreenDensity failed: ") != std::string::npos;
        return count;
    };
    const int before = densityWarnings();
    EXPECT_EQ(KSUtils::GetScreenDensity(), 1.0f);
    EXPECT_EQ(KSUtils::GetMRecSize(), glm::vec2(300, 250));
    // Two warnings because GetMRecSize asks for the density again itself: one from the direct call
    // and one from the size.
    EXPECT_EQ(densityWarnings(), before + 2) << "every failing call says so";
    platform::Device::OverrideScreenDpi(240);
    EXPECT_FLOAT_EQ(KSUtils::GetScreenDensity(), 1.5f) << "240 dots per inch over the 160 of density one";
    // The base size of 300 by 250 is multiplied by the density: 300 * 1.5 = 450 and 250 * 1.5 =
    // 375.
    EXPECT_EQ(KSUtils::GetMRecSize(), glm::vec2(450, 375));
    platform::Device::OverrideScreenDpi(0);
    EXPECT_EQ(KSUtils::GetScreenDensity(), 1.0f) << "a display that reports no dpi";
    // Takes the override away again, so the density falls back to 1 for the position below.
    platform::Device::OverrideScreenDpi(-1);
    engine::ui::Screen::SetSize({1080, 1920});
    // The given point becomes the centre of the ad, so half its size is taken off: 540 - 150 = 390
    // and 960 - 125 = 835. Because 960 is half the screen height, the result is the same whichever
    // edge y is counted from.
    EXPECT_EQ(KSUtils::ScreenToMRecPosAdmob({540, 960}), glm::vec2(390, 835));
    const std::string id = KSUtils::GetDeviceId();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_of("abcdef"), std::string::npos) << "upper-case hexadecimal";
}

TEST(InternetChecker, ReportsEachChangeSeenAtAFiveSecondCheck) {
    SdkWorld sdk;
    int lost = 0, restored = 0;
    ScopedListener hearLoss(KSEvent::Network::OnNetworkLost, [&] { ++lost; });
    ScopedListener hearReturn(KSEvent::Network::OnNetworkRestored, [&] { ++restored; });
    Utils::KSInternetChecker::AutoStart();
    ASSERT_NE(Utils::KSInternetChecker::Live(), nullptr);
    // Lost and back between two checks: nothing to say.
    platform::Network::Pretend(platform::Reachability::None);
    sdk.Run(2);
    platform::Network::Pretend(platform::Reachability::LocalArea);
    // Together with the two seconds above this passes the first check at five seconds, which finds
    // the network as it was at the start.
    sdk.Run(3.1);
    EXPECT_EQ(lost + restored, 0);
    platform::Network::Pretend(platform::Reachability::None);
    // Spans several checks, all offline; only the first differs from the state before it, so one
    // loss is counted.
    sdk.Run(15);
    EXPECT_EQ(lost, 1) << "staying offline is one loss";
    EXPECT_EQ(restored, 0);
}

TEST(InternetChecker, AListenerThatThrowsDoesNotEndTheWatch) {
    SdkWorld sdk;
    int restored = 0;
    ScopedListener failOnLoss(KSEvent::Network::OnNetworkLost, [] { throw std::runtime_error("listener broke"); });
    ScopedListener hearReturn(KSEvent::Network::OnNetworkRestored, [&] { ++restored; });
    Utils::KSInternetChecker::AutoStart();
    platform::Network::Pretend(platform::Reachability::None);
    sdk.Run(5.1);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "[InternetChecker] listener broke"));
    platform::Network::Pretend(platform::Reachability::LocalArea);
    // Brings the total to 10.1 seconds, just past the second check. It happens only if the
    // exception from the first was caught inside the watch.
    sdk.Run(5);
    EXPECT_EQ(restored, 1) << "the next check still runs";
}

TEST(SdkBus, SubscribersRunInOrderAndLapseWithTheirObjects) {
    KSDelegate<void()> bus;
    bus(); // nobody listens: nothing happens
    std::vector<int> calls;
    struct Listener {
        std::vector<int>* Calls;
        void Hear() { Calls->push_back(1); }
    } listener{&calls};
    bus.Add(listener, &Listener::Hear);
    bus.Add(listener, &Listener::Hear);
    bus();
    EXPECT_EQ(calls.size(), 2u) << "added twice, called twice";
    // Removes one of the two equal entries, not both, so each Add needs its own Remove.
    bus.Remove(listener, &Listener::Hear);
    calls.clear();
    bus();
    EXPECT_EQ(calls.size(), 1u);
    // A scene object that is destroyed stops listening.
    SdkWorld sdk;
    struct Part : engine::Component {
        int Heard = 0;
        void Hear() { ++Heard; }
    };
    Part& part = sdk.world.ActiveScene().CreateNode("part").Add<Part>();
    // Drops the plain listener, so that HasSubscribers below answers for the scene object alone.
    bus.Clear();
    bus.Add(part, &Part::Hear);
    part.GetNode().Destroy();
    sdk.Frames(1);
    EXPECT_FALSE(bus.HasSubscribers());
    // A failing subscriber stops the raise and reaches the raiser.
    bus.Add([] { throw std::runtime_error("bad module"); });
    // The bus does not catch for its subscribers, so a raiser that must carry on has to catch for
    // itself, as the internet checker does when it logs a broken listener.
    EXPECT_THROW(bus(), std::runtime_error);
}

} // namespace
