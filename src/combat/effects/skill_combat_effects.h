// The status effects a skill's hit leaves: a bleed scaled by the damage dealt when the skill bleeds on hit, and a
// stun when a crit lands and the skill stuns on crit.
#pragma once

namespace marlow {

class SkillBaseConfig;
class UnitBase;
struct SkillExecutionContext;
struct StatAttack;

class SkillCombatEffects {
public:
    // After a hit that dealt damage > 0.
    static void Apply(const SkillBaseConfig* config, SkillExecutionContext* context, UnitBase* target,
                      const StatAttack& attack, float dealtDamage);
    static void Apply(const SkillBaseConfig* config, UnitBase* target, const StatAttack& attack, float dealtDamage) {
        Apply(config, nullptr, target, attack, dealtDamage);
    }
};

} // namespace marlow
