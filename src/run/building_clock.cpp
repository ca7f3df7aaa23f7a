/*
 * Runs the building's clock as a float count of minutes and formats it for the HUD. InitForRun or
 * RestoreForRun starts it; time units, a tween or a raw value then move it, and each change
 * refreshes the text. The count is not wrapped as it advances, so that reaching MinutesPerDay
 * shows midnight has passed; readers get it rounded and wrapped.
 */
#include "run/building_clock.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "foundation/config/config_manager.h"
#include "run/view/hud_battle.h"
#include "sidemodes/run/side_mode_run_state.h"

namespace marlow {

int BuildingTimeMilestoneEntry::GetMinutesOfDay() const {
    return BuildingTimeConfig::ClampMinute(Minute) + BuildingTimeConfig::ClampHour(Hour) * 60;
}

std::shared_ptr<const BuildingTimeConfig> BuildingTimeConfig::Resolve() {
    // A side mode's override wins over the loaded config, and the built-in defaults come last,
    // created once on first need.
    if (std::shared_ptr<const BuildingTimeConfig> sideMode; SideModeRunState::TryGetBuildingTimeOverride(sideMode))
        return sideMode;
    if (const auto& loaded = ConfigManager::BuildingTimeConfig()) return loaded;
    static const std::shared_ptr<const BuildingTimeConfig> defaults = CreateDefault();
    return defaults;
}

int BuildingTimeConfig::ClampHour(int hour) { return std::clamp(hour, 0, 23); }
int BuildingTimeConfig::ClampMinute(int minute) { return std::clamp(minute, 0, 59); }
int BuildingTimeConfig::GetEntryMinutesOfDay() const { return ClampMinute(EntryMinute) + ClampHour(EntryHour) * 60; }
int BuildingTimeConfig::GetMinutesPerTimeUnit() const {
    return MinutesPerTimeUnit < 1 ? DefaultMinutesPerTimeUnit : MinutesPerTimeUnit;
}

int BuildingTimeRunState::WrapMinutesOfDay(int minutes) {
    const int wrapped = minutes % MinutesPerDay;
    // The remainder keeps the sign of a negative input, so -30 is lifted to MinutesPerDay - 30.
    return wrapped < 0 ? wrapped + MinutesPerDay : wrapped;
}

int BuildingTimeRunState::CurrentMinutesOfDay() {
    // Rounding comes before wrapping, so a value just short of midnight that rounds up reads 0 and
    // not MinutesPerDay.
    return WrapMinutesOfDay(static_cast<int>(std::nearbyint(minutesOfDay_)));
}

bool BuildingTimeRunState::IsPastMidnight() {
    if (!isActive_) return false;
    if (minutesOfDay_ >= MinutesPerDay) return true;
    // A restored clock has been wrapped, so its count alone no longer shows that midnight passed.
    // A time before the entry time does: with entry at 480, a restored 30 counts as past midnight.
    return CurrentMinutesOfDay() < BuildingTimeConfig::Resolve()->GetEntryMinutesOfDay();
}

bool BuildingTimeRunState::IsTimeHidden() {
    if (SideModeRunState::IsActive()) return false;
    return IsPastMidnight() && CurrentMinutesOfDay() > HideHourAfterMinutesOfDay;
}

void BuildingTimeRunState::InitForRun() {
    minutesOfDay_ = static_cast<float>(BuildingTimeConfig::Resolve()->GetEntryMinutesOfDay());
    isActive_ = true;
    RefreshHud();
}

void BuildingTimeRunState::RestoreForRun(int savedMinutesOfDay) {
    // A negative value stands for no saved time, and the clock starts at the entry time.
    if (savedMinutesOfDay < 0) {
        InitForRun();
        return;
    }
    minutesOfDay_ = static_cast<float>(savedMinutesOfDay % MinutesPerDay);
    isActive_ = true;
    RefreshHud();
}

void BuildingTimeRunState::Clear() {
    isActive_ = false;
    minutesOfDay_ = 0;
}

void BuildingTimeRunState::AdvanceOneTimeUnit() {
    if (!isActive_) return;
    minutesOfDay_ += static_cast<float>(BuildingTimeConfig::Resolve()->GetMinutesPerTimeUnit());
    RefreshHud();
}

// Fixes the base from which ApplyMinutesTween and CommitMinutesTween compute, so it must come
// before them. Negative additions count as 0.
void BuildingTimeRunState::BeginMinutesTween(int minutesToAdd) {
    minutesTweenStart_ = minutesOfDay_;
    minutesTweenDelta_ = std::max(minutesToAdd, 0);
}

void BuildingTimeRunState::ApplyMinutesTween(float normalizedProgress) {
    if (!isActive_) return;
    // Computed from the stored start instead of added up, so repeated calls do not accumulate:
    // start 600, 30 minutes and progress 0.5 give 615.
    minutesOfDay_ = minutesTweenStart_ + std::clamp(normalizedProgress, 0.0f, 1.0f) * minutesTweenDelta_;
    RefreshHud();
}

void BuildingTimeRunState::CommitMinutesTween() {
    if (!isActive_) return;
    // Lands on the full amount even if the last progress step fell short of 1.
    minutesOfDay_ = minutesTweenStart_ + static_cast<float>(minutesTweenDelta_);
    RefreshHud();
}

void BuildingTimeRunState::SetRawMinutesOfDay(float minutes) {
    if (!isActive_) return;
    minutesOfDay_ = minutes;
    RefreshHud();
}

std::string BuildingTimeRunState::FormatMinutesOfDay(int minutesOfDay) {
    const int m = WrapMinutesOfDay(minutesOfDay);
    return fmt::format("{:02}:{:02}", m / 60, m % 60);
}

std::string BuildingTimeRunState::FormatDisplayTime() {
    return IsTimeHidden() ? "--:--" : FormatMinutesOfDay(CurrentMinutesOfDay());
}

void BuildingTimeRunState::RefreshHud() {
    if (auto* hud = HUDBattle::Instance()) hud->UpdateBuildingTimeText();
}

} // namespace marlow
