// The arithmetic of energy regeneration from a UTC anchor: whole intervals since the anchor become energy up to the
// capacity, and the anchor moves by whole intervals (keeping the part of an interval already waited) or to now once
// full.
#pragma once

#include <chrono>

#include "engine/core/clock.h"

namespace marlow {

class EnergyRegenCalculator {
public:
    using UtcTime = engine::Clock::UtcTime;

    struct Result {
        int Energy = 0;
        UtcTime RegenAnchorUtc{};
        bool Changed = false;
    };

    // The default time point stands for an unset anchor.
    static bool IsUnset(UtcTime time) { return time == UtcTime{}; }

    static Result ApplyRegen(int currentEnergy, int maxCapacity, float regenIntervalSeconds, int regenAmountPerTick,
                             UtcTime regenAnchorUtc, UtcTime nowUtc);
    static float GetSecondsUntilNextTick(int currentEnergy, int maxCapacity, float regenIntervalSeconds,
                                         UtcTime regenAnchorUtc, UtcTime nowUtc);
    // Whole intervals in the elapsed seconds; saturates instead of wrapping for a very old anchor, 0 when infinite.
    static int CountTicks(double elapsedSeconds, double intervalSeconds);
};

} // namespace marlow
