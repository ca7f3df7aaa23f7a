// Queries over the talent tree document: columns, entries, prices, level lists and milestone groups. It keeps no
// state and caches nothing, so a patched document is seen by the next call. A level means a LevelConfig value.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "progression/talents/talent_resource_cost.h"
#include "progression/talents/talents_stat_config.h"

namespace marlow {

class TalentsStatWrapper {
public:
    static constexpr std::string_view DefaultTreeId = "Default";

    static TalentsStatWrapper& Instance();

    // Shared empty results.
    static const std::vector<TalentResourceCost> EmptyCosts;
    static const std::vector<int> EmptyLevels;

    // The tree, null when the document or the tree is missing.
    const TalentsStatConfig* GetConfig(std::string_view type) const;
    // The secondary column (empty when absent); the primary list, or the older single list when it is empty.
    static const std::vector<StatIncreasePerLevel>* GetColumnList(const TalentsStatConfig* config, TalentColumn column);

    // The secondary column with a group above 0 matches level and group; otherwise the first entry of the level.
    bool TryGetLevelConfig(std::string_view type, TalentColumn column, int level, int milestoneGroup,
                           const StatIncreasePerLevel*& levelConfig) const;
    bool TryGetLevelConfig(std::string_view type, TalentColumn column, int level,
                           const StatIncreasePerLevel*& levelConfig) const {
        return TryGetLevelConfig(type, column, level, 0, levelConfig);
    }
    bool TryGetLevelConfig(std::string_view type, int level, const StatIncreasePerLevel*& levelConfig) const {
        return TryGetLevelConfig(type, TalentColumn::Primary, level, 0, levelConfig);
    }
    // Null when missing; warns when the entry carries more than one buff.
    const StatIncreasePerLevel* GetLevelConfig(std::string_view type, TalentColumn column, int level,
                                               int milestoneGroup) const;
    const StatIncreasePerLevel* GetStatIncreasePerLevelConfig(std::string_view type, int level) const {
        return GetLevelConfig(type, TalentColumn::Primary, level, 0);
    }

    // The entry's buff maps, null when the entry is missing.
    const tsl::ordered_map<StatType, float>* GetStatIncreases(std::string_view type, TalentColumn column, int level,
                                                              int milestoneGroup) const;
    const tsl::ordered_map<StatType, float>* GetStatIncreases(std::string_view type, int level) const {
        return GetStatIncreases(type, TalentColumn::Primary, level, 0);
    }
    const tsl::ordered_map<StatType, float>* GetWeaponStatIncreases(std::string_view type, TalentColumn column,
                                                                    int level, int milestoneGroup) const;
    const tsl::ordered_map<StatType, float>* GetWeaponStatIncreases(std::string_view type, int level) const {
        return GetWeaponStatIncreases(type, TalentColumn::Primary, level, 0);
    }

    // One cost per price entry in document order, amounts below 1 skipped; EmptyCosts for a missing entry.
    std::vector<TalentResourceCost> GetValueRequiredCosts(std::string_view type, TalentColumn column, int level,
                                                          int milestoneGroup) const;
    std::vector<TalentResourceCost> GetValueRequiredCosts(std::string_view type, int level) const {
        return GetValueRequiredCosts(type, TalentColumn::Primary, level, 0);
    }
    static std::vector<TalentResourceCost> ResolveValueRequiredCosts(const StatIncreasePerLevel* levelConfig);
    bool CanAffordUpgrade(std::string_view type, TalentColumn column, int level, int milestoneGroup) const;
    bool CanAffordUpgrade(std::string_view type, int level) const {
        return CanAffordUpgrade(type, TalentColumn::Primary, level, 0);
    }
    // An empty list is always affordable.
    static bool CanAffordCosts(const std::vector<TalentResourceCost>& costs);

    // The largest LevelConfig of the column, 0 when empty.
    int GetMaxLevel(std::string_view type, TalentColumn column = TalentColumn::Primary) const;
    // Distinct levels above 0, ascending.
    std::vector<int> GetUpgradeLevels(std::string_view type, TalentColumn column) const;
    // Levels above 0 of one group, ascending, duplicates kept.
    std::vector<int> GetLevelsInMilestone(std::string_view type, TalentColumn column, int milestoneGroup) const;
    // Distinct groups of the purchasable entries of all three lists, ascending.
    std::vector<int> GetMilestoneGroups(std::string_view type) const;
    int GetMilestoneGroupCount(std::string_view type) const {
        return static_cast<int>(GetMilestoneGroups(type).size());
    }
    // The group just before; 0 for a group of 0 or less, the first group, or a group not in the tree.
    int GetPreviousMilestoneGroup(std::string_view type, int milestoneGroup) const;
    bool IsFirstLevelInMilestoneGroup(std::string_view type, TalentColumn column, int level) const;
    // The purchasable secondary entries in document order; an entry's position is its purchase index.
    std::vector<const StatIncreasePerLevel*> GetSecondaryEntriesInOrder(std::string_view type) const;
    // The first secondary entry with exactly that group and level, −1 when none.
    int GetSecondaryEntryIndex(std::string_view type, int milestoneGroup, int levelConfig) const;
    static void CollectUniqueMilestoneGroups(const std::vector<StatIncreasePerLevel>* list, std::vector<int>& groups);

private:
    TalentsStatWrapper() = default;
};

} // namespace marlow
