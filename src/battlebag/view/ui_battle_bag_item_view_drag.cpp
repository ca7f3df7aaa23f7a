// Dragging a bag item view: the pointer handlers, the ghost that follows the pointer, and the pick list's offers with
// their lift-or-scroll gesture and the order in which a release is tried (place, merge, nudge, swap, displace).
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

// Fallback cell size for a ghost whose source is neither a pick list offer nor owned by a grid;
// the other two cases bring their own size.
constexpr float GhostCellPx = 22;
// Floor under the configured follow time, so a duration of 0 still gives the tweens a length above
// zero.
constexpr float MinFollowSeconds = 0.01f;

void PlaySound(SoundFXID id) {
    if (auto* sound = SoundManager::Instance()) sound->PlaySoundFX(id);
}

// The mouse pointer passes by its own id and other pointers by an id of 0 or more; a different
// negative id is ignored by press, release and click.
bool IsPrimary(const PointerEvent& event) {
    return event.PointerId == engine::input::MousePointerId || event.PointerId >= 0;
}

// May be null, so each caller tests it and falls back to a zero offset, a 0.12 s duration or a
// default ease, or skips the step.
BattleBagManager* Manager() { return BattleBagManager::ExistingInstance(); }

// The next tier of an item when there is one, for the info panel; else the item itself.
BattleBagItemRef MergeResultOf(const BattleBagItemRef& item) {
    // An item at level 2 with a merge result is shown as a clone at level 3, leaving the real item
    // untouched. A null item comes back as null.
    if (item && BattleBagManager::GetMergeResultConfig(item.get()))
        return BattleBagItemData::CloneWithLevel(item, item->level + 1);
    return item;
}

} // namespace

// ---- small helpers

RectTransform* UI_BattleBagItemView::DragVisualRect() const {
    // While a ghost is out it stands for the item, so position tests measure what the player sees
    // moving and not the view left behind.
    if (_ghost) return &RectTransform::Of(_ghost->GetNode());
    return _rect.Get();
}

int UI_BattleBagItemView::CollectActiveCellHitRects(std::vector<RectTransform*>& dest) {
    dest.clear();
    // The rects come from the ghost when there is one. Its hit images are gathered on first use,
    // and inactive ones are left out, so the count returned can be smaller than the image list.
    UI_BattleBagItemView* view = _ghost ? _ghost.Get() : this;
    if (view->_cellHitImages.empty()) view->CollectHitImages();
    for (const auto& ref : view->_cellHitImages)
        if (ref && ref->GetNode().ActiveInHierarchy()) dest.push_back(&RectTransform::Of(ref->GetNode()));
    return int(dest.size());
}

// The point is where the visual stands now, which lags the pointer while the ghost is still
// travelling. The pointer position plus the pivot offset serves just when no visual or canvas is
// found.
glm::vec2 UI_BattleBagItemView::GetDragInteractionScreenPoint(const PointerEvent& eventData) const {
    if (RectTransform* visual = DragVisualRect())
        if (auto* canvas = engine::ui::Canvas::Of(visual->GetNode()))
            return canvas->WorldToScreen(visual->GetNode().WorldPosition());
    auto* mgr = Manager();
    return eventData.Position + (mgr ? mgr->DragPivotScreenOffset() : glm::vec2(0));
}

// Both switches move together: the canvas group is optional, and the cell hit images carry raycast
// flags of their own.
void UI_BattleBagItemView::SetBlocksRays(bool on) {
    if (_canvasGroup) _canvasGroup->SetBlocksRaycasts(on);
    SetHitImagesRaycast(on);
}

// ---- the ghost

bool UI_BattleBagItemView::SpawnGhost(UI_BattleBagGridView* grid, const PointerEvent& eventData) {
    // A ghost cannot spawn a ghost, and without a grid there is nothing to borrow one from. False
    // tells the caller that no lift took place, so it must not mark one as started.
    if (_isGhost || !grid) return false;
    engine::ui::Canvas* canvas = engine::ui::Canvas::Of(grid->GetNode());
    if (!canvas) canvas = engine::ui::Canvas::Of(GetNode());
    if (!canvas) return false;
    RectTransform* ghostParent = grid->DragGhostRoot();
    engine::Node& parentNode = ghostParent ? ghostParent->GetNode() : canvas->GetNode();
    // The view's own rect is recorded before anything is borrowed or rebuilt; restoreRect puts it
    // back on the failure path as well as on success.
    const LayoutSnapshot snap{_rect->AnchorMin(), _rect->AnchorMax(), _rect->Pivot(), _rect->AnchoredPosition(),
                              _rect->SizeDelta()};
    // Read before the ghost is parented, so the ghost starts exactly over the view it copies.
    const glm::vec3 worldPosition = GetNode().WorldPosition();
    auto* mgr = Manager();
    // Fixed once per lift: FollowPointer adds this same offset to each pointer position until the
    // ghost is given back.
    _ghostFollowScreenOffset = mgr ? mgr->DragPivotScreenOffset() : glm::vec2(0);
    auto restoreRect = [&] {
        _rect->SetAnchors(snap.anchorMin, snap.anchorMax);
        _rect->SetPivot(snap.pivot);
        _rect->SetAnchoredPosition(snap.anchoredPosition);
        _rect->SetSizeDelta(snap.sizeDelta);
    };
    // A ghost that is already out is reused as it stands; the set-up below is for a newly borrowed
    // one.
    if (!_ghost) {
        UI_BattleBagItemView* ghost = grid->BorrowDragGhost(this);
        if (!ghost) {
            engine::Log::Error("[BattleBag] Cannot borrow drag ghost: DragGhostRoot / itemViewPrefab is missing.");
            restoreRect();
            return false;
        }
        ghost->GetNode().SetParent(&parentNode, false);
        ghost->GetNode().SetName("GhostBattleBagItemView");
        ghost->SetUpAsGhostOf(*this);
        ghost->GetNode().SetAsLastSibling();
        auto& rect = RectTransform::Of(ghost->GetNode());
        // Keeps the divisions below away from zero when the display boost is 0 or negative.
        const float boost = std::max(DisplayBoost(), 0.01f);
        rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect.SetPivot(snap.pivot);
        // The trim is added back to the width before the boost is divided out: a 90 by 80 rect
        // with a trim of 10 and a boost of 2 gives a ghost of 50 by 40. This comes after
        // SetUpAsGhostOf, so it overrides any size set there.
        rect.SetSizeDelta({(snap.sizeDelta.x + _footprintWidthTrim) / boost, snap.sizeDelta.y / boost});
        ghost->GetNode().SetLocalScale(glm::vec3(1));
        ghost->GetNode().SetLocalEuler({0, 0, 0});
        // Comes after parent, anchors, pivot and size, since changing those can shift where the
        // node ends up.
        ghost->GetNode().SetWorldPosition(worldPosition);
        _ghost = engine::Ref<UI_BattleBagItemView>(ghost);
    }
    restoreRect();
    // The stack moves from the view to its ghost so that it is not shown twice; GiveGhostBack
    // shows it on the view again unless the offer went into the bag.
    SetStackVisible(false);
    _ghost->SetStackVisibleForced(true);
    if (_pickListOffer && GetNode().Parent()) {
        // Rebuilding the list's layout can rewrite this view's rect, hence the second restoreRect
        // straight after it.
        engine::ui::LayoutRebuilder::ForceRebuild(*GetNode().Parent());
        restoreRect();
    }
    SetHitImagesRaycast(false);
    FollowPointer(eventData);
    return true;
}

// The ghost shares the source's item and links instead of cloning them. With _isGhost set, its
// press, drag and click handlers return at once.
void UI_BattleBagItemView::SetUpAsGhostOf(const UI_BattleBagItemView& source) {
    _isGhost = true;
    _data = source._data;
    _owner = source._owner;
    _pickListOffer = source._pickListOffer;
    _pickDropGrid = source._pickDropGrid;
    _popup = source._popup;
    _rect = engine::Ref<RectTransform>(&RectTransform::Of(GetNode()));
    if (_canvasGroup) {
        _canvasGroup->SetBlocksRaycasts(false);
        _canvasGroup->SetInteractable(false);
    }
    // An offer uses the list's cell size with no gap, a bag item its grid's cell size and spacing,
    // and anything else the fallback with no gap.
    float c = GhostCellPx, g = 0;
    if (_pickListOffer)
        c = source.PickListCellSize(false);
    else if (_owner) {
        c = _owner->CellSize().x;
        g = _owner->CellSpacing();
    }
    const BattleBagItemData* item = _data.get();
    const auto cells = item ? item->GetOccupiedCells() : std::vector<BagCell>{};
    if (!cells.empty()) {
        // Finds the bounding box of the occupied cells. Both ends count, hence the +1: cells
        // (0,0), (1,0) and (1,1) give 1 - 0 + 1 = 2 in each direction, a 2 by 2 footprint with one
        // cell empty.
        int minX = cells[0].x, maxX = minX, minY = cells[0].y, maxY = minY;
        for (BagCell cell : cells) {
            minX = std::min(minX, cell.x);
            maxX = std::max(maxX, cell.x);
            minY = std::min(minY, cell.y);
            maxY = std::max(maxY, cell.y);
        }
        SizeFootprint(maxX - minX + 1, maxY - minY + 1, c, g);
        ApplyIcon();
        LayoutHitRects(c, g);
        SetHitImagesRaycast(false);
    } else {
        ApplyIcon();
    }
    if (icon) icon->RaycastTarget = false;
}

// Alpha is reset along with the active flag, because a group left faded would keep the stack
// invisible even when active. It also never catches the pointer.
void UI_BattleBagItemView::SetStackVisibleForced(bool visible) {
    if (!itemStack) return;
    if (auto* group = itemStack->GetNode().Get<engine::ui::CanvasGroup>()) {
        group->SetAlpha(1);
        group->SetBlocksRaycasts(false);
    }
    itemStack->GetNode().SetActive(visible);
}

void UI_BattleBagItemView::FollowPointer(const PointerEvent& eventData) {
    // A ghost on its way home is left alone; a new follow tween would kill the flight and with it
    // the callback that gives the ghost back.
    if (!_ghost || _ghostReturning) return;
    auto* canvas = engine::ui::Canvas::Of(_ghost->GetNode());
    if (!canvas) return;
    const auto point = canvas->ScreenToCanvasPlane(eventData.Position + _ghostFollowScreenOffset);
    if (!point) return;
    auto* mgr = Manager();
    const float seconds = std::max(mgr ? mgr->DragFollowDuration() : 0.12f, MinFollowSeconds);
    // Each move replaces the running tween with one that starts where the ghost is now, so targets
    // do not queue up.
    _ghostFollowTween.Kill();
    _lastDragEvent = eventData;
    // The ghost trails the pointer; once it catches up, the preview is measured again where it came to rest, so a
    // finger that stops shows exactly where the item will land. A ghost already there has nothing new to show.
    auto self = engine::Ref<UI_BattleBagItemView>(this);
    // Compared before the tween starts, because on completion the ghost stands at the target and
    // the two would match.
    const bool travels = _ghost->GetNode().WorldPosition() != *point;
    _ghostFollowTween = engine::tween::Move(_ghost->GetNode(), *point, seconds)
                            .SetEase(mgr ? mgr->DragFollowEase() : engine::tween::Ease::OutQuad)
                            .RealTime()
                            .OnComplete([self, travels] {
                                if (self && travels) self->RefreshPreviewAtRest();
                            });
}

void UI_BattleBagItemView::RefreshPreviewAtRest() {
    // The drag may have ended or changed between the last move and the tween's completion, so the
    // state is tested afresh: an offer must still be lifted and unplaced, a bag item still
    // dragged, lifted and owned by a grid.
    if (_ghostReturning || !_ghost) return;
    if (_pickListOffer && _pickDragVisualStarted && !_pickPlacedInBag)
        OfferDragPreview(_lastDragEvent);
    else if (!_pickListOffer && _isDragging && _lifted && _owner)
        BagDragPreview(_lastDragEvent);
}

void UI_BattleBagItemView::SyncDragPositionToGridPointer(const PointerEvent& eventData, UI_BattleBagGridView*) {
    // The ghost heads for the pointer as on any move; the tests that follow measure it where it stands now.
    FollowPointer(eventData);
}

// With no ghost, onArrival runs before this returns; otherwise it runs later, once the ghost has
// been handed back. Callers must cope with both.
void UI_BattleBagItemView::FlyGhostHome(std::function<void()> onArrival) {
    if (!_ghost) {
        if (onArrival) onArrival();
        return;
    }
    // Until the flight ends this flag makes all the pointer handlers return early, so the view
    // cannot be lifted again while its ghost is still out.
    _ghostReturning = true;
    _ghostFollowTween.Kill();
    auto* mgr = Manager();
    const float seconds = std::max(mgr ? mgr->DragFollowDuration() : 0.12f, MinFollowSeconds);
    auto self = engine::Ref<UI_BattleBagItemView>(this);
    // The target is the view's position at this moment; if the view moves during the flight, the
    // ghost does not chase it.
    _ghostFollowTween = engine::tween::Move(_ghost->GetNode(), GetNode().WorldPosition(), seconds)
                            .SetEase(mgr ? mgr->DragReturnEase() : engine::tween::Ease::InOutQuad)
                            .RealTime()
                            .OnComplete([self, onArrival = std::move(onArrival)] {
                                if (!self) return;
                                // The handle is cleared first so that the Kill in GiveGhostBack
                                // does not act on the tween whose completion is running.
                                self->_ghostFollowTween = {};
                                self->GiveGhostBack();
                                if (onArrival) onArrival();
                            });
}

// Cuts a flight home short by completing its tween. A ghost that still follows the pointer is not
// touched.
void UI_BattleBagItemView::LandGhostNow() {
    if (_ghost && _ghostReturning && _ghostFollowTween.Valid()) _ghostFollowTween.Complete();
}

void UI_BattleBagItemView::GiveGhostBack() {
    _ghostFollowTween.Kill();
    _ghostReturning = false;
    if (UI_BattleBagItemView* ghost = _ghost.Get()) {
        // The borrowed view drops its ghost flag and its item before it goes back, so it does not
        // hold on to this drag's data.
        ghost->_isGhost = false;
        ghost->_data = nullptr;
        // A bag item returns its ghost to the owning grid, an offer to its drop grid. With neither
        // left, the ghost node is destroyed.
        UI_BattleBagGridView* grid = _owner ? _owner.Get() : _pickDropGrid.Get();
        if (grid)
            grid->ReturnDragGhost(ghost);
        else
            ghost->GetNode().Destroy();
    }
    _ghost = {};
    if (!_pickPlacedInBag) SetStackVisible(true);
}

// ---- pointer handlers

bool UI_BattleBagItemView::HeldByAnotherPointer(const PointerEvent& event) const {
    // Another pointer blocks this one just while it is still pressed: with pointer 0 down, events
    // of pointer 1 are refused, and once 0 lifts they pass, so a stale id cannot lock the view.
    // Without an event system the question cannot be settled and the event is let through.
    if (_gesturePointer == NoPointer || event.PointerId == _gesturePointer || !event.System) return false;
    const PointerEvent* other = event.System->Pointer(_gesturePointer);
    return other && other->Pressed;
}

void UI_BattleBagItemView::OnInitializePotentialDrag(PointerEvent& event) {
    if (_ghostReturning || _isGhost || HeldByAnotherPointer(event)) return;
    // Offers in a scrolling list need the threshold, to tell a tap from a swipe; the rest start
    // dragging without it.
    event.UseDragThreshold = _pickListOffer && _popup && PickAllowsScroll();
}

void UI_BattleBagItemView::OnPointerDown(PointerEvent& event) {
    if (_ghostReturning || _isGhost || !IsPrimary(event) || HeldByAnotherPointer(event)) return;
    // The view follows the finger that pressed it; another finger's press elsewhere is another gesture.
    _gesturePointer = event.PointerId;
    if (_pickListOffer)
        OfferPress(event);
    else
        BeginBagDrag(event);
}

// A press may already have begun the drag. BeginBagDrag is then skipped through _isDragging, and
// OfferBeginDrag makes the same test on its own flag.
void UI_BattleBagItemView::OnBeginDrag(PointerEvent& event) {
    if (_ghostReturning || _isGhost || HeldByAnotherPointer(event)) return;
    _gesturePointer = event.PointerId;
    if (_pickListOffer)
        OfferBeginDrag(event);
    else if (!_isDragging)
        BeginBagDrag(event);
}

void UI_BattleBagItemView::OnDrag(PointerEvent& event) {
    if (_ghostReturning || _isGhost || HeldByAnotherPointer(event)) return;
    if (_pickListOffer)
        OfferDrag(event);
    else if (_isDragging && _lifted && _owner)
        BagDragMove(event);
}

void UI_BattleBagItemView::OnPointerUp(PointerEvent& event) {
    if (_ghostReturning || !IsPrimary(event) || HeldByAnotherPointer(event)) return;
    if (_pickListOffer) {
        // A gesture handed to the list has no lift to end here; OnEndDrag finishes it.
        if (_pickDragVisualStarted && !_pickHandedOffToScroll) EndOfferLift(event);
    } else if (_isDragging) {
        ReleaseBagDrag(event);
    }
}

void UI_BattleBagItemView::OnEndDrag(PointerEvent& event) {
    if (_ghostReturning || HeldByAnotherPointer(event)) return;
    if (_pickListOffer) {
        // Three endings: a handed-off gesture passes its end to the scroll view, one still
        // undecided just clears the coin preview, and a lifted offer is released unless
        // OnPointerUp has done so already.
        if (_pickHandedOffToScroll) {
            PickCoinPreviewEnded();
            if (_pickListScrollRect) _pickListScrollRect->OnEndDrag(event);
        } else if (_pickAwaitingAxisDecision) {
            PickCoinPreviewEnded();
        } else if (_pickDragVisualStarted) {
            EndOfferLift(event);
        }
        _pickAwaitingAxisDecision = false;
        _pickHandedOffToScroll = false;
        _pickListScrollRect = {};
    } else if (_isDragging) {
        ReleaseBagDrag(event);
    }
}

void UI_BattleBagItemView::OnPointerClick(PointerEvent& event) {
    if (_ghostReturning || _isDragging || _pickDragVisualStarted || !IsPrimary(event) || HeldByAnotherPointer(event))
        return;
    // While another item is dragged on this grid, the info panel is that item's.
    if (UI_BattleBagGridView* grid = GhostGrid(); grid && grid->DragHeldByAnother(*this)) return;
    if (_pickListOffer) {
        // An offer has no cell yet, so its info is shown without a position; a bag item passes the
        // cell it occupies.
        if (!_pickPlacedInBag && _pickDropGrid) _pickDropGrid->NotifyDragInfoBegin(_data, std::nullopt, 0);
    } else if (_owner && _data && !_owner->IsUpgradeAnimating()) {
        _owner->NotifyDragInfoBegin(_data, _data->gridPosition, 0);
    }
}

// ---- the pick list's gesture

bool UI_BattleBagItemView::OfferUsable() const { return !_pickPlacedInBag && _pickDropGrid && _data; }

void UI_BattleBagItemView::OfferPress(PointerEvent& event) {
    if (!OfferUsable()) return;
    // The axis decision measures travel from this press and not from where the drag was
    // recognised.
    _pickGesturePressPos = event.Position;
    _pickListScrollRect = engine::Ref(GetNode().GetInParent<engine::ui::ScrollView>());
    _pickHandedOffToScroll = false;
    _pickPressStoppedList = false;
    // A touch on the gliding list stops it and is nothing more, as on any list: the offer under it is not taken.
    if (engine::ui::ScrollView* list = _pickListScrollRect.Get();
        list && _popup && PickAllowsScroll() && glm::length(list->Velocity()) > engine::ui::ScrollView::StopTapSpeed) {
        list->StopMovement();
        // Kept until the next press: if the same finger goes on to drag, OfferDrag scrolls the
        // list whatever the direction.
        _pickPressStoppedList = true;
        event.EligibleForClick = false;
        return;
    }
    // A room key is not lifted by its press; its gesture still starts here, so a swipe from it scrolls the list.
    const BattleBagItemSO* cfg = _data->Config();
    // This covers the press alone. A later drag can still lift the key, and OfferPlaceable then
    // keeps it from being placed.
    if (cfg && cfg->IsRoomKey()) return;
    if (!(_popup && PickAllowsScroll())) LiftOffer(event);
}

void UI_BattleBagItemView::OfferBeginDrag(PointerEvent& event) {
    if (!OfferUsable() || _pickDragVisualStarted) return;
    _pickListScrollRect = engine::Ref(GetNode().GetInParent<engine::ui::ScrollView>());
    _pickHandedOffToScroll = false;
    // Without scrolling there is nothing to decide and the offer lifts now; otherwise OfferDrag
    // waits for enough travel to choose between scroll and lift.
    if (!(_popup && PickAllowsScroll())) {
        _pickAwaitingAxisDecision = false;
        LiftOffer(event);
    } else {
        _pickAwaitingAxisDecision = true;
    }
}

void UI_BattleBagItemView::LiftOffer(PointerEvent& event) {
    if (!OfferUsable() || _pickDragVisualStarted || _ghostReturning) return;
    // Asked before anything changes, so a refused lift leaves no ghost, sound or flag behind.
    if (!_pickDropGrid->MayBeginDrag(*this)) return;
    _pickDropGrid->ForceFinishUpgradeAnimation();
    _pickCommitHandled = false;
    // Forgets the cell lit in an earlier drag; otherwise a release could place the offer there.
    _pickHasLastPreviewGridPos = false;
    if (!SpawnGhost(_pickDropGrid.Get(), event)) return;
    PlaySound(SoundFXID::SOUND_FX_BattleBag_ItemLift);
    _pickDropGrid->NotifyDragInfoBegin(_data, std::nullopt, 0);
    // Set after SpawnGhost has succeeded, since the release handlers take this flag to mean that a
    // lift is there to be ended.
    _pickDragVisualStarted = true;
    SetBlocksRays(false);
    _pickDropGrid->ShowMergeHints(this);
    PickHearsDragBegan();
}

void UI_BattleBagItemView::OfferDrag(PointerEvent& event) {
    if (_pickHandedOffToScroll) {
        if (_pickListScrollRect) _pickListScrollRect->OnDrag(event);
        return;
    }
    if (_pickAwaitingAxisDecision && OfferUsable()) {
        const glm::vec2 d = event.Position - _pickGesturePressPos;
        // Too little travel to judge a direction: the decision stays open and the next move is
        // measured from the press again.
        if (glm::length(d) < PickListAxisSlopPx) return;
        _pickAwaitingAxisDecision = false;
        if (_pickPressStoppedList || ShouldScrollNotLift(d, bool(_pickListScrollRect))) {
            HandOffToScroll(event);
            return;
        }
        // Control falls through to the move below, so the event that lifts the offer also updates
        // its preview.
        LiftOffer(event);
    }
    if (_pickDragVisualStarted) OfferDragMove(event);
}

bool UI_BattleBagItemView::ShouldScrollNotLift(glm::vec2 travel, bool hasScrollList) {
    // A lift needs vertical travel that reaches the threshold and also outweighs the horizontal
    // part; up and down count alike. With a threshold of 10 and a dominance of 1.5, (4, 12) lifts
    // because 12 > 6, while (10, 12) scrolls because 12 <= 15. Without a list the answer is to
    // lift.
    return hasScrollList && (std::abs(travel.y) < PickListDragThresholdPx ||
                             std::abs(travel.y) <= PickListDragVerticalDominance * std::abs(travel.x));
}

void UI_BattleBagItemView::HandOffToScroll(PointerEvent& event) {
    // Set even when no list is found, so the rest of the gesture does nothing instead of lifting
    // late.
    _pickHandedOffToScroll = true;
    if (!_pickListScrollRect) return;
    if (event.System) {
        event.System->HandOffDrag(event, _pickListScrollRect->GetNode());
    } else {
        // With no event system to reroute the drag, the list is given its begin and this first
        // move by hand; OfferDrag forwards the later ones.
        _pickListScrollRect->OnBeginDrag(event);
        _pickListScrollRect->OnDrag(event);
    }
}

void UI_BattleBagItemView::OfferDragMove(PointerEvent& event) {
    if (!OfferUsable()) return;
    FollowPointer(event);
    OfferDragPreview(event);
}

void UI_BattleBagItemView::OfferDragPreview(PointerEvent& event) {
    UI_BattleBagGridView& grid = *_pickDropGrid;
    auto* mgr = Manager();
    // A mergeable offer in the queue wins over any cell beneath: the grid preview is cleared and
    // the panel shows the next tier.
    if (PickFindsQueuePeer(event)) {
        grid.ClearPreview();
        grid.NotifyDragInfoBegin(MergeResultOf(_data), std::nullopt, 0);
        PickCoinPreview(event, {}, false);
        return;
    }
    const BattleBagItemSO* cfg = _data->Config();
    BagCell anchor;
    if (cfg && grid.IsItemRegionOverGrid(this) &&
        grid.TryResolvePlacementFromPointer(this, cfg, 0, event, nullptr, anchor) &&
        grid.HasAnyInsideFootprint(cfg, anchor, 0)) {
        // Stays set when the item later leaves the grid, so EndOfferLift first checks that the
        // item is over the grid before using it.
        _pickHasLastPreviewGridPos = true;
        _pickLastPreviewGridPos = anchor;
        // A merge is looked for before plain placement, since a cell holding a matching item would
        // otherwise be previewed as occupied ground.
        if (mgr && grid.Grid() && mgr->GetMergeTarget(grid.Grid(), _data.get(), anchor, 0)) {
            grid.ShowMergePreview(cfg, anchor, 0);
            grid.NotifyDragInfoBegin(MergeResultOf(_data), anchor, 0);
        } else {
            grid.ShowPlacementPreview(cfg, anchor, 0, {});
            grid.NotifyDragInfoBegin(_data, anchor, 0);
        }
        PickCoinPreview(event, anchor, true);
        return;
    }
    grid.ClearPreview();
    grid.NotifyDragInfoBegin(_data, std::nullopt, 0);
    PickCoinPreview(event, {}, false);
}

void UI_BattleBagItemView::EndOfferLift(PointerEvent& event) {
    if (!_pickDragVisualStarted) return;
    UI_BattleBagGridView* grid = _pickDropGrid.Get();
    // When the grid's drop handler has already tried this release, placement is skipped and only
    // the clean-up below runs.
    if (grid && _data && !_pickPlacedInBag && !_pickCommitHandled) {
        // The release is the drag's last step: the ghost heads for where the finger lifts and the preview is taken
        // where the ghost is now, so the offer lands on the cell the player last saw lit, however soon after its
        // last move the finger lifts.
        OfferDragMove(event);
        // The popup gets the first say, through a queue merge or recycling; the grid is tried when
        // it declines.
        const bool taken = PickTakesOfferRelease(event);
        const BattleBagItemSO* cfg = _data ? _data->Config() : nullptr;
        if (!taken && cfg && grid->IsItemRegionOverGrid(this)) {
            BagCell p;
            if (grid->TryResolvePlacementFromPointer(this, cfg, 0, event, nullptr, p) &&
                grid->HasAnyInsideFootprint(cfg, p, 0))
                PlaceOfferWithFallback(_pickHasLastPreviewGridPos ? _pickLastPreviewGridPos : p, p);
            else if (_pickHasLastPreviewGridPos)
                PlaceOfferAt(_pickLastPreviewGridPos);
        }
    }
    if (grid) {
        grid->ClearPreview();
        grid->ClearMergeHints();
    }
    PickCoinPreviewEnded();
    // A placed offer has no home to fly back to, so its ghost goes at once. This is harmless if
    // FinishOfferPlacement has already returned it.
    if (_pickPlacedInBag) {
        GiveGhostBack();
    } else {
        auto self = engine::Ref<UI_BattleBagItemView>(this);
        FlyGhostHome([self] {
            if (self) self->SetBlocksRays(true);
        });
    }
    // Whichever of OnPointerUp and OnEndDrag comes second finds this false and does not release
    // the offer again.
    _pickDragVisualStarted = false;
    SetBlocksRays(true);
    PickHearsDragEnded(_pickPlacedInBag);
}

void UI_BattleBagItemView::HandlePickOfferDroppedOnGrid(UI_BattleBagGridView* grid, BagCell gridPos) {
    // Only an offer that was lifted (its ghost is still out) is dropped: one whose lift was refused, because
    // another finger drags on the grid, stays in the list.
    if (_pickPlacedInBag || !_data || grid != _pickDropGrid.Get() || !_ghost) return;
    // Set whether or not the placement works, so EndOfferLift does not try the same drop twice.
    // Sending the ghost home is still left to EndOfferLift.
    _pickCommitHandled = true;
    if (_pickHasLastPreviewGridPos)
        PlaceOfferWithFallback(_pickLastPreviewGridPos, gridPos);
    else
        PlaceOfferAt(gridPos);
    if (grid) grid->ClearPreview();
}

// ---- placing an offer

bool UI_BattleBagItemView::OfferPlaceable() const {
    if (!_data || !_pickDropGrid || !_pickDropGrid->Grid()) return false;
    const BattleBagItemSO* cfg = _data->Config();
    return cfg && !cfg->IsRoomKey();
}

// Callers must have passed OfferPlaceable, as the drop grid is used untested. Each step runs only
// if those before it failed, so at most one takes the offer, and false means that none did.
bool UI_BattleBagItemView::TryOfferSteps(BagCell a) {
    BattleBagGrid* grid = _pickDropGrid->Grid();
    BattleBagItemRef clone = BattleBagItemData::CloneForGridPlacement(_data, a, 0);
    if (grid->TryPlace(clone)) {
        FinishOfferPlacement(clone, a);
        return true;
    }
    if (MergeOfferAt(a)) return true;
    if (grid->TryNudgeUniqueOccupantThenPlace(clone, a, 0)) {
        // The anchor is read from the clone after the nudge and not taken from a, so the feedback
        // appears where the clone says it is.
        FinishOfferPlacement(clone, clone->gridPosition);
        return true;
    }
    if (PickSwapsOffer(a)) {
        // The popup carries out the swap; this flag tells EndOfferLift to hand the ghost back
        // instead of flying it home.
        _pickPlacedInBag = true;
        return true;
    }
    return false;
}

bool UI_BattleBagItemView::PlaceOfferDisplacing(BagCell a) {
    if (!_pickDropGrid) return false;
    BattleBagItemRef clone = BattleBagItemData::CloneForGridPlacement(_data, a, 0);
    std::vector<BattleBagItemRef> displaced;
    if (!PickPlacesDisplacing(_pickDropGrid.Get(), clone, displaced)) return false;
    FinishOfferPlacement(clone, a);
    // The displaced items are listed in a local vector, so they must be handed to the popup before
    // this returns.
    PickReturnsDisplaced(_pickDropGrid.Get(), displaced);
    return true;
}

bool UI_BattleBagItemView::PlaceOfferAt(BagCell a) {
    if (!OfferPlaceable()) return false;
    return TryOfferSteps(a) || PlaceOfferDisplacing(a);
}

bool UI_BattleBagItemView::PlaceOfferWithFallback(BagCell first, BagCell second) {
    if (!OfferPlaceable()) return false;
    // Both cells go through the gentler steps before either displaces anything. If first is (2,1)
    // and blocked while second is (3,1) and free, the offer lands on (3,1) and no item is pushed
    // out. Equal cells skip the repeat.
    if (TryOfferSteps(first)) return true;
    if (first == second) return PlaceOfferDisplacing(first);
    if (TryOfferSteps(second)) return true;
    return PlaceOfferDisplacing(first) || PlaceOfferDisplacing(second);
}

bool UI_BattleBagItemView::MergeOfferAt(BagCell a) {
    auto* mgr = Manager();
    UI_BattleBagGridView* view = _pickDropGrid.Get();
    if (!mgr || !view || !view->Grid()) return false;
    BattleBagItemRef target = mgr->GetMergeTarget(view->Grid(), _data.get(), a, 0);
    if (!target) return false;
    // Copied before the merge, which may alter or replace the target; the resulting view is then
    // looked up through this cell.
    const BagCell targetAnchor = target->gridPosition;
    if (!BattleBagManager::TryMergeIntoGrid(view->Grid(), _data, target)) return false;
    PlaySound(SoundFXID::SOUND_FX_BattleBagMerge);
    _pickPlacedInBag = true;
    // Stays null if the cell has no view; the effects are then skipped, but the merge still counts
    // as placed.
    UI_BattleBagItemView* merged = nullptr;
    view->TryGetItemView(view->Grid()->GetOccupantUid(targetAnchor), merged);
    if (merged) PickSpawnsMergeEffect(merged);
    if (merged) view->PlayPostMergeEffects(merged);
    PickHearsMerge();
    PickHearsOfferPlaced();
    return true;
}

void UI_BattleBagItemView::FinishOfferPlacement(const BattleBagItemRef& placed, BagCell anchor) {
    PlaySound(SoundFXID::SOUND_FX_BattleBagPlace);
    // Must precede GiveGhostBack, which would otherwise show the stack again on an offer that has
    // just left the list.
    _pickPlacedInBag = true;
    GiveGhostBack();
    if (_pickDropGrid)
        _pickDropGrid->ShowSkillCellBuffPlacementFeedback(placed, {0, 0}, anchor, 0, false, true, std::nullopt);
    PickHearsOfferPlaced();
}

} // namespace marlow
