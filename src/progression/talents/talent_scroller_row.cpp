/*
 * Builds the talent list for one tree, block by block from the lowest level up, and finds rows in
 * it again. Lines and separators are worked out while the rows still run upwards, and the reversal
 * comes last, so row indices taken during the build do not match those of the returned list.
 */
#include "progression/talents/talent_scroller_row.h"

#include <algorithm>
#include <optional>

#include "progression/talents/talents_stat_wrapper.h"

namespace marlow {

std::vector<TalentScrollerRow> TalentScrollerRowBuilder::Build(std::string_view treeId) {
    std::vector<TalentScrollerRow> rows;
    const TalentsStatWrapper& wrapper = TalentsStatWrapper::Instance();
    const std::vector<int> groups = wrapper.GetMilestoneGroups(treeId);
    if (groups.empty()) return rows;
    std::optional<size_t> firstSecondaryRow;
    for (size_t g = 0; g < groups.size(); ++g) {
        const int group = groups[g];
        const auto primary = wrapper.GetLevelsInMilestone(treeId, TalentColumn::Primary, group);
        const auto secondary = wrapper.GetLevelsInMilestone(treeId, TalentColumn::Secondary, group);
        const int p = static_cast<int>(primary.size());
        const int s = static_cast<int>(secondary.size());
        for (int i = 1; i <= p; ++i) {
            TalentScrollerRow row;
            row.PrimaryLevel = primary[i - 1];
            // The top row of a block has no partner; a block with more than p − 1 secondary entries shows only its
            // highest ones.
            const int secondaryIndex = s - p + i;
            // With 3 primary and 4 secondary entries, rows 1 and 2 take secondary indices 2 and 3,
            // and row 3 computes 4, which is out of range. With 3 and 1, row 1 computes −1 and
            // stays empty, and row 2 takes index 0.
            if (secondaryIndex >= 0 && secondaryIndex < s) row.SecondaryLevel = secondary[secondaryIndex];
            row.MilestoneGroup = group;
            // The separator belongs to the lowest row of a block, and the first block has none.
            row.ShowMilestoneSeparator = i == 1 && g > 0 && group > 0;
            row.SeparatorLabelGroup = row.ShowMilestoneSeparator ? group : 0;
            if (row.SecondaryLevel >= 0 && !firstSecondaryRow) firstSecondaryRow = rows.size();
            rows.push_back(row);
        }
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        rows[r].ShowLineLeft = r != 0;
        // The right line starts above the lowest row with a secondary entry and then continues
        // through rows that have none.
        rows[r].ShowLineRight = firstSecondaryRow && r > *firstSecondaryRow;
    }
    std::ranges::reverse(rows);
    return rows;
}

int TalentScrollerRowBuilder::FindRowIndexForLevel(const std::vector<TalentScrollerRow>* rows, TalentColumn column,
                                                   int level, int milestoneGroup) {
    if (!rows) return -1;
    for (size_t i = 0; i < rows->size(); ++i) {
        const TalentScrollerRow& row = (*rows)[i];
        if (row.Type != TalentScrollerRowType::DualTalentRow) continue;
        // The group narrows only the secondary search; for the primary column it is ignored.
        const bool found =
            column == TalentColumn::Primary
                ? row.PrimaryLevel == level
                : row.SecondaryLevel == level && (milestoneGroup <= 0 || row.MilestoneGroup == milestoneGroup);
        if (found) return static_cast<int>(i);
    }
    return -1;
}

} // namespace marlow
