// Dragging an item that lies in the bag: lifted out at the press, previewed on the way, and at the release placed,
// merged, nudged, swapped or displaced in that order, or put back where it was.
#include <cmath>

#include "battlebag/battle_bag_item_so.h"
#include "battlebag/battle_bag_manager.h"
#include "battlebag/view/popup_battle_bag.h"
#include "battlebag/view/popup_battle_bag_pick.h"
#include "battlebag/view/popup_battle_bag_view.h"
#include "battlebag/view/ui_battle_bag_grid_view.h"
#include "battlebag/view/ui_battle_bag_item_view.h"
#include "engine/input/event_system.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "foundation/sound/sound_manager.h"

namespace marlow {

using engine::input::PointerEvent;
using engine::ui::RectTransform;

namespace {

void PlaySound(SoundFXID id) {
    if (auto* sound = SoundManager::Instance()) sound->PlaySoundFX(id);
}

// May be null: callers test the result, so without a manager the preview shows a plain placement
// and a release skips the merge step.
BattleBagManager* Manager() { return BattleBagManager::ExistingInstance(); }

// The next tier of an item when there is one, for the info panel; else the item itself.
BattleBagItemRef MergeResultOf(const BattleBagItemRef& item) {
    // The result is a clone one level up, so a level 2 item over its match shows level 3 in the
    // panel while the lifted item keeps its own level.
    if (item && BattleBagManager::GetMergeResultConfig(item.get()))
        return BattleBagItemData::CloneWithLevel(item, item->level + 1);
    return item;
}

} // namespace

// ---- dragging a grid item

void UI_BattleBagItemView::BeginBagDrag(PointerEvent& event) {
    if (_isDragging || _ghostReturning || !_owner || !_data || _owner->IsUpgradeAnimating()) return;
    BattleBagGrid* grid = _owner->Grid();
    if (!grid || !_owner->MayBeginDrag(*this)) return;
    _commitHandled = false;
    _mergeCommitted = false;
    _isDragging = true;
    _owner->RegisterDraggingItemUid(_data->uid);
    // Kept before the lift because BagDragPreview overwrites the item's gridPosition on the way; a
    // swap and an undone drag both need the starting cell.
    _origGridPos = _data->gridPosition;
    _origRotation = 0;
    // From here the grid no longer holds the item, so every way out must place it, merge it, hand
    // it to the popup or put it back.
    BattleBagItemRef lifted = grid->Lift(_data->uid);
    bool started = false;
    if (lifted) {
        lifted->rotation = 0;
        _lifted = lifted;
        // Has to come before SpawnGhost, since showing the stack is refused while a ghost is out.
        SetStackVisible(true);
        if (SpawnGhost(_owner.Get(), event)) {
            started = true;
            PlaySound(SoundFXID::SOUND_FX_BattleBag_ItemLift);
            _owner->NotifyDragInfoBegin(_lifted, _origGridPos, 0);
            FillHitImages();
            if (icon) icon->RaycastTarget = false;
            SetBlocksRays(false);
            _owner->RefreshSlotsVisualOnly();
            _owner->ShowMergeHints(this);
            BagDragPreview(event);
            PickHearsDragBegan();
        } else {
            // No ghost could be had: the item goes back at once, without sound or flight. This
            // needs _lifted, which is cleared only below.
            RestoreLifted(false);
        }
    }
    if (!started) {
        _isDragging = false;
        _lifted = nullptr;
        if (_owner) _owner->ClearDraggingItemUid();
    }
}

// The ghost moves first, because the preview then asks whether the item's region lies over the
// grid.
void UI_BattleBagItemView::BagDragMove(PointerEvent& event) {
    FollowPointer(event);
    BagDragPreview(event);
}

// Picks one of three previews: an equal offer in the pick queue wins, then a cell of the grid
// (merge or plain placement), then nothing. The info panel and the coin preview are updated in
// each case, so neither keeps showing an earlier spot.
void UI_BattleBagItemView::BagDragPreview(PointerEvent& event) {
    UI_BattleBagGridView& owner = *_owner;
    auto* mgr = Manager();
    if (PickFindsQueuePeer(event)) {
        owner.ClearPreview();
        owner.NotifyDragInfoBegin(MergeResultOf(_lifted), _origGridPos, _origRotation);
        SendCoinPreview(event, {}, false);
        return;
    }
    const BattleBagItemSO* cfg = _lifted->Config();
    BagCell p;
    if (cfg && owner.IsItemRegionOverGrid(this) &&
        owner.TryResolvePlacementFromPointer(this, cfg, 0, event, nullptr, p) &&
        owner.HasAnyInsideFootprint(cfg, p, 0)) {
        // This is also the drag's memory: the release reads gridPosition as its first candidate
        // cell. The branches that show no grid preview leave it untouched.
        _lifted->gridPosition = p;
        if (mgr && owner.Grid() && mgr->GetMergeTarget(owner.Grid(), _lifted.get(), p, 0)) {
            owner.ShowMergePreview(cfg, p, 0);
            owner.NotifyDragInfoBegin(MergeResultOf(_lifted), p, 0);
        } else {
            owner.ShowPlacementPreview(cfg, p, 0, _lifted->uid);
            owner.NotifyDragInfoBegin(_lifted, p, 0);
        }
        SendCoinPreview(event, p, true);
        return;
    }
    owner.ClearPreview();
    owner.NotifyDragInfoBegin(_lifted, _origGridPos, _origRotation);
    SendCoinPreview(event, {}, false);
}

// Inside the pick popup only that popup is told. Elsewhere both kinds of bag popup are looked for
// above the grid, and whichever exists hears of it. EndCoinPreviews follows the same routes, so
// whoever got a preview is also told of its end.
void UI_BattleBagItemView::SendCoinPreview(PointerEvent& event, BagCell cell, bool hasGridPlacement) {
    if (!_owner) return;
    if (IsInsidePickPopup()) {
        PickCoinPreview(event, cell, hasGridPlacement);
        return;
    }
    if (auto* bag = _owner->GetNode().GetInParent<PopupBattleBag>(true))
        bag->NotifyDragCoinPreview(this, cell, hasGridPlacement);
    if (auto* view = _owner->GetNode().GetInParent<PopupBattleBagView>(true))
        view->NotifyDragCoinPreview(this, cell, hasGridPlacement);
}

void UI_BattleBagItemView::EndCoinPreviews() {
    if (!_owner) return;
    if (IsInsidePickPopup()) {
        PickCoinPreviewEnded();
        return;
    }
    if (auto* bag = _owner->GetNode().GetInParent<PopupBattleBag>(true)) bag->NotifyDragCoinPreviewEnded();
    if (auto* view = _owner->GetNode().GetInParent<PopupBattleBagView>(true)) view->NotifyDragCoinPreviewEnded();
}

void UI_BattleBagItemView::ReleaseBagDrag(PointerEvent& event) {
    // The release is the drag's last step, as for an offer: the item lands on the cell lit where its ghost is now.
    if (!_commitHandled && _lifted && _owner) BagDragMove(event);
    if (_owner) _owner->ClearMergeHints();
    if (!_commitHandled && _lifted) {
        // A release the popup takes returns here without FinishBagDrag; CompleteBagItemRemoval
        // does its own clean-up for an item that leaves the bag.
        if (PickTakesBagRelease(event)) return;
        if (_lifted) {
            const BagCell first = _lifted->gridPosition;
            const BattleBagItemSO* cfg = _lifted->Config();
            BagCell second;
            // The second candidate comes straight from the pointer, without the preview's tests
            // for region and footprint. It can therefore differ from the cell last previewed, or
            // be found when no cell is lit.
            if (cfg && _owner && _owner->TryResolvePlacementFromPointer(this, cfg, 0, event, nullptr, second))
                CommitWithPositions(first, second);
            else
                CommitAt(first);
        }
    }
    // While the ghost flies home, its arrival ends the drag instead; finishing here would cut the
    // flight short.
    if (!_ghostReturning && _isDragging) FinishBagDrag();
}

// The drop only commits. Setting _commitHandled keeps ReleaseBagDrag from committing a second
// time, and that release still finishes the drag.
void UI_BattleBagItemView::HandleDroppedOnGrid(UI_BattleBagGridView* grid, BagCell gridPos) {
    if (grid != _owner.Get() || !_isDragging || !_lifted) return;
    grid->ClearMergeHints();
    _commitHandled = true;
    CommitWithPositions(_lifted->gridPosition, gridPos);
    grid->ClearPreview();
}

// Tries one cell, from the step that disturbs the bag least to the one that disturbs it most, and
// stops at the first success. Merging has its own ending, as no lifted item is left to lay out;
// the other steps go through FinalizeBagCommit.
bool UI_BattleBagItemView::TryBagSteps(BagCell a, bool displaceToo) {
    BattleBagGrid* grid = _owner->Grid();
    _lifted->rotation = 0;
    _lifted->gridPosition = a;
    if (grid->TryPlace(_lifted)) return FinalizeBagCommit(), true;
    if (MergeLiftedAt(a)) return true;
    if (grid->TryNudgeUniqueOccupantThenPlace(_lifted, a, 0)) return FinalizeBagCommit(), true;
    // The occupant is offered the cell the lifted item came from, which is why the original
    // position and rotation go along.
    if (grid->TrySwapLiftedWithOccupantAt(_lifted, a, _origGridPos, _origRotation, 0)) return FinalizeBagCommit(), true;
    return displaceToo && PlaceLiftedDisplacing(a);
}

void UI_BattleBagItemView::CommitAt(BagCell a) {
    if (!_lifted || !_lifted->Config() || !_owner || !_owner->Grid()) return RestoreLifted(true);
    if (!TryBagSteps(a, true)) RestoreLifted(true);
}

// Displacing waits until the milder steps have failed on both cells. With first A and second B the
// order is: place, merge, nudge, swap at A; the same at B; displace at A; displace at B; fly home.
// When A equals B, the second round is skipped.
void UI_BattleBagItemView::CommitWithPositions(BagCell first, BagCell second) {
    if (!_lifted || !_lifted->Config() || !_owner || !_owner->Grid()) return RestoreLifted(true);
    if (TryBagSteps(first, false)) return;
    if (first == second) {
        if (!PlaceLiftedDisplacing(first)) RestoreLifted(true);
        return;
    }
    if (TryBagSteps(second, false)) return;
    if (PlaceLiftedDisplacing(first) || PlaceLiftedDisplacing(second)) return;
    RestoreLifted(true);
}

bool UI_BattleBagItemView::MergeLiftedAt(BagCell a) {
    auto* mgr = Manager();
    BattleBagGrid* grid = _owner->Grid();
    if (!mgr) return false;
    BattleBagItemRef target = mgr->GetMergeTarget(grid, _lifted.get(), a, 0);
    if (!target) return false;
    // Read before the merge, because afterwards the merged item is looked up by who occupies this
    // cell, not by the old target's uid.
    const BagCell targetAnchor = target->gridPosition;
    if (!BattleBagManager::TryMergeIntoGrid(grid, _lifted, target)) return false;
    PlaySound(SoundFXID::SOUND_FX_BattleBagMerge);
    UI_BattleBagItemView* merged = nullptr;
    _owner->TryGetItemView(grid->GetOccupantUid(targetAnchor), merged);
    if (merged) PickSpawnsMergeEffect(merged);
    if (merged) _owner->PlayPostMergeEffects(merged);
    PickHearsMerge();
    // The dragged item has gone into the target, so this view stands for no item any more. The
    // ghost and the drag state stay until FinishBagDrag.
    _data = nullptr;
    _commitHandled = true;
    _mergeCommitted = true;
    return true;
}

bool UI_BattleBagItemView::PlaceLiftedDisplacing(BagCell a) {
    // Displaced items go back to the pick popup, so outside it this step always fails and the
    // caller restores the item.
    if (!_owner || !IsInsidePickPopup()) return false;
    _lifted->rotation = 0;
    _lifted->gridPosition = a;
    std::vector<BattleBagItemRef> displaced;
    if (!PickPlacesDisplacing(_owner.Get(), _lifted, displaced)) return false;
    FinalizeBagCommit();
    PickReturnsDisplaced(_owner.Get(), displaced);
    return true;
}

// Settles the look after a successful placement but does not end the drag: _isDragging and _lifted
// stay set for FinishBagDrag.
void UI_BattleBagItemView::FinalizeBagCommit() {
    PlaySound(SoundFXID::SOUND_FX_BattleBagPlace);
    SetStackVisible(true);
    GiveGhostBack();
    LayoutOnGrid();
    if (_owner && _lifted)
        _owner->ShowSkillCellBuffPlacementFeedback(_lifted, _origGridPos, _lifted->gridPosition, 0, true, true,
                                                   GetFlyFromWorldPosition());
}

// Undoes the lift. With a flight, the item is back in the grid at once and only the ghost travels,
// so the bag's data never waits for the animation.
void UI_BattleBagItemView::RestoreLifted(bool withFlight) {
    if (!_lifted || !_owner || !_owner->Grid()) return;
    if (withFlight) PlaySound(SoundFXID::SOUND_FX_BattleBag_InvalidDrop);
    _lifted->rotation = 0;
    _lifted->gridPosition = _origGridPos;
    _owner->Grid()->TryPlace(_lifted);
    // Marked as flying home, so that the view is laid out at its anchor again although the drag still runs.
    _ghostReturning = true;
    SetStackVisible(true);
    LayoutOnGrid();
    if (!withFlight) {
        GiveGhostBack();
        return;
    }
    // Nothing can fly, so no arrival will come; with the flag down, ReleaseBagDrag finishes the
    // drag itself.
    if (!_ghost) {
        _ghostReturning = false;
        return;
    }
    _ghostReturning = false;
    auto self = engine::Ref<UI_BattleBagItemView>(this);
    FlyGhostHome([self] {
        // Checked on arrival because the view may be gone or the drag already ended by then.
        if (self && self->_isDragging) self->FinishBagDrag();
    });
}

void UI_BattleBagItemView::FinishBagDrag() {
    GiveGhostBack();
    SetBlocksRays(true);
    // Without hit rectangles the icon itself catches the pointer, so the raycast that BeginBagDrag
    // turned off must come back or the item could not be picked up again.
    if (_cellHitImages.empty() && icon) icon->RaycastTarget = true;
    _isDragging = false;
    FillHitImages();
    _lifted = nullptr;
    _mergeCommitted = false;
    if (UI_BattleBagGridView* owner = _owner.Get()) {
        owner->ClearPreview();
        // Before Refresh, so that the grid is redrawn with no item marked as dragged.
        owner->ClearDraggingItemUid();
        EndCoinPreviews();
        owner->Refresh();
        PickHearsDragEnded(false);
    }
}

// ---- the popup took the dragged item

void UI_BattleBagItemView::CompleteBagItemRemoval() {
    if (!_owner) return;
    // Needs _lifted, so it runs before the fields are cleared. The grid is not asked to remove
    // anything, as the lift already took the item out.
    if (_lifted)
        _owner->ShowSkillCellBuffPlacementFeedback(_lifted, _origGridPos, {0, 0}, 0, true, false,
                                                   GetFlyFromWorldPosition());
    _owner->ClearMergeHints();
    GiveGhostBack();
    SetBlocksRays(true);
    // Together with the cleared _lifted and _isDragging, this makes a ReleaseBagDrag that follows
    // do nothing but clear the merge hints.
    _commitHandled = true;
    _lifted = nullptr;
    _data = nullptr;
    _isDragging = false;
    PickCoinPreviewEnded();
    _owner->ClearPreview();
    _owner->ClearDraggingItemUid();
    _owner->Refresh();
}

void UI_BattleBagItemView::CompleteRecycleFromBag() { CompleteBagItemRemoval(); }

void UI_BattleBagItemView::CompleteReturnToPickList() { CompleteBagItemRemoval(); }

} // namespace marlow
