/*
 * Detects UTC calendar changes by comparing the date of the previous check with today's, and
 * measures the time left to the next midnight, Monday and first of the month. On a due frame the
 * check runs first, then the countdowns are recomputed and handed to their listeners. The
 * reference instant has to be loaded before the first check: it starts at the clock's epoch, which
 * would count as a new day, week and month.
 */
#include "foundation/time/time_reset_system.h"

#include "engine/core/log.h"

namespace marlow {
namespace {

using namespace std::chrono;

sys_days DayOf(TimeResetSystem::UtcTime time) { return floor<days>(time); }

} // namespace

void TimeResetSystem::UpdateCountdownTime() {
    if (engine::Clock::Main().FrameCount() % CheckEveryFrames != 0) return;
    CheckForTimeBasedReset();
    CalculateCountdowns();
    if (!OnUpdateDayCountdown.Empty()) OnUpdateDayCountdown.Raise(timeUntilNextDay_);
    if (!OnUpdateWeekCountdown.Empty()) OnUpdateWeekCountdown.Raise(timeUntilNextWeek_);
    if (!OnUpdateMonthCountdown.Empty()) OnUpdateMonthCountdown.Raise(timeUntilNextMonth_);
}

void TimeResetSystem::CheckForTimeBasedReset() {
    const UtcTime now = engine::Clock::Main().UtcNow();
    // Dates are compared, not hours passed: 23:59 to 00:01 is a new day, 00:01 to 23:59 is not.
    if (DayOf(_lastLoginTime) < DayOf(now)) ResetDay(now);
    // Also when the clock went back: later changes are measured from here.
    _lastLoginTime = now;
}

void TimeResetSystem::ResetDay(UtcTime currentTime) {
    // _lastLoginTime still holds the old instant while the events run.
    engine::Log::Info("reset Day TimeResetSystem");
    OnNewDay.Raise();
    // Comparing week starts makes Sunday to Monday a new week, while Monday to Saturday of one
    // week is not.
    if (GetStartOfWeek(_lastLoginTime, Monday) < GetStartOfWeek(currentTime, Monday)) OnNewWeek.Raise();
    const year_month_day last{DayOf(_lastLoginTime)};
    const year_month_day current{DayOf(currentTime)};
    // The year decides first, so December to January counts although 12 is greater than 1.
    if (last.year() < current.year() || (last.year() == current.year() && last.month() < current.month()))
        OnNewMonth.Raise();
}

TimeResetSystem::UtcTime TimeResetSystem::GetStartOfWeek(UtcTime date, int startOfWeek) {
    const sys_days day = DayOf(date);
    const int dayNumber = static_cast<int>(weekday{day}.c_encoding()); // Sunday 0
    // Adding 7 keeps the remainder from going negative: with Monday as start, Sunday goes back (0
    // - 1 + 7) % 7 = 6 days and Monday none.
    return day - days((dayNumber - startOfWeek + 7) % 7);
}

void TimeResetSystem::CalculateCountdowns() {
    const UtcTime now = engine::Clock::Main().UtcNow();
    const sys_days today = DayOf(now);
    timeUntilNextDay_ = (today + days(1)) - now;
    timeUntilNextWeek_ = (GetStartOfWeek(now, Monday) + days(7)) - now;
    const year_month_day date{today};
    // Going from the 1st always lands on a real date, and December rolls over into January of the
    // next year.
    const sys_days nextMonth{(date.year() / date.month() / 1) + months(1)};
    timeUntilNextMonth_ = nextMonth - now;
}

} // namespace marlow
