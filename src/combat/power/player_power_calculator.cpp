/*
 * Reduces stats, perks and skill settings to single figures by adding up per-unit and per-weapon
 * estimates. Calculate sums offence, survivability and weapon offence for the whole squad;
 * CalculateExpectedBattleDamageRate takes the same offences, drops survivability and scales each
 * by its chance to miss or hit twice. The damage-per-second functions form a simpler path of
 * damage times speed, without crits, perks or skills. Weapons are separate units here, so they are
 * added beside their owner and not included in its stats.
 */
#include "combat/power/player_power_calculator.h"

#include <algorithm>
#include <cmath>

#include "combat/battle/battle_instance.h"
#include "combat/battle/group_unit.h"
#include "combat/perks/weapon_combat_math.h"
#include "combat/perks/weapon_perk_codes.h"
#include "combat/perks/weapon_perk_pipeline.h"
#include "combat/skills/weapon_skill_config.h"
#include "combat/skills/weapon_skill_config_registry.h"
#include "combat/units/agent.h"
#include "combat/weapons/weapon.h"
#include "foundation/config/config_manager.h"
#include "items/gear/gear_skill_buff_pipeline.h"
#include "rooms/roguelike/player_roguelike_buff.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"

namespace marlow {

namespace {

namespace Code = WeaponPerkCode;

// The average gain from crits over many hits: a chance of 0.2 with a multiplier of 1.5 gives 0.2 *
// 0.5 + 1 = 1.1.
float CritFactor(UnitBase& unit) {
    const float multiplier = WeaponCombatMath::ToCritDamageMultiplier(unit.GetMaxStat(StatType::CritDamage));
    return unit.GetMaxStat(StatType::CritChance) * (multiplier - 1) + 1;
}

// Every estimate counts a unit's attacks at the speed its gauge fills in battle: a unit without an attack speed of
// its own (the hero, whose profile sets none) still acts once per turn.
float ActionSpeed(UnitBase& unit) { return BattleInstance::ResolveActionSpeed(&unit); }

float PerkOf(Weapon* weapon, std::string_view code) { return WeaponPerkResolver::GetPerkValueForWeapon(weapon, code); }

// A null unit or one that is not an Agent fails the cast and visits nothing, so callers need no
// type check of their own.
template <class F>
void ForEachWeapon(UnitBase* unit, F&& visit) {
    if (auto* agent = dynamic_cast<Agent*>(unit))
        for (const auto& weapon : agent->GetListWeapons())
            if (weapon) visit(*weapon);
}

} // namespace

float PlayerPowerCalculator::GetUnitOffense(UnitBase* unit) {
    if (!unit) return 0;
    return unit->GetMaxStat(StatType::Damage) * ActionSpeed(*unit) * CritFactor(*unit);
}

// Health is stretched by resistance, healing and dodge, then armor is added flat. Armor 10,
// resistance 0.5, health 100, dodge 0.2 and no heal give 10 + 1.5 * 100 / 0.8 = 197.5. The dodge
// cap keeps the divisor at 0.1 or more, so a full dodge cannot divide by zero.
float PlayerPowerCalculator::GetUnitSurvivability(UnitBase* unit) {
    if (!unit) return 0;
    const float dodge = GearSkillBuffPipeline::GetDodgeChance(unit);
    float heal = 1;
    // The starting heal counts for the leader of the run's main player alone; other units keep the
    // factor 1.
    if (const GamePlayManager* run = GamePlayManager::Instance();
        run && run->MainPlayer() && run->MainPlayer()->Leader() == unit)
        heal += GearSkillBuffResolver::GetAggregated(GearSkillBuffType::HealOnBattleStart).value;
    return unit->GetMaxStat(StatType::Armor) + (unit->GetMaxStat(StatType::DamageResistance) + 1) *
                                                   unit->GetMaxStat(StatType::Health) * heal /
                                                   (1 - std::min(dodge, MaxCountedDodge));
}

// The result is measured in plain hits, so 1 is the neutral answer for a missing weapon, a missing
// skill or a skill type not handled below.
float PlayerPowerCalculator::GetSkillHitSum(Weapon* weapon) {
    if (!weapon) return 1;
    const SkillBaseConfig* skill =
        weapon->CombatSkill ? weapon->CombatSkill : WeaponSkillConfigRegistry::GetDefaultSkill();
    if (!skill) return 1;
    // The configured number of secondary targets is counted in full, however many enemies stand
    // there. Primary 1, secondary 0.5, two targets and an amplify of 0.2 give 1 + 0.5 * 1.2 * 2 =
    // 2.2.
    if (auto* splash = dynamic_cast<const SplashAdjacentSkillConfig*>(skill))
        return splash->PrimaryDamagePercent + splash->SecondaryDamagePercent *
                                                  (std::max(PerkOf(weapon, Code::SplashAmplify), 0.0f) + 1) *
                                                  static_cast<float>(splash->SecondaryTargetCount);
    if (auto* burst = dynamic_cast<const BurstRandomSkillConfig*>(skill)) {
        const float shots =
            static_cast<float>(burst->BurstShotCount) + std::nearbyint(PerkOf(weapon, Code::SprayCountUp));
        // Fewer than two shots count as one plain hit, and the ramp term below drops to zero.
        const float counted = shots >= 2 ? shots : 1;
        // Each shot gains one more ramp step than the one before, so the steps sum to n * (n - 1)
        // / 2. Four shots with a ramp of 0.1 give 0.1 * 3 * 4 * 0.5 + 4 = 4.6.
        return PerkOf(weapon, Code::SprayRampUp) * (shots >= 2 ? shots - 1 : 0) * counted * 0.5f + counted;
    }
    return 1;
}

float PlayerPowerCalculator::EstimateBleedDotContribution(Weapon* weapon, float attackDamage) {
    if (attackDamage <= 0 || !weapon) return 0;
    const SkillBaseConfig* skill =
        weapon->CombatSkill ? weapon->CombatSkill : WeaponSkillConfigRegistry::GetDefaultSkill();
    float turns = 0, share = 0, stacks = 1;
    // A skill that causes bleeding brings its own duration and share with one stack, and the
    // HitBleedApply perk is not added. Otherwise that perk supplies the stack count, and without
    // it there is no bleed.
    if (skill && skill->OnHitEffect == StatusEffectType::Blood) {
        turns = static_cast<float>(std::max(skill->BloodDurationTurns, 0));
        share = std::max(skill->BloodDamagePercentPerTurn, 0.0f);
    } else {
        stacks = PerkOf(weapon, Code::HitBleedApply);
        if (stacks <= 0) return 0;
        turns = static_cast<float>(DefaultBleedDurationTurns);
        share = DefaultBleedDamagePercentPerTurn;
    }
    // Two stacks over 3 turns at a share of 0.25, potency 1 and an attack of 100 give 150.
    float dot = stacks * turns * WeaponPerkPipeline::GetBleedPotencyMultiplier(weapon) * share * attackDamage;
    if (WeaponPerkPipeline::CanBleedTickCrit(weapon)) {
        const float chance = std::clamp(
            weapon->GetMaxStat(StatType::CritChance) + WeaponPerkPipeline::GetBleedCritChanceBonus(weapon), 0.0f, 1.0f);
        const float multiplier = WeaponCombatMath::ToCritDamageMultiplier(weapon->GetMaxStat(StatType::CritDamage));
        dot *= (multiplier - 1) * chance + 1;
    }
    return dot;
}

// The order of the factors matters: ricochet and vulnerability raise the base before the bleed is
// derived from it, so they raise the bleed too. The chain shot then multiplies hit and bleed
// together, and speed comes last.
float PlayerPowerCalculator::GetWeaponEffectiveOffense(Weapon* weapon) {
    if (!weapon) return 0;
    float base = GetSkillHitSum(weapon) * weapon->GetMaxStat(StatType::Damage) * CritFactor(*weapon);
    if (const float ricochet = PerkOf(weapon, Code::RicochetTrigger); ricochet > 0) base *= ricochet + 1;
    if (const float vulnerability = PerkOf(weapon, Code::BleedVulnerability); vulnerability > 0)
        base *= vulnerability + 1;
    float total = base + EstimateBleedDotContribution(weapon, base);
    if (const float chain = PerkOf(weapon, Code::PistolCritChainShot); chain > 0)
        total *= weapon->GetMaxStat(StatType::CritChance) * chain + 1;
    return ActionSpeed(*weapon) * total;
}

// Lies between 0 and 2. A miss chance of 0.1 and a double hit chance of 0.3 give 0.9 * 1.3 = 1.17;
// negative chances count as none.
float PlayerPowerCalculator::GetActionHitFactor(UnitBase* unit) {
    if (!unit) return 0;
    float miss = unit->GetMaxStat(StatType::MissChance);
    // Only an Agent takes the game-wide miss chance on top of its own stat.
    if (dynamic_cast<Agent*>(unit)) {
        const auto& config = ConfigManager::GameConfig();
        miss += config ? config->AttackMissChance : 0.0f;
    }
    const float doubleHit = unit->GetMaxStat(StatType::ChanceDoubleHit);
    return (miss < 0 ? 1 : 1 - std::min(miss, 1.0f)) * (doubleHit < 0 ? 1 : std::min(doubleHit, 1.0f) + 1);
}

int32_t PlayerPowerCalculator::Calculate(GroupUnit* player) {
    if (!player || player->ListUnits().empty()) return 0;
    double sum = 0;
    for (const auto& member : player->ListUnits()) {
        UnitBase* unit = member.Get();
        if (!unit) continue;
        sum += GetUnitOffense(unit) + GetUnitSurvivability(unit);
        ForEachWeapon(unit, [&](Weapon& weapon) { sum += GetWeaponEffectiveOffense(&weapon); });
    }
    // The revive is worth another share of the leader's health.
    if (UnitBase* leader = player->Leader()) {
        const float revive =
            PlayerRoguelikeBuffResolver::GetAggregated(dynamic_cast<PlayerInstance*>(player), "FIRST_DEATH_REVIVE")
                .value;
        if (revive > 0) sum += revive * leader->GetMaxStat(StatType::Health);
    }
    // Rounding happens once, on the total, so fractions add up: three parts of 0.4 give 1, not 0.
    return static_cast<int32_t>(std::nearbyint(sum));
}

float PlayerPowerCalculator::CalculateExpectedBattleDamageRate(GroupUnit* player) {
    if (!player) return 0;
    float sum = 0;
    for (const auto& member : player->ListUnits()) {
        UnitBase* unit = member.Get();
        // Rescue NPCs are left out of the damage rate, although Calculate does count them.
        if (!unit || unit->UnitType == UnitType::RescueNpc) continue;
        sum += GetUnitOffense(unit) * GetActionHitFactor(unit);
        ForEachWeapon(unit,
                      [&](Weapon& weapon) { sum += GetWeaponEffectiveOffense(&weapon) * GetActionHitFactor(&weapon); });
    }
    return sum;
}

float PlayerPowerCalculator::GetRawDps(UnitBase* unit) {
    if (!unit) return 0;
    return unit->GetMaxStat(StatType::Damage) * ActionSpeed(*unit);
}

float PlayerPowerCalculator::CalculateDps(UnitBase* unit) {
    if (!unit || unit->UnitType == UnitType::RescueNpc) return 0;
    float dps = GetRawDps(unit);
    ForEachWeapon(unit, [&](Weapon& weapon) { dps += GetRawDps(&weapon); });
    return dps;
}

float PlayerPowerCalculator::CalculateDps(GroupUnit* player) {
    if (!player) return 0;
    // With no members listed, the leader stands in for the squad; a null leader yields 0.
    if (player->ListUnits().empty()) return CalculateDps(player->Leader());
    float dps = 0;
    for (const auto& member : player->ListUnits())
        dps += CalculateDps(member.Get());
    return dps;
}

float PlayerPowerCalculator::GetDpsExcludingLeaderWeapons(GroupUnit* player) {
    if (!player) return 0;
    if (player->ListUnits().empty()) return GetRawDps(player->Leader());
    float dps = 0;
    for (const auto& member : player->ListUnits()) {
        UnitBase* unit = member.Get();
        if (!unit) continue;
        // The leader counts bare so that CalculateDpsForBag can add the weapons from the grid
        // without counting them twice. Other members keep their weapons.
        dps += unit == player->Leader() ? GetRawDps(unit) : CalculateDps(unit);
    }
    return dps;
}

} // namespace marlow
