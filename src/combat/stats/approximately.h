// The approximate float comparison of combat: where a zero modifier or a factor of 1 is skipped, and where two
// distances or fractions count as equal.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace marlow::combat {

inline bool Approximately(float a, float b) {
    return std::fabs(b - a) <
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8 * std::numeric_limits<float>::denorm_min());
}

} // namespace marlow::combat
