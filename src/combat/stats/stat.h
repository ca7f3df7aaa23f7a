// A number a unit fights with: a flat base, a sum of flat modifiers, an optional percentage child that scales the
// maximum, a cached maximum, and a current value kept between 0 and the maximum. BaseStats is the fixed set of
// named stats of one unit (and a plain stat sheet outside battle).
#pragma once

#include <memory>

#include "engine/core/event.h"
#include "engine/json/record.h"

namespace marlow {

enum class StatType : int32_t {
    NONE = 0,
    Damage = 1,
    DamagePercent = 2,
    DamagePercentBelow30HPPercent = 3,
    DamagePercentWhenMerged = 4,
    CritChance = 5,
    CritDamage = 6,
    MissChance = 7,
    Health = 8,
    HealthPercent = 9,
    HealthRegen = 10,
    HealthRegenPercent = 11,
    Armor = 12,
    ArmorPercent = 13,
    DamageResistance = 14,
    ActionGauge = 15,
    MoveSpeed = 16,
    MoveSpeedPercent = 17,
    SpeedBullet = 18,
    SpeedBulletPercent = 19,
    SpeedAttack = 20,
    SpeedAttackPercent = 21,
    RangeAttack = 22,
    RangeAttackPercent = 23,
    RangeDetect = 24,
    RangeDetectPercent = 25,
    RadiusAoe = 26,
    RadiusAoePercent = 27,
    GoldValueItemBag = 28,
    ChanceToRetainItem = 29,
    GoldValueMergedItems = 30,
    ChanceDoubleHit = 31,
    ExpGainPercent = 32,
    // Kept by other tables of stat type to value; no stat of the set answers to these.
    EnergyMaxCap = 33,
    MaxAfkAccumulateSeconds = 34,
    QuickAfkDailyUseLimit = 35,
    DmgStack = 36,
    DmgStackMax = 37,
    CritDmgStack = 38,
    CritDmgStackMax = 39,
    HealUponKill = 40,
    HealChance = 41,
    HealChanceAmount = 42,
    DodgeChance = 43,
    HealOnBattleStart = 44,
    DamagePercentMelee = 45,
    DamagePercentRanged = 46,
    ShieldGainPercent = 47,
};
ENUM_NAMES(StatType, NONE, Damage, DamagePercent, DamagePercentBelow30HPPercent, DamagePercentWhenMerged, CritChance,
           CritDamage, MissChance, Health, HealthPercent, HealthRegen, HealthRegenPercent, Armor, ArmorPercent,
           DamageResistance, ActionGauge, MoveSpeed, MoveSpeedPercent, SpeedBullet, SpeedBulletPercent, SpeedAttack,
           SpeedAttackPercent, RangeAttack, RangeAttackPercent, RangeDetect, RangeDetectPercent, RadiusAoe,
           RadiusAoePercent, GoldValueItemBag, ChanceToRetainItem, GoldValueMergedItems, ChanceDoubleHit,
           ExpGainPercent, EnergyMaxCap, MaxAfkAccumulateSeconds, QuickAfkDailyUseLimit, DmgStack, DmgStackMax,
           CritDmgStack, CritDmgStackMax, HealUponKill, HealChance, HealChanceAmount, DodgeChance, HealOnBattleStart,
           DamagePercentMelee, DamagePercentRanged, ShieldGainPercent)

// A stat type paired with a whole value, for data that lists modifiers.
struct StatModifiers {
    StatType statType = StatType::NONE;
    int32_t _value = 0;
    RECORD(statType, _value)
};

class Stat : public engine::Object {
public:
    explicit Stat(float baseValue = 0);

    float BaseValue() const { return baseValue_; }
    float CurrentValue() const { return currentVal_; }
    // Clamped to [0, maximum]; raises OnChangeValue.
    void SetCurrentValue(float value);
    // The percentage child (a fraction: 0.25 is +25 %), created on first access.
    Stat& PercentageStat();
    bool HasPercentageStat() const { return percentageStat_ != nullptr; }

    float GetMaxValue();
    float GetModifiedValue() const { return baseValue_ + modifiers_; }
    float GetModifier() const { return modifiers_; }
    float MaxVal() const { return maxVal_; }
    float Percent() const { return percent_; }

    void CalculateMaxValue();
    void SetBaseValue(float value);
    void AddModifier(float modifier);
    void RemoveModifier(float modifier);
    void ResetModifier();
    void MultiplyBaseAndCurrent(float factor);
    void UpDateStatPercent();

    // Raised after the current value or the maximum changed (twice for one AddModifier or RemoveModifier).
    engine::Event<> OnChangeValue;

private:
    float baseValue_ = 0;
    float modifiers_ = 0;
    float percent_ = 0;
    float maxVal_ = 0; // 0: not computed yet
    float currentVal_ = 0;
    std::unique_ptr<Stat> percentageStat_;
};

class BaseStats {
public:
    BaseStats();
    virtual ~BaseStats() = default;
    BaseStats(const BaseStats&) = delete;
    BaseStats& operator=(const BaseStats&) = delete;

    Stat Damage{0};
    Stat DamagePercentBelow30HPPercent{0};
    Stat DamagePercentWhenMerged{0};
    Stat CritChance{0};
    Stat CritPower{0};
    Stat MissChance{0};
    Stat Health{1};
    Stat HealthRegen{0};
    Stat Armor{0};
    Stat DamageReduction{0};
    Stat RangeAttack{0};
    Stat SpeedBullet{9};
    Stat ActionGauge{10000};
    Stat MoveSpeed{2};
    Stat SpeedAttack{0};
    Stat RangeDetect{10};
    Stat RadiusAoe{0};
    Stat StunRate{0};
    Stat GoldValueItemBag{0};
    Stat ChanceToRetainItem{0};
    Stat GoldValueMergedItems{0};
    Stat ChanceDoubleHit{0};
    Stat ExpGainPercent{0};

    // The stat a type names (a percentage type gives its parent's child), or null.
    virtual Stat* GetStat(StatType type);
    virtual void CopyStats(BaseStats& source);
    virtual void CopyModifierStats(BaseStats& source);
    void CopyFlatStatsFrom(BaseStats* source);
    void ResetAllModifiers();
};

} // namespace marlow
