// The marker of the last bought primary row ("UpgradedZone"): it rides on that row as the list scrolls, rests at
// its home while the row is out of view, and glides onto a newly bought row; the very first purchase slides it up
// from below the screen.
#include <cmath>
#include <limits>

#include "engine/anim/tween.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "engine/ui/rect_transform.h"
#include "progression/talents/talents_stat.h"
#include "progression/talents/view/talent_detail_panel.h"
#include "progression/talents/view/talent_dual_row_item.h"
#include "progression/talents/view/talent_selection_controller.h"
#include "progression/talents/view/talents_scroller.h"

namespace marlow {

namespace tween = engine::tween;
using engine::ui::RectTransform;

namespace {

// Keeps one marker node parented either to a row view or to its home, and picks between them on
// purchases, scrolls and row recycling. A purchase sets the pending flag and the target row and
// moves the marker under that row; PlayUpgradedZoneSettle later brings it to the row's centre.
// While the flag is set, MarkerRowIndex answers with the target and ReturnUpgradedZoneHome does
// nothing, so scrolling cannot undo the move. ClearUpgradedZoneMove ends that state, after which
// the purchased level decides the row again.
constexpr const char* UpgradedZoneName = "UpgradedZone";
constexpr int MarkerSyncAttempts = 8;

// The bound is about 1e-37, so this is practically a test for exact zero: an offset of 0.001 still
// counts as a distance to glide.
bool ApproximatelyZero(float value) { return std::abs(value) < 8 * std::numeric_limits<float>::min(); }

engine::Node& TopOf(engine::Node& node) {
    engine::Node* top = &node;
    while (top->Parent())
        top = top->Parent();
    return *top;
}

} // namespace

void TalentsScroller::ResolveUpgradedZone() {
    if (!upgradedZoneRect)
        if (engine::Node* found = TopOf(GetNode()).FindDeep(UpgradedZoneName))
            upgradedZoneRect = engine::Ref<RectTransform>(RectTransform::Of(*found));
    // The home is taken from the marker's parent once, at the first resolve. Later the parent may
    // be a row, which would then be mistaken for the home. A home that was assigned beforehand is
    // kept.
    if (upgradedZoneRect && !_upgradedZoneHierarchyCached) {
        _upgradedZoneHierarchyCached = true;
        if (!upgradedZoneHome)
            if (engine::Node* parent = upgradedZoneRect->GetNode().Parent())
                if (auto* rect = parent->Get<RectTransform>()) upgradedZoneHome = engine::Ref<RectTransform>(*rect);
    }
}

bool TalentsScroller::IsUpgradedZoneReady() {
    ResolveUpgradedZone();
    return upgradedZoneRect && upgradedZoneHome;
}

// Gives -1 while no primary level is bought or the rows are not built; callers read a negative
// index as "no row".
int TalentsScroller::LastPurchasedPrimaryRowIndex() const {
    if (!_statTalents || _statTalents->CurrentLevelPrimary <= 0 || _rows.empty()) return -1;
    return TalentScrollerRowBuilder::FindRowIndexForLevel(&_rows, TalentColumn::Primary,
                                                          _statTalents->CurrentLevelPrimary, 0);
}

int TalentsScroller::MarkerRowIndex() const {
    // During a purchase the stats may still hold the old level. Buying level 5 with the stats at 4
    // must give the row of level 5, so the pending target goes first.
    if (_upgradedZoneTweenPending && _upgradedZoneTargetRowIndex >= 0) return _upgradedZoneTargetRowIndex;
    return LastPurchasedPrimaryRowIndex();
}

// ---- moving onto a bought row

void TalentsScroller::MoveUpgradedZoneForPurchase(int level) {
    if (!IsUpgradedZoneReady() || _rows.empty()) return;
    const int row = TalentScrollerRowBuilder::FindRowIndexForLevel(&_rows, TalentColumn::Primary, level, 0);
    if (row < 0) return;
    // Set before attaching, because ApplyUpgradedZoneRowLayout records the glide's start only for
    // a pending move.
    _upgradedZoneTweenPending = true;
    _upgradedZoneTargetRowIndex = row;
    // True only while the stats still read 0, so this has to run before the purchase raises the
    // level.
    _upgradedZoneFirstPrimaryUpgrade = level == 1 && _statTalents && _statTalents->CurrentLevelPrimary == 0;
    // A glide left from an earlier purchase would go on writing the marker's position after it
    // changed rows.
    StopUpgradedZoneSettle();
    upgradedZoneRect->GetNode().SetActive(true);
    if (_upgradedZoneFirstPrimaryUpgrade) {
        if (!AttachUpgradedZoneFirstUpgrade(row)) StartRoutine(CoRetryMarkerAttach(row, true));
        return;
    }
    if (!AttachUpgradedZoneToRow(row, false, upgradedZoneRect->GetNode().WorldPosition()))
        StartRoutine(CoRetryMarkerAttach(row, false));
}

// The second chance for a row that had no view yet: one frame and a forced layout later it tries
// once more. The result is ignored, since BeginUpgradeAnimation and PlayUpgradedZoneSettle attach
// again anyway.
engine::Routine TalentsScroller::CoRetryMarkerAttach(int rowIndex, bool firstUpgrade) {
    co_await engine::NextFrame();
    ForceLayoutUpdate();
    if (!upgradedZoneRect) co_return;
    if (firstUpgrade)
        AttachUpgradedZoneFirstUpgrade(rowIndex);
    else
        AttachUpgradedZoneToRow(rowIndex, false, upgradedZoneRect->GetNode().WorldPosition());
}

// Fails when the marker or its home is unresolved or the row has no view. A given world position
// wins; otherwise keepVerticalPosition takes the marker's current one, and with neither the marker
// lands on the row's centre.
bool TalentsScroller::AttachUpgradedZoneToRow(int rowIndex, bool keepVerticalPosition,
                                              std::optional<glm::vec3> worldPosition) {
    if (!IsUpgradedZoneReady()) return false;
    TalentDualRow_Item* row = GetRowView(rowIndex);
    if (!row) return false;
    engine::Node& marker = upgradedZoneRect->GetNode();
    // Already on this row: success without touching the position, so repeated calls during
    // scrolling do not disturb an offset or a running glide.
    if (marker.Parent() == &row->GetNode()) return true;
    if (!worldPosition && keepVerticalPosition) worldPosition = marker.WorldPosition();
    if (!(_upgradedZoneTweenPending && _upgradedZoneYTween.Valid())) StopUpgradedZoneSettle();
    marker.SetParent(&row->GetNode(), worldPosition.has_value());
    ApplyUpgradedZoneRowLayout(worldPosition);
    return true;
}

// The marker is drawn behind the row's content, centred on it.
void TalentsScroller::ApplyUpgradedZoneRowLayout(std::optional<glm::vec3> worldPosition) {
    RectTransform& marker = *upgradedZoneRect;
    engine::Node& node = marker.GetNode();
    node.SetAsFirstSibling();
    // With anchors and pivot at the centre, an anchored position of zero is the row's centre, so
    // the anchored y is the distance left to glide.
    marker.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    marker.SetPivot({0.5f, 0.5f});
    node.SetLocalScale(glm::vec3(1));
    node.SetLocalRotation(glm::quat(1, 0, 0, 0));
    if (worldPosition) {
        // Comes after the anchors and pivot, which the anchored position depends on. A marker
        // standing 300 units below the new row's centre then records a start of -300.
        node.SetWorldPosition(*worldPosition);
        if (_upgradedZoneTweenPending) _upgradedZoneSettleFromY = marker.AnchoredPosition().y;
        return;
    }
    marker.SetAnchoredPosition({0, 0});
    _upgradedZoneSettleFromY = 0;
}

// The first purchase brings the marker up from half its height below the screen's bottom edge.
bool TalentsScroller::AttachUpgradedZoneFirstUpgrade(int rowIndex) {
    if (!AttachUpgradedZoneToRow(rowIndex, false, std::nullopt)) return false;
    RectTransform& marker = *upgradedZoneRect;
    engine::Node& row = *marker.GetNode().Parent();
    const glm::vec2 screen = glm::vec2(engine::ui::Screen::Size());
    // The fallback when the screen point cannot be converted: just under the row. A marker 188
    // high on a row 200 high starts at -(94 + 100) = -194.
    float startY = -(marker.Size().y * 0.5f + RectTransform::Of(row).Size().y * 0.5f);
    const engine::ui::Canvas* canvas = engine::ui::Canvas::Of(row);
    const float scale = canvas ? std::max(canvas->ScaleFactor(), 0.0001f) : 1.0f;
    // In screen pixels, hence the canvas scale: a marker 188 units high at scale 0.5 has its
    // centre 47 pixels below the edge.
    const glm::vec2 below{screen.x * 0.5f, -marker.Size().y * 0.5f * scale};
    if (auto local = engine::ui::ScreenToLocalPoint(row, below)) {
        // The marker's anchor is the row's centre.
        const RectTransform& rowRect = RectTransform::Of(row);
        startY = local->y - rowRect.LocalRect().Centre().y;
    }
    marker.SetAnchoredPosition({0, startY});
    _upgradedZoneSettleFromY = startY;
    return true;
}

// Glides the marker from where it stands to the row's centre, then clears the move and calls
// onComplete. With no move pending or no distance to cover, onComplete runs at once, so a caller
// can hang its next step on it.
void TalentsScroller::PlayUpgradedZoneSettle(std::function<void()> onComplete) {
    if (!_upgradedZoneTweenPending || !upgradedZoneRect) {
        if (onComplete) onComplete();
        return;
    }
    const int row = MarkerRowIndex();
    if (row >= 0) AttachUpgradedZoneToRow(row, true, std::nullopt);
    RectTransform& marker = *upgradedZoneRect;
    // Still at home means the row has no view to glide on; the move is then just cleared.
    if (upgradedZoneHome && marker.GetNode().Parent() != &upgradedZoneHome->GetNode()) {
        ForceLayoutUpdate();
        float from = marker.AnchoredPosition().y;
        // If layout reads the offset as zero, the start recorded at attach time stands in, so the
        // glide is not skipped.
        if (ApproximatelyZero(from) && !ApproximatelyZero(_upgradedZoneSettleFromY)) from = _upgradedZoneSettleFromY;
        if (!ApproximatelyZero(from)) {
            StopUpgradedZoneSettle();
            marker.SetAnchoredPosition({0, from});
            _upgradedZoneYTween = tween::MoveAnchored(marker, glm::vec2(0, 0), UpgradedZoneSettleDuration)
                                      .SetEase(tween::Ease::OutQuad)
                                      .OnComplete([self = engine::Ref<TalentsScroller>(this), onComplete] {
                                          if (!self) return;
                                          // Cleared before the callback, so the refresh and jump
                                          // it starts already see the marker as free to follow the
                                          // list.
                                          self->ClearUpgradedZoneMove();
                                          if (onComplete) onComplete();
                                      });
            return;
        }
    }
    ClearUpgradedZoneMove();
    if (onComplete) onComplete();
}

void TalentsScroller::ClearUpgradedZoneMove() {
    _upgradedZoneTweenPending = false;
    _upgradedZoneFirstPrimaryUpgrade = false;
    _upgradedZoneTargetRowIndex = -1;
    _upgradedZoneSettleFromY = 0;
}

// The handle is emptied as well as killed because OnScrollerScrolled and AttachUpgradedZoneToRow
// test it with Valid().
void TalentsScroller::StopUpgradedZoneSettle() {
    _upgradedZoneYTween.Kill();
    _upgradedZoneYTween = {};
}

// ---- following the list

void TalentsScroller::OnScrollerScrolled() {
    // The panel comes back beside its slot when the slot scrolls into view again.
    if (selectionController && selectionController->HasSelection()) ReattachDetailPanel();
    // The marker is a child of its row and travels with it, so a scroll during the glide needs no
    // reattaching.
    if (_upgradedZoneYTween.Valid()) return;
    if (!TryAttachUpgradedZoneToCurrentRow() && !IsRowInVisibleRange(LastPurchasedPrimaryRowIndex()))
        ReturnUpgradedZoneHome();
}

// True means nothing is left to do, which includes hiding the marker when no level is bought.
// False tells CoSyncUpgradedZone to try again.
bool TalentsScroller::TryAttachUpgradedZoneToCurrentRow() {
    if (!IsUpgradedZoneReady()) return false;
    engine::Node& marker = upgradedZoneRect->GetNode();
    const int row = MarkerRowIndex();
    if (row < 0) {
        marker.SetActive(false);
        return true;
    }
    marker.SetActive(true);
    engine::Node* parent = marker.Parent();
    // A marker under a hidden row is first sent home; with the home as its parent, the next try
    // can attach it.
    const bool movable = !parent || parent == &upgradedZoneHome->GetNode() || parent->ActiveInHierarchy();
    if (movable && IsRowInVisibleRange(row))
        return AttachUpgradedZoneToRow(row, _upgradedZoneTweenPending, std::nullopt);
    ReturnUpgradedZoneHome();
    return false;
}

void TalentsScroller::OnCellViewWillRecycle(engine::Node& cellView) {
    // The panel must not ride along to the entry the row is reused for.
    if (detailPanel && detailPanel->statInfoRect && detailPanel->statInfoRect->GetNode().IsChildOf(cellView))
        detailPanel->RestAtHome();
    if (!upgradedZoneRect || _upgradedZoneTweenPending) return;
    // It has to leave before the view is reused, or it would show up on another level's row.
    if (upgradedZoneRect->GetNode().IsChildOf(cellView)) ReturnUpgradedZoneHome();
}

void TalentsScroller::ReturnUpgradedZoneHome() {
    if (!IsUpgradedZoneReady() || _upgradedZoneTweenPending) return;
    engine::Node& marker = upgradedZoneRect->GetNode();
    engine::Node& home = upgradedZoneHome->GetNode();
    if (marker.Parent() == &home) return;
    StopUpgradedZoneSettle();
    marker.SetParent(&home, true);
    marker.SetActive(true);
}

// A new request replaces the running one, so two syncs never move the list and the marker against
// each other.
void TalentsScroller::ScheduleUpgradedZoneSync() {
    _upgradedZoneSyncRoutine.Stop();
    _upgradedZoneSyncRoutine = StartRoutine(CoSyncUpgradedZone());
}

engine::Routine TalentsScroller::CoSyncUpgradedZone() {
    RefreshVisibleRows();
    co_await engine::NextFrame();
    ForceLayoutUpdate();
    const int row = MarkerRowIndex();
    if (_enforceUpgradedRowVisibleOnSettle && row >= 0 && !IsRowInVisibleRange(row)) {
        const bool early = !_statTalents || _statTalents->CurrentLevelPrimary < 2;
        if (engine::ui::ListView* list = scroller.Get()) {
            if (engine::ui::RectTransform* content = list->Scroll().Content.Get()) {
                // A scroll still in progress would overwrite the position set next.
                _scrollTween.Kill();
                content->SetAnchoredPosition(
                    {content->AnchoredPosition().x, ContentOffsetForRow(row, early ? 0.2f : 0.6f)});
                list->UpdateRows();
            }
        }
        RefreshVisibleRows();
        co_await engine::NextFrame();
        ForceLayoutUpdate();
    }
    // One try per frame, at most 8, so a row that stays out of view does not keep the routine
    // alive.
    for (int attempt = 0; attempt < MarkerSyncAttempts; ++attempt) {
        if (TryAttachUpgradedZoneToCurrentRow()) break;
        RefreshVisibleRows();
        ForceLayoutUpdate();
        co_await engine::NextFrame();
    }
    _upgradedZoneSyncRoutine = {};
}

} // namespace marlow
