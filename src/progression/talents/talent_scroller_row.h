// The rows of the talent list: each row pairs a primary level with the secondary entry one row below it in its
// milestone block, with the connecting lines and the block separators. Built from the lowest level up and then
// reversed, so the list shows the highest levels first.
#pragma once

#include <string_view>
#include <vector>

#include "engine/json/record.h"
#include "progression/talents/talents_stat_config.h"

namespace marlow {

enum class TalentScrollerRowType : int32_t { DualTalentRow = 0, GroupSeparator = 1 };
ENUM_NAMES(TalentScrollerRowType, DualTalentRow, GroupSeparator)

struct TalentScrollerRow {
    TalentScrollerRowType Type = TalentScrollerRowType::DualTalentRow;
    // −1 for none.
    int PrimaryLevel = -1;
    int SecondaryLevel = -1;
    int MilestoneGroup = 0;
    bool ShowLineLeft = false;
    bool ShowLineRight = false;
    bool ShowMilestoneSeparator = false;
    int SeparatorLabelGroup = 0;

    // The secondary column sits one row lower than the primary within a block.
    static constexpr int SecondaryRowOffsetFromBottomBlock = 1;
};

class TalentScrollerRowBuilder {
public:
    static std::vector<TalentScrollerRow> Build(std::string_view treeId);
    // The first row holding the level in that column (for the secondary column, also the group when it is above 0);
    // −1 when none.
    static int FindRowIndexForLevel(const std::vector<TalentScrollerRow>* rows, TalentColumn column, int level,
                                    int milestoneGroup);
};

} // namespace marlow
