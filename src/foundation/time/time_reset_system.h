// One shared notion of when a new UTC day, week (Monday 00:00) and month begins: events when the calendar moves on
// since the last check, and the time left until each next boundary for the countdown labels.
#pragma once

#include <chrono>

#include "engine/core/clock.h"
#include "engine/core/event.h"

namespace marlow {

class TimeResetSystem {
public:
    using Duration = std::chrono::system_clock::duration;
    using UtcTime = engine::Clock::UtcTime;

    // Day numbers run Sunday 0 to Saturday 6.
    static constexpr int Sunday = 0;
    static constexpr int Monday = 1;
    // The calendar is looked at on every this many frames.
    static constexpr uint64_t CheckEveryFrames = 60;

    Duration TimeUntilNextDay() const { return timeUntilNextDay_; }
    void SetTimeUntilNextDay(Duration value) { timeUntilNextDay_ = value; }
    Duration TimeUntilNextWeek() const { return timeUntilNextWeek_; }
    void SetTimeUntilNextWeek(Duration value) { timeUntilNextWeek_ = value; }
    Duration TimeUntilNextMonth() const { return timeUntilNextMonth_; }
    void SetTimeUntilNextMonth(Duration value) { timeUntilNextMonth_ = value; }

    engine::Event<> OnNewDay;
    engine::Event<> OnNewWeek;
    engine::Event<> OnNewMonth;
    engine::Event<Duration> OnUpdateDayCountdown;
    engine::Event<Duration> OnUpdateWeekCountdown;
    engine::Event<Duration> OnUpdateMonthCountdown;

    // Takes the reference instant: the player record's lastLoginTime, the time of the last save.
    void LoadLastLoginTime(UtcTime lastLoginTime) { _lastLoginTime = lastLoginTime; }
    UtcTime LastLoginTime() const { return _lastLoginTime; }

    // Every frame; acts on frames whose number is a multiple of 60: the calendar check, then the countdowns.
    void UpdateCountdownTime();
    // Raises the day, week and month events (each at most once) when the UTC date moved on since the reference
    // instant, then moves the reference to now. The game manager also runs it before a save on pause, focus loss
    // and quit, so that a day change is never stamped over unseen.
    void CheckForTimeBasedReset();
    void CalculateCountdowns();

    // 00:00 UTC of the most recent startOfWeek day at or before the date.
    static UtcTime GetStartOfWeek(UtcTime date, int startOfWeek);

private:
    void ResetDay(UtcTime currentTime);

    Duration timeUntilNextDay_{};
    Duration timeUntilNextWeek_{};
    Duration timeUntilNextMonth_{};
    UtcTime _lastLoginTime{};
};

} // namespace marlow
