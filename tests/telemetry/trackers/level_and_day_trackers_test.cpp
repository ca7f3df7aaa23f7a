/*
 * Checks two trackers that derive a number for analytics: the level last reached in the campaign
 * and the days since the first open. The level tracker reads the current profile and the static
 * campaign configuration, and its output is read back from the recorded user properties. The day
 * tracker works from a date text in the preferences, so its cases write that text first and then
 * ask for the count.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "../../campaign/model/campaign_fixture.h"
#include "../../progression/current_profile.h"
#include "engine/core/format.h"
#include "foundation/config/config_manager.h"
#include "platform/preferences.h"
#include "telemetry/telemetry_fixture.h"
#include "telemetry/trackers/active_day_tracker.h"

namespace {

using KestrelSDK::KSValueText;
using marlow::ActiveDayTracker;
using marlow::ConfigManager;
using marlow::CurrentLevelTracker;
using testsupport::TelemetryWorld;

// The "current_level" texts sent so far, in order.
std::vector<std::string> CurrentLevels(const TelemetryWorld& sdk) {
    std::vector<std::string> sent;
    for (const auto& properties : sdk.userProperties) {
        // Property sets without this key are skipped, as other code may send user properties on
        // the same bus.
        auto it = properties.find("current_level");
        if (it != properties.end()) sent.push_back(KSValueText(it->second));
    }
    return sent;
}

TEST(CurrentLevelTracker, SendsEachNewLevelOnceAndOnlyOnceAnalyticsRuns) {
    TelemetryWorld sdk;
    marlow::testing::CurrentProfile profile;
    // The campaign configuration is static, so the old one is put back at the end for the tests
    // that follow.
    const auto previous = ConfigManager::CampaignConfig();
    ConfigManager::SetCampaignConfig(marlow::testing::SmallCampaign({{"forest", 3}, {"docks", 3}}));
    profile.Data().CurrentChapterId = "docks";
    profile.Data().CurrentLevelInChapter = 2; // the fifth level of the campaign

    CurrentLevelTracker tracker;
    tracker.TrySend();
    EXPECT_TRUE(CurrentLevels(sdk).empty()) << "nothing before analytics has started";

    sdk.StartAnalytics();
    // The attempt made before the start must not mark the level as sent, or this one would stay
    // silent. Forest's 3 levels plus 2 in docks make 5, and the one before it is 4.
    tracker.TrySend();
    tracker.TrySend();
    EXPECT_EQ(CurrentLevels(sdk), std::vector<std::string>{"4"})
        << "before any run start: the level before the current one, sent once";

    CurrentLevelTracker::MarkLevelStarted(7);
    tracker.TrySend();
    // A negative level is raised to 0 and still counts as new after 7, so it is sent.
    CurrentLevelTracker::MarkLevelStarted(-3);
    tracker.TrySend();
    EXPECT_EQ(CurrentLevels(sdk), (std::vector<std::string>{"4", "7", "0"}));
    ConfigManager::SetCampaignConfig(previous);
}

TEST(ActiveDayTracker, CountsWholeDaysFromAStoredFirstOpenAndReplacesAMalformedOne) {
    TelemetryWorld sdk;
    const auto today = std::chrono::sys_days(marlow::LocalToday());
    // Subtracting in whole days before converting to a calendar date keeps this right across month
    // and year ends.
    const std::chrono::year_month_day threeDaysAgo{today - std::chrono::days(3)};
    const std::string key(ActiveDayTracker::FirstOpenDateKey);
    const std::string stored =
        engine::Format("{0:D4}-{1:D2}-{2:D2}", static_cast<int>(threeDaysAgo.year()),
                       static_cast<unsigned>(threeDaysAgo.month()), static_cast<unsigned>(threeDaysAgo.day()));
    platform::Preferences::SetString(key, stored);
    EXPECT_EQ(ActiveDayTracker::ActiveDay(), 3);
    EXPECT_EQ(platform::Preferences::GetString(key), stored) << "a readable date is kept";

    // A real date in another layout is treated as malformed, not reinterpreted.
    platform::Preferences::SetString(key, "03/01/2020");
    EXPECT_EQ(ActiveDayTracker::ActiveDay(), 0) << "with no earlier save file the first open becomes today";
    EXPECT_EQ(std::chrono::sys_days(ActiveDayTracker::LoadOrInitFirstOpenDate()), today);
}

} // namespace
