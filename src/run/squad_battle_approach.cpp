/*
 * Computes one glide time from the longer of two distances, with floors that keep both divisions
 * off zero, and eases progress so that 0.25 becomes 0.15625.
 */
#include "run/squad_battle_approach.h"

#include <algorithm>

namespace marlow {

float SquadBattleApproach::Duration(float shortestSeconds, float minSpeed, float distanceA, float distanceB) {
    const float byDistance = std::max(distanceA, distanceB) / std::max(minSpeed, MinSpeed);
    return std::max(std::max(shortestSeconds, byDistance), MinSeconds);
}

float SquadBattleApproach::Progress(float elapsed, float duration) {
    const float t = std::clamp(elapsed / std::max(duration, MinSeconds), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

} // namespace marlow
