// The text keys of stats: the patterns their values are written with, and each stat's name and description.
#pragma once

#include <string>
#include <string_view>

#include "combat/stats/stat.h"

namespace marlow {

class StatTypeLocalizationKeys {
public:
    static constexpr const char* ValuePlain = "stat_value_plain";
    static constexpr const char* ValuePercent = "stat_value_percent";
    static constexpr const char* ValuePlusPlain = "stat_value_plus_plain";
    static constexpr const char* ValuePlusPercent = "stat_value_plus_percent";
    static constexpr const char* ValuePlusPercentPerRoom = "stat_value_plus_percent_per_room";
    static constexpr const char* ValuePlusPercentPerCrit = "stat_value_plus_percent_per_crit";
    static constexpr const char* ValueInteger = "stat_value_integer";
    static constexpr const char* ValuePlusInteger = "stat_value_plus_integer";
    static constexpr const char* ValueAfkHours = "stat_value_afk_hours";
    static constexpr const char* ValuePlusAfkHours = "stat_value_plus_afk_hours";
    static constexpr const char* DescDefault = "stat_desc_default";

    // "stat_name_crit_chance" for CritChance.
    static std::string NameKey(StatType statType);
    // "stat_desc_crit_chance" for CritChance.
    static std::string DescKey(StatType statType);

    // "crit_chance" for "CritChance", "damage_percent_below30_hppercent" for "DamagePercentBelow30HPPercent": an
    // underscore between a lower-case letter or digit and the capital after it, then all in lower case.
    static std::string SnakeCase(std::string_view name);
};

} // namespace marlow
