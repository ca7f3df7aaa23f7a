// What a dragged bag item view asks of the loot pick popup it sits in: an offer asks its own popup, a bag item the
// popup above its grid view.
#include "battlebag/battle_bag_manager.h"
#include "battlebag/view/popup_battle_bag_pick.h"
#include "battlebag/view/ui_battle_bag_grid_view.h"
#include "battlebag/view/ui_battle_bag_item_view.h"
#include "engine/scene/node.h"

namespace marlow {

namespace {

// The view's own popup comes first; failing that, the search climbs from the owning grid, or from
// the drop grid if there is no owner. Null when the view has neither popup nor grid.
PopupBattleBagPick* PopupAbove(const UI_BattleBagItemView& view) {
    if (PopupBattleBagPick* popup = view.Popup()) return popup;
    const UI_BattleBagGridView* grid = view.GridOwner() ? view.GridOwner() : view.PickDropGrid();
    return grid ? grid->GetNode().GetInParent<PopupBattleBagPick>(true) : nullptr;
}

} // namespace

bool UI_BattleBagItemView::IsInsidePickPopup() const { return PopupAbove(*this) != nullptr; }

// Looks at the view's own popup and not at PopupAbove. Without one the answer is false, and an
// offer then lifts on press instead of waiting for an axis.
bool UI_BattleBagItemView::PickAllowsScroll() const {
    PopupBattleBagPick* popup = _popup.Get();
    return popup && popup->PickListAllowsScroll();
}

float UI_BattleBagItemView::PickItemSizeScale() const {
    PopupBattleBagPick* popup = _popup.Get();
    // Without a popup the factor is 1, which leaves sizes as they are.
    return popup ? popup->PickListItemSizeScale() : 1.0f;
}

float UI_BattleBagItemView::PickDisplayBoost() const {
    PopupBattleBagPick* popup = _popup.Get();
    return popup ? popup->PickListDisplayBoost() : 1.0f;
}

// Answers yes or no for the preview: the peer found is dropped, and the release calls search for
// themselves. Offers and lifted bag items go through different searches.
bool UI_BattleBagItemView::PickFindsQueuePeer(const engine::input::PointerEvent& event) {
    PopupBattleBagPick* popup = PopupAbove(*this);
    BattleBagManager* manager = BattleBagManager::ExistingInstance();
    if (!popup || !manager) return false;
    UI_BattleBagItemView* peer = nullptr;
    return _pickListOffer ? popup->TryFindMergeableQueuePeer(this, event, manager, peer)
                          : popup->TryFindMergeableQueuePeerForLifted(this, event, manager, peer);
}

// Callers pass an empty cell when hasGridPlacement is false, so the flag, not the cell, says
// whether there is a placement.
void UI_BattleBagItemView::PickCoinPreview(const engine::input::PointerEvent& event, BagCell cell,
                                           bool hasGridPlacement) {
    if (PopupBattleBagPick* popup = PopupAbove(*this))
        popup->NotifyDragCoinPreview(this, event, cell, hasGridPlacement);
}

void UI_BattleBagItemView::PickCoinPreviewEnded() {
    if (PopupBattleBagPick* popup = PopupAbove(*this)) popup->NotifyDragCoinPreviewEnded();
}

// Acts as well as asks, so call it once per release. Merging is tried before recycling, and the
// second is skipped when the first succeeds.
bool UI_BattleBagItemView::PickTakesOfferRelease(const engine::input::PointerEvent& event) {
    PopupBattleBagPick* popup = _popup.Get();
    return popup &&
           (popup->TryMergePickOfferOntoQueuePeer(this, event) || popup->TryRecyclePickOfferFromScreen(this, event));
}

bool UI_BattleBagItemView::PickTakesBagRelease(const engine::input::PointerEvent& event) {
    PopupBattleBagPick* popup = PopupAbove(*this);
    // The popup completes the drag itself (CompleteRecycleFromBag or CompleteReturnToPickList).
    return popup && (popup->TryMergeBagLiftedOntoQueuePeer(this, event) ||
                     popup->TryRecycleBagItemFromScreen(this, event) || popup->TryPickReturnFromScreen(this, event));
}

// False without a popup, which lets TryOfferSteps report failure and the caller go on to
// displacing.
bool UI_BattleBagItemView::PickSwapsOffer(BagCell anchor) {
    PopupBattleBagPick* popup = _popup.Get();
    return popup && popup->TrySwapPickOfferWithOccupant(this, _pickDropGrid.Get(), anchor);
}

// On success the caller must pass the displaced list on to PickReturnsDisplaced. Without a popup
// nothing is displaced and the result is false.
bool UI_BattleBagItemView::PickPlacesDisplacing(UI_BattleBagGridView* grid, const BattleBagItemRef& item,
                                                std::vector<BattleBagItemRef>& displaced) {
    PopupBattleBagPick* popup = PopupAbove(*this);
    return popup && popup->TryPlaceDisplacingOccupantsToPickList(grid, item, displaced);
}

void UI_BattleBagItemView::PickReturnsDisplaced(UI_BattleBagGridView* grid,
                                                const std::vector<BattleBagItemRef>& displaced) {
    if (PopupBattleBagPick* popup = PopupAbove(*this)) popup->ReturnDisplacedItemsToPickList(grid, displaced);
}

// The popup receives both ends of the effect: this dragged view and the merged view on the grid.
void UI_BattleBagItemView::PickSpawnsMergeEffect(UI_BattleBagItemView* merged) {
    if (PopupBattleBagPick* popup = PopupAbove(*this)) popup->SpawnMergeDragVfx(this, merged);
}

void UI_BattleBagItemView::PickHearsMerge() {
    if (PopupBattleBagPick* popup = PopupAbove(*this)) popup->NotifyPlayerPickPopupMergeCompleted();
}

// Goes to the offer's own popup alone, unlike PickHearsMerge, which also reaches a popup above the
// grid. A merge from the list reports to both.
void UI_BattleBagItemView::PickHearsOfferPlaced() {
    if (PopupBattleBagPick* popup = _popup.Get()) popup->NotifyPickOfferPlacedInBag(this);
}

void UI_BattleBagItemView::PickHearsDragBegan() {
    if (PopupBattleBagPick* popup = PopupAbove(*this)) popup->NotifyTutorialsDragBegan(this);
}

// EndOfferLift passes _pickPlacedInBag here, which is set by placing, merging into the grid and
// swapping alike.
void UI_BattleBagItemView::PickHearsDragEnded(bool placedInBagFromLoot) {
    if (PopupBattleBagPick* popup = PopupAbove(*this)) popup->NotifyTutorialsDragEnded(this, placedInBagFromLoot);
}

} // namespace marlow
