/*
 * Draws one reusable row of the talent list. SetData stores the row model, hands each slot its
 * level and then sets the lines, separator, bar and line fills; RefreshCellView repeats that
 * drawing for the row already bound. What counts as bought comes from the talent state, while the
 * bound scroller can hold a fill back or keep an image to itself during its animation. The talent
 * state and the row list are kept as plain pointers, so both must outlive the binding.
 */
#include "progression/talents/view/talent_dual_row_item.h"

#include <algorithm>
#include <string>

#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "progression/talents/talent_unlock_evaluator.h"
#include "progression/talents/talents_stat.h"
#include "progression/talents/talents_stat_wrapper.h"
#include "progression/talents/view/talent_slot_icon_view.h"
#include "progression/talents/view/talents_scroller.h"

namespace marlow {

// ---- the separator

void TalentGroupSeparator_Item::SetData(const TalentsStat* statTalents, int milestoneGroup) {
    if (labelText) labelText->SetText(milestoneGroup < 1 ? std::string() : std::to_string(milestoneGroup));
    _reached = false;
    if (statTalents && milestoneGroup > 0) {
        // With no earlier group to complete, previous is below 1 and the separator counts as
        // reached from the start. A group of 0 or less skips this test and shows the unreached
        // line with an empty label.
        const int previous =
            TalentsStatWrapper::Instance().GetPreviousMilestoneGroup(statTalents->talentTreeId, milestoneGroup);
        _reached = previous < 1 || TalentUnlockEvaluator::IsMilestoneCompleteOnPrimary(statTalents, previous);
    }
    if (lineReachedImage) lineReachedImage->SetActive(_reached);
    if (lineUnreachedImage) lineUnreachedImage->SetActive(!_reached);
}

// ---- the row

void TalentDualRow_Item::Awake() {
    Component::Awake();
    engine::Node& node = GetNode();
    if (!lineLeft)
        if (engine::Node* found = node.Find("LineLeft")) lineLeft = engine::Ref<engine::Node>(*found);
    if (!lineRight)
        if (engine::Node* found = node.Find("LineRight")) lineRight = engine::Ref<engine::Node>(*found);
    // The fills are searched for inside their lines, so the lines have to be resolved first. A
    // missing line, child or image gives an empty reference, which the refresh methods skip.
    auto fillOf = [](const engine::Ref<engine::Node>& line, const char* name) {
        engine::Node* found = line ? line->Find(name) : nullptr;
        engine::ui::Image* image = found ? found->Get<engine::ui::Image>() : nullptr;
        return image ? engine::Ref<engine::ui::Image>(*image) : engine::Ref<engine::ui::Image>();
    };
    if (!lineLeftProgress) lineLeftProgress = fillOf(lineLeft, "LineLeftProgress");
    if (!lineRightProgress) lineRightProgress = fillOf(lineRight, "LineRightProgress");
    if (!milestoneSeparator)
        if (auto* separator = node.GetInChildren<TalentGroupSeparator_Item>(true))
            milestoneSeparator = engine::Ref<TalentGroupSeparator_Item>(*separator);
}

void TalentDualRow_Item::BindSelection(TalentSelectionController* selection) {
    for (const auto& slot : {leftSlot, rightSlot})
        if (slot) slot->Bind(selection);
}

void TalentDualRow_Item::BindScroller(TalentsScroller* scroller) {
    _scroller = scroller ? engine::Ref<TalentsScroller>(*scroller) : engine::Ref<TalentsScroller>();
    for (const auto& slot : {leftSlot, rightSlot})
        if (slot) slot->BindScroller(scroller);
}

TalentSlotIconView* TalentDualRow_Item::GetSlot(TalentColumn column) const {
    return (column == TalentColumn::Primary ? leftSlot : rightSlot).Get();
}

engine::ui::RectTransform& TalentDualRow_Item::RowRect() const { return engine::ui::RectTransform::Of(GetNode()); }

// The row is copied but allRows is not; neighbours are read through it on later refreshes too. The
// fields must be set before the drawing calls below, which read them instead of the parameters.
void TalentDualRow_Item::SetData(TalentsStat* statTalents, const TalentScrollerRow& row, int rowIndex,
                                 const std::vector<TalentScrollerRow>* allRows) {
    _statTalents = statTalents;
    _row = row;
    _rowIndex = rowIndex;
    _allRows = allRows;
    _primaryLevel = row.PrimaryLevel;
    _milestoneGroup = row.MilestoneGroup;
    if (leftSlot) leftSlot->SetData(statTalents, TalentColumn::Primary, row.PrimaryLevel, 0);
    if (rightSlot) rightSlot->SetData(statTalents, TalentColumn::Secondary, row.SecondaryLevel, row.MilestoneGroup);
    ApplyRowVisuals();
    RefreshProgressBar();
    RefreshLeftLineFill();
    RefreshRightLineFill();
}

void TalentDualRow_Item::RefreshCellView() {
    if (!_statTalents) return;
    // A slot without a level was already hidden by its own SetData.
    for (const auto& slot : {leftSlot, rightSlot})
        if (slot && slot->Level() > 0) slot->Refresh();
    RefreshProgressBar();
    RefreshLeftLineFill();
    RefreshRightLineFill();
    ApplyRowVisuals();
}

// Heights are measured down from the row's middle, and the next slot's centre is taken to lie one
// row height below. With height 200 and gap 60, slots at both ends give top -60 and bottom -140, a
// line of 80; with no slot here it starts at 0 and is 140 long. The top pivot makes the position
// the line's upper end. Gaps that together exceed the height give a length of 0, not a negative
// one.
void TalentDualRow_Item::FitLine(engine::Node& line, bool slotHere, bool slotBelow) const {
    const float height = RowRect().Size().y > 0 ? RowRect().Size().y : TalentsScroller::DualRowHeight;
    const float top = slotHere ? -lineSlotGap : 0;
    const float bottom = -height + (slotBelow ? lineSlotGap : 0);
    engine::ui::RectTransform& rect = engine::ui::RectTransform::Of(line);
    rect.SetAnchors({rect.AnchorMin().x, 0.5f}, {rect.AnchorMax().x, 0.5f});
    rect.SetPivot({0.5f, 1});
    rect.SetSizeDelta({rect.SizeDelta().x, std::max(0.0f, top - bottom)});
    rect.SetAnchoredPosition({rect.AnchoredPosition().x, top});
}

void TalentDualRow_Item::ApplyRowVisuals() {
    if (lineLeft) lineLeft->SetActive(_row.ShowLineLeft);
    if (lineRight) lineRight->SetActive(_row.ShowLineRight);
    // The last row has nothing below it, so its lines get no lower gap and run the full height.
    if (lineSlotGap > 0 && _allRows) {
        const TalentScrollerRow* below =
            _rowIndex + 1 < int(_allRows->size()) ? &(*_allRows)[size_t(_rowIndex + 1)] : nullptr;
        if (lineLeft) FitLine(*lineLeft, _row.PrimaryLevel > 0, below && below->PrimaryLevel > 0);
        if (lineRight) FitLine(*lineRight, _row.SecondaryLevel > 0, below && below->SecondaryLevel > 0);
    }
    if (milestoneSeparator) {
        milestoneSeparator->GetNode().SetActive(_row.ShowMilestoneSeparator);
        if (_row.ShowMilestoneSeparator) milestoneSeparator->SetData(_statTalents, _row.SeparatorLabelGroup);
    }
    if (levelText) levelText->SetText(_row.PrimaryLevel > 0 ? std::to_string(_row.PrimaryLevel) : std::string());
}

void TalentDualRow_Item::RefreshProgressBar() {
    if (!progressBar || !_statTalents || _row.PrimaryLevel <= 0) return;
    // The bar is either full or empty: with primary level 3 reached, the rows of levels 1 to 3 are
    // full and level 4 is empty. It asks the scroller the same question as the left line, so both
    // are held back together.
    const bool filled = _statTalents->CurrentLevelPrimary >= _row.PrimaryLevel &&
                        !(_scroller && _scroller->ShouldDeferLeftLineFill(_rowIndex));
    progressBar->SetLocalScale({1, filled ? 1.0f : 0.0f, 1});
}

void TalentDualRow_Item::ShowFill(engine::ui::Image& image, bool active, bool heldBack) {
    image.GetNode().SetActive(active);
    if (active) image.FillAmount = heldBack ? 0.0f : 1.0f;
}

void TalentDualRow_Item::RefreshLeftLineFill() {
    engine::ui::Image* image = lineLeftProgress.Get();
    // An image the scroller is animating is left alone, since writing its fill here would break
    // the animation midway.
    if (!image || !_statTalents || (_scroller && _scroller->IsLineImageAnimating(image))) return;
    const bool active = _row.PrimaryLevel >= 1 && _row.ShowLineLeft &&
                        TalentUnlockEvaluator::IsPurchased(_statTalents, TalentColumn::Primary, _row.PrimaryLevel, 0);
    ShowFill(*image, active, _scroller && _scroller->ShouldDeferLeftLineFill(_rowIndex));
}

int TalentDualRow_Item::TopmostPurchasedSecondaryRow() const {
    if (!_allRows || !_statTalents) return -1;
    for (int index = 0; index < int(_allRows->size()); ++index) {
        const TalentScrollerRow& row = (*_allRows)[size_t(index)];
        if (row.SecondaryLevel > 0 && TalentUnlockEvaluator::IsPurchased(_statTalents, TalentColumn::Secondary,
                                                                         row.SecondaryLevel, row.MilestoneGroup))
            return index;
    }
    return -1;
}

void TalentDualRow_Item::RefreshRightLineFill() {
    engine::ui::Image* image = lineRightProgress.Get();
    if (!image || !_statTalents || (_scroller && _scroller->IsLineImageAnimating(image))) return;
    // The right line fills from the topmost bought secondary talent downwards, whether or not a
    // given row has a secondary slot. If that talent sits in row 4, rows 4, 5 and below are filled
    // where they show a line, and rows 0 to 3 stay empty.
    const int topmost = TopmostPurchasedSecondaryRow();
    const bool active = _row.ShowLineRight && topmost >= 0 && _rowIndex >= topmost;
    ShowFill(*image, active, _scroller && _scroller->ShouldDeferRightLineFill(_rowIndex));
}

} // namespace marlow
