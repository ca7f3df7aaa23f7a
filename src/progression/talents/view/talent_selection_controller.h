// Which talent slot of the talent list is selected, if any: the detail panel opens beside it. A secondary
// selection carries its milestone group, so two secondary slots of one level in different groups never both show
// selected.
#pragma once

#include "engine/core/event.h"
#include "engine/scene/component.h"
#include "progression/talents/talents_stat_config.h"

namespace marlow {

class TalentSelectionController : public engine::Component {
public:
    // Raised on every selection with the stored column, level and group.
    engine::Event<TalentColumn, int, int> OnSelectionChanged;

    bool HasSelection() const { return _hasSelection; }
    TalentColumn SelectedColumn() const { return _column; }
    // −1 without a selection.
    int SelectedLevel() const { return _level; }
    int SelectedMilestoneGroup() const { return _milestoneGroup; }

    // Levels below 1 are ignored; the group is 0 for the primary column.
    void Select(TalentColumn column, int level, int milestoneGroup);
    void ClearSelection();

private:
    TalentColumn _column = TalentColumn::Primary;
    int _level = -1;
    int _milestoneGroup = 0;
    bool _hasSelection = false;
};

} // namespace marlow
