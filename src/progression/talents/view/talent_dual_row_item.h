// One row of the talent list: the primary level's slot on the left, the secondary talent the row model pairs with
// it on the right, the centre bar that fills as primary levels are bought, a connecting line from each slot down to
// the row below with its fill, and, on the first row of a milestone group, the group's separator. Rows are reused
// as the list scrolls; each SetData binds a row to another entry.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "progression/talents/talent_scroller_row.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Image;
class Label;
class RectTransform;
} // namespace engine::ui

namespace marlow {

class TalentSelectionController;
class TalentSlotIconView;
class TalentsScroller;
class TalentsStat;

// The line that marks the start of a milestone group, reached once the group before it is complete.
class TalentGroupSeparator_Item : public engine::Component {
public:
    static constexpr const char* CellIdentifier = "TalentGroupSeparator";

    engine::Ref<engine::ui::Label> labelText;
    engine::Ref<engine::Node> lineReachedImage;
    engine::Ref<engine::Node> lineUnreachedImage;

    void SetData(const TalentsStat* statTalents, int milestoneGroup);
    bool IsReached() const { return _reached; }

private:
    bool _reached = false;
};

class TalentDualRow_Item : public engine::Component {
public:
    static constexpr const char* CellIdentifier = "TalentDualRow";

    // ---- template references; missing ones are looked up by name when the row is created, else skipped
    engine::Ref<TalentSlotIconView> leftSlot;
    engine::Ref<TalentSlotIconView> rightSlot;
    engine::Ref<engine::Node> progressBar;
    engine::Ref<engine::Node> lineLeft, lineRight;
    engine::Ref<engine::ui::Image> lineLeftProgress, lineRightProgress;
    engine::Ref<TalentGroupSeparator_Item> milestoneSeparator;
    // Optional: the primary level's number on the centre bar.
    engine::Ref<engine::ui::Label> levelText;
    // From a slot's centre to where a line meets its frame, in units: each line then runs from its own slot (or
    // the row's middle, where the column has no slot) down to the next slot below (or through the row below), so
    // that a column with gaps still reads as one line. 0 keeps the lines as the template placed them.
    float lineSlotGap = 0;

    void SetData(TalentsStat* statTalents, const TalentScrollerRow& row, int rowIndex,
                 const std::vector<TalentScrollerRow>* allRows);
    void BindSelection(TalentSelectionController* selection);
    void BindScroller(TalentsScroller* scroller);
    // Redraws the slots, the bar, the line fills and the row visuals from the current state.
    void RefreshCellView();

    // The left slot for the primary column, the right one for the secondary.
    TalentSlotIconView* GetSlot(TalentColumn column) const;
    engine::ui::RectTransform& RowRect() const;
    int PrimaryLevel() const { return _primaryLevel; }
    int RowIndex() const { return _rowIndex; }
    int MilestoneGroup() const { return _milestoneGroup; }
    engine::ui::Image* GetLineLeftProgressImage() const { return lineLeftProgress.Get(); }
    engine::ui::Image* GetLineRightProgressImage() const { return lineRightProgress.Get(); }

protected:
    void Awake() override;

private:
    void ApplyRowVisuals();
    void FitLine(engine::Node& line, bool slotHere, bool slotBelow) const;
    void RefreshProgressBar();
    void RefreshLeftLineFill();
    void RefreshRightLineFill();
    // The topmost row whose secondary talent is bought; −1 when none is.
    int TopmostPurchasedSecondaryRow() const;
    // Shows a fill image full, empty while an animation holds it back, or hides it.
    static void ShowFill(engine::ui::Image& image, bool active, bool heldBack);

    TalentsStat* _statTalents = nullptr;
    engine::Ref<TalentsScroller> _scroller;
    TalentScrollerRow _row;
    const std::vector<TalentScrollerRow>* _allRows = nullptr;
    int _rowIndex = -1;
    int _primaryLevel = -1;
    int _milestoneGroup = 0;
};

} // namespace marlow
