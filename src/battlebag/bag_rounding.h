// Whole numbers from float amounts of the bag (prices, boosts, multipliers, counts): computed in single precision,
// rounded half to even, held within 32 bits.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace marlow {

inline int32_t RoundHalfEvenToInt(float value) {
    if (std::isnan(value)) return 0;
    const float rounded = std::nearbyint(value); // the default rounding mode takes halves to the even neighbour
    if (rounded >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
    if (rounded <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(rounded);
}

} // namespace marlow
