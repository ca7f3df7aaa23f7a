/*
 * Decides what a player may buy in the talent tree by comparing the two purchase counters in
 * TalentsStat with the entries TalentsStatWrapper finds. The checks build on one another:
 * IsPurchasable asks IsNextUpgradeLevel, which rules out bought entries, tests the order and then
 * the milestone gate, and the price is looked at last. The TryGet searches run that same check
 * over candidate entries, so they cannot disagree with it. Nothing here changes the counters; an
 * answer holds until the next purchase or change of resources.
 */
#include "progression/talents/talent_unlock_evaluator.h"

#include "progression/talents/talents_stat.h"
#include "progression/talents/talents_stat_wrapper.h"

namespace marlow {
namespace {

const StatIncreasePerLevel* FindEntry(const TalentsStat& state, TalentColumn column, int level, int group) {
    const StatIncreasePerLevel* entry = nullptr;
    TalentsStatWrapper::Instance().TryGetLevelConfig(state.talentTreeId, column, level, group, entry);
    return entry;
}

// The purchase index of the secondary entry that (level, group) finds, −1 when none.
int SecondaryIndex(const TalentsStat& state, int level, int group) {
    // Going through the entry replaces a group of 0 with the entry's real group, which the index
    // search has to match exactly.
    const StatIncreasePerLevel* entry = FindEntry(state, TalentColumn::Secondary, level, group);
    if (!entry) return -1;
    return TalentsStatWrapper::Instance().GetSecondaryEntryIndex(state.talentTreeId, entry->MilestoneGroup,
                                                                 entry->LevelConfig);
}

} // namespace

bool TalentUnlockEvaluator::IsPurchased(const TalentsStat* statTalents, TalentColumn column, int level,
                                        int milestoneGroup) {
    if (!statTalents || level <= 0) return false;
    if (column == TalentColumn::Primary) return statTalents->CurrentLevelPrimary >= level;
    const int index = SecondaryIndex(*statTalents, level, milestoneGroup);
    // The index is zero-based and the counter is a count: with 2 bought, indexes 0 and 1 are
    // purchased and index 2 is not.
    return index >= 0 && index < statTalents->CurrentLevelSecondary;
}

bool TalentUnlockEvaluator::IsNextUpgradeLevel(const TalentsStat* statTalents, TalentColumn column, int level,
                                               int milestoneGroup) {
    if (!statTalents || level <= 0) return false;
    // No entry is found past the end of a column, so a fully bought column has no next level.
    const StatIncreasePerLevel* entry = FindEntry(*statTalents, column, level, milestoneGroup);
    if (!entry || IsPurchased(statTalents, column, level, milestoneGroup)) return false;
    // Primary compares level numbers, secondary compares positions, because secondary level
    // numbers may repeat in different groups. With 2 secondary entries bought, the next one is at
    // index 2.
    if (column == TalentColumn::Primary) {
        if (level != statTalents->CurrentLevelPrimary + 1) return false;
    } else if (SecondaryIndex(*statTalents, level, milestoneGroup) != statTalents->CurrentLevelSecondary) {
        return false;
    }
    return IsPreviousPrimaryMilestoneComplete(statTalents, TalentsStatWrapper::Instance(), statTalents->talentTreeId,
                                              column, level, entry);
}

bool TalentUnlockEvaluator::IsPurchasable(const TalentsStat* statTalents, TalentColumn column, int level,
                                          int milestoneGroup) {
    if (!IsNextUpgradeLevel(statTalents, column, level, milestoneGroup)) return false;
    // The check above has already turned away a null state and a missing entry, so this lookup
    // finds the same entry again. An entry without a price passes as affordable.
    const StatIncreasePerLevel* entry = FindEntry(*statTalents, column, level, milestoneGroup);
    return TalentsStatWrapper::CanAffordCosts(TalentsStatWrapper::ResolveValueRequiredCosts(entry));
}

bool TalentUnlockEvaluator::IsLocked(const TalentsStat* statTalents, TalentColumn column, int level,
                                     int milestoneGroup) {
    // Bad input counts as locked here, while the other predicates answer false for it. An entry
    // that is next in order but too expensive is not locked.
    if (!statTalents || level < 1) return true;
    return !IsPurchased(statTalents, column, level, milestoneGroup) &&
           !IsNextUpgradeLevel(statTalents, column, level, milestoneGroup);
}

bool TalentUnlockEvaluator::IsPreviousPrimaryMilestoneComplete(const TalentsStat* statTalents,
                                                               const TalentsStatWrapper& wrapper,
                                                               std::string_view treeId, TalentColumn column, int level,
                                                               const StatIncreasePerLevel* config) {
    if (!config) return false;
    // The previous group is the next lower one that exists in the tree, not the number minus one:
    // with groups 1, 2 and 4, group 4 waits for group 2.
    const int previous = wrapper.GetPreviousMilestoneGroup(treeId, config->MilestoneGroup);
    if (previous < 1) return true; // group 0 never gates
    // Inside a primary group the ladder itself keeps the order; only its first level waits for the previous group.
    if (column == TalentColumn::Primary && !wrapper.IsFirstLevelInMilestoneGroup(treeId, column, level)) return true;
    // With primary levels 1 to 5 in the previous group, a secondary entry stays closed at primary
    // level 4 and opens at 5. The levels are read from the state's own tree, so treeId has to name
    // that tree.
    return IsMilestoneCompleteOnPrimary(statTalents, previous);
}

bool TalentUnlockEvaluator::IsMilestoneCompleteOnPrimary(const TalentsStat* statTalents, int milestoneGroup) {
    if (milestoneGroup <= 0) return true;
    if (!statTalents) return false;
    const auto levels = TalentsStatWrapper::Instance().GetLevelsInMilestone(statTalents->talentTreeId,
                                                                            TalentColumn::Primary, milestoneGroup);
    for (int level : levels)
        if (level > statTalents->CurrentLevelPrimary) return false;
    return true;
}

bool TalentUnlockEvaluator::TryGetNextPurchasableLevel(const TalentsStat* statTalents, TalentColumn column, int& level,
                                                       int& milestoneGroup) {
    // Cleared before any return, so a failed search leaves no old values with the caller.
    level = 0;
    milestoneGroup = 0;
    if (!statTalents) return false;
    const TalentsStatWrapper& wrapper = TalentsStatWrapper::Instance();
    if (column == TalentColumn::Primary) {
        for (int candidate : wrapper.GetUpgradeLevels(statTalents->talentTreeId, TalentColumn::Primary)) {
            // At most one candidate can pass, the current level plus one. The group is left at 0
            // because primary lookups ignore it.
            if (!IsPurchasable(statTalents, TalentColumn::Primary, candidate, 0)) continue;
            level = candidate;
            return true;
        }
        return false;
    }
    for (const StatIncreasePerLevel* entry : wrapper.GetSecondaryEntriesInOrder(statTalents->talentTreeId)) {
        // The entry's own group goes along so that the lookup finds this entry and not an earlier
        // one with the same level number.
        if (!IsPurchasable(statTalents, TalentColumn::Secondary, entry->LevelConfig, entry->MilestoneGroup)) continue;
        level = entry->LevelConfig;
        milestoneGroup = entry->MilestoneGroup;
        return true;
    }
    return false;
}

bool TalentUnlockEvaluator::TryGetLowestPurchasableUpgrade(const TalentsStat* statTalents, TalentColumn& column,
                                                           int& level, int& milestoneGroup) {
    // The order of this list is the priority: a purchasable primary level wins even if the
    // secondary entry costs less, as prices are not compared.
    for (TalentColumn candidate : {TalentColumn::Primary, TalentColumn::Secondary}) {
        if (TryGetNextPurchasableLevel(statTalents, candidate, level, milestoneGroup)) {
            column = candidate;
            return true;
        }
    }
    column = TalentColumn::Primary;
    level = milestoneGroup = 0;
    return false;
}

bool TalentUnlockEvaluator::HasPurchasableUpgrade(const TalentsStat* statTalents) {
    TalentColumn column{};
    int level = 0;
    int group = 0;
    return TryGetLowestPurchasableUpgrade(statTalents, column, level, group);
}

} // namespace marlow
