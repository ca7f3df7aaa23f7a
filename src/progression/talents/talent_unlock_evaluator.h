// The purchase rules of the talent tree: what is bought, what comes next, what the milestone gate holds back, and
// the cheapest next step. The primary column is bought level after level; the secondary column in document order,
// each entry only once every primary level of the previous milestone group is bought.
#pragma once

#include "progression/talents/talents_stat_config.h"

namespace marlow {

class TalentsStat;
class TalentsStatWrapper;

class TalentUnlockEvaluator {
public:
    static bool IsPurchased(const TalentsStat* statTalents, TalentColumn column, int level, int milestoneGroup);
    static bool IsNextUpgradeLevel(const TalentsStat* statTalents, TalentColumn column, int level, int milestoneGroup);
    // Next in order and affordable.
    static bool IsPurchasable(const TalentsStat* statTalents, TalentColumn column, int level, int milestoneGroup);
    // Neither bought nor next.
    static bool IsLocked(const TalentsStat* statTalents, TalentColumn column, int level, int milestoneGroup);
    static bool IsPreviousPrimaryMilestoneComplete(const TalentsStat* statTalents, const TalentsStatWrapper& wrapper,
                                                   std::string_view treeId, TalentColumn column, int level,
                                                   const StatIncreasePerLevel* config);
    // Every primary level of the group is bought; true for a group of 0 or less or without primary levels.
    static bool IsMilestoneCompleteOnPrimary(const TalentsStat* statTalents, int milestoneGroup);
    static bool HasPurchasableUpgrade(const TalentsStat* statTalents);
    // The primary column first, then the secondary; outputs 0 when nothing is purchasable.
    static bool TryGetLowestPurchasableUpgrade(const TalentsStat* statTalents, TalentColumn& column, int& level,
                                               int& milestoneGroup);
    static bool TryGetNextPurchasableLevel(const TalentsStat* statTalents, TalentColumn column, int& level,
                                           int& milestoneGroup);
    static bool TryGetNextPurchasableLevel(const TalentsStat* statTalents, TalentColumn column, int& level) {
        int group = 0;
        return TryGetNextPurchasableLevel(statTalents, column, level, group);
    }
};

} // namespace marlow
