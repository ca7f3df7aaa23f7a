/*
 * Turns the talent state into list rows and keeps the scroll position, the detail panel and the
 * last bought row's marker in step with them. Configure comes before SetData, which subscribes to
 * the selection and fills the panel; SetData then builds the rows that row indices here refer to.
 * The list calls back to build, bind and release row views. As those views are reused, code looks
 * a view up by its talent when it needs one and accepts that there may be none. A finished scroll
 * places the panel again and schedules the marker's sync.
 */
#include "progression/talents/view/talents_scroller.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "engine/ui/rect_transform.h"
#include "progression/talents/talents_stat.h"
#include "progression/talents/talents_stat_wrapper.h"
#include "progression/talents/view/talent_detail_panel.h"
#include "progression/talents/view/talent_dual_row_item.h"
#include "progression/talents/view/talent_selection_controller.h"
#include "progression/talents/view/talent_slot_icon_view.h"
#include "progression/talents/view/talent_tree_ui_assembler.h"

namespace marlow {

namespace tween = engine::tween;

namespace {

// Where the next level's row settles in the view, from its top: low while nothing is bought, higher afterwards.
constexpr float FirstLevelViewportOffset = 0.2f;
constexpr float NextLevelViewportOffset = 0.6f;
// Below this a jump is immediate.
constexpr float ImmediateJumpSeconds = 0.01f;
// Tries of one frame each; CoWaitUntilSlotReady spends one more frame before the first, so it
// gives up after 21 frames.
constexpr int SlotReadyAttempts = 20;
constexpr const char* RowNamePrefix = "Level";
constexpr int SlotAnchorAttempts = 30;
// The room kept between an opened panel and the view's edge, in units.
constexpr float PanelViewMargin = 12;

} // namespace

// ---- the drag handler

void TalentScrollerDragClearHandler::SetScroller(TalentsScroller* scroller) {
    _scroller = scroller ? engine::Ref<TalentsScroller>(*scroller) : engine::Ref<TalentsScroller>();
}

// The running scroll is stopped first, since its tween would go on writing the content position
// against the finger.
void TalentScrollerDragClearHandler::OnBeginDrag(engine::input::PointerEvent&) {
    if (!_scroller) return;
    _scroller->StopScrolling();
    _scroller->ClearSelectionOnDrag();
}

// ---- set-up

void TalentsScroller::Awake() {
    Component::Awake();
    if (engine::ui::ListView* list = scroller.Get()) {
        list->RowHeight = DualRowHeight;
        // The callbacks hold a reference that is tested on each call, since the list is a separate
        // object and may call after this component is gone.
        list->BuildRow = [self = engine::Ref<TalentsScroller>(this)](engine::Node& cell) {
            if (self) self->BuildRow(cell);
        };
        list->BindRow = [self = engine::Ref<TalentsScroller>(this)](engine::Node& cell, int index) {
            if (self) self->GetCellView(index, cell);
        };
        list->OnRowReleased = [self = engine::Ref<TalentsScroller>(this)](engine::Node& cell) {
            if (self) self->OnCellViewWillRecycle(cell);
        };
        EnsureRowTemplate();
        // Reuses a handler that is already on the list's node, so one drag is not handled twice.
        auto& dragClear = list->GetNode().GetOrAdd<TalentScrollerDragClearHandler>();
        dragClear.SetScroller(this);
        engine::ui::ScrollView& scroll = list->Scroll();
        // Removed before it is added, so that the handler is registered once even if it was there
        // already.
        scroll.OnValueChanged.Remove(*this, &TalentsScroller::OnScrolled);
        scroll.OnValueChanged.Add(*this, &TalentsScroller::OnScrolled);
    }
    ResolveUpgradedZone();
}

void TalentsScroller::OnDestroy() {
    // The tweens and the sync routine act on this component, so they end before the base class
    // tears it down.
    StopLineAnimation(true);
    StopUpgradedZoneSettle();
    _upgradedZoneSyncRoutine.Stop();
    _scrollTween.Kill();
    if (engine::ui::ListView* list = scroller.Get()) {
        list->Scroll().OnValueChanged.Remove(*this, &TalentsScroller::OnScrolled);
        list->OnRowReleased = nullptr;
    }
    Component::OnDestroy();
}

void TalentsScroller::OnScrolled(glm::vec2) { OnScrollerScrolled(); }

void TalentsScroller::EnsureRowTemplate() {
    if (!rowTemplate) rowTemplate = [](engine::Node& parent) { TalentTreeUIAssembler::CreateDualRowTemplate(parent); };
}

// The list makes a bare node for each row; the row's template is instantiated into it, so that the row's create
// hooks see it whole.
void TalentsScroller::BuildRow(engine::Node& cell) {
    EnsureRowTemplate();
    engine::Node& row = GetWorld().Instantiate(rowTemplate, &cell, TalentDualRow_Item::CellIdentifier);
    // The row takes the size of its cell, so the list's RowHeight decides the height and not the
    // one set in the template.
    engine::ui::RectTransform::Of(row).Stretch();
}

void TalentsScroller::Configure(TalentSelectionController* selection, TalentDetailPanel* detail) {
    selectionController =
        selection ? engine::Ref<TalentSelectionController>(*selection) : engine::Ref<TalentSelectionController>();
    detailPanel = detail ? engine::Ref<TalentDetailPanel>(*detail) : engine::Ref<TalentDetailPanel>();
    if (detail) detail->BindScroller(this);
}

// A null state is allowed: it gives an empty list, passes null on to the panel and skips the jump.
// The state and the rows are replaced before SetCount, because binding a row reads both.
void TalentsScroller::SetData(TalentsStat* statTalents) {
    _statTalents = statTalents;
    _rows = statTalents ? TalentScrollerRowBuilder::Build(statTalents->talentTreeId) : std::vector<TalentScrollerRow>{};
    if (engine::ui::ListView* list = scroller.Get()) {
        // The old scroll, offset and momentum belong to the previous rows, so they are dropped
        // before the new count is set.
        _scrollTween.Kill();
        if (engine::ui::RectTransform* content = list->Scroll().Content.Get())
            content->SetAnchoredPosition({content->AnchoredPosition().x, 0});
        list->Scroll().StopMovement();
        list->SetCount(GetNumberOfCells());
    }
    if (statTalents) {
        // Removing first keeps a second SetData with the same state from registering the handler
        // twice.
        statTalents->OnUpdateData.Remove(*this, &TalentsScroller::OnUpdateData);
        statTalents->OnUpdateData.Add(*this, &TalentsScroller::OnUpdateData);
    }
    if (selectionController) {
        selectionController->OnSelectionChanged.Remove(*this, &TalentsScroller::OnSelectionChanged);
        selectionController->OnSelectionChanged.Add(*this, &TalentsScroller::OnSelectionChanged);
    }
    if (detailPanel) detailPanel->Initialize(statTalents);
    JumpToNextLevel(TalentColumn::Primary, 0.1f);
}

// Fills a cell with the data of one row. A cell that already holds a row view is reused, and a
// bare one is built first. Returns null for an index outside the rows, or when the template yields
// no TalentDualRow_Item.
TalentDualRow_Item* TalentsScroller::GetCellView(int dataIndex, engine::Node& cell) {
    if (dataIndex < 0 || dataIndex >= GetNumberOfCells()) return nullptr;
    if (!cell.GetInChildren<TalentDualRow_Item>(true)) BuildRow(cell);
    auto* row = cell.GetInChildren<TalentDualRow_Item>(true);
    if (!row) return nullptr;
    // The selection and the scroller are bound before the data, so that the row has both by the
    // time SetData runs.
    row->BindSelection(selectionController.Get());
    row->BindScroller(this);
    const TalentScrollerRow& data = _rows[size_t(dataIndex)];
    row->SetData(_statTalents, data, dataIndex, &_rows);
    // Named by its level, so that the rows in view can be told apart by path.
    cell.SetName(RowNamePrefix + std::to_string(data.PrimaryLevel));
    return row;
}

void TalentsScroller::RefreshVisibleRows() {
    engine::ui::ListView* list = scroller.Get();
    if (!list) return;
    // Both ends are included. A row in the range may have no view yet and is passed over.
    for (int index = list->FirstVisible(); index <= list->LastVisible(); ++index)
        if (TalentDualRow_Item* row = GetRowView(index)) row->RefreshCellView();
}

// ---- selection

void TalentsScroller::OnSelectionChanged(TalentColumn column, int level, int milestoneGroup) {
    // The panel gets its content first and its place last, because placing it ends with measuring
    // its corners.
    if (detailPanel) detailPanel->ShowSelection(column, level, milestoneGroup);
    RefreshVisibleRows();
    ReattachDetailPanel();
}

// A panel beside a slot near an edge of the view would be cut off: it slides along its slot into the view.
void TalentsScroller::FitDetailPanelInView() {
    // Corners are in world units and anchored positions in canvas units, so the margin is
    // multiplied by the canvas scale and the shift divided by it. With scale 2, a view top at 1000
    // and a panel top at 1010, the limit is 1000 - 24 = 976 and the panel moves by (976 - 1010) /
    // 2 = -17.
    engine::ui::ListView* list = scroller.Get();
    if (!list || !detailPanel || !detailPanel->statInfoRect) return;
    engine::ui::RectTransform& rect = *detailPanel->statInfoRect;
    const auto panel = rect.WorldCorners();
    const auto view = list->Scroll().ViewRect().WorldCorners();
    const engine::ui::Canvas* canvas = engine::ui::Canvas::Of(list->GetNode());
    // Falls back to 1 without a canvas or with a scale that is not positive, since the shift is
    // divided by it.
    const float scale = canvas && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1.0f;
    const float top = view[1].y - PanelViewMargin * scale;
    const float bottom = view[0].y + PanelViewMargin * scale;
    float shift = 0;
    // The top edge is tested first, so a panel too tall for the view keeps its top inside and
    // overflows at the bottom.
    if (panel[1].y > top)
        shift = (top - panel[1].y) / scale;
    else if (panel[0].y < bottom)
        shift = (bottom - panel[0].y) / scale;
    if (shift != 0) rect.SetAnchoredPosition(rect.AnchoredPosition() + glm::vec2(0, shift));
}

// Needs a selection and a live view of the selected slot. While that slot has no view the panel
// stays where it is, and a later scroll or selection change tries again.
void TalentsScroller::ReattachDetailPanel() {
    if (!detailPanel || !selectionController || !selectionController->HasSelection()) return;
    const TalentSelectionController& selection = *selectionController;
    TalentSlotIconView* slot =
        TryGetSlotView(selection.SelectedColumn(), selection.SelectedLevel(), selection.SelectedMilestoneGroup());
    if (!slot) return;
    auto* row = slot->GetNode().GetInParent<TalentDualRow_Item>(true);
    if (!row) return;
    detailPanel->AttachToRow(row->RowRect(), *slot, selection.SelectedColumn());
    FitDetailPanelInView();
}

void TalentsScroller::ClearSelection() {
    // Read before the controller is cleared, as the answer is lost afterwards. It spares the
    // redraw when nothing was selected, for instance on a plain drag.
    const bool hadSelection = selectionController && selectionController->HasSelection();
    if (selectionController) selectionController->ClearSelection();
    if (detailPanel) detailPanel->ClearSelection();
    if (hadSelection) RefreshVisibleRows();
}

void TalentsScroller::StopScrolling() { _scrollTween.Kill(); }

// ---- looking views up

TalentDualRow_Item* TalentsScroller::GetRowView(int rowIndex) const {
    // Takes the row view in the list's own cell for this index. Failing that, it searches the row
    // views under the list for one that shows the same primary level.
    engine::ui::ListView* list = scroller.Get();
    if (!list || rowIndex < 0 || rowIndex >= GetNumberOfCells()) return nullptr;
    if (engine::Node* cell = list->RowFor(rowIndex))
        if (auto* row = cell->GetInChildren<TalentDualRow_Item>()) return row;
    std::vector<TalentDualRow_Item*> rows;
    list->GetNode().GetAllInChildren(rows);
    const int level = _rows[size_t(rowIndex)].PrimaryLevel;
    for (TalentDualRow_Item* row : rows)
        if (row->PrimaryLevel() == level) return row;
    return nullptr;
}

// Finds the view that shows this very talent. Null means that the talent has no row or that no
// view shows it at present, so callers must test the result and may ask again in a later frame.
TalentSlotIconView* TalentsScroller::TryGetSlotView(TalentColumn column, int level, int milestoneGroup) const {
    engine::ui::ListView* list = scroller.Get();
    if (!list || !_statTalents) return nullptr;
    const int index = TalentScrollerRowBuilder::FindRowIndexForLevel(&_rows, column, level, milestoneGroup);
    if (index < 0) return nullptr;
    // A reused view may still show another talent, so the slot's own level is compared. In the
    // secondary column the milestone group must match as well, because it is part of what
    // identifies a talent there.
    auto matches = [&](const TalentDualRow_Item* row) -> TalentSlotIconView* {
        TalentSlotIconView* slot = row ? row->GetSlot(column) : nullptr;
        if (!slot || slot->Level() != level) return nullptr;
        if (column == TalentColumn::Secondary && slot->MilestoneGroup() != milestoneGroup) return nullptr;
        return slot;
    };
    if (engine::Node* cell = list->RowFor(index))
        if (TalentSlotIconView* slot = matches(cell->GetInChildren<TalentDualRow_Item>())) return slot;
    std::vector<TalentDualRow_Item*> rows;
    list->GetNode().GetAllInChildren(rows);
    for (TalentDualRow_Item* row : rows)
        if (TalentSlotIconView* slot = matches(row)) return slot;
    return nullptr;
}

bool TalentsScroller::IsRowInVisibleRange(int rowIndex) const {
    const engine::ui::ListView* list = scroller.Get();
    return list && rowIndex >= list->FirstVisible() && rowIndex <= list->LastVisible();
}

// ---- scrolling

float TalentsScroller::ContentOffsetForRow(int rowIndex, float viewportOffset) const {
    // The content offset that puts the row's top at the given fraction of the view's height, from
    // the view's top. With rows of 200, no padding or spacing, a view of 1000 and a fraction of
    // 0.6, row 5 gives 1000 - 600 = 400. Row 1 gives 200 - 600 = -400, which is clamped to 0, so
    // rows near the start settle higher than asked.
    engine::ui::ListView* list = scroller.Get();
    engine::ui::RectTransform* content = list ? list->Scroll().Content.Get() : nullptr;
    if (!content) return 0;
    const float view = list->Scroll().ViewBounds().Size.y;
    const float top = list->PaddingTop + float(rowIndex) * (list->RowHeight + list->Spacing);
    return std::clamp(top - viewportOffset * view, 0.0f, MostContentOffset());
}

float TalentsScroller::MostContentOffset() const {
    // Worked out from the row count and not read from the content's rectangle. Ten rows of 200
    // without padding or spacing in a view of 1000 leave 1000 to scroll.
    engine::ui::ListView* list = scroller.Get();
    if (!list) return 0;
    const float view = list->Scroll().ViewBounds().Size.y;
    const float contentHeight = list->PaddingTop + list->PaddingBottom + float(GetNumberOfCells()) * list->RowHeight +
                                float(std::max(0, GetNumberOfCells() - 1)) * list->Spacing;
    // Never below 0, even when the rows are shorter than the view: callers use this as the upper
    // bound of a clamp from 0, which needs bounds in order.
    return std::max(0.0f, contentHeight - view);
}

void TalentsScroller::ScrollToRow(int rowIndex, float viewportOffset, float time) {
    ScrollContentTo(ContentOffsetForRow(rowIndex, viewportOffset), time);
}

void TalentsScroller::ScrollContentTo(float target, float time) {
    engine::ui::ListView* list = scroller.Get();
    engine::ui::RectTransform* content = list ? list->Scroll().Content.Get() : nullptr;
    if (!content) return;
    target = std::clamp(target, 0.0f, MostContentOffset());
    // A running tween and leftover momentum would both pull the content away from the new target.
    _scrollTween.Kill();
    list->Scroll().StopMovement();
    if (time > ImmediateJumpSeconds) {
        // Held as a reference and tested at each step, because the content may be destroyed while
        // the tween runs. Each step writes y alone and keeps the current x.
        engine::Ref<engine::ui::RectTransform> rect(*content);
        _scrollTween = tween::To([rect] { return rect ? rect->AnchoredPosition().y : 0.0f; },
                                 [rect](float y) {
                                     if (rect) rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
                                 },
                                 target, time)
                           .SetEase(tween::Ease::Linear)
                           .SetLink(content->GetNode())
                           .OnComplete([self = engine::Ref<TalentsScroller>(this)] {
                               if (!self) return;
                               // The panel and the marker are placed at the end of the scroll,
                               // when the target row is in view and has stopped moving.
                               self->ReattachDetailPanel();
                               self->ScheduleUpgradedZoneSync();
                           });
        return;
    }
    content->SetAnchoredPosition({content->AnchoredPosition().x, target});
    // The list must bind the rows at the new offset first; the redraw and the panel both look up
    // views that exist only after that.
    list->UpdateRows();
    RefreshVisibleRows();
    ReattachDetailPanel();
    ScheduleUpgradedZoneSync();
}

// Picks the row of the next talent to buy and scrolls to it. The secondary column falls back to
// the primary one when it has no entries or its entry has no row.
void TalentsScroller::JumpToNextLevel(TalentColumn column, float time) {
    if (!scroller || !_statTalents || _rows.empty()) return;
    int target = -1;
    float offset = NextLevelViewportOffset;
    if (column == TalentColumn::Secondary) {
        const auto entries = TalentsStatWrapper::Instance().GetSecondaryEntriesInOrder(_statTalents->talentTreeId);
        if (!entries.empty()) {
            // The current level serves as an index: with 3 bought, entry 3 is the fourth and so
            // the next. With all 8 of 8 bought, the clamp gives 7, the last entry.
            const int next = std::clamp(_statTalents->CurrentLevelSecondary, 0, int(entries.size()) - 1);
            const StatIncreasePerLevel* entry = entries[size_t(next)];
            target = TalentScrollerRowBuilder::FindRowIndexForLevel(&_rows, TalentColumn::Secondary, entry->LevelConfig,
                                                                    entry->MilestoneGroup);
        }
        // False only when a secondary row is the target; the fallback to the primary column sets
        // it to true again.
        _enforceUpgradedRowVisibleOnSettle = target < 0;
    }
    if (target < 0) {
        _enforceUpgradedRowVisibleOnSettle = true;
        // Primary levels are looked up from 1, so level 0 asks for 1 and level 4 for 5.
        const int next = std::max(1, _statTalents->CurrentLevelPrimary + 1);
        target = TalentScrollerRowBuilder::FindRowIndexForLevel(&_rows, TalentColumn::Primary, next, 0);
        // Past the highest level there is no such row, and the list's last row is used instead.
        if (target < 0) target = std::max(0, GetNumberOfCells() - 1);
        offset = _statTalents->CurrentLevelPrimary == 0 ? FirstLevelViewportOffset : NextLevelViewportOffset;
    }
    ScrollToRow(target, offset, time);
}

// Applies pending layout changes at once, so that corners measured right after it are up to date.
void TalentsScroller::ForceLayoutUpdate() { engine::ui::LayoutRebuilder::RebuildDirty(); }

// ---- the tutorial

bool TalentsScroller::IsSlotReadyForTutorial(TalentColumn column, int level) const {
    // Looks in milestone group 0 only; a secondary talent of another group is never reported as
    // ready.
    const TalentSlotIconView* slot = TryGetSlotView(column, level, 0);
    return slot && slot->IsTutorialTargetVisibleOnScreen();
}

engine::Routine TalentsScroller::CoWaitUntilLevelReady(int level) {
    co_await CoWaitUntilSlotReady(TalentColumn::Primary, level);
}

engine::Routine TalentsScroller::CoWaitUntilSlotReady(TalentColumn column, int level) {
    // Returns at once when there is nothing to wait for. It also ends quietly when the tries run
    // out, so a caller that needs the slot must check IsSlotReadyForTutorial afterwards.
    if (!scroller || !_statTalents || IsSlotReadyForTutorial(column, level)) co_return;
    // The jump goes to the next primary level, whichever slot was asked for, so a slot far from
    // that row may stay out of view through all the tries.
    JumpToNextLevel(TalentColumn::Primary, 0);
    co_await engine::NextFrame();
    ForceLayoutUpdate();
    for (int attempt = 0; attempt < SlotReadyAttempts; ++attempt) {
        RefreshVisibleRows();
        co_await engine::NextFrame();
        ForceLayoutUpdate();
        if (IsSlotReadyForTutorial(column, level)) co_return;
    }
}

// The id and the callback are taken by value because the routine uses them after it has been
// suspended, when a caller's own objects may be gone. The callback runs only if the slot comes on
// screen within the tries.
engine::Routine TalentsScroller::CoPrepareSlotAnchor(TalentColumn column, int level, std::string anchorId,
                                                     std::function<void()> onReady) {
    if (!scroller || !_statTalents) co_return;
    for (int attempt = 0; attempt < SlotAnchorAttempts; ++attempt) {
        TalentSlotIconView* slot = TryGetSlotView(column, level, 0);
        if (slot && slot->IsTutorialTargetVisibleOnScreen()) {
            slot->EnsureTutorialAnchor(anchorId);
            // One frame and a layout pass let the anchor take its place before the callback uses
            // it.
            co_await engine::NextFrame();
            ForceLayoutUpdate();
            if (onReady) onReady();
            co_return;
        }
        // Only the first try moves the list; the later ones redraw the rows and wait for the slot
        // to show.
        if (attempt == 0) JumpToNextLevel(TalentColumn::Primary, 0);
        RefreshVisibleRows();
        co_await engine::NextFrame();
        ForceLayoutUpdate();
    }
}

// Unlike the slot version it does not test whether the target is on screen: the callback runs one
// frame after the anchor is set up. Without a panel it never runs.
engine::Routine TalentsScroller::CoPrepareDetailBuyAnchor(std::string anchorId, std::function<void()> onReady) {
    if (!detailPanel) co_return;
    detailPanel->EnsureTutorialBuyAnchor(anchorId);
    co_await engine::NextFrame();
    ForceLayoutUpdate();
    if (onReady) onReady();
}

} // namespace marlow
