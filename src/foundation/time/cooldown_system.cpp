/*
 * Keeps a table from cooldown type to the UTC instant at which it ends, and derives every answer
 * from that instant and the current clock. Starting writes an entry, the queries subtract now from
 * it, and the per-frame update removes due entries and raises the completion event. Since end
 * instants are stored instead of seconds left, time passed between saving and loading counts too.
 * Queries never change the table, so a finished entry stays visible until the next update.
 */
#include "foundation/time/cooldown_system.h"

#include <vector>

#include "engine/core/format.h"
#include "foundation/save/saving_system.h"

namespace marlow {
namespace {

using namespace std::chrono;

constexpr double SecondsPerMinute = 60;
constexpr double SecondsPerHour = 3600;
constexpr double SecondsPerDay = 86400;

struct Parts {
    int64_t Days, Hours, Minutes, Seconds;
};

// Each part cut toward zero, as the remaining time's own components.
Parts Split(CooldownSystem::Duration remaining) {
    // Fractions of a second are dropped first, then each remainder feeds the next unit: 93784 s
    // gives 1 day, 2 hours, 3 minutes and 4 seconds. A negative total gives parts that are zero or
    // negative, -90 s being -1 minute and -30 seconds.
    const int64_t total = duration_cast<seconds>(remaining).count();
    return {total / 86400, (total % 86400) / 3600, (total % 3600) / 60, total % 60};
}

} // namespace

CooldownSystem::CooldownSystem(SavingSystem* saveSystem) {
    if (saveSystem) saveSystem->AddSaveAble(*this);
}

void CooldownSystem::Start(CooldownType type, double seconds) {
    const auto amount = duration_cast<Duration>(duration<double>(seconds));
    // A restart overwrites the end instead of extending it, and the type keeps its place in the
    // table's order. Zero or negative seconds store an end that has already come, so the next
    // update completes it.
    cooldownData_.insert_or_assign(type, Now() + amount);
}

void CooldownSystem::StartSeconds(CooldownType type, float seconds) { Start(type, seconds); }
void CooldownSystem::StartMinutes(CooldownType type, float minutes) { Start(type, minutes * SecondsPerMinute); }
void CooldownSystem::StartHours(CooldownType type, float hours) { Start(type, hours * SecondsPerHour); }
void CooldownSystem::StartDays(CooldownType type, float days) { Start(type, days * SecondsPerDay); }

bool CooldownSystem::IsDone(CooldownType type) const {
    auto found = cooldownData_.find(type);
    // The end instant itself counts as done. A type never started and one already completed look
    // the same here.
    return found == cooldownData_.end() || Now() >= found->second;
}

// Unlike IsDone, a type without an entry makes at() throw std::out_of_range.
bool CooldownSystem::IsExpired(CooldownType type) const { return Now() >= cooldownData_.at(type); }

CooldownSystem::Duration CooldownSystem::GetRemainingTime(CooldownType type) const {
    auto found = cooldownData_.find(type);
    if (found == cooldownData_.end()) return Duration::zero();
    return found->second - Now();
}

float CooldownSystem::GetTime(CooldownType type) const {
    return static_cast<float>(duration<double>(GetRemainingTime(type)).count());
}

int CooldownSystem::GetRemainingDays(CooldownType type) const {
    return static_cast<int>(Split(GetRemainingTime(type)).Days);
}
int CooldownSystem::GetRemainingHours(CooldownType type) const {
    return static_cast<int>(Split(GetRemainingTime(type)).Hours);
}
int CooldownSystem::GetRemainingMinutes(CooldownType type) const {
    return static_cast<int>(Split(GetRemainingTime(type)).Minutes);
}
int CooldownSystem::GetRemainingSeconds(CooldownType type) const {
    return static_cast<int>(Split(GetRemainingTime(type)).Seconds);
}

CooldownSystem::UtcTime CooldownSystem::GetEndTime(CooldownType type) const {
    auto found = cooldownData_.find(type);
    return found == cooldownData_.end() ? Now() : found->second;
}

std::string CooldownSystem::GetFormattedTime(CooldownType type) const {
    const Duration remaining = GetRemainingTime(type);
    // Returning early also keeps the negative parts of an overdue entry out of the text.
    if (remaining <= Duration::zero()) return "00:00:00:00";
    const Parts parts = Split(remaining);
    return engine::Format("{0:D2}:{1:D2}:{2:D2}:{3:D2}", parts.Days, parts.Hours, parts.Minutes, parts.Seconds);
}

std::string CooldownSystem::GetShortFormattedTime(CooldownType type) const {
    const Duration remaining = GetRemainingTime(type);
    if (remaining <= Duration::zero()) return "Ready";
    const Parts parts = Split(remaining);
    // The largest non-zero unit picks the form, and the day form leaves the seconds out: 93784 s
    // reads "1d 2h 3m".
    if (parts.Days > 0) return engine::Format("{0}d {1}h {2}m", parts.Days, parts.Hours, parts.Minutes);
    if (parts.Hours > 0) return engine::Format("{0}h {1}m {2}s", parts.Hours, parts.Minutes, parts.Seconds);
    if (parts.Minutes > 0) return engine::Format("{0}m {1}s", parts.Minutes, parts.Seconds);
    // With less than a second left this reads "0s" while IsDone is still false.
    return engine::Format("{0}s", parts.Seconds);
}

void CooldownSystem::UpdateLogic() {
    if (cooldownData_.empty()) return;
    // The types are copied because the loop erases entries and a handler may start cooldowns,
    // either of which would upset iteration over the table itself.
    std::vector<CooldownType> types;
    types.reserve(cooldownData_.size());
    for (const auto& [type, end] : cooldownData_)
        types.push_back(type);
    const UtcTime now = Now();
    for (CooldownType type : types) {
        auto found = cooldownData_.find(type);
        // Looked up afresh, since an earlier handler may have restarted or replaced this entry;
        // one that now ends later is left to run.
        if (found == cooldownData_.end() || now < found->second) continue;
        cooldownData_.erase(found);
        OnCooldownComplete.Raise(type);
    }
}

engine::json::Status CooldownSystem::PopulateState(engine::json::View stored, std::string_view source) {
    // Read into a separate table, so that a failed read leaves the running cooldowns as they were.
    CooldownTable table;
    engine::json::Status status = engine::json::Populate(table, stored, source);
    if (status) cooldownData_ = std::move(table);
    return status;
}

} // namespace marlow
