/*
 * Answers questions about the talent tree document: entries, prices, level lists, milestone groups
 * and the secondary purchase order. Most queries take the same path, from GetConfig to the tree,
 * through GetColumnList to one column, then a scan of its entries. Results given as pointers refer
 * into the loaded document and are not owned by the caller. Entries with a level of 0 or less are
 * kept out of the level, group and order lists, which leaves the base entry reachable by direct
 * lookup but not for sale.
 */
#include "progression/talents/talents_stat_wrapper.h"

#include <algorithm>

#include "foundation/config/config_manager.h"
#include "foundation/player/player_model.h"
#include "items/game_resource_type_display.h"
#include "items/profile_access.h"
#include "progression/talents/talent_buff_stat_catalog.h"

namespace marlow {

const std::vector<TalentResourceCost> TalentsStatWrapper::EmptyCosts;
const std::vector<int> TalentsStatWrapper::EmptyLevels;

TalentsStatWrapper& TalentsStatWrapper::Instance() {
    static TalentsStatWrapper instance;
    return instance;
}

// Null means that the document is not loaded, the id is unknown, or the id maps to an empty
// pointer; callers treat the three alike.
const TalentsStatConfig* TalentsStatWrapper::GetConfig(std::string_view type) const {
    const auto& configs = ConfigManager::StatTalentsConfigs();
    if (!configs) return nullptr;
    auto found = configs->find(std::string(type));
    return found == configs->end() ? nullptr : found->second.get();
}

// The lists are not merged: one entry in the primary list is enough to hide the older single
// column. The result is null just when there is no tree, while an empty column comes back as an
// empty list.
const std::vector<StatIncreasePerLevel>* TalentsStatWrapper::GetColumnList(const TalentsStatConfig* config,
                                                                           TalentColumn column) {
    if (!config) return nullptr;
    if (column == TalentColumn::Secondary) return &config->SecondaryStatIncreasePerLevelConfig;
    if (!config->PrimaryStatIncreasePerLevelConfig.empty()) return &config->PrimaryStatIncreasePerLevelConfig;
    return &config->StatIncreasePerLevelConfig;
}

bool TalentsStatWrapper::TryGetLevelConfig(std::string_view type, TalentColumn column, int level, int milestoneGroup,
                                           const StatIncreasePerLevel*& levelConfig) const {
    // Reset first, so a failed lookup cannot leave a stale pointer with the caller.
    levelConfig = nullptr;
    const auto* list = GetColumnList(GetConfig(type), column);
    if (!list) return false;
    // Secondary level numbers may repeat between groups. With entries (group 1, level 1) and
    // (group 2, level 1), asking for level 1 in group 2 finds the second, while group 0 takes the
    // first match. Primary levels are looked up by number alone.
    const bool matchGroup = column == TalentColumn::Secondary && milestoneGroup > 0;
    for (const StatIncreasePerLevel& entry : *list) {
        if (entry.LevelConfig != level) continue;
        if (matchGroup && entry.MilestoneGroup != milestoneGroup) continue;
        levelConfig = &entry;
        return true;
    }
    return false;
}

const StatIncreasePerLevel* TalentsStatWrapper::GetLevelConfig(std::string_view type, TalentColumn column, int level,
                                                               int milestoneGroup) const {
    const StatIncreasePerLevel* entry = nullptr;
    if (!TryGetLevelConfig(type, column, level, milestoneGroup, entry)) return nullptr;
    // The check does not influence the result. Purchase rules call TryGetLevelConfig directly and
    // so do not run it.
    TalentBuffStatCatalog::ValidateSingleBuffPerLevel(entry, level, type);
    return entry;
}

const tsl::ordered_map<StatType, float>*
TalentsStatWrapper::GetStatIncreases(std::string_view type, TalentColumn column, int level, int milestoneGroup) const {
    const StatIncreasePerLevel* entry = GetLevelConfig(type, column, level, milestoneGroup);
    // Null means no such entry; an entry without player buffs gives an empty map, so callers need
    // to test for both.
    return entry ? &entry->statIncreases : nullptr;
}

const tsl::ordered_map<StatType, float>* TalentsStatWrapper::GetWeaponStatIncreases(std::string_view type,
                                                                                    TalentColumn column, int level,
                                                                                    int milestoneGroup) const {
    const StatIncreasePerLevel* entry = GetLevelConfig(type, column, level, milestoneGroup);
    return entry ? &entry->weaponStatIncreases : nullptr;
}

std::vector<TalentResourceCost> TalentsStatWrapper::GetValueRequiredCosts(std::string_view type, TalentColumn column,
                                                                          int level, int milestoneGroup) const {
    const StatIncreasePerLevel* entry = nullptr;
    // A missing entry yields the same empty list as a free one, so a caller has to establish
    // separately that the entry exists.
    if (!TryGetLevelConfig(type, column, level, milestoneGroup, entry)) return EmptyCosts;
    return ResolveValueRequiredCosts(entry);
}

std::vector<TalentResourceCost> TalentsStatWrapper::ResolveValueRequiredCosts(const StatIncreasePerLevel* levelConfig) {
    // An empty list is how a free entry is expressed, and CanAffordCosts accepts it.
    if (!levelConfig || levelConfig->ValueRequiredConfig.empty()) return EmptyCosts;
    std::vector<TalentResourceCost> costs;
    for (const auto& [name, amount] : levelConfig->ValueRequiredConfig) {
        // A price of 100 coins and 0 gems becomes a single cost. If no amount reaches 1, the list
        // ends up empty and the entry is free.
        if (amount < 1) continue; // free
        costs.push_back({GameResourceTypeDisplay::ParseResourceType(name), amount});
    }
    return costs;
}

// Looks at the player's resources alone; purchase order and the milestone gate belong to
// TalentUnlockEvaluator. Unlike the cost list, it tells a missing entry from a free one and
// answers false.
bool TalentsStatWrapper::CanAffordUpgrade(std::string_view type, TalentColumn column, int level,
                                          int milestoneGroup) const {
    const StatIncreasePerLevel* entry = nullptr;
    if (!TryGetLevelConfig(type, column, level, milestoneGroup, entry)) return false;
    return CanAffordCosts(ResolveValueRequiredCosts(entry));
}

bool TalentsStatWrapper::CanAffordCosts(const std::vector<TalentResourceCost>& costs) {
    // Tested before the player model, so free entries are affordable even when no model is
    // available.
    if (costs.empty()) return true;
    const PlayerModel* model = CurrentPlayerModel();
    if (!model) return false;
    return std::ranges::all_of(costs, [&](const TalentResourceCost& cost) {
        // Owning exactly the price is enough: 100 coins pay for a cost of 100.
        return model->GetResourceValue(cost.ResourceType) >= static_cast<float>(cost.Amount);
    });
}

int TalentsStatWrapper::GetMaxLevel(std::string_view type, TalentColumn column) const {
    const auto* list = GetColumnList(GetConfig(type), column);
    int maxLevel = 0;
    if (!list || list->empty()) return 0;
    // Gives the highest level number, not the number of entries: levels 0, 1, 2 and 5 give 5.
    maxLevel = list->front().LevelConfig;
    for (const StatIncreasePerLevel& entry : *list)
        maxLevel = std::max(maxLevel, entry.LevelConfig);
    return maxLevel;
}

std::vector<int> TalentsStatWrapper::GetUpgradeLevels(std::string_view type, TalentColumn column) const {
    const auto* list = GetColumnList(GetConfig(type), column);
    if (!list || list->empty()) return EmptyLevels;
    std::vector<int> levels;
    for (const StatIncreasePerLevel& entry : *list)
        if (entry.LevelConfig > 0) levels.push_back(entry.LevelConfig);
    // Sorting has to come first because unique removes just neighbouring duplicates: 3, 1, 0, 3
    // ends as 1, 3. For the secondary column this merges equal levels of different groups, so it
    // does not show the purchase order there.
    std::ranges::sort(levels);
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    return levels;
}

std::vector<int> TalentsStatWrapper::GetLevelsInMilestone(std::string_view type, TalentColumn column,
                                                          int milestoneGroup) const {
    const auto* list = GetColumnList(GetConfig(type), column);
    std::vector<int> levels;
    if (!list) return levels;
    for (const StatIncreasePerLevel& entry : *list)
        if (entry.LevelConfig > 0 && entry.MilestoneGroup == milestoneGroup) levels.push_back(entry.LevelConfig);
    // IsFirstLevelInMilestoneGroup takes the front as the lowest level and depends on this sort.
    std::ranges::sort(levels);
    return levels;
}

// Appends without clearing, so successive calls with different lists build one set without
// repeats. The group of a base entry does not count by itself.
void TalentsStatWrapper::CollectUniqueMilestoneGroups(const std::vector<StatIncreasePerLevel>* list,
                                                      std::vector<int>& groups) {
    if (!list) return;
    for (const StatIncreasePerLevel& entry : *list)
        if (entry.LevelConfig > 0 && std::ranges::find(groups, entry.MilestoneGroup) == groups.end())
            groups.push_back(entry.MilestoneGroup);
}

std::vector<int> TalentsStatWrapper::GetMilestoneGroups(std::string_view type) const {
    const TalentsStatConfig* config = GetConfig(type);
    if (!config) return EmptyLevels;
    std::vector<int> groups;
    // The columns share one numbering of groups, so a group used by secondary entries alone still
    // takes its place in the sequence.
    CollectUniqueMilestoneGroups(&config->PrimaryStatIncreasePerLevelConfig, groups);
    CollectUniqueMilestoneGroups(&config->SecondaryStatIncreasePerLevelConfig, groups);
    CollectUniqueMilestoneGroups(&config->StatIncreasePerLevelConfig, groups);
    // GetPreviousMilestoneGroup reads the neighbour to the left, which is the next lower group
    // just because of this sort.
    std::ranges::sort(groups);
    return groups;
}

int TalentsStatWrapper::GetPreviousMilestoneGroup(std::string_view type, int milestoneGroup) const {
    if (milestoneGroup <= 0) return 0;
    const std::vector<int> groups = GetMilestoneGroups(type);
    auto found = std::ranges::find(groups, milestoneGroup);
    // With groups 1, 2 and 4, group 4 gives 2, group 1 gives 0, and the unlisted group 3 gives 0
    // as well. The milestone gate reads 0 as nothing to wait for.
    if (found == groups.end() || found == groups.begin()) return 0;
    return *std::prev(found);
}

bool TalentsStatWrapper::IsFirstLevelInMilestoneGroup(std::string_view type, TalentColumn column, int level) const {
    const StatIncreasePerLevel* entry = nullptr;
    if (!TryGetLevelConfig(type, column, level, 0, entry)) return false;
    const std::vector<int> levels = GetLevelsInMilestone(type, column, entry->MilestoneGroup);
    // In a group with levels 4, 5 and 6, the answer is true for 4 alone.
    return !levels.empty() && levels.front() == level;
}

// Keeps the document order without sorting, because the position in this list is the purchase
// index and the saved secondary counter refers to it. Moving or removing an entry in the document
// changes which ones count as bought.
std::vector<const StatIncreasePerLevel*> TalentsStatWrapper::GetSecondaryEntriesInOrder(std::string_view type) const {
    std::vector<const StatIncreasePerLevel*> entries;
    const auto* list = GetColumnList(GetConfig(type), TalentColumn::Secondary);
    if (!list) return entries;
    for (const StatIncreasePerLevel& entry : *list)
        if (entry.LevelConfig > 0) entries.push_back(&entry);
    return entries;
}

// Both numbers must match exactly. Group 0 is no wildcard here, unlike in TryGetLevelConfig, so
// callers pass the group read from the entry itself.
int TalentsStatWrapper::GetSecondaryEntryIndex(std::string_view type, int milestoneGroup, int levelConfig) const {
    const auto entries = GetSecondaryEntriesInOrder(type);
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i]->MilestoneGroup == milestoneGroup && entries[i]->LevelConfig == levelConfig)
            return static_cast<int>(i);
    return -1;
}

} // namespace marlow
