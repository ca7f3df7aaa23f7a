/*
 * Computes regenerated energy and the next anchor purely from its arguments, reading no clock and
 * storing nothing. ApplyRegen turns the elapsed time into ticks through CountTicks, limits the
 * gain to the free room and returns the anchor that belongs to the new energy. The caller has to
 * store both together, because GetSecondsUntilNextTick measures from that anchor and returns 0
 * while a whole interval is still unclaimed.
 */
#include "items/energy/energy_regen_calculator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace marlow {

namespace {
// Each time point is converted on its own: their difference may not fit the clock's nanosecond count.
double SecondsBetween(EnergyRegenCalculator::UtcTime from, EnergyRegenCalculator::UtcTime to) {
    return std::chrono::duration<double>(to.time_since_epoch()).count() -
           std::chrono::duration<double>(from.time_since_epoch()).count();
}
} // namespace

int EnergyRegenCalculator::CountTicks(double elapsedSeconds, double intervalSeconds) {
    double quotient = elapsedSeconds / intervalSeconds;
    // An interval of 0 gives infinity or NaN here, and neither can be converted to an int.
    if (!std::isfinite(quotient)) return 0;
    quotient = std::trunc(quotient);
    // A cut to 32 bits would wrap a very old anchor into a negative count, leaving energy stuck; saturate instead.
    if (quotient >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (quotient <= 0) return 0;
    return static_cast<int>(quotient);
}

EnergyRegenCalculator::Result EnergyRegenCalculator::ApplyRegen(int currentEnergy, int maxCapacity,
                                                                float regenIntervalSeconds, int regenAmountPerTick,
                                                                UtcTime regenAnchorUtc, UtcTime nowUtc) {
    // Energy above the capacity is kept as it is, not cut down.
    if (currentEnergy >= maxCapacity) return {currentEnergy, nowUtc, false};
    if (maxCapacity < 1 || regenIntervalSeconds <= 0 || regenAmountPerTick < 1)
        return {currentEnergy, regenAnchorUtc, false};
    // An unset anchor starts at now, so the elapsed time is 0 and this call earns nothing.
    if (IsUnset(regenAnchorUtc)) regenAnchorUtc = nowUtc;

    double elapsed = SecondsBetween(regenAnchorUtc, nowUtc);
    if (elapsed < regenIntervalSeconds) return {currentEnergy, regenAnchorUtc, false};
    int ticks = CountTicks(elapsed, regenIntervalSeconds);
    if (ticks <= 0) return {currentEnergy, regenAnchorUtc, false};

    // Multiplied in 64 bits because a saturated tick count times the amount per tick can exceed an
    // int.
    int64_t gain = std::min<int64_t>(static_cast<int64_t>(ticks) * regenAmountPerTick,
                                     static_cast<int64_t>(maxCapacity) - currentEnergy);
    int energy = currentEnergy + static_cast<int>(gain);
    UtcTime anchor = nowUtc;
    // At 40 of 45 with 600 seconds per tick and 1 energy each, 1500 seconds give 2 ticks: energy
    // becomes 42 and the anchor moves by 1200, so the 300 seconds already waited still count.
    if (energy < maxCapacity) {
        float advance = static_cast<float>(ticks) * regenIntervalSeconds; // formed in single precision
        anchor = regenAnchorUtc + std::chrono::duration_cast<UtcTime::duration>(std::chrono::duration<double>(advance));
    }
    return {energy, anchor, gain > 0};
}

float EnergyRegenCalculator::GetSecondsUntilNextTick(int currentEnergy, int maxCapacity, float regenIntervalSeconds,
                                                     UtcTime regenAnchorUtc, UtcTime nowUtc) {
    if (currentEnergy >= maxCapacity || regenIntervalSeconds <= 0) return 0;
    if (IsUnset(regenAnchorUtc)) return regenIntervalSeconds;
    double elapsed = SecondsBetween(regenAnchorUtc, nowUtc);
    if (elapsed >= regenIntervalSeconds) return 0;
    return static_cast<float>(std::max(regenIntervalSeconds - elapsed, 0.0));
}

} // namespace marlow
