// The crit multiplier rule shared by damage rolls, combat profiles and power estimates.
#pragma once

namespace marlow {

class WeaponCombatMath {
public:
    static constexpr float DefaultCritMultiplier = 1.5f;
    // The value when > 0, else 1.5.
    static float ToCritDamageMultiplier(float critDamageValue) {
        return critDamageValue > 0 ? critDamageValue : DefaultCritMultiplier;
    }
    static float ApplyCritMultiplier(float baseDamage, float critDamageValue, bool isCrit) {
        return isCrit ? baseDamage * ToCritDamageMultiplier(critDamageValue) : baseDamage;
    }
};

} // namespace marlow
