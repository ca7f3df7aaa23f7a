/*
 * Holds the one selected talent slot and announces it; the fields are written before the event is
 * raised, so listeners can read them, while clearing raises nothing.
 */
#include "progression/talents/view/talent_selection_controller.h"

namespace marlow {

void TalentSelectionController::Select(TalentColumn column, int level, int milestoneGroup) {
    if (level < 1) return;
    _column = column;
    _level = level;
    _milestoneGroup = column == TalentColumn::Primary ? 0 : milestoneGroup;
    _hasSelection = true;
    OnSelectionChanged.Raise(_column, _level, _milestoneGroup);
}

void TalentSelectionController::ClearSelection() {
    _hasSelection = false;
    _level = -1;
    _milestoneGroup = 0;
}

} // namespace marlow
