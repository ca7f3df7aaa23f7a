// Closed-form estimates over a player's squad: a whole-number combat power, the expected damage per action that the
// room difficulty model builds on, and damage-per-second figures for the bag and the stat panel. It reads stat
// maxima, weapon perk values and skill configurations, and changes nothing.
#pragma once

#include <cstdint>
#include <optional>

#include "battlebag/bag_cell.h"

namespace marlow {

class BattleBagGrid;
class BattleBagItemData;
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
    // The squad's damage per second with the bag's weapons as they lie in the grid: the squad without the leader's
    // weapons plus every bag weapon's own figure.
    static float CalculateDpsForBag(GroupUnit* player, const BattleBagGrid* grid);
    // Damage x speed of a bag weapon at the anchor (its own place without one), with its Attack skill cell; 0 for
    // anything else.
    static float GetBagItemDps(const BattleBagGrid* grid, const BattleBagItemData* item, GroupUnit* player,
                               std::optional<BagCell> anchor, int rotation);

    static float GetUnitOffense(UnitBase* unit);
    static float GetUnitSurvivability(UnitBase* unit);
    static float GetWeaponEffectiveOffense(Weapon* weapon);
    static float GetActionHitFactor(UnitBase* unit);
    static float GetSkillHitSum(Weapon* weapon);
    static float EstimateBleedDotContribution(Weapon* weapon, float attackDamage);
};

} // namespace marlow
