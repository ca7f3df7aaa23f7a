/*
 * Drives the static run clock through its public calls and checks the shown time, the raw minutes
 * and the past-midnight flag. The clock outlives a test, so the fixture clears it before and after
 * each one and then drops the config override. Inside a test the clock ignores changes until
 * InitForRun or RestoreForRun has started it. Where no config is set, the expected values rest on
 * a 06:00 entry and segments of ten minutes.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/config/config_manager.h"
#include "run/building_clock.h"

namespace {

using marlow::BuildingTimeConfig;
using marlow::BuildingTimeRunState;

class BuildingClock : public testing::Test {
protected:
    // No clock of an earlier test's run is still going.
    void SetUp() override { BuildingTimeRunState::Clear(); }
    void TearDown() override {
        BuildingTimeRunState::Clear();
        marlow::ConfigManager::SetBuildingTimeConfig(nullptr);
    }
};

TEST_F(BuildingClock, ARunFromSixReachesMidnightAfter108SegmentsAndHidesAfterFour) {
    BuildingTimeRunState::InitForRun();
    EXPECT_EQ(BuildingTimeRunState::FormatDisplayTime(), "06:00");
    // 06:00 is minute 360, and 107 segments of ten minutes bring it to 1430, the last stop before
    // midnight.
    for (int segment = 0; segment < 107; ++segment)
        BuildingTimeRunState::AdvanceOneTimeUnit();
    EXPECT_EQ(BuildingTimeRunState::FormatDisplayTime(), "23:50");
    EXPECT_FALSE(BuildingTimeRunState::IsPastMidnight());
    BuildingTimeRunState::AdvanceOneTimeUnit();
    EXPECT_EQ(BuildingTimeRunState::FormatDisplayTime(), "00:00");
    EXPECT_TRUE(BuildingTimeRunState::IsPastMidnight());
    for (int segment = 0; segment < 24; ++segment)
        BuildingTimeRunState::AdvanceOneTimeUnit();
    EXPECT_EQ(BuildingTimeRunState::FormatDisplayTime(), "04:00");
    // 04:00 is still shown; the step to 04:10 is the first hidden one.
    BuildingTimeRunState::AdvanceOneTimeUnit();
    EXPECT_TRUE(BuildingTimeRunState::IsTimeHidden());
    EXPECT_EQ(BuildingTimeRunState::FormatDisplayTime(), "--:--");
    // Hiding changes the display alone: the save still gets 04:10 as 4 * 60 + 10, without the day
    // gone by.
    EXPECT_EQ(BuildingTimeRunState::GetMinutesOfDayForSave(), 250);
}

TEST_F(BuildingClock, OnlyTheTimeOfDayIsRestored) {
    struct Case {
        int saved;
        std::string shown;
        bool pastMidnight;
    };
    // 120 lies before the 06:00 entry, so it counts as after midnight. 1860 loses its extra day
    // and becomes 420, and -1 falls back to the entry time.
    for (const Case& c : {Case{120, "02:00", true}, Case{7 * 60 + 1440, "07:00", false}, Case{-1, "06:00", false}}) {
        BuildingTimeRunState::RestoreForRun(c.saved);
        EXPECT_EQ(BuildingTimeRunState::FormatDisplayTime(), c.shown) << c.saved;
        EXPECT_EQ(BuildingTimeRunState::IsPastMidnight(), c.pastMidnight) << c.saved;
    }
}

TEST_F(BuildingClock, ARestMovesTheClockWithinItsSpanAndNeverBack) {
    BuildingTimeRunState::InitForRun();
    BuildingTimeRunState::BeginMinutesTween(60);
    BuildingTimeRunState::ApplyMinutesTween(0.5f);
    EXPECT_FLOAT_EQ(BuildingTimeRunState::GetRawMinutesOfDay(), 390);
    // Progress above 1 is held at 1, so the clock stops at 360 + 60.
    BuildingTimeRunState::ApplyMinutesTween(1.5f);
    EXPECT_FLOAT_EQ(BuildingTimeRunState::GetRawMinutesOfDay(), 420);
    BuildingTimeRunState::CommitMinutesTween();
    BuildingTimeRunState::BeginMinutesTween(-30);
    BuildingTimeRunState::ApplyMinutesTween(1);
    EXPECT_FLOAT_EQ(BuildingTimeRunState::GetRawMinutesOfDay(), 420);
}

TEST_F(BuildingClock, AnInactiveClockIgnoresEveryChange) {
    BuildingTimeRunState::AdvanceOneTimeUnit();
    BuildingTimeRunState::SetRawMinutesOfDay(500);
    BuildingTimeRunState::BeginMinutesTween(30);
    BuildingTimeRunState::CommitMinutesTween();
    EXPECT_FLOAT_EQ(BuildingTimeRunState::GetRawMinutesOfDay(), 0);
    EXPECT_FALSE(BuildingTimeRunState::IsPastMidnight());
}

TEST_F(BuildingClock, SettingsOutOfRangeReadAsTheNearestValidOnes) {
    auto config = std::make_shared<BuildingTimeConfig>();
    // Hour 30 becomes 23 and minute -5 becomes 0; with a unit of 0 minutes, one step still moves
    // the clock by ten.
    config->EntryHour = 30;
    config->EntryMinute = -5;
    config->MinutesPerTimeUnit = 0;
    marlow::ConfigManager::SetBuildingTimeConfig(config);
    EXPECT_EQ(BuildingTimeConfig::Resolve()->GetEntryMinutesOfDay(), 23 * 60);
    BuildingTimeRunState::InitForRun();
    BuildingTimeRunState::AdvanceOneTimeUnit();
    EXPECT_EQ(BuildingTimeRunState::FormatDisplayTime(), "23:10");
    EXPECT_EQ(BuildingTimeRunState::FormatMinutesOfDay(-5), "23:55");
}

} // namespace
