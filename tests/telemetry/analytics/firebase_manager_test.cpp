/*
 * Drives FirebaseManager through a faked telemetry world and checks its start, the two copies of
 * an event, the stored ids and the ad revenue windows, along with the values and texts that
 * DataParameterTracking keeps. The start needs the SDK ready and then some frames to finish; until
 * then queued actions wait and user properties are not passed on, while an event's mirror goes out
 * regardless. LastSdk and Named read the copy handed to the SDK, LastMirror the other, and the two
 * can differ in names and in the form of the level.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/core/clock.h"
#include "platform/device.h"
#include "platform/preferences.h"
#include "platform/vendors/analytics/analytics_service.h"
#include "platform/vendors/crash_reports/crash_reporter.h"
#include "support/expect_log.h"
#include "telemetry/analytics/data_parameter_tracking.h"
#include "telemetry/telemetry_fixture.h"

namespace {

using KestrelSDK::KSValueText;
using marlow::FirebaseManager;
using marlow::TrackingLevel;
using platform::vendors::GameAnalytics;
using testsupport::TelemetryWorld;

// Id and index differ, so a test can tell by the value which of them an event carries: 2-5 in the
// mirror, 14 in the SDK's copy.
const TrackingLevel Level25{"2-5", 14};

TEST(FirebaseManagerStart, StartsOnceAfterTheSdkAndFinishesTwoFramesLater) {
    TelemetryWorld sdk;
    sdk.StartSdk();
    auto& manager = sdk.AddAnalyticsManager(false);
    sdk.Frames(1);
    int successes = 0;
    manager.OnInitSuccess.Add([&] { ++successes; });
    int queued = 0;
    manager.CheckInitAndExecute(FirebaseManager::MakeAction([&] { ++queued; }));
    manager.Init();
    // Init returns before the start is done and later frames finish it, so the state is checked on
    // both sides of the frames.
    EXPECT_FALSE(manager.IsInitProcessFinished());
    sdk.Frames(3);
    EXPECT_TRUE(manager.IsInitProcessFinished());
    EXPECT_TRUE(manager.IsInitSuccess());
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(queued, 1) << "the action ran once";
    EXPECT_EQ(platform::vendors::CrashReporter::UserId(), platform::Device::UniqueId());
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Info, "Firebase | KSSDK ready, Crashlytic finished!"));
    manager.Init();
    sdk.Frames(3);
    EXPECT_EQ(successes, 1) << "a second Init starts nothing";

    // A copy in a later scene goes; the first keeps its state.
    auto& copy = sdk.AddAnalyticsManager();
    // The later copy may be gone after this frame, so the test compares its address and reads
    // nothing from it.
    sdk.Frames(1);
    EXPECT_EQ(FirebaseManager::Instance(), &manager);
    EXPECT_NE(&copy, &manager);
    EXPECT_TRUE(manager.IsInitProcessFinished());

    // Resetting forgets what the analytics service collected.
    auto standIn = std::make_unique<platform::vendors::AnalyticsStandIn>();
    auto& analytics = *standIn;
    platform::vendors::AnalyticsService::Use(std::move(standIn));
    manager.Reset();
    ASSERT_EQ(analytics.Recent().size(), 1u);
    EXPECT_EQ(analytics.Recent()[0].Kind, "reset");
    platform::vendors::AnalyticsService::Use(nullptr);
}

TEST(FirebaseManagerStart, AnActionPassedTwiceBeforeTheStartRunsOnceWhenItSucceeds) {
    TelemetryWorld sdk;
    auto& manager = sdk.AddAnalyticsManager(false);
    sdk.Frames(1);
    int runs = 0;
    // The handle is kept because it is the action's identity: passed twice while waiting it is
    // queued once, whereas a second MakeAction gives an action of its own.
    const auto action = FirebaseManager::MakeAction([&] { ++runs; });
    manager.CheckInitAndExecute(action);
    manager.CheckInitAndExecute(action);
    // Adding 10 keeps the two actions apart in the sum: 1 + 10 = 11, where a doubled first action
    // would give 12.
    manager.CheckInitAndExecute(FirebaseManager::MakeAction([&] { runs += 10; }));
    EXPECT_EQ(runs, 0) << "nothing runs before the SDK is ready";
    sdk.StartSdk();
    sdk.Frames(3);
    ASSERT_TRUE(manager.IsInitProcessFinished());
    EXPECT_EQ(runs, 11) << "the same action is queued once, another one on its own";
    // Having run from the queue does not use the action up: passed again after the start, it runs
    // once more, without waiting for a frame.
    manager.CheckInitAndExecute(action);
    EXPECT_EQ(runs, 12) << "once started, an action runs at once";
}

TEST(FirebaseManagerStart, WithoutFirebaseTheStartFailsOnceAndOnlyTheMirrorIsSent) {
    TelemetryWorld sdk;
    sdk.StartSdk(false);
    auto& manager = sdk.AddAnalyticsManager();
    sdk.Frames(1);
    int failures = 0;
    manager.OnInitFail.Add([&] { ++failures; });
    manager.Init();
    sdk.Frames(3);
    // Finished and successful are separate states: a failed start still finishes, and finishing is
    // what lets user properties through.
    EXPECT_TRUE(manager.IsInitProcessFinished());
    EXPECT_FALSE(manager.IsInitSuccess());
    EXPECT_EQ(failures, 1);
    sdk.events.clear();
    FirebaseManager::RunStartEvent(Level25, 1, 7, 30);
    EXPECT_TRUE(sdk.events.empty());
    ASSERT_NE(TelemetryWorld::LastMirror("run_start"), nullptr);
    manager.SetUserProperties("user_alias", "Kit");
    EXPECT_FALSE(sdk.userProperties.empty()) << "the start has ended: properties go through";
}

TEST(FirebaseManagerSending, AnEventGoesTwiceWithTheLevelAsIndexAndAsId) {
    TelemetryWorld sdk;
    sdk.StartAnalytics(false);
    FirebaseManager::UpgradeGearEvent(Level25, "Sword_01", 95, 300, 4, 3);
    const auto* copy = sdk.LastSdk("upgrade_gear");
    ASSERT_NE(copy, nullptr);
    // The keys are compared in the order they were added, not sorted, so moving a parameter within
    // the event breaks this.
    EXPECT_EQ(TelemetryWorld::Keys(copy->Parameters),
              (std::vector<std::string>{"level_id", "codename_gear", "total_playtime", "coin_spent", "blueprint_spent",
                                        "next_level"}));
    // std::get throws if the value has another type, so this also holds the index to a 32-bit
    // integer; the mirror's values are compared as text.
    EXPECT_EQ(std::get<int32_t>(copy->Parameters.at("level_id")), 14);
    const auto* mirror = TelemetryWorld::LastMirror("upgrade_gear");
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(TelemetryWorld::MirrorText(*mirror, "level_id"), "2-5");
    EXPECT_EQ(TelemetryWorld::MirrorText(*mirror, "coin_spent"), "300");
}

TEST(FirebaseManagerSending, BeforeTheSdkIsReadyOnlyTheMirrorIsSentAndPropertiesWait) {
    TelemetryWorld sdk;
    auto& manager = sdk.AddAnalyticsManager();
    sdk.Frames(1);
    // Init comes before StartSdk here: frames alone do not finish the start, and it completes once
    // the SDK is ready, with no second Init.
    manager.Init();
    sdk.Frames(2);
    FirebaseManager::AdsShowEvent("energy_refill", Level25, 12);
    EXPECT_EQ(sdk.LastSdk("ads_show"), nullptr);
    ASSERT_NE(TelemetryWorld::LastMirror("ads_show"), nullptr);
    EXPECT_FALSE(manager.IsInitProcessFinished()) << "the start waits for the SDK";
    manager.SetUserProperties("user_alias", "Kit");
    EXPECT_TRUE(sdk.userProperties.empty()) << "properties set before the start has finished are dropped";
    sdk.StartSdk();
    sdk.Frames(3);
    EXPECT_TRUE(manager.IsInitProcessFinished());
    FirebaseManager::AdsShowEvent("energy_refill", Level25, 12);
    EXPECT_NE(sdk.LastSdk("ads_show"), nullptr);
}

TEST(FirebaseManagerSending, TheKeysOfEachEventFollowItsOwnRules) {
    TelemetryWorld sdk;
    auto& manager = sdk.StartAnalytics(false);

    marlow::RunEndData run;
    run.Level = Level25;
    run.ClockTimer = 12.5f;
    FirebaseManager::RunEndEvent(run);
    EXPECT_EQ(TelemetryWorld::MirrorText(*TelemetryWorld::LastMirror("run_end"), "clock_timer"), "12.5");
    run.ClockTimer = 3;
    FirebaseManager::RunEndEvent(run);
    EXPECT_EQ(TelemetryWorld::MirrorText(*TelemetryWorld::LastMirror("run_end"), "clock_timer"), "3");
    EXPECT_EQ(KSValueText(sdk.LastSdk("run_end")->Parameters.at("looted_reward")), "0,0");

    // The rating 4 is passed both times, but cancel sends the action alone.
    FirebaseManager::RatingEvent("cancel", 4);
    EXPECT_EQ(TelemetryWorld::Keys(sdk.LastSdk("rating_popup")->Parameters), std::vector<std::string>{"action"});
    FirebaseManager::RatingEvent("rate", 4);
    EXPECT_EQ(TelemetryWorld::Keys(sdk.LastSdk("rating_popup")->Parameters),
              (std::vector<std::string>{"action", "rating"}));

    // The key of the source goes with the event: spent_source for coin_spent, earn_source for
    // coin_earn.
    FirebaseManager::EconomyEvent("coin_spent", Level25, 10, "equipment_upgrade", 300);
    EXPECT_TRUE(sdk.LastSdk("coin_spent")->Parameters.contains("spent_source"));
    FirebaseManager::EconomyEvent("coin_earn", Level25, 10, "daily_reward", 300);
    EXPECT_TRUE(sdk.LastSdk("coin_earn")->Parameters.contains("earn_source"));

    // An empty detail is left out of both copies rather than sent as empty text.
    FirebaseManager::GameplayActionEvent(1, 2, 3, 0, "move", 4, 1, 2, 0, 60, "");
    EXPECT_FALSE(sdk.LastSdk("gameplay_action")->Parameters.contains("detail"));
    EXPECT_EQ(TelemetryWorld::MirrorText(*TelemetryWorld::LastMirror("gameplay_action"), "detail"), "<absent>");

    // The custom-event path: the mirror's "level_id" is the id, the SDK's the index.
    FirebaseManager::DailyMissionClaimEvent("kill_10", 3, Level25);
    EXPECT_EQ(std::get<int32_t>(sdk.LastSdk("daily_mission_claim")->Parameters.at("level_id")), 14);
    EXPECT_EQ(TelemetryWorld::MirrorText(*TelemetryWorld::LastMirror("daily_mission_claim"), "level_id"), "2-5");

    // The tutorial events differ between the copies.
    FirebaseManager::ShowTutorialEvent("7");
    EXPECT_NE(sdk.LastSdk("ftue_show_tut_7"), nullptr);
    EXPECT_NE(TelemetryWorld::LastMirror("show_tut_7"), nullptr);

    manager.LogEvent("empty_map", marlow::TrackingParameters());
    ASSERT_NE(sdk.LastSdk("empty_map"), nullptr);
    EXPECT_TRUE(sdk.LastSdk("empty_map")->Parameters.empty());
}

TEST(FirebaseManagerSending, AFailingSendBecomesTheErrorEventAndNeverReachesTheCaller) {
    TelemetryWorld sdk;
    sdk.StartAnalytics(false);
    // The switch is static, so it is turned off again before the checks; left on, it could reach
    // the tests after this one.
    GameAnalytics::SetFailing(true);
    EXPECT_NO_THROW(FirebaseManager::MergeGearEvent(Level25, "Sword_01", 5, "rare"));
    EXPECT_NO_THROW(FirebaseManager::ShowTutorialEvent("3"));
    GameAnalytics::SetFailing(false);
    std::vector<std::string> reported;
    // The failure is reported through the SDK under the mirror's name: show_tut_3, without the
    // ftue_ that the SDK's copy carries.
    for (const auto& e : sdk.Named("error_event"))
        reported.push_back(KSValueText(e.Parameters.at("event_name")));
    EXPECT_EQ(reported, (std::vector<std::string>{"merge_gear", "show_tut_3"}));
    EXPECT_NE(sdk.LastSdk("merge_gear"), nullptr) << "the SDK copy had gone before the mirror failed";
}

TEST(FirebaseManagerIdentity, TheUserIdIsMadeOnceAndKeepsAStoredDeviceId) {
    platform::Preferences::SetString("DeviceID", "older-device");
    // UserID runs first because it creates and stores the IdGuid that the next lines read back.
    // The result is the two stored values joined by an underscore; 36 characters are a GUID's 32
    // hex digits and four hyphens.
    const std::string first = FirebaseManager::UserID();
    EXPECT_EQ(first, platform::Preferences::GetString("IdGuid") + "_older-device");
    EXPECT_EQ(platform::Preferences::GetString("IdGuid").size(), 36u);
    EXPECT_EQ(FirebaseManager::UserID(), first);
    EXPECT_EQ(FirebaseManager::GetTotalPlaytimeSeconds(), 0) << "no game manager";
}

// Needs preferences that hold neither key. Unlike UserID, the plain getters leave the preferences
// as they were, so a caller who needs a lasting id has to go through UserID or the setters.
TEST(FirebaseManagerIdentity, ReadingTheIdsStoresNothingAndWritingStoresThem) {
    EXPECT_FALSE(FirebaseManager::IdGuid().empty());
    EXPECT_EQ(FirebaseManager::DeviceID(), platform::Device::UniqueId());
    EXPECT_FALSE(platform::Preferences::HasKey("IdGuid"));
    EXPECT_FALSE(platform::Preferences::HasKey("DeviceID"));
    EXPECT_NE(FirebaseManager::IdGuid(), FirebaseManager::IdGuid()) << "each read without a stored value is fresh";
    FirebaseManager::SetIdGuid("guid-1");
    FirebaseManager::SetDeviceID("device-1");
    EXPECT_EQ(FirebaseManager::IdGuid(), "guid-1");
    EXPECT_EQ(FirebaseManager::UserID(), "guid-1_device-1");
}

TEST(DataParameterTracking, ARepeatedKeyKeepsOneValueAndTwoTexts) {
    marlow::DataParameterTracking bag;
    bag.AddParam("a", int32_t{1});
    // The second add replaces the value and its type, a number by a text, while the debug texts
    // keep both adds in order. Three adds therefore leave two parameters and three texts, the flag
    // being stored as the text True.
    bag.AddParam("a", "two");
    bag.AddParam("flag", true);
    EXPECT_EQ(bag.Parameters.size(), 2u);
    EXPECT_EQ(std::get<std::string>(bag.Parameters.at("a")), "two");
    EXPECT_EQ(std::get<std::string>(bag.Parameters.at("flag")), "True");
    EXPECT_EQ(bag.GetDataShow(), "{[a: 1], [a: two], [flag: True], }");
    // A null text still gets its key, so a reader finds an entry without a value rather than no
    // entry.
    const char* none = nullptr;
    bag.AddParam("none", none);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(bag.Parameters.at("none"))) << "no text stays no value";
    EXPECT_EQ(bag.dataShowDebugParams.back().Value, "");
}

// Numbers are written as the user's device writes them: with its own decimal separator.
TEST(DataParameterTracking, NumberTextsFollowTheUsersNumberFormat) {
    const char* before = std::getenv("LC_ALL");
    const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    setenv("LC_ALL", "pt_BR.UTF-8", 1);
    marlow::DataParameterTracking bag;
    bag.AddParam("f", 1.5f);
    bag.AddParam("d", 0.25);
    bag.AddParam("i", int32_t{1500});
    TelemetryWorld sdk;
    sdk.StartAnalytics(false);
    FirebaseManager::AppFlyerOnConversionDataSuccessUserProperty({{"af_cost_value", 0.75}});
    if (saved)
        setenv("LC_ALL", saved->c_str(), 1);
    else
        unsetenv("LC_ALL");
    // The texts were made as the parameters were added: read after LC_ALL is restored, they still
    // have the comma. The integer 1500 gets no thousands mark.
    EXPECT_EQ(bag.GetDataShow(), "{[f: 1,5], [d: 0,25], [i: 1500], }");
    EXPECT_DOUBLE_EQ(std::get<double>(bag.Parameters.at("d")), 0.25) << "the typed value is the number itself";
    const auto* mirror = TelemetryWorld::LastMirror("AFUserProperty");
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(TelemetryWorld::MirrorText(*mirror, "p_af_cost_value"), "0,75");
}

TEST(FirebaseManagerRevenue, EachTwoMinuteWindowEndsWithOneRevenueEvent) {
    TelemetryWorld sdk;
    sdk.StartAnalytics(false);
    engine::Clock& clock = engine::Clock::Main();
    clock.UseVirtualUtc(std::chrono::sys_days(std::chrono::year(2026) / 3 / 1));
    FirebaseManager::TrySendEventAdRevenue();
    EXPECT_FALSE(FirebaseManager::LastDateTotalAdsRev().empty()) << "the first check opens a window";
    EXPECT_EQ(sdk.LastSdk("ComboAdsRevenue"), nullptr);
    FirebaseManager::AddDataAdRevenue(0.25);
    FirebaseManager::AddDataAdRevenue(0.5);
    sdk.Frames(2);
    EXPECT_DOUBLE_EQ(FirebaseManager::TotalAdRevenue(), 0.75);
    // At 119 s the window is still open; one second more makes 120, and reaching the bound is
    // enough to end it.
    clock.JumpUtc(std::chrono::seconds(119));
    FirebaseManager::TrySendEventAdRevenue();
    EXPECT_EQ(sdk.LastSdk("ComboAdsRevenue"), nullptr);
    clock.JumpUtc(std::chrono::seconds(1));
    FirebaseManager::TrySendEventAdRevenue();
    const auto* combo = sdk.LastSdk("ComboAdsRevenue");
    ASSERT_NE(combo, nullptr);
    EXPECT_DOUBLE_EQ(std::get<double>(combo->Parameters.at("value")), 0.75);
    EXPECT_EQ(std::get<std::string>(combo->Parameters.at("currency")), "USD");
    // Sending empties the total, 0.25 + 0.5 = 0.75 before it, and starts the next window, so
    // another 120 s bring a second event.
    EXPECT_DOUBLE_EQ(FirebaseManager::TotalAdRevenue(), 0);
    clock.JumpUtc(std::chrono::seconds(120));
    FirebaseManager::TrySendEventAdRevenue();
    EXPECT_EQ(sdk.Named("ComboAdsRevenue").size(), 2u) << "an empty window still reports 0";
}

} // namespace
