// Every text that shows a stat to the player: its localized name, its value formatted by the stat's kind
// (percent, plain, whole number, hours), in a plain or a plus form, and a one-line description.
#pragma once

#include <string>
#include <vector>

#include "combat/stats/stat.h"

namespace marlow {

class ExtensionStatType {
public:
    // Every StatType in enumeration order.
    static const std::vector<StatType>& CachedStatTypes();
    static std::string GetStatName(StatType type);
    static std::string GetStatValue(StatType type, float value) { return FormatStatValue(type, value, false); }
    static std::string GetStatBonusValue(StatType type, float value) { return FormatStatValue(type, value, true); }
    static std::string FormatStatValue(StatType type, float value, bool bonus);
    static std::string GetDescription(StatType type, float value);
    // Seconds to whole hours, halves to even.
    static int AfkAccumulateSecondsToDisplayHours(float seconds);
};

} // namespace marlow
