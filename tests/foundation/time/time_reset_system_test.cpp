/*
 * Checks how the calendar reset system notices a new UTC day, week or month and how it counts down
 * to the next one. A check compares the stored last login time with the clock, raises the events
 * for the boundaries crossed, and then moves the reference to the present. The reference is
 * therefore loaded and the clock set before each check. Weeks begin on Monday here. The per-frame
 * entry point does the same work, but on a fraction of the frames.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/clock.h"
#include "engine/scene/scene.h"
#include "foundation/time/time_reset_system.h"
#include "support/expect_log.h"

namespace {

using namespace std::chrono;
using marlow::TimeResetSystem;

// Counts from midnight UTC of the date, so no local time zone or daylight saving enters the cases.
TimeResetSystem::UtcTime At(year_month_day date, hours h, minutes m = minutes(0)) { return sys_days(date) + h + m; }

TEST(TimeResetSystem, RaisesEachChangeOfTheCalendarOnceInOrder) {
    struct Case {
        const char* Name;
        TimeResetSystem::UtcTime LastSave;
        TimeResetSystem::UtcTime Now;
        std::string Expected; // the events in order
    };
    // An event tells that a boundary was crossed, not how many: three days away give one "day",
    // seven weeks give one of each. 31 December 2025 and 1 January 2026 lie in the same
    // Monday-based week, so that new year has no "week", while 1 January 2024 is itself a Monday.
    // In the last two rows the reference lies ahead of the clock, and a date that differs
    // backwards raises nothing.
    const Case cases[] = {
        {"Sunday night to Monday", At(2024y / March / 10, hours(23), minutes(59)),
         At(2024y / March / 11, hours(0), minutes(1)), "day week "},
        {"New year on a Wednesday", At(2025y / December / 31, hours(12)), At(2026y / January / 1, hours(0), minutes(5)),
         "day month "},
        {"New year over a Monday", At(2023y / December / 31, hours(12)), At(2024y / January / 1, hours(1)),
         "day week month "},
        {"Three days away", At(2024y / March / 12, hours(9)), At(2024y / March / 15, hours(9)), "day "},
        {"Weeks away", At(2024y / March / 12, hours(9)), At(2024y / April / 30, hours(9)), "day week month "},
        {"Earlier the same day", At(2024y / March / 12, hours(1)), At(2024y / March / 12, hours(23)), ""},
        {"Clock set back", At(2024y / March / 12, hours(9)), At(2024y / March / 2, hours(9)), ""},
        {"Reference in a later month", At(2024y / April / 2, hours(9)), At(2024y / March / 30, hours(9)), ""},
    };
    for (const Case& c : cases) {
        // A new system for each row keeps the handlers and the reference of one row out of the
        // next.
        TimeResetSystem system;
        std::string told;
        system.OnNewDay.Add([&] { told += "day "; });
        system.OnNewWeek.Add([&] { told += "week "; });
        system.OnNewMonth.Add([&] { told += "month "; });
        system.LoadLastLoginTime(c.LastSave);
        engine::Clock::Main().UseVirtualUtc(c.Now);
        system.CheckForTimeBasedReset();
        EXPECT_EQ(told, c.Expected) << c.Name;
        // The reference moves to the present even when nothing was raised. After the clock is set
        // back, later days are thus counted from the earlier date.
        EXPECT_EQ(system.LastLoginTime(), c.Now) << c.Name;
        told.clear();
        system.CheckForTimeBasedReset();
        EXPECT_EQ(told, "") << c.Name << ": a second check raises nothing";
    }
}

TEST(TimeResetSystem, TheOldReferenceHoldsWhileTheEventsRun) {
    TimeResetSystem system;
    const auto lastSave = At(2024y / March / 10, hours(22));
    system.LoadLastLoginTime(lastSave);
    engine::Clock::Main().UseVirtualUtc(At(2024y / March / 11, hours(8)));
    TimeResetSystem::UtcTime seen{};
    // A handler can still read the old login time, for instance to work out how long the player
    // was away. Moving the reference before raising the events would take that from it. The
    // variable starts at the epoch, so the comparison also fails if the handler does not run.
    system.OnNewDay.Add([&] { seen = system.LastLoginTime(); });
    system.CheckForTimeBasedReset();
    EXPECT_EQ(seen, lastSave);
    EXPECT_TRUE(testsupport::LoggedExactly(engine::LogLevel::Info, "reset Day TimeResetSystem"));
}

TEST(TimeResetSystem, CountdownsRunToTheNextMidnightMondayAndFirstOfTheMonth) {
    TimeResetSystem system;
    engine::Clock::Main().UseVirtualUtc(At(2024y / March / 10, hours(22))); // a Sunday
    // Called again after each change of the clock, before the getters are read.
    system.CalculateCountdowns();
    EXPECT_EQ(system.TimeUntilNextDay(), hours(2));
    // The midnight after a Sunday also starts the Monday week, so both countdowns agree.
    EXPECT_EQ(system.TimeUntilNextWeek(), hours(2));
    engine::Clock::Main().UseVirtualUtc(At(2023y / February / 15, hours(12)));
    system.CalculateCountdowns();
    // February 2023 has 28 days: 12 hours to the 16th, then 13 days to 1 March.
    EXPECT_EQ(system.TimeUntilNextMonth(), days(13) + hours(12));
    EXPECT_EQ(system.TimeUntilNextDay(), hours(12));
    EXPECT_EQ(system.TimeUntilNextWeek(), days(4) + hours(12)); // a Wednesday
    engine::Clock::Main().UseVirtualUtc(At(2024y / December / 31, hours(18)));
    system.CalculateCountdowns();
    // The month after December is January of the next year, six hours away.
    EXPECT_EQ(system.TimeUntilNextMonth(), hours(6));
}

TEST(TimeResetSystem, StartOfWeekGoesBackToMonday) {
    EXPECT_EQ(TimeResetSystem::GetStartOfWeek(At(2024y / March / 10, hours(15)), TimeResetSystem::Monday),
              At(2024y / March / 4, hours(0))); // a Sunday goes back six days
    // A Monday is its own start of the week; just the time of day is dropped.
    EXPECT_EQ(TimeResetSystem::GetStartOfWeek(At(2024y / March / 11, hours(15)), TimeResetSystem::Monday),
              At(2024y / March / 11, hours(0)));
    // With weeks from Sunday, Wednesday the 13th goes back three days.
    EXPECT_EQ(TimeResetSystem::GetStartOfWeek(At(2024y / March / 13, hours(15)), TimeResetSystem::Sunday),
              At(2024y / March / 10, hours(0)));
}

TEST(TimeResetSystem, LooksAtTheCalendarOnEverySixtiethFrameOnly) {
    engine::World world;
    TimeResetSystem system;
    int days = 0;
    std::vector<TimeResetSystem::Duration> countdowns;
    system.OnNewDay.Add([&] { ++days; });
    system.OnUpdateDayCountdown.Add([&](TimeResetSystem::Duration left) { countdowns.push_back(left); });
    world.GetClock().UseVirtualUtc(At(2024y / March / 10, hours(23), minutes(59)));
    system.LoadLastLoginTime(world.GetClock().UtcNow());
    // It is now 00:01 on the 11th while the reference is still on the 10th, so a new day is
    // waiting from the first frame.
    world.GetClock().JumpUtc(minutes(2));
    for (int frame = 0; frame < 120; ++frame) {
        world.Frame(1.0 / 60, false);
        system.UpdateCountdownTime();
        // The count is read after Frame has advanced it. Midnight has passed, yet nothing may be
        // raised before frame 60.
        if (world.GetClock().FrameCount() < 60) EXPECT_EQ(days, 0) << "frame " << world.GetClock().FrameCount();
    }
    // Frames 60 and 120 both look. The first moves the reference, so the second finds no new day
    // but still reports a countdown.
    EXPECT_EQ(days, 1);
    ASSERT_EQ(countdowns.size(), 2u);
    // The frames between the two looks advance virtual time, so less is left at the second one.
    EXPECT_LT(countdowns[1], countdowns[0]);
}

} // namespace
