/*
 * Runs one weapon attack: the perks prepare the weapon, a context is filled, and the logic created
 * for the weapon's skill does the hitting. Execute does this in one call, while CoExecute steps a
 * burst's shots itself so that game time can pass between them. In both, the preparation comes
 * before the skill is chosen and the context is built.
 */
#include "combat/skills/weapon_attack_executor.h"

#include "combat/perks/weapon_perk_pipeline.h"
#include "combat/skills/weapon_skill_config.h"
#include "combat/skills/weapon_skill_config_registry.h"
#include "combat/skills/weapon_skill_logic.h"
#include "combat/weapons/weapon.h"

namespace marlow {

namespace {
// The result is never null: a weapon without a skill shares the registry's default one.
const SkillBaseConfig* SkillOf(Weapon& weapon) {
    return weapon.CombatSkill ? weapon.CombatSkill : WeaponSkillConfigRegistry::GetDefaultSkill();
}
} // namespace

SkillExecutionContext WeaponAttackExecutor::CreateContext(Weapon* weapon, BattleInstance* battle, bool suppressCrit,
                                                          bool suppressMiss, SeededRandom* rng) {
    SkillExecutionContext context;
    // A null weapon leaves the handle empty, which the logics test before they hit.
    if (weapon) context.Weapon = engine::Ref<Weapon>(*weapon);
    context.Battle = battle;
    context.SuppressCrit = suppressCrit;
    context.SuppressMiss = suppressMiss;
    context.Rng = rng;
    return context;
}

void WeaponAttackExecutor::Execute(Weapon* weapon, BattleInstance* battle, bool suppressCrit, bool suppressMiss,
                                   SeededRandom* rng) {
    if (!weapon || !battle) return;
    WeaponPerkPipeline::PrepareWeaponAttack(weapon);
    const SkillBaseConfig* skill = SkillOf(*weapon);
    SkillExecutionContext context = CreateContext(weapon, battle, suppressCrit, suppressMiss, rng);
    WeaponSkillLogicFactory::Create(skill)->Execute(context);
}

engine::Routine WeaponAttackExecutor::CoExecute(engine::Ref<Weapon> weapon, BattleInstance* battle, bool suppressCrit,
                                                bool suppressMiss, std::function<void()> onShotFired,
                                                SeededRandom* rng) {
    if (!weapon || !battle) co_return;
    WeaponPerkPipeline::PrepareWeaponAttack(weapon.Get());
    const SkillBaseConfig* skill = SkillOf(*weapon);
    SkillExecutionContext context = CreateContext(weapon.Get(), battle, suppressCrit, suppressMiss, rng);
    auto logic = WeaponSkillLogicFactory::Create(skill);
    auto* burst = dynamic_cast<BurstRandomSkillLogic*>(logic.get());
    // Other skills run whole, and finalizing the attack is left to their own Execute.
    if (!burst) {
        if (onShotFired) onShotFired();
        logic->Execute(context);
        co_return;
    }
    const int shots = BurstRandomSkillLogic::ShotCount(*burst->BurstConfig, context);
    // Counted once, so a perk bonus that changes during the burst doesn't alter its length.
    context.BurstShotTotal = shots;
    for (int i = 0; i < shots; ++i) {
        // The first shot goes out at once: 3 shots at 0.15 wait twice, 0.3 game seconds in all.
        if (i > 0 && burst->BurstConfig->ShotInterval > 0)
            co_await engine::GameSeconds(burst->BurstConfig->ShotInterval);
        // Tested on every pass, since the weapon can go during the wait or through an earlier
        // shot.
        if (!weapon) co_return;
        context.BurstShotIndex = i;
        if (onShotFired) onShotFired();
        burst->ExecuteOneShot(context);
    }
    WeaponPerkPipeline::FinalizeAttack(context);
}

} // namespace marlow
