/*
 * Creates the logic that belongs to a skill config and plays its attack out on the battle's units.
 * Each Execute finds its targets, sends them through HitTarget and closes with FinalizeAttack once
 * there was something to attack or a burst has run. The same context travels by reference through
 * all steps and holds the weapon by handle, which is tested again after damage. Single-target and
 * burst hits each roll their own attack, while a splash shares one roll.
 */
#include "combat/skills/weapon_skill_logic.h"

#include <algorithm>

#include "combat/battle/battle_instance.h"
#include "combat/effects/skill_combat_effects.h"
#include "combat/perks/weapon_perk_pipeline.h"
#include "combat/perks/weapon_target_helper.h"
#include "combat/skills/skill_execution_context.h"
#include "combat/skills/weapon_skill_config.h"
#include "combat/units/unit_base.h"
#include "combat/weapons/weapon.h"

namespace marlow {

namespace {
// A missing unit or one without stats counts as dead, so after a false result unit->Stats can be
// used.
bool IsDead(UnitBase* unit) { return !unit || !unit->Stats || unit->Stats->isDead; }
} // namespace

// The logic points to this config instead of copying it, so the config must outlive the logic; the
// same holds for the two below.
std::unique_ptr<SkillLogicBase> SingleTargetSkillConfig::CreateLogic() const {
    return std::make_unique<SingleTargetSkillLogic>(*this);
}
std::unique_ptr<SkillLogicBase> SplashAdjacentSkillConfig::CreateLogic() const {
    return std::make_unique<SplashAdjacentSkillLogic>(*this);
}
std::unique_ptr<SkillLogicBase> BurstRandomSkillConfig::CreateLogic() const {
    return std::make_unique<BurstRandomSkillLogic>(*this);
}

std::unique_ptr<SkillLogicBase> WeaponSkillLogicFactory::Create(const SkillBaseConfig* config) {
    if (config) return config->CreateLogic();
    // A logic keeps a pointer to its config, so the stand-in lives as long as the program.
    static const SingleTargetSkillConfig defaults;
    return std::make_unique<SingleTargetSkillLogic>(defaults);
}

// ---- one hit

void SkillLogicBase::HitTarget(SkillExecutionContext& context, UnitBase* target, float damageMultiplier) {
    Weapon* weapon = context.Weapon.Get();
    if (!weapon) return;
    StatAttack attack = weapon->GetStatAttack(context.SuppressCrit, context.SuppressMiss);
    HitTarget(context, target, attack, damageMultiplier);
}

void SkillLogicBase::HitTarget(SkillExecutionContext& context, UnitBase* target, const StatAttack& attack,
                               float damageMultiplier) {
    Weapon* weapon = context.Weapon.Get();
    if (!weapon || IsDead(target)) return;
    // A miss still reaches TakeDamage, but no ramp, status effect or hit registration follows. The
    // crit flag is cleared so that it doesn't keep the value of an earlier attack.
    if (attack.isMiss) {
        weapon->SetLastAttackCrit(false);
        target->Stats->TakeDamage(attack);
        return;
    }
    const float ramp = WeaponPerkPipeline::GetBurstRampMultiplier(context);
    StatAttack hit = attack;
    // The combined factor is held at 0 or above, so it can't turn damage negative. Damage 20 with
    // ramp 1.5 and multiplier 0.5 gives 15.
    hit.Damage = attack.Damage * std::max(0.0f, ramp * damageMultiplier);
    hit.Source = engine::Ref<UnitBase>(*weapon);
    const float dealt = target->Stats->TakeDamage(hit);
    // The weapon may have gone with a kill effect; the handle says so.
    if (!context.Weapon) return;
    weapon->SetLastAttackCrit(attack.isCrit);
    // A crit that dealt nothing is still recorded on the weapon, but triggers no perks or status
    // effects.
    if (dealt <= 0) return;
    if (attack.isCrit) WeaponPerkPipeline::OnCritDealt(context);
    SkillCombatEffects::Apply(Config, &context, target, hit, dealt);
    WeaponPerkPipeline::RegisterHit(context, target, hit, dealt);
}

// ---- the three skills

void SingleTargetSkillLogic::Execute(SkillExecutionContext& context) {
    if (!context.Battle || !context.Weapon) return;
    UnitBase* target = context.Battle->ResolveAttackTarget(context.Weapon.Get());
    if (!target) return;
    HitTarget(context, target, 1);
    WeaponPerkPipeline::FinalizeAttack(context);
}

SplashAdjacentSkillLogic::SplashAdjacentSkillLogic(const SplashAdjacentSkillConfig& config)
    : SkillLogicBase(config), SplashConfig(&config) {}

void SplashAdjacentSkillLogic::Execute(SkillExecutionContext& context) {
    Weapon* weapon = context.Weapon.Get();
    if (!context.Battle || !weapon) return;
    UnitBase* primary = context.Battle->ResolveAttackTarget(weapon);
    if (!primary) return;
    // Rolled once for the whole splash, so all its targets share the same miss and crit result.
    const StatAttack rolled = weapon->GetStatAttack(context.SuppressCrit, context.SuppressMiss);
    if (rolled.isMiss) {
        // Only the primary takes the miss; the attack still ends as every attack does.
        HitTarget(context, primary, rolled, 1);
        WeaponPerkPipeline::FinalizeAttack(context);
        return;
    }
    // Held by handle: a hit may kill and despawn a unit of the list before its turn comes.
    std::vector<engine::Ref<UnitBase>> targets;
    for (UnitBase* unit :
         WeaponTargetHelper::GetSplashTargets(context.Battle, weapon, primary, SplashConfig->SecondaryTargetCount))
        targets.emplace_back(*unit);
    // Read before the first hit, as the baseline for damage gained during the splash.
    const float base = weapon->GetMaxStat(StatType::Damage);
    for (size_t k = 0; k < targets.size(); ++k) {
        // Leaves only the loop: FinalizeAttack still runs when the weapon has gone.
        if (!context.Weapon) break;
        // Relies on the primary being first in the list, as index 0 gets its percentage.
        const float multiplier =
            k == 0 ? SplashConfig->PrimaryDamagePercent
                   : WeaponPerkPipeline::GetSplashSecondaryMultiplier(context, SplashConfig->SecondaryDamagePercent);
        StatAttack hit = rolled;
        // Damage the weapon gains during the splash (a kill effect) raises the later hits in proportion.
        if (base > 0) hit.Damage = rolled.Damage * (weapon->GetMaxStat(StatType::Damage) / base);
        // A unit that has gone gives null here, which HitTarget drops like a dead one.
        HitTarget(context, targets[k].Get(), hit, multiplier);
    }
    WeaponPerkPipeline::FinalizeAttack(context);
}

BurstRandomSkillLogic::BurstRandomSkillLogic(const BurstRandomSkillConfig& config)
    : SkillLogicBase(config), BurstConfig(&config) {}

int BurstRandomSkillLogic::ShotCount(const BurstRandomSkillConfig& config, SkillExecutionContext& context) {
    const int shots = config.BurstShotCount + WeaponPerkPipeline::GetBurstShotBonus(context);
    // 1 configured shot and a bonus of 2 make 3; a sum of 0 or less still fires once.
    return shots < 2 ? 1 : shots;
}

void BurstRandomSkillLogic::Execute(SkillExecutionContext& context) {
    const int shots = ShotCount(*BurstConfig, context);
    context.BurstShotTotal = shots;
    for (int i = 0; i < shots; ++i) {
        // Set before the shot, because the context carries the position in the burst to the ramp
        // lookup in HitTarget.
        context.BurstShotIndex = i;
        ExecuteOneShot(context);
    }
    WeaponPerkPipeline::FinalizeAttack(context);
}

void BurstRandomSkillLogic::ExecuteOneShot(SkillExecutionContext& context) {
    if (!context.Weapon) return;
    // Picked anew for each shot, so a burst can spread over several enemies and move on from one
    // it has killed.
    UnitBase* target = WeaponTargetHelper::PickRandomEnemy(context.Battle, context.Weapon.Get(), context.Rng, nullptr);
    if (target) HitTarget(context, target, 1);
}

} // namespace marlow
