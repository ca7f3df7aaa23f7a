// The effects that pass from one attack to the next: absorbed-damage stacks that become a damage bonus for one
// attack, and an attack's hit count that becomes an attack-speed bonus until the weapon's next attack starts.
#include <string>

#include "combat/battle/group_unit.h"
#include "combat/perks/weapon_perk_codes.h"
#include "combat/perks/weapon_perk_pipeline.h"
#include "combat/skills/skill_execution_context.h"
#include "combat/units/agent.h"
#include "combat/weapons/weapon.h"

namespace marlow {

namespace Code = WeaponPerkCode;

// Take returns 0 when nothing is tracked, so testing the amount here lets callers pass its result
// straight in without removing or logging an empty change.
void WeaponAttackCarryOver::ClearAbsorbModifier(Weapon* weapon, float amount, const std::string& logReason) {
    if (weapon && amount > 0) weapon->RemoveDamagePercentModifier(amount, logReason);
}

void WeaponAttackCarryOver::ClearHitSpeedModifier(Weapon* weapon, float amount, const std::string& logReason) {
    if (weapon && amount > 0) weapon->RemoveSpeedAttackPercentModifier(amount, logReason);
}

// Applies and records together: the tracker must hold exactly what was added, since later removals
// take their amount from it and not from the weapon.
void WeaponAttackCarryOver::ApplyHitSpeedModifier(Weapon* weapon, float amount, const std::string& logReason) {
    if (!weapon) return;
    weapon->ApplySpeedAttackPercentModifier(amount, logReason);
    HitSpeedApplied.Set(*weapon, amount);
}

// Removes an absorb bonus left by an attack that was prepared but never finalized, so that it
// cannot cover a second attack.
void WeaponAttackCarryOver::ClearOrphanAbsorbModifier(Weapon* weapon) {
    ClearAbsorbModifier(weapon, AbsorbDamageApplied.Take(weapon), "AttackCarryOver_Absorb_Prepare");
}

void WeaponAttackCarryOver::ClearHitSpeedCarryOver(Weapon* weapon) {
    ClearHitSpeedModifier(weapon, HitSpeedApplied.Take(weapon), "AttackCarryOver_HitSpeed_Prepare");
}

// Turns the pending stacks into a damage bonus for this attack. The stacks belong to the player
// and not to a weapon, so an attack by a weapon the perk does not benefit leaves them waiting.
void WeaponAttackCarryOver::ApplyPendingAbsorbForAttack(Weapon* weapon) {
    if (!WeaponPerkResolver::PerkBeneficiaryMatchesWeapon(weapon, Code::AbsorbCounter)) return;
    WeaponPerkBattleState* state = WeaponPerkPipeline::GetBattleState(WeaponPerkResolver::TryGetPlayerInstance(weapon));
    if (!state || !(state->AbsorbDamageStacks > 0)) return;
    // The first benefiting weapon to attack takes every stack.
    const float stacks = state->AbsorbDamageStacks;
    // Emptied before the bonus goes on, so damage taken from now on collects for a later attack.
    state->AbsorbDamageStacks = 0;
    weapon->ApplyDamagePercentModifier(stacks, "AttackCarryOver_Absorb_NextAttack");
    AbsorbDamageApplied.Set(*weapon, stacks);
}

// Old bonuses must come off before the new one goes on. Set overwrites the tracked amount, so
// applying first would lose the record of the earlier bonus and leave it on the weapon.
void WeaponAttackCarryOver::PrepareAttack(Weapon* weapon) {
    if (!weapon) return;
    ClearOrphanAbsorbModifier(weapon);
    ClearHitSpeedCarryOver(weapon);
    ApplyPendingAbsorbForAttack(weapon);
}

void WeaponAttackCarryOver::RegisterHit(SkillExecutionContext& /*context*/, WeaponPerkBattleState* state) {
    if (state) state->HitsThisAttack += 1;
}

// The bonus grows with the hits of the attack just made: a perk value of 0.05 and 4 hits give 0.2.
// An attack without hits returns early and grants nothing.
void WeaponAttackCarryOver::ApplyHitSpeedForNextAttack(SkillExecutionContext& context, WeaponPerkBattleState* state) {
    Weapon* weapon = context.Weapon.Get();
    if (!weapon || !state || state->HitsThisAttack < 1) return;
    const float value = WeaponPerkResolver::GetPerkValueForWeapon(&context, Code::HitCountSpeed);
    if (value <= 0) return;
    // The previous bonus comes off silently: the new one replaces it.
    if (const float previous = HitSpeedApplied.Take(weapon); previous > 0)
        if (Stat* stat = weapon->GetStat(StatType::SpeedAttackPercent)) stat->RemoveModifier(previous);
    ApplyHitSpeedModifier(weapon, value * static_cast<float>(state->HitsThisAttack),
                          "AttackCarryOver_HitSpeed_OnAttack");
}

void WeaponAttackCarryOver::ClearAbsorbAfterAttack(Weapon* weapon) {
    ClearAbsorbModifier(weapon, AbsorbDamageApplied.Take(weapon), "AttackCarryOver_Absorb_AfterAttack");
}

// The hit count must be read before it is zeroed, so the speed bonus comes first and the reset
// last.
void WeaponAttackCarryOver::FinalizeAttack(SkillExecutionContext& context, WeaponPerkBattleState* state) {
    Weapon* weapon = context.Weapon.Get();
    if (!weapon || !state) return;
    ApplyHitSpeedForNextAttack(context, state);
    ClearAbsorbAfterAttack(weapon);
    state->HitsThisAttack = 0;
}

// Each damaging hit adds one perk value: three hits at 0.1 leave 0.3 pending. GetBattleState
// creates the state on demand, so its result is not null for a non-null player.
void WeaponAttackCarryOver::OnOwnerDamaged(Agent* agent, float dealtDamage) {
    if (!(dealtDamage > 0) || !agent) return;
    GroupUnit* player = agent->PlayerInstanceOwner();
    if (!player) return;
    const float value = WeaponPerkResolver::GetPerkValue(player, Code::AbsorbCounter);
    if (value > 0) WeaponPerkPipeline::GetBattleState(player)->AbsorbDamageStacks += value;
}

// TakeWhere drops the entries before clear runs, so the same amount cannot be taken off twice.
void WeaponAttackCarryOver::ClearTrackedModifiersForPlayer(GroupUnit* player, WeaponModifierTracker& tracker,
                                                           const ClearAction& clear) {
    auto ofPlayer = [player](Weapon& weapon) { return WeaponPerkResolver::TryGetPlayerInstance(&weapon) == player; };
    for (auto [weapon, amount] : tracker.TakeWhere(ofPlayer))
        if (amount > 0) clear(weapon, amount);
}

void WeaponAttackCarryOver::ClearForPlayer(GroupUnit* player) {
    ClearTrackedModifiersForPlayer(player, AbsorbDamageApplied, [](Weapon* weapon, float amount) {
        ClearAbsorbModifier(weapon, amount, "BattleEnd_Reset");
    });
    ClearTrackedModifiersForPlayer(player, HitSpeedApplied, [](Weapon* weapon, float amount) {
        ClearHitSpeedModifier(weapon, amount, "BattleEnd_Reset");
    });
    if (WeaponPerkBattleState* state = WeaponPerkPipeline::GetBattleState(player)) state->AbsorbDamageStacks = 0;
}

// Handles one weapon's applied bonuses only; the player's pending stacks are left to
// ClearForPlayer.
void WeaponAttackCarryOver::ClearOnWeapon(Weapon* weapon) {
    if (!weapon) return;
    ClearOrphanAbsorbModifier(weapon);
    ClearHitSpeedModifier(weapon, HitSpeedApplied.Take(weapon), "BattleEnd_Reset");
}

} // namespace marlow
