/*
 * Computes the gold farm's damage-to-gold rate and the boss's growing attack damage.
 */
#include <algorithm>
#include <cmath>

#include "sidemodes/farm_gold/farm_gold_config.h"

namespace marlow {

float FarmGoldFormula::GoldPerDamage(float goldScale, float damageExponent, float baseDamage, float playerDamage) {
    const float scale = std::max(goldScale, 0.0f);
    // Both damages must be positive for the ratio. Scale 2, exponent 0.5 and damages 100 / 400
    // give 2 * 0.5 = 1.
    if (damageExponent == 0 || baseDamage <= 0 || playerDamage <= 0) return scale;
    return scale * std::pow(baseDamage / playerDamage, damageExponent);
}

float FarmGoldFormula::ImmortalAttackDamage(float baseDamage, float growth, int attackIndex) {
    return std::max(baseDamage, 0.0f) * std::pow(static_cast<float>(std::max(attackIndex, 1)), growth);
}

} // namespace marlow
