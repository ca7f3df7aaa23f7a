// The run's building clock: a time of day that starts at the building's entry time, moves on a fixed number of
// minutes for each room segment the main squad walks (and smoothly while it rests), turns to night after midnight
// and hides its digits late at night. The settings document names the entry time, the step and the milestones.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/json/record.h"

namespace marlow {

// A time of day at which the building grows more dangerous.
struct BuildingTimeMilestoneEntry {
    int Hour = 0;
    int Minute = 0;
    // Chance for each eligible cleared room that enemies come back there; 0 or less: none, above 1: 1.
    float RoomRespawnChance = 0.1f;
    // Factor on enemy health and damage; 0 or less reads as 1.
    float EnemyStatMultiplier = 1;
    RECORD(Hour, Minute, RoomRespawnChance, EnemyStatMultiplier)

    // 0..1439.
    int GetMinutesOfDay() const;
};

struct BuildingTimeConfig {
    int EntryHour = 6;
    int EntryMinute = 0;
    // Minutes a room segment takes; below 1 reads as 10.
    int MinutesPerTimeUnit = 10;
    // In any order; a missing entry is kept as null.
    std::vector<std::shared_ptr<BuildingTimeMilestoneEntry>> Milestones;
    RECORD(EntryHour, EntryMinute, MinutesPerTimeUnit, Milestones)

    static constexpr int DefaultMinutesPerTimeUnit = 10;

    static std::shared_ptr<BuildingTimeConfig> CreateDefault() { return std::make_shared<BuildingTimeConfig>(); }
    // The settings in force: the loaded document, else the defaults.
    static std::shared_ptr<const BuildingTimeConfig> Resolve();
    static int ClampHour(int hour);
    static int ClampMinute(int minute);
    int GetEntryMinutesOfDay() const;
    int GetMinutesPerTimeUnit() const;
};

// The clock of the run in progress. The raw clock counts minutes from the midnight before the entry time and is
// never wrapped, so it only grows during a run; what is shown and saved is its time of day.
class BuildingTimeRunState {
public:
    static constexpr int MinutesPerDay = 1440;
    // Past midnight, after 04:00 the digits are hidden.
    static constexpr int HideHourAfterMinutesOfDay = 240;

    static bool IsActive() { return isActive_; }
    static void SetIsActive(bool active) { isActive_ = active; }
    // The raw clock rounded half to even and wrapped into 0..1439.
    static int CurrentMinutesOfDay();
    static int WrapMinutesOfDay(int minutes);
    static bool IsPastMidnight();
    static bool IsTimeHidden();
    static float GetRawMinutesOfDay() { return minutesOfDay_; }
    static int GetMinutesOfDayForSave() { return CurrentMinutesOfDay(); }

    // At the main player's spawn: the clock starts at the entry time.
    static void InitForRun();
    // On resume: a saved time below 0 starts again at the entry time.
    static void RestoreForRun(int savedMinutesOfDay);
    static void Clear();

    static void AdvanceOneTimeUnit();
    // A rest moves the clock on smoothly: begin, apply progress 0..1 (clamped), commit.
    static void BeginMinutesTween(int minutesToAdd);
    static void ApplyMinutesTween(float normalizedProgress);
    static void CommitMinutesTween();
    static void SetRawMinutesOfDay(float minutes);

    // "06:05".
    static std::string FormatMinutesOfDay(int minutesOfDay);
    // "--:--" while the time is hidden.
    static std::string FormatDisplayTime();
    // The battle HUD, when there is one, shows the new time.
    static void RefreshHud();

private:
    inline static float minutesOfDay_ = 0;
    inline static float minutesTweenStart_ = 0;
    inline static int minutesTweenDelta_ = 0;
    inline static bool isActive_ = false;
};

} // namespace marlow
