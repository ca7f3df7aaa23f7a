// The talent tree document "Configs/StatTalentsConfigs": tree id to tree. A tree has a primary column, a numbered
// ladder bought one level after the other, and a secondary column bought in document order; each entry belongs to a
// milestone group and carries its price and its buffs. No member has a default: lists start empty, numbers 0.
#pragma once

#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "combat/stats/stat.h"
#include "engine/json/record.h"

namespace marlow {

enum class TalentColumn : int32_t { Primary = 0, Secondary = 1 };
ENUM_NAMES(TalentColumn, Primary, Secondary)

// Who a buff is for: the hero, or every weapon of the hero's squad leader.
enum class TalentBuffTarget : int32_t { Player = 0, WeaponInPlayerInventory = 1 };
ENUM_NAMES(TalentBuffTarget, Player, WeaponInPlayerInventory)

struct StatIncreasePerLevel {
    // 1 and up for purchasable entries; the primary entry with 0 holds the hero's base stats.
    int32_t LevelConfig = 0;
    int32_t MilestoneGroup = 0;
    // Sprite store key of the level's icon.
    std::string IconId;
    // Resource type name (any letter case) to amount.
    tsl::ordered_map<std::string, int32_t> ValueRequiredConfig;
    tsl::ordered_map<StatType, float> statIncreases;
    tsl::ordered_map<StatType, float> weaponStatIncreases;
    RECORD(LevelConfig, MilestoneGroup, IconId, ValueRequiredConfig, statIncreases, weaponStatIncreases)
};

struct TalentsStatConfig {
    // Read by no rule.
    std::string StatProgressionName;
    // Exponent of the weapon damage scaling by the owner's damage (0 or less means 4 to the combat rules).
    float WeaponScalePower = 0;
    std::vector<StatIncreasePerLevel> PrimaryStatIncreasePerLevelConfig;
    std::vector<StatIncreasePerLevel> SecondaryStatIncreasePerLevelConfig;
    // The single column of older documents: the primary column whenever the primary list is empty.
    std::vector<StatIncreasePerLevel> StatIncreasePerLevelConfig;
    // A null entry of a column is no entry at all (it would otherwise read as a base entry of level 0).
    RECORD(StatProgressionName, WeaponScalePower, (PrimaryStatIncreasePerLevelConfig, engine::json::SkipNullEntries),
           (SecondaryStatIncreasePerLevelConfig, engine::json::SkipNullEntries),
           (StatIncreasePerLevelConfig, engine::json::SkipNullEntries))
};

// The document: tree id to tree ("Default" is the game's one tree).
using TalentsStatConfigs = tsl::ordered_map<std::string, std::shared_ptr<TalentsStatConfig>>;

} // namespace marlow
