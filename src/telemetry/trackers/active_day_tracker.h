// Keeps the local date of the first open and sets the user property "active_day_n" (whole days since then) within a
// second of analytics being ready and of each new day, once per value.
#pragma once

#include <chrono>
#include <string_view>

#include "engine/core/routine.h"
#include "engine/scene/component.h"

namespace marlow {

class ActiveDayTracker : public engine::Component {
public:
    static constexpr std::string_view FirstOpenDateKey = "analytics_first_open_date";
    static constexpr std::string_view LastSentKey = "analytics_active_day_n_last_sent";
    static constexpr std::string_view DateFormat = "yyyy-MM-dd";
    // Seconds of real time between two checks.
    static constexpr float CheckInterval = 1.0f;

    // Creates the persistent object "ActiveDayTracker" in the running world.
    static void Create();
    // Whole days from the first open to today, local dates, at least 0.
    static int ActiveDay();
    // The stored first-open date; a missing or malformed one becomes the profile save's creation date when that is
    // earlier than today, else today, and is stored.
    static std::chrono::year_month_day LoadOrInitFirstOpenDate();
    void TrySend();

protected:
    void Start() override;

private:
    engine::Routine Loop();
    std::chrono::year_month_day _firstOpenDate{};
};

// Sets the user property "current_level" to the global index of the last level the player started.
class CurrentLevelTracker : public engine::Component {
public:
    static constexpr std::string_view UserPropertyKey = "current_level";
    static constexpr std::string_view StartedLevelKey = "analytics_current_level_started";
    static constexpr std::string_view LastSentKey = "analytics_current_level_last_sent";
    static constexpr float CheckInterval = 1.0f;

    static void Create();
    // A new run starts at this global level index (negative counts as 0).
    static void MarkLevelStarted(int globalLevelIndex);
    void TrySend();

protected:
    void Start() override;

private:
    engine::Routine Loop();
};

// Today's local calendar date by the game's clock.
std::chrono::year_month_day LocalToday();

} // namespace marlow
