// A weapon is a combat unit of its own, carried by an agent: its own stats, action gauge and turn in the battle,
// with damage derived from its owner. The same class stands for the hero's equipped gear weapon as a hidden proxy
// that attacks in the hero's own turn.
#pragma once

#include <string>
#include <vector>

#include "combat/units/unit_base.h"

namespace engine {
class Node;
class SpriteRenderer;
} // namespace engine

namespace marlow {

class SkillBaseConfig;

class Weapon : public UnitBase {
public:
    static constexpr const char* IdlePivotName = "Pivot";
    // The owner's health fraction at or below which the low-health damage bonus applies.
    static constexpr float LowHealthFraction = 0.3f;
    // Design units at which a weapon's picture is rasterised.
    static constexpr float VisualDesignSize = 256;

    Weapon() { UnitType = marlow::UnitType::Weapon; }

    // One sprite per weapon level (picture resource paths), set on the template.
    std::vector<std::string> VisualWeapon;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::Node> idlePivot;

    int Level() const { return level_; }
    UnitBase* Owner() const { return owner.Get(); }
    bool LastAttackWasCrit() const { return _lastAttackWasCrit; }
    bool IsEquipmentProxy() const { return isEquipmentProxy_; }
    // The explicit pivot, else the child "Pivot", else the weapon's own node.
    engine::Node& IdlePivot() const;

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
    // Bag attack over configured attack.
    float _skillCellMultiplier = 1;
    std::string _weaponInventoryId;
    // The DamagePercent and CritDamage that the worn gear's stacks add to this weapon now; cleared with its
    // modifiers and when it goes back to the pool.
    float gearDmgStackApplied = 0;
    float gearCritDmgApplied = 0;

    // ---- set-up, in this order by whoever turns a bag item into a weapon, then the agent's AddWeapon
    using UnitBase::Init;
    void Init(float damage, float SpeedAttack, int level, UnitBase* owner, float configAttack,
              float skillCellMultiplier);
    void ApplyCombatProfile(const std::string& weaponInventoryId);
    // The sprite of the level (1-based), clamped to the list; nothing without sprites.
    void SetVisual(int index);
    // The picture SetVisual chose; empty before.
    const std::string& CurrentVisual() const { return currentVisual_; }
    void InitAsEquipmentProxy(UnitBase* owner, const std::string& weaponInventoryId,
                              const SkillBaseConfig* equipmentSkill);
    std::string GetWeaponInventoryId() const;
    // Every renderer under the weapon, inactive ones too, takes the source's sorting layer and order (a trail,
    // which has no layer, the order).
    template <class Source>
    void MatchSorting(const Source* source) {
        if (source) MatchSorting(source->SortingLayer(), source->SortingOrder());
    }
    void MatchSorting(int sortingLayer, int sortingOrder);
    void StopIdleHover();

    // ---- modifiers (each change is written to the player stat and talent log)
    void AddModifier(StatType statType, float modifier) override;
    void RemoveModifier(StatType statType, float modifier) override;
    void ApplyDamagePercentModifier(float modifier, const std::string& logReason);
    void RemoveDamagePercentModifier(float modifier, const std::string& logReason);
    void ApplySpeedAttackPercentModifier(float modifier, const std::string& logReason);
    void RemoveSpeedAttackPercentModifier(float modifier, const std::string& logReason);
    void ReplaceDamagePercentBattleModifier(float previousTotal, float newTotal, const std::string& logReason);
    void ReplaceCritChanceBattleModifier(float previousTotal, float newTotal, const std::string& logReason);
    void AddBattleCritSpeedBonus(float speedAttackPercent);
    void ClearBattleCritSpeedBonus();
    void ResetAllModifiers();
    void SetLastAttackCrit(bool wasCrit) { _lastAttackWasCrit = wasCrit; }

    // ---- battle
    void OnBeginBattle(marlow::TeamID battleSide) override;
    void OnEndBattle() override;
    void OnDespawn() override;
    // The owner's Health changed: the low-health damage bonus follows it.
    void OnHealthOwnerChange();
    // The owner's Damage or DamagePercent changed.
    void OnOwnerDamageChanged() { RefreshOwnerScaledBaseDamage(); }

protected:
    int level_ = 0;
    bool isEquipmentProxy_ = false;
    std::string currentVisual_;

private:
    engine::Ref<Stat> _ownerDamageStat;
    engine::Ref<Stat> _ownerDamagePercentStat;
    engine::Ref<Stat> _ownerHealthStat;

    void SubscribeOwnerHealth();
    void UnsubscribeOwnerHealth();
    void SubscribeOwnerDamageChanges();
    void UnsubscribeOwnerDamageChanges();
    void RefreshOwnerScaledBaseDamage();
    void LogChange(const std::string& reason, StatType statType, float signedAmount);
    // Clears the low-health bonus's bookkeeping without touching the stat (its modifiers are being reset).
    void ForgetLowHealthBonus();
};

// How a weapon's configured attack follows its owner's damage: owner damage / the talent tree's scale power.
class WeaponOwnerDamageScaling {
public:
    static constexpr float FallbackPlayerBaseDamage = 10;
    static constexpr float FallbackWeaponScalePower = 4;

    static float ScaleConfigAttack(float configAttack, UnitBase* owner);
    // The bag's previews and skill cells use it too, so that what the bag shows equals what the weapon gets.
    static float ScaleBagAttack(float bagAttack, float configAttack, UnitBase* owner);
    static float GetOwnerCurrentDamage(UnitBase* owner);
    static float ResolveFallbackOwnerDamage();
    static float GetWeaponScalePowerFromTalentConfig(const std::string& talentTreeId);
    static float GetPlayerBaseDamageFromTalentConfig(const std::string& talentTreeId);
};

} // namespace marlow
