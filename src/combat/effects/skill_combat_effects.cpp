/*
 * Turns a landed hit into status effects, which it hands to the target's StatusEffectController.
 * The bleed depends on the damage dealt, while the stun needs a crit and a successful roll in
 * BattleStunMechanics.
 */
#include "combat/effects/skill_combat_effects.h"

#include <algorithm>

#include "combat/effects/battle_stun_mechanics.h"
#include "combat/effects/status_effect_controller.h"
#include "combat/perks/weapon_perk_pipeline.h"
#include "combat/skills/skill_execution_context.h"
#include "combat/skills/weapon_skill_config.h"
#include "combat/units/unit_base.h"
#include "combat/weapons/weapon.h"

namespace marlow {

void SkillCombatEffects::Apply(const SkillBaseConfig* config, SkillExecutionContext* context, UnitBase* target,
                               const StatAttack& attack, float dealtDamage) {
    if (!config || !target || !target->Stats || !target->Stats->StatusEffects) return;
    StatusEffectController& effects = *target->Stats->StatusEffects;
    Weapon* weapon = context ? context->Weapon.Get() : nullptr;
    const float potency = WeaponPerkPipeline::GetBleedPotencyMultiplier(weapon);
    if (config->OnHitEffect == StatusEffectType::Blood) {
        // On-hit bleeds always stack, whatever StackOnHitEffect says.
        effects.ApplyBlood(potency * std::max(0.0f, config->BloodDamagePercentPerTurn) * dealtDamage,
                           config->BloodDurationTurns, true, weapon);
    }
    // The roll comes last in the condition, so hits that cannot stun draw no random number.
    if (attack.isCrit && config->OnCritEffect == StatusEffectType::Stun &&
        BattleStunMechanics::RollStunApplyChance(target, context, 1)) {
        effects.ApplyStun(config->StunTurnsOnCrit, config->StackOnCritEffect || config->StackStatusEffects, target,
                          weapon);
        if (context) WeaponPerkPipeline::OnCritStunCombo(*context);
    }
}

} // namespace marlow
