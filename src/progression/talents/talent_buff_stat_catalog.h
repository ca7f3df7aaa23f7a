// Which stats a talent buff may target, which of them are meta values that never reach a unit, and the warnings
// that point a designer at a mistaken entry. A mistaken buff is still accumulated and applied.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "progression/talents/talents_stat_config.h"

namespace marlow {

class TalentBuffStatCatalog {
public:
    static constexpr std::array PlayerStats = {
        StatType::Health,
        StatType::HealthPercent,
        StatType::HealthRegen,
        StatType::HealthRegenPercent,
        StatType::Damage,
        StatType::DamagePercent,
        StatType::DamagePercentBelow30HPPercent,
        StatType::CritChance,
        StatType::CritDamage,
        StatType::MissChance,
        StatType::Armor,
        StatType::ArmorPercent,
        StatType::DamageResistance,
        StatType::MoveSpeed,
        StatType::MoveSpeedPercent,
        StatType::ActionGauge,
        StatType::GoldValueItemBag,
        StatType::ChanceToRetainItem,
        StatType::GoldValueMergedItems,
        StatType::ChanceDoubleHit,
        StatType::ExpGainPercent,
        StatType::EnergyMaxCap,
        StatType::MaxAfkAccumulateSeconds,
        StatType::QuickAfkDailyUseLimit,
    };
    // Player buffs that only the energy cap and the idle reward rules read.
    static constexpr std::array MetaProgressionStats = {StatType::EnergyMaxCap, StatType::MaxAfkAccumulateSeconds,
                                                        StatType::QuickAfkDailyUseLimit};
    static constexpr std::array WeaponInBattleBagStats = {
        StatType::Damage,
        StatType::DamagePercent,
        StatType::DamagePercentWhenMerged,
        StatType::DamagePercentBelow30HPPercent,
        StatType::CritChance,
        StatType::CritDamage,
        StatType::MissChance,
        StatType::SpeedAttack,
        StatType::SpeedAttackPercent,
        StatType::SpeedBullet,
        StatType::SpeedBulletPercent,
        StatType::RangeAttack,
        StatType::RangeAttackPercent,
        StatType::RangeDetect,
        StatType::RangeDetectPercent,
        StatType::RadiusAoe,
        StatType::RadiusAoePercent,
        StatType::ChanceDoubleHit,
    };
    // The colour of buff values in talent rows.
    static constexpr std::string_view TalentBuffValueHex = "76C531";

    static bool IsMetaProgressionStat(StatType statType);
    static bool IsValidForTarget(StatType statType, TalentBuffTarget target);
    static TalentBuffTarget GetConfigTarget(StatType statType, bool fromWeaponIncreases);
    // "Player", "Weapon (Inventory)", else the enumeration's name.
    static std::string GetTargetDisplayName(TalentBuffTarget target);
    // Warns when the stat is not listed for the target; configKey names the map it came from.
    static void WarnIfInvalid(StatType statType, TalentBuffTarget target, std::string_view configKey);
    // Warns when an entry carries two or more buffs in its two maps together.
    static void ValidateSingleBuffPerLevel(const StatIncreasePerLevel* levelConfig, int levelIndex,
                                           std::string_view talentTreeId);
    // The value of a buff row of the talent screen: the stat's bonus text in the buff colour, after the target's
    // name for a weapon buff ("Weapon (Inventory): +3%").
    static std::string FormatTalentBuffRowValue(StatType statType, float value, TalentBuffTarget target);
};

} // namespace marlow
