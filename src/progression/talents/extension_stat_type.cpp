/*
 * Turns a stat and its raw float into localized text. KindOf sorts each stat into a way of writing
 * numbers, and FormatStatValue picks the text key and the scaling from that kind. GetDescription
 * applies its own scaling, which for some stats differs from the one used for the value, so a
 * change to KindOf has to be checked against both. Nothing is stored apart from the list of stat
 * types, built once.
 */
#include "progression/talents/extension_stat_type.h"

#include <cmath>

#include "engine/json/record.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/localization/stat_type_localization_keys.h"

namespace marlow {

namespace {

using Keys = StatTypeLocalizationKeys;

constexpr float SecondsPerHour = 3600;

// How a stat's number is written.
enum class ValueKind { Percent, Multiplier, Plain, Whole, Hours, PerRoom, PerCrit };

// The percent bonuses of move speed, bullet speed, attack range, vision and blast radius: their values are written
// as they are, while their descriptions scale them by 100.
bool IsUnscaledPercentBonus(StatType type) {
    switch (type) {
    case StatType::MoveSpeedPercent:
    case StatType::SpeedBulletPercent:
    case StatType::RangeAttackPercent:
    case StatType::RangeDetectPercent:
    case StatType::RadiusAoePercent:
        return true;
    default:
        return false;
    }
}

ValueKind KindOf(StatType type) {
    switch (type) {
    case StatType::NONE:
        // The value is a factor in which 1 means no change, so 1.25 is shown as 25.
        return ValueKind::Multiplier;
    case StatType::Damage:
    case StatType::Health:
    case StatType::HealthRegen:
    case StatType::Armor:
    case StatType::ActionGauge:
    case StatType::MoveSpeed:
    case StatType::SpeedBullet:
    case StatType::SpeedAttack:
    case StatType::RangeAttack:
    case StatType::RangeDetect:
    case StatType::RadiusAoe:
    case StatType::MoveSpeedPercent:
    case StatType::SpeedBulletPercent:
    case StatType::RangeAttackPercent:
    case StatType::RangeDetectPercent:
    case StatType::RadiusAoePercent:
        return ValueKind::Plain;
    case StatType::EnergyMaxCap:
    case StatType::QuickAfkDailyUseLimit:
    case StatType::DmgStackMax:
    case StatType::CritDmgStackMax:
        return ValueKind::Whole;
    case StatType::MaxAfkAccumulateSeconds:
        return ValueKind::Hours;
    case StatType::DmgStack:
        return ValueKind::PerRoom;
    case StatType::CritDmgStack:
        return ValueKind::PerCrit;
    default:
        break;
    }
    // Every other known stat is a fraction shown as a percentage.
    const int number = static_cast<int>(type);
    // ShieldGainPercent serves as the upper bound of the known stats. A stat numbered above it and
    // without a case of its own is written as a plain number, and IsKnownNonNone rejects it too,
    // so both bounds have to move together.
    return number >= 0 && number <= static_cast<int>(StatType::ShieldGainPercent) ? ValueKind::Percent
                                                                                  : ValueKind::Plain;
}

// The stats whose description takes the value as it is.
bool DescribesPlainValue(StatType type) {
    // KindOf reports these five as Plain, so they have to be turned away before the switch. A move
    // speed bonus of 0.5 is therefore written as 0.5 by FormatStatValue but reaches its
    // description as 50.
    if (IsUnscaledPercentBonus(type)) return false;
    switch (KindOf(type)) {
    case ValueKind::Plain:
    case ValueKind::Whole:
        return true;
    default:
        return false;
    }
}

bool IsKnownNonNone(StatType type) {
    const int number = static_cast<int>(type);
    return number >= 1 && number <= static_cast<int>(StatType::ShieldGainPercent);
}

} // namespace

const std::vector<StatType>& ExtensionStatType::CachedStatTypes() {
    // The list is filled on the first call and shared afterwards, so the returned reference stays
    // valid.
    static const std::vector<StatType> types = [] {
        std::vector<StatType> all;
        for (const auto& entry : engine::EnumEntries<StatType>())
            all.push_back(entry.Value);
        return all;
    }();
    return types;
}

std::string ExtensionStatType::GetStatName(StatType type) { return Loc::Get(Keys::NameKey(type)); }

std::string ExtensionStatType::FormatStatValue(StatType type, float value, bool bonus) {
    switch (KindOf(type)) {
    case ValueKind::Percent:
        // A stored fraction of 0.25 is passed to the text as 25.
        return Loc::F(bonus ? Keys::ValuePlusPercent : Keys::ValuePercent, value * 100);
    case ValueKind::Multiplier:
        return Loc::F(bonus ? Keys::ValuePlusPercent : Keys::ValuePercent, (value - 1) * 100);
    case ValueKind::Plain:
        return Loc::F(bonus ? Keys::ValuePlusPlain : Keys::ValuePlain, value);
    case ValueKind::Whole:
        return Loc::F(bonus ? Keys::ValuePlusInteger : Keys::ValueInteger, value);
    case ValueKind::Hours:
        return Loc::F(bonus ? Keys::ValuePlusAfkHours : Keys::ValueAfkHours, AfkAccumulateSecondsToDisplayHours(value));
    case ValueKind::PerRoom:
        // The per-room and per-crit kinds have only a plus form, so the bonus flag makes no
        // difference to them.
        return Loc::F(Keys::ValuePlusPercentPerRoom, value * 100);
    case ValueKind::PerCrit:
        return Loc::F(Keys::ValuePlusPercentPerCrit, value * 100);
    }
    return Loc::F(Keys::ValuePlain, value);
}

std::string ExtensionStatType::GetDescription(StatType type, float value) {
    // NONE and numbers outside the known range share one general text, which takes the stat's name
    // and reads the value as a factor around 1.
    if (!IsKnownNonNone(type)) return Loc::F(Keys::DescDefault, GetStatName(type), (value - 1) * 100);
    // This has to come before the scaling below: the hours kind does not count as plain, so 7200
    // seconds would otherwise be described as 720000 instead of 2.
    if (type == StatType::MaxAfkAccumulateSeconds)
        return Loc::F(Keys::DescKey(type), AfkAccumulateSecondsToDisplayHours(value));
    if (DescribesPlainValue(type)) return Loc::F(Keys::DescKey(type), value);
    return Loc::F(Keys::DescKey(type), value * 100);
}

int ExtensionStatType::AfkAccumulateSecondsToDisplayHours(float seconds) {
    // Under the default rounding mode 9000 seconds, or 2.5 hours, gives 2, while 12600 seconds, or
    // 3.5 hours, gives 4.
    return static_cast<int>(std::nearbyint(seconds / SecondsPerHour));
}

} // namespace marlow
