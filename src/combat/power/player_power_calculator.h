// Closed-form estimates over a player's squad: a whole-number combat power, the expected damage per action that the
// room difficulty model builds on, and damage-per-second figures for the bag and the stat panel. It reads stat
// maxima, weapon perk values and skill configurations, and changes nothing.
#pragma once

#include <cstdint>

namespace marlow {

class GroupUnit;
class UnitBase;
class Weapon;

class PlayerPowerCalculator {
public:
    static constexpr float DefaultBleedDamagePercentPerTurn = 0.25f;
    static constexpr int DefaultBleedDurationTurns = 3;
    // Survivability never counts a dodge above this.
    static constexpr float MaxCountedDodge = 0.9f;

    // The squad of a player of the run.
    static int32_t Calculate(GroupUnit* player);
    static float CalculateExpectedBattleDamageRate(GroupUnit* player);
    static float CalculateDps(GroupUnit* player);
    static float CalculateDps(UnitBase* unit);
    static float GetRawDps(UnitBase* unit);
    static float GetDpsExcludingLeaderWeapons(GroupUnit* player);
    // TODO(battlebag): CalculateDpsForBag(player, grid) = GetDpsExcludingLeaderWeapons plus GetBagItemDps of every
    // item of the grid at its own place; GetBagItemDps(grid, item, player, anchor, rotation) = damage x speed of
    // BattleBagWeaponStatPreview::ComputeForItem for a bag weapon, else 0.

    static float GetUnitOffense(UnitBase* unit);
    static float GetUnitSurvivability(UnitBase* unit);
    static float GetWeaponEffectiveOffense(Weapon* weapon);
    static float GetActionHitFactor(UnitBase* unit);
    static float GetSkillHitSum(Weapon* weapon);
    static float EstimateBleedDotContribution(Weapon* weapon, float attackDamage);
};

} // namespace marlow
