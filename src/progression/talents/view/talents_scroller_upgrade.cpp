// The purchase on screen: the bought slot keeps its unbought look while the line below it fills, then turns bought
// and the list scrolls on to the next level. The tutorial hears of the purchase only once this is over.
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "progression/talents/talent_unlock_evaluator.h"
#include "progression/talents/talents_stat.h"
#include "progression/talents/view/talent_detail_panel.h"
#include "progression/talents/view/talent_dual_row_item.h"
#include "progression/talents/view/talents_scroller.h"
#include "tutorial/controllers/tut_controller_talent_tree.h"
#include "tutorial/tut_manager.h"

namespace marlow {

namespace tween = engine::tween;

// Plays a purchase in two steps: PrepareUpgradeAnimation records what is being bought, and the
// next OnUpdateData takes that record and starts the line fill. While the active record exists,
// the ShouldDefer methods tell the views what to hold back, and the set of animating images names
// the lines the sequence owns. CompleteUpgradeAnimation drops both, lets the marker settle if its
// move is pending, then refreshes the rows and jumps on. Prepare must therefore come before the
// data update, or the change is treated as a plain refresh.
void TalentsScroller::PrepareUpgradeAnimation(TalentColumn column, int level, int milestoneGroup) {
    _pendingUpgradeAnimation = PendingUpgradeAnimation{column, level, milestoneGroup};
    if (column == TalentColumn::Primary) MoveUpgradedZoneForPurchase(level);
}

// Undoes PrepareUpgradeAnimation when the purchase does not go through. A line fill already
// running for an earlier purchase is left alone.
void TalentsScroller::CancelPendingUpgradeAnimation() {
    _pendingUpgradeAnimation.reset();
    ClearUpgradedZoneMove();
    StopUpgradedZoneSettle();
    // The marker stays where it stands on screen (it moved under the row that was not bought keeping its place);
    // the list's next movement puts it back onto the last bought row.
}

void TalentsScroller::OnUpdateData() {
    if (_pendingUpgradeAnimation) {
        // Copied out first, because the record is reset here and again by StopLineAnimation inside
        // BeginUpgradeAnimation.
        const PendingUpgradeAnimation pending = *_pendingUpgradeAnimation;
        _pendingUpgradeAnimation.reset();
        BeginUpgradeAnimation(pending);
        return;
    }
    RefreshAfterChange(TalentColumn::Primary);
}

// The common ending of a change: the rows redraw first, then the panel is put back beside its
// slot, and the list jumps last.
void TalentsScroller::RefreshAfterChange(TalentColumn jumpColumn) {
    RefreshVisibleRows();
    if (detailPanel) detailPanel->RefreshBuyState();
    ReattachDetailPanel();
    JumpToNextLevel(jumpColumn, 0.6f);
}

void TalentsScroller::BeginUpgradeAnimation(PendingUpgradeAnimation pending) {
    // False keeps the marker's move that PrepareUpgradeAnimation has just set up; clearing it
    // would leave no glide for the end.
    StopLineAnimation(false);
    ActiveUpgradeAnimation active{pending.Column, pending.Level, pending.MilestoneGroup};
    active.PurchasedRowIndex =
        TalentScrollerRowBuilder::FindRowIndexForLevel(&_rows, pending.Column, pending.Level, pending.MilestoneGroup);
    if (pending.Column == TalentColumn::Secondary && active.PurchasedRowIndex >= 0) {
        // Up from the next bought secondary below (higher index), or from the bottom of the list.
        active.RightLineAnimationEndRowIndex = GetNumberOfCells() - 1;
        // With the purchase on row 10 and the next bought secondary on row 14, the end is row 13,
        // so rows 13 up to 10 fill. If none below is bought, the last row is the end.
        for (int index = active.PurchasedRowIndex + 1; index < GetNumberOfCells(); ++index) {
            const TalentScrollerRow& row = _rows[size_t(index)];
            if (row.SecondaryLevel > 0 && TalentUnlockEvaluator::IsPurchased(_statTalents, TalentColumn::Secondary,
                                                                             row.SecondaryLevel, row.MilestoneGroup)) {
                active.RightLineAnimationEndRowIndex = index - 1;
                break;
            }
        }
    }
    // Set before the refresh, since the views ask the ShouldDefer methods while they draw; the
    // other way round the slot would appear bought before its line fills.
    _activeUpgradeAnimation = active;
    RefreshVisibleRows();

    if (pending.Column == TalentColumn::Primary && _upgradedZoneTweenPending) {
        // Attached again after the refresh, as the row may have had no view when the purchase was
        // prepared. For the first purchase this also works out the start below the screen anew.
        if (_upgradedZoneFirstPrimaryUpgrade)
            AttachUpgradedZoneFirstUpgrade(active.PurchasedRowIndex);
        else
            AttachUpgradedZoneToRow(active.PurchasedRowIndex, true, std::nullopt);
    }

    auto sequence = tween::Sequence();
    const bool anyFill = pending.Column == TalentColumn::Primary ? AppendPrimaryLineFill(sequence, active)
                                                                 : AppendSecondaryLineFills(sequence, active);
    // No line to fill, or none on screen: the ending runs at once, so the refresh and a waiting
    // tutorial are not lost.
    if (!anyFill) {
        sequence.Kill();
        CompleteUpgradeAnimation();
        return;
    }
    sequence.OnComplete([self = engine::Ref<TalentsScroller>(this)] {
        if (self) self->CompleteUpgradeAnimation();
    });
    sequence.SetLink(GetNode());
    _upgradeLineSequence = sequence;
}

// Empties the line and registers it, so that IsLineImageAnimating can report it as owned by the
// tween.
void TalentsScroller::PrepareAnimatedImage(engine::ui::Image& image) {
    image.GetNode().SetActive(true);
    image.FillAmount = 0;
    _animatingLineImages.insert(&image);
}

namespace {

// Linear, so that consecutive segments read as one line climbing at a steady speed, without
// slowing at each joint.
tween::Tween FillTween(engine::ui::Image& image, float duration) {
    return tween::Fill(image, 1.0f, duration).SetEase(tween::Ease::Linear);
}

} // namespace

// Adds the single line of the bought row. False means there is nothing to animate: no such row, no
// left line on it, or no view for it.
bool TalentsScroller::AppendPrimaryLineFill(tween::SequenceTween& sequence, const ActiveUpgradeAnimation& active) {
    const int index = active.PurchasedRowIndex;
    if (index < 0 || index >= GetNumberOfCells() || !_rows[size_t(index)].ShowLineLeft) return false;
    TalentDualRow_Item* row = GetRowView(index);
    engine::ui::Image* image = row ? row->GetLineLeftProgressImage() : nullptr;
    if (!image) return false;
    PrepareAnimatedImage(*image);
    sequence.Append(FillTween(*image, UpgradeLineFillDuration));
    return true;
}

bool TalentsScroller::AppendSecondaryLineFills(tween::SequenceTween& sequence, const ActiveUpgradeAnimation& active) {
    if (active.PurchasedRowIndex < 0) return false;
    std::vector<int> segments;
    // Runs from the highest index down because higher indices lie lower on screen; the first
    // segment is thus the bottom one.
    for (int index = active.RightLineAnimationEndRowIndex; index >= active.PurchasedRowIndex; --index)
        if (index < GetNumberOfCells() && _rows[size_t(index)].ShowLineRight) segments.push_back(index);
    if (segments.empty()) return false;
    // The line climbs from the lowest segment to the bought slot; an off-screen segment leaves its time slot empty.
    const float step = UpgradeLineFillDuration / float(segments.size());
    bool any = false;
    for (size_t i = 0; i < segments.size(); ++i) {
        TalentDualRow_Item* row = GetRowView(segments[i]);
        engine::ui::Image* image = row ? row->GetLineRightProgressImage() : nullptr;
        if (!image) continue;
        PrepareAnimatedImage(*image);
        // The start follows the segment's number, not the count of visible ones: of four segments
        // the third starts at 2 * step, half the fill time.
        sequence.Insert(float(i) * step, FillTween(*image, step));
        any = true;
    }
    return any;
}

void TalentsScroller::CompleteUpgradeAnimation() {
    if (_tutorialLevel1PurchasedPending) {
        // Lowered before the call, so the lesson hears of one purchase once.
        _tutorialLevel1PurchasedPending = false;
        TellTutorialTalentPurchased();
    }
    // Read before the record is reset; the marker's callback needs it later and so captures it by
    // value.
    const TalentColumn column = _activeUpgradeAnimation ? _activeUpgradeAnimation->Column : TalentColumn::Primary;
    // Has to be gone before the rows refresh, or the bought slot would still be told to keep its
    // unbought look.
    _activeUpgradeAnimation.reset();
    _animatingLineImages.clear();
    _upgradeLineSequence = {};
    if (detailPanel) detailPanel->RefreshBuyState();
    ReattachDetailPanel();
    // The marker settles on the bought row first; the rows, the bought slot among them, redraw once it is there.
    if (_upgradedZoneTweenPending) {
        PlayUpgradedZoneSettle([self = engine::Ref<TalentsScroller>(this), column] {
            if (!self) return;
            self->RefreshVisibleRows();
            self->JumpToNextLevel(column, 0.6f);
        });
        return;
    }
    RefreshAfterChange(column);
}

// Drops the fill and both records without running the ending. The flag decides whether the
// marker's move and glide go too.
void TalentsScroller::StopLineAnimation(bool clearMarkerState) {
    _upgradeLineSequence.Kill();
    _upgradeLineSequence = {};
    _animatingLineImages.clear();
    _pendingUpgradeAnimation.reset();
    _activeUpgradeAnimation.reset();
    if (clearMarkerState) {
        ClearUpgradedZoneMove();
        StopUpgradedZoneSettle();
    }
}

// ---- what the views ask while they draw

bool TalentsScroller::ShouldDeferSlotPurchaseVisual(TalentColumn column, int level, int milestoneGroup) const {
    if (!_activeUpgradeAnimation) return false;
    const ActiveUpgradeAnimation& active = *_activeUpgradeAnimation;
    // A primary level is enough to identify its slot; a secondary one also needs its group, so
    // level 1 of group 2 does not hold back level 1 of group 3.
    return active.Column == column && active.Level == level &&
           (column == TalentColumn::Primary || active.MilestoneGroup == milestoneGroup);
}

// Only the bought row's own line waits, under the same conditions by which AppendPrimaryLineFill
// accepts a row.
bool TalentsScroller::ShouldDeferLeftLineFill(int rowIndex) const {
    if (!_activeUpgradeAnimation || _activeUpgradeAnimation->Column != TalentColumn::Primary) return false;
    return rowIndex >= 0 && rowIndex == _activeUpgradeAnimation->PurchasedRowIndex && rowIndex < GetNumberOfCells() &&
           _rows[size_t(rowIndex)].ShowLineLeft;
}

// Covers the whole climbing span: with a purchase on row 10 and an end at 13, rows 10 to 13 wait,
// including those whose segment has not started.
bool TalentsScroller::ShouldDeferRightLineFill(int rowIndex) const {
    if (!_activeUpgradeAnimation || _activeUpgradeAnimation->Column != TalentColumn::Secondary) return false;
    const ActiveUpgradeAnimation& active = *_activeUpgradeAnimation;
    return rowIndex >= active.PurchasedRowIndex && rowIndex <= active.RightLineAnimationEndRowIndex && rowIndex >= 0 &&
           rowIndex < GetNumberOfCells() && _rows[size_t(rowIndex)].ShowLineRight;
}

bool TalentsScroller::IsLineImageAnimating(const engine::ui::Image* lineImage) const {
    return lineImage && _animatingLineImages.contains(lineImage);
}

// ---- the tutorial's purchase

void TalentsScroller::NotifyTutorialTalentPurchased() {
    // The fill is still running, so the message is left for CompleteUpgradeAnimation to deliver.
    if (_activeUpgradeAnimation) {
        _tutorialLevel1PurchasedPending = true;
        return;
    }
    TellTutorialTalentPurchased();
}

// Without a tutorial manager or a talent lesson there is nobody to tell, and the call does
// nothing.
void TalentsScroller::TellTutorialTalentPurchased() {
    if (TutManager* tut = TutManager::Instance())
        if (TutController_TalentTree* lesson = tut->GetTalentTreeTutController()) lesson->OnTalentPurchased();
}

} // namespace marlow
