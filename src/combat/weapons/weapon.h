// A weapon is a combat unit of its own, carried by an agent: its own stats, action gauge and turn in the battle,
// with damage derived from its owner. The same class stands for the hero's equipped gear weapon as a hidden proxy
// that attacks in the hero's own turn.
#pragma once

#include <string>
#include <vector>

#include "combat/units/unit_base.h"

namespace marlow {

class SkillBaseConfig;

class Weapon : public UnitBase {
public:
    static constexpr const char* IdlePivotName = "Pivot";

    Weapon() { UnitType = marlow::UnitType::Weapon; }

    // One sprite per weapon level (template resource paths).
    std::vector<std::string> VisualWeapon;
    engine::Ref<engine::Component> spriteRenderer;
    engine::Ref<engine::Node> idlePivot;

    int Level() const { return level_; }
    UnitBase* Owner() const { return owner.Get(); }
    bool LastAttackWasCrit() const { return _lastAttackWasCrit; }
    bool IsEquipmentProxy() const { return isEquipmentProxy_; }

    // The agent that carries the weapon; may be empty.
    engine::Ref<UnitBase> owner;
    // The skill the weapon attacks with; it belongs to the skill registry.
    const SkillBaseConfig* CombatSkill = nullptr;
    bool isBuffDMGBelow30HP = false;
    // The DamagePercent amount the low-health bonus applied.
    float appliedBelow30HPDamageBuff = 0;
    // SpeedAttackPercent collected on crits in the current battle.
    float _battleCritSpeedBonus = 0;
    // The last hit of the last attack was a crit.
    bool _lastAttackWasCrit = false;
    // The bag item's configured attack; 0 for no owner scaling.
    float _configAttack = 0;
    float _skillCellMultiplier = 1;
    std::string _weaponInventoryId;
    // TODO(combat): Init, ApplyCombatProfile, SetVisual, the modifier operations, owner damage scaling, the
    // low-health bonus and the crit speed bonus.

protected:
    int level_ = 0;
    bool isEquipmentProxy_ = false;
};

} // namespace marlow
