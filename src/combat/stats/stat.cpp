/*
 * Keeps each stat's maximum as (base + modifiers) * (1 + percentage) and moves the current value
 * along with it. A percentage is itself a Stat, owned by its parent, and its change event makes
 * the parent recompute. BaseStats maps stat types to its members, and the copy and reset methods
 * walk the types through GetStat, so a stat without a type is not reached by them.
 */
#include "combat/stats/stat.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace marlow {

// The current value starts at 0 whatever the base is, so a new stat has to be filled before its
// current value is of use.
Stat::Stat(float baseValue) : baseValue_(baseValue) {}

// The lower clamp comes last, so a negative maximum gives a current value of 0. The event is
// raised even when nothing changed; a listener that sets the same stat unconditionally would
// recurse.
void Stat::SetCurrentValue(float value) {
    currentVal_ = value;
    float max = GetMaxValue();
    if (currentVal_ > max) currentVal_ = max;
    if (currentVal_ < 0) currentVal_ = 0;
    OnChangeValue.Raise();
}

Stat& Stat::PercentageStat() {
    if (!percentageStat_) {
        // The child starts at 0, so creating it leaves the parent's maximum unchanged.
        percentageStat_ = std::make_unique<Stat>(0.0f);
        percentageStat_->OnChangeValue.Add(*this, &Stat::UpDateStatPercent);
    }
    return *percentageStat_;
}

float Stat::GetMaxValue() {
    // 0 doubles as "not computed", so a stat whose true maximum is 0 recomputes at every read.
    if (maxVal_ == 0) CalculateMaxValue();
    return maxVal_;
}

// A base of 100 with modifiers of 20 and a child at 0.25 gives 120 + 30 = 150. Neither the current
// value nor the event is touched; the callers see to those.
void Stat::CalculateMaxValue() {
    float max = baseValue_ + modifiers_;
    if (percentageStat_) max = max + max * percentageStat_->GetMaxValue();
    maxVal_ = max;
}

void Stat::SetBaseValue(float value) {
    baseValue_ = value;
    CalculateMaxValue();
    // The current value rises by the whole new base, not by the difference to the old one; the clamp follows.
    SetCurrentValue(currentVal_ + value);
}

void Stat::AddModifier(float modifier) {
    // The raw cache is read, which is 0 on a stat not yet computed. A new stat with base 10 and a
    // modifier of 5 therefore gains the whole 15 as its current value.
    float before = maxVal_;
    modifiers_ += modifier;
    CalculateMaxValue();
    SetCurrentValue(currentVal_ + (maxVal_ - before));
    OnChangeValue.Raise();
}

void Stat::RemoveModifier(float modifier) {
    modifiers_ -= modifier;
    CalculateMaxValue();
    // Falls by the modifier itself, not by the fall of the maximum.
    SetCurrentValue(currentVal_ - modifier);
    OnChangeValue.Raise();
}

// The current value stays as it is, and so does the percentage child, which has its own modifiers.
void Stat::ResetModifier() {
    modifiers_ = 0;
    maxVal_ = 0;
    CalculateMaxValue();
    OnChangeValue.Raise();
}

// Scales the base but not the modifiers: base 100, modifiers 20 and current 60 with a factor of 2
// give a maximum of 220 and a current value of 120. A factor of 0 or less, or one within the
// tolerance of 1, returns without an event.
void Stat::MultiplyBaseAndCurrent(float factor) {
    if (factor <= 0) return;
    float tolerance = std::max(1e-6f * std::max(std::fabs(factor), 1.0f), 8 * std::numeric_limits<float>::min());
    if (std::fabs(1 - factor) < tolerance) return;
    baseValue_ *= factor;
    CalculateMaxValue();
    // Assigned directly instead of through SetCurrentValue, so the event is raised once.
    currentVal_ = std::max(std::min(currentVal_ * factor, maxVal_), 0.0f);
    OnChangeValue.Raise();
}

// Runs when the child changes. It leaves the current value alone, so a full stat of 100 whose
// child goes to 0.25 reads 100 of 125.
void Stat::UpDateStatPercent() {
    percent_ = percentageStat_ ? percentageStat_->GetMaxValue() : 0;
    CalculateMaxValue();
    OnChangeValue.Raise();
}

BaseStats::BaseStats() = default;

// Asking for a parent's percentage type creates the child if needed, even for a mere read. The
// below-30, when-merged and experience percentages are stats of their own, not children.
Stat* BaseStats::GetStat(StatType type) {
    switch (type) {
    case StatType::Damage:
        return &Damage;
    case StatType::DamagePercent:
        return &Damage.PercentageStat();
    case StatType::DamagePercentBelow30HPPercent:
        return &DamagePercentBelow30HPPercent;
    case StatType::DamagePercentWhenMerged:
        return &DamagePercentWhenMerged;
    case StatType::CritChance:
        return &CritChance;
    case StatType::CritDamage:
        return &CritPower;
    case StatType::MissChance:
        return &MissChance;
    case StatType::Health:
        return &Health;
    case StatType::HealthPercent:
        return &Health.PercentageStat();
    case StatType::HealthRegen:
        return &HealthRegen;
    case StatType::HealthRegenPercent:
        return &HealthRegen.PercentageStat();
    case StatType::Armor:
        return &Armor;
    case StatType::ArmorPercent:
        return &Armor.PercentageStat();
    case StatType::DamageResistance:
        return &DamageReduction;
    case StatType::ActionGauge:
        return &ActionGauge;
    case StatType::MoveSpeed:
        return &MoveSpeed;
    case StatType::MoveSpeedPercent:
        return &MoveSpeed.PercentageStat();
    case StatType::SpeedBullet:
        return &SpeedBullet;
    case StatType::SpeedBulletPercent:
        return &SpeedBullet.PercentageStat();
    case StatType::SpeedAttack:
        return &SpeedAttack;
    case StatType::SpeedAttackPercent:
        return &SpeedAttack.PercentageStat();
    case StatType::RangeAttack:
        return &RangeAttack;
    case StatType::RangeAttackPercent:
        return &RangeAttack.PercentageStat();
    case StatType::RangeDetect:
        return &RangeDetect;
    case StatType::RangeDetectPercent:
        return &RangeDetect.PercentageStat();
    case StatType::RadiusAoe:
        return &RadiusAoe;
    case StatType::RadiusAoePercent:
        return &RadiusAoe.PercentageStat();
    case StatType::GoldValueItemBag:
        return &GoldValueItemBag;
    case StatType::ChanceToRetainItem:
        return &ChanceToRetainItem;
    case StatType::GoldValueMergedItems:
        return &GoldValueMergedItems;
    case StatType::ChanceDoubleHit:
        return &ChanceDoubleHit;
    case StatType::ExpGainPercent:
        return &ExpGainPercent;
    default:
        return nullptr; // NONE and the types other tables keep (33 and up)
    }
}

namespace {
// Every stat type in ascending order, so that a percentage child is handled right after its parent.
constexpr int LastStatType = static_cast<int>(StatType::ShieldGainPercent);

float MaxOf(BaseStats& stats, StatType type) {
    Stat* stat = stats.GetStat(type);
    return stat ? stat->GetMaxValue() : 0.0f;
}
} // namespace

void BaseStats::CopyStats(BaseStats& source) {
    for (int i = 0; i <= LastStatType; ++i) {
        auto type = static_cast<StatType>(i);
        Stat* target = GetStat(type);
        if (!target) continue;
        float value = MaxOf(source, type);
        // The source's maximum becomes the base here, while modifiers already on this sheet stay
        // and count on top.
        target->SetBaseValue(value); // base, recompute, current += value
    }
}

void BaseStats::CopyModifierStats(BaseStats& source) {
    for (int i = 0; i <= LastStatType; ++i) {
        auto type = static_cast<StatType>(i);
        Stat* target = GetStat(type);
        if (!target) continue;
        // Adds to the modifiers and leaves the base alone, so a second call adds the same values
        // again.
        target->AddModifier(MaxOf(source, type));
    }
}

void BaseStats::CopyFlatStatsFrom(BaseStats* source) {
    if (!source) return;
    // Cleared first, so that old modifiers do not count on top of the copied bases.
    ResetAllModifiers();
    for (int i = 0; i <= LastStatType; ++i) {
        auto type = static_cast<StatType>(i);
        Stat* target = GetStat(type);
        Stat* from = source->GetStat(type);
        if (!target || !from) continue;
        // Leaves the percentage out, since the child is copied in its own turn: 120 flat with a
        // child at 0.25 gives 150 on both sheets.
        target->SetBaseValue(from->GetModifiedValue());
    }
}

void BaseStats::ResetAllModifiers() {
    // A parent is reset before its child, and the child's event then recomputes the parent.
    for (int i = 0; i <= LastStatType; ++i)
        if (Stat* stat = GetStat(static_cast<StatType>(i))) stat->ResetModifier();
}

} // namespace marlow
