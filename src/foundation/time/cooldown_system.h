// Named wall-clock cooldowns: for each type an end instant in UTC, the time left in several forms, and an event
// when one runs out. The end instants travel in the profile save.
#pragma once

#include <tsl/ordered_map.h>

#include <chrono>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/event.h"
#include "engine/json/json.h"
#include "engine/json/record.h"
#include "foundation/save/saveable.h"

namespace marlow {

class SavingSystem;

// Stored by name.
enum class CooldownType : int32_t { Chest_1 = 0, Chest_2 = 1, Daily_Quest = 2 };
ENUM_NAMES(CooldownType, Chest_1, Chest_2, Daily_Quest)

class CooldownSystem : public ISaveable {
public:
    using UtcTime = engine::Clock::UtcTime;
    using Duration = std::chrono::system_clock::duration;
    // At most one end instant per type, in the order the types were first started.
    using CooldownTable = tsl::ordered_map<CooldownType, UtcTime>;

    // Registers the module with the save system, when one is given.
    explicit CooldownSystem(SavingSystem* saveSystem = nullptr);

    // A running cooldown of the type is replaced.
    void StartSeconds(CooldownType type, float seconds);
    void StartMinutes(CooldownType type, float minutes);
    void StartHours(CooldownType type, float hours);
    void StartDays(CooldownType type, float days);

    // True without an entry; otherwise whether the end instant has come.
    bool IsDone(CooldownType type) const;
    // Only for types that have an entry.
    bool IsExpired(CooldownType type) const;
    // Negative once passed and not yet removed; zero without an entry.
    Duration GetRemainingTime(CooldownType type) const;
    // Seconds; 0 without an entry.
    float GetTime(CooldownType type) const;
    // The parts of the remaining time, each cut toward zero: days, hours 0-23, minutes 0-59, seconds 0-59.
    int GetRemainingDays(CooldownType type) const;
    int GetRemainingHours(CooldownType type) const;
    int GetRemainingMinutes(CooldownType type) const;
    int GetRemainingSeconds(CooldownType type) const;
    // Now without an entry.
    UtcTime GetEndTime(CooldownType type) const;
    // "DD:HH:MM:SS"; "00:00:00:00" without an entry or time left.
    std::string GetFormattedTime(CooldownType type) const;
    // "1d 23h 59m", "2h 5m 0s", "1m 0s", "0s"; "Ready" without an entry or time left.
    std::string GetShortFormattedTime(CooldownType type) const;

    // Every frame: each cooldown whose end has come is removed and then completed, in the table's order. Removing
    // first lets a completion handler start the same type again.
    void UpdateLogic();
    engine::Event<CooldownType> OnCooldownComplete;

    // ---- the module's part of the profile: the table as an object from type name to ISO 8601 end instant
    std::string_view SaveName() const override { return "CooldownSystem"; }
    std::string_view CapturedTypeName() const override { return "marlow::CooldownSystem::CooldownTable"; }
    engine::json::Value CaptureState() override { return engine::json::ToValue(cooldownData_); }
    // The stored table replaces the current one.
    engine::json::Status PopulateState(engine::json::View stored, std::string_view source) override;
    // Nothing left to do once the table was read: a cooldown that ended meanwhile completes on the next frame.
    void RestoreState() override {}

    const CooldownTable& CooldownData() const { return cooldownData_; }

private:
    void Start(CooldownType type, double seconds);
    static UtcTime Now() { return engine::Clock::Main().UtcNow(); }

    CooldownTable cooldownData_;
};

} // namespace marlow
