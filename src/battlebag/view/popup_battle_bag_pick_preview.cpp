// Drag value previews: while an offer or a bag item is dragged, the coin and DPS labels show the bag's totals as
// they would be after releasing it at this spot, with the change in green or red, and the recycle box opens when a
// release would recycle it. Each move plays the release on a listener-free copy of the grid; the live grid never
// changes and raises nothing.
#include <fmt/format.h>

#include "battlebag/bag_rounding.h"
#include "battlebag/battle_bag_craft.h"
#include "battlebag/battle_bag_effective_coin.h"
#include "battlebag/battle_bag_item_so.h"
#include "battlebag/battle_bag_manager.h"
#include "battlebag/battle_bag_skill_cell_buff.h"
#include "battlebag/view/popup_battle_bag_pick.h"
#include "battlebag/view/ui_battle_bag_grid_view.h"
#include "battlebag/view/ui_battle_bag_item_view.h"
#include "battlebag/view/ui_battle_bag_pick_list_drop_area.h"
#include "combat/power/player_power_calculator.h"
#include "engine/scene/node.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/core/number_format.h"
#include "run/player_instance.h"
#include "ui/sprites/sprite_store_config.h"

namespace marlow {

using engine::input::PointerEvent;
using engine::ui::RectTransform;

namespace {

// The total, then the change in the bag's value-up or value-down colour; a zero change shows the total alone.
template <class Format>
std::string ValueChangeText(int potential, int delta, Format format) {
    // An unchanged total carries no colour tag, so the label reads as it does when nothing is
    // dragged.
    if (delta == 0) return format(potential);
    const BattleBagColors& colors = SpriteStoreConfig::GetBagColors();
    const bool up = delta >= 1;
    // A rise gets its plus sign here; a fall opens with a bare bracket and leaves the minus to the
    // formatter. With a total of 120 and a change of 20 the text is "120 (+20)", the bracketed
    // part coloured.
    return fmt::format("{} <color={}>{}{})</color>", format(potential),
                       up ? colors.ValuePreviewUpHex() : colors.ValuePreviewDownHex(), up ? "(+" : "(", format(delta));
}

std::string Gold(int value) { return Extensions_Number::FormatGold(value); }
std::string Short(int value) { return Extensions_Number::FormatShortNumber(float(value)); }

// Missing data or a missing definition counts as "not a room key", so callers that need a
// definition test for one themselves before asking.
bool IsRoomKey(const BattleBagItemData* data) {
    const BattleBagItemSO* definition = data ? data->Config() : nullptr;
    return definition && definition->IsRoomKey();
}

bool TutorialBlocksRecycle() { return PopupBattleBagPick::IsBagPickTutorialBlockingRecycle(); }

} // namespace

// ---- totals and copies

void PopupBattleBagPick::GetBagStateTotals(const BattleBagGrid* grid, PlayerInstance* owner, int& coins, int& dps) {
    // Both totals are read from the same grid, so a live grid and a simulated copy can be compared
    // directly. The DPS is rounded here, before any subtraction: a move from 10.4 to 10.6 shows as
    // 10 to 11, a change of 1.
    coins = BattleBagEffectiveCoin::SumEffectiveCoinValues(grid);
    dps = RoundHalfEvenToInt(PlayerPowerCalculator::CalculateDpsForBag(owner, grid));
}

// Builds an independent grid: the layout comes first, then a copy of each item, then the
// skill-cell buffs. A null source, or a layout that can't be cloned, gives null, which the hover
// simulations report as "no preview".
BattleBagGridRef PopupBattleBagPick::CloneBattleBagGrid(const BattleBagGrid* source) {
    if (!source) return nullptr;
    std::shared_ptr<BattleBagData> data = source->Data().CloneLayout();
    if (!data) return nullptr;
    // Items are cloned rather than shared because merges, nudges and swaps on the copy may write
    // to them. An entry that yields no clone is left out.
    for (const BattleBagItemRef& item : source->Data().items)
        if (BattleBagItemRef copy = CloneBattleBagItem(item)) data->items.push_back(std::move(copy));
    // Buffs have to come along, since the totals of the copy are compared with those of the live
    // grid; entries of type None are dropped.
    for (const BattleBagSkillCellBuffEntry& buff : source->Data().skillCellBuffs)
        if (buff.buffType != SkillCellBuffType::None) data->skillCellBuffs.push_back(buff);
    return std::make_shared<BattleBagGrid>(std::move(data));
}

// Copies the item at its present cell and rotation, then puts the source's uid on the copy, so
// look-ups by uid in the cloned grid find the same item as in the live one.
BattleBagItemRef PopupBattleBagPick::CloneBattleBagItem(const BattleBagItemRef& it) {
    if (!it) return nullptr;
    BattleBagItemRef copy = BattleBagItemData::CloneForGridPlacement(it, it->gridPosition, it->rotation);
    if (copy) copy->uid = it->uid;
    return copy;
}

// ---- simulated releases

bool PopupBattleBagPick::SimulatePickOfferPlacement(BattleBagGrid& grid, const BattleBagItemRef& offerTemplate,
                                                    BagCell tryFirst, BagCell trySecond, int& coinTotalAfter,
                                                    DragCoinSimOp& op) {
    // The outputs are set before the first exit, so a missing offer still leaves the untouched
    // grid's coin total and an op of None.
    op = DragCoinSimOp::None;
    coinTotalAfter = BattleBagEffectiveCoin::SumEffectiveCoinValues(&grid);
    if (!offerTemplate) return false;
    // The first kind of release that works at a cell wins: plain placement, then merge, then
    // nudging the one occupant aside, then swapping with it. The order decides which totals are
    // previewed. A success changes the grid, so nothing more is tried after it.
    auto attemptAt = [&](BagCell at) {
        // Each try gets its own copy at rotation 0, so the offer template is never the object put
        // on the grid and one try can't pass its changes on to the next.
        auto fresh = [&] { return BattleBagItemData::CloneForGridPlacement(offerTemplate, at, 0); };
        if (grid.TryPlace(fresh())) return DragCoinSimOp::TryPlace;
        if (SimulatePickMergeAt(grid, fresh(), at)) return DragCoinSimOp::Merge;
        if (grid.TryNudgeUniqueOccupantThenPlace(fresh(), at, 0)) return DragCoinSimOp::Nudge;
        if (SimulateTrySwapPickOfferWithOccupant(grid, offerTemplate, at)) return DragCoinSimOp::SwapPickOffer;
        return DragCoinSimOp::None;
    };
    DragCoinSimOp outcome = attemptAt(tryFirst);
    // The second cell gets the full set of tries only when the first gave nothing and the cells
    // differ. The hover preview passes one cell twice, so it runs the set once.
    if (outcome == DragCoinSimOp::None && trySecond != tryFirst) outcome = attemptAt(trySecond);
    // Displacing is the last resort, reached only after both cells have failed. It is given both
    // cells, the running total and the op, and its answer becomes the result.
    if (outcome == DragCoinSimOp::None)
        return SimulatePickOfferDisplace(grid, offerTemplate, tryFirst, trySecond, coinTotalAfter, op);
    op = outcome;
    // Summed again because the grid has changed since the total taken at the top.
    coinTotalAfter = BattleBagEffectiveCoin::SumEffectiveCoinValues(&grid);
    return true;
}

// Plays the release of an item already lifted off the bag and returns the coin total afterwards.
// Unlike an offer, a lifted item has a place to fall back to, so the result is a total, not
// success or failure. A null item returns 0 with op None.
int PopupBattleBagPick::SimulateBagLiftedCommitCoinTotal(BattleBagGrid& simGrid, const BattleBagItemRef& liftedOriginal,
                                                         BagCell tryFirst, BagCell trySecond, BagCell origPos,
                                                         int origRot, DragCoinSimOp& op) {
    op = DragCoinSimOp::None;
    if (!liftedOriginal) return 0;
    // Makes a new copy for each try, with the uid kept, the cell replaced and the rotation set to
    // 0 however the item lay before it was lifted.
    auto copyAt = [&](BagCell at) {
        BattleBagItemRef copy = CloneBattleBagItem(liftedOriginal);
        copy->gridPosition = at;
        copy->rotation = 0;
        return copy;
    };
    auto total = [&] { return BattleBagEffectiveCoin::SumEffectiveCoinValues(&simGrid); };
    // An item with no definition skips the placement tries and goes straight to the fallback at
    // its old cell.
    if (liftedOriginal->Config()) {
        // Same order as for an offer: place, merge, nudge, swap. Only the swap needs the cell and
        // rotation the item came from, because that is the room it has left behind.
        auto attemptAt = [&](BagCell at) {
            if (simGrid.TryPlace(copyAt(at))) return DragCoinSimOp::TryPlace;
            if (SimulateTryMergeLifted(simGrid, copyAt(at), at)) return DragCoinSimOp::Merge;
            if (simGrid.TryNudgeUniqueOccupantThenPlace(copyAt(at), at, 0)) return DragCoinSimOp::Nudge;
            if (simGrid.TrySwapLiftedWithOccupantAt(copyAt(at), at, origPos, origRot, 0))
                return DragCoinSimOp::SwapBagLifted;
            return DragCoinSimOp::None;
        };
        op = attemptAt(tryFirst);
        if (op == DragCoinSimOp::None && trySecond != tryFirst) op = attemptAt(trySecond);
        if (op != DragCoinSimOp::None) return total();
        // Tried only after both cells have failed, and it fills in op itself, so the total can be
        // returned at once.
        if (SimulateBagLiftedDisplace(simGrid, liftedOriginal, tryFirst, trySecond, op)) return total();
    }
    // Nothing worked at the hovered cells, so the item goes back towards the cell it was lifted
    // from and the total is read after that. Op becomes Restore, which tells this apart from a
    // real move.
    simGrid.TryPlace(copyAt(origPos));
    op = DragCoinSimOp::Restore;
    return total();
}

// Returns false, with both outputs at zero, when there is no offer, no grid to copy, or no way to
// fit the offer in. A caller must not show those zeros: the drag preview receives them in separate
// variables and keeps its baseline.
bool PopupBattleBagPick::TrySimulatePickOfferHover(const BattleBagGrid* liveGrid, const BattleBagItemRef& offer,
                                                   BagCell hoverCell, PlayerInstance* owner, int& coins, int& dps) {
    coins = 0;
    dps = 0;
    BattleBagGridRef copy = CloneBattleBagGrid(liveGrid);
    if (!offer || !copy) return false;
    DragCoinSimOp op = DragCoinSimOp::None;
    int after = 0;
    if (!SimulatePickOfferPlacement(*copy, offer, hoverCell, hoverCell, after, op)) return false;
    coins = after;
    // The DPS is read from the copy the coin simulation has just changed, so both labels describe
    // the same outcome.
    dps = RoundHalfEvenToInt(PlayerPowerCalculator::CalculateDpsForBag(owner, copy.get()));
    return true;
}

// Returns false only when the item or the grid is missing. A hover where the item merely goes home
// still returns true, because that too is an outcome with totals worth showing.
bool PopupBattleBagPick::TrySimulateLiftedHover(const BattleBagGrid* liveGrid, const BattleBagItemRef& lifted,
                                                BagCell hoverCell, BagCell origPos, int origRot, PlayerInstance* owner,
                                                int& coins, int& dps) {
    coins = 0;
    dps = 0;
    BattleBagGridRef copy = CloneBattleBagGrid(liveGrid);
    if (!lifted || !copy) return false;
    DragCoinSimOp op = DragCoinSimOp::None;
    coins = SimulateBagLiftedCommitCoinTotal(*copy, lifted, hoverCell, hoverCell, origPos, origRot, op);
    dps = RoundHalfEvenToInt(PlayerPowerCalculator::CalculateDpsForBag(owner, copy.get()));
    return true;
}

// ---- baselines

void PopupBattleBagPick::GetLiftedBagBaseline(const BattleBagGrid* liveGrid, const BattleBagItemRef& lifted,
                                              BagCell origPos, int origRot, PlayerInstance* owner, int& coins,
                                              int& dps) {
    // Rebuilds the bag as it was before the lift: the live grid no longer holds the item, so a
    // copy of it is put back into a copy of the grid and the totals are read there.
    BattleBagGridRef copy = CloneBattleBagGrid(liveGrid);
    BattleBagItemRef item = CloneBattleBagItem(lifted);
    // With nothing to put back, the live grid's own totals stand in as the baseline.
    if (!copy || !item) {
        GetBagStateTotals(liveGrid, owner, coins, dps);
        return;
    }
    item->gridPosition = origPos;
    item->rotation = origRot;
    // The original rotation is tried first, then rotation 0. If neither fits, the totals are those
    // of the bag without the item.
    if (!copy->TryPlace(item)) {
        item->rotation = 0;
        copy->TryPlace(item);
    }
    GetBagStateTotals(copy.get(), owner, coins, dps);
}

// Finds the totals a drag is measured against. An offer was never in the bag, so the committed
// totals serve. For a lifted bag item the totals the view stored at drag start come first, and the
// rebuilt baseline is used only when there are none.
void PopupBattleBagPick::GetDragBaselineTotals(UI_BattleBagGridView* view, UI_BattleBagItemView* dragged,
                                               PlayerInstance* owner, int committedCoins, int committedDps, int& coins,
                                               int& dps) {
    coins = committedCoins;
    dps = committedDps;
    if (!dragged || dragged->IsPickListOffer()) return;
    if (view && view->TryGetDragStartBagTotals(coins, dps)) return;
    // The failed look-up above was handed both outputs, so they are set again before going on.
    coins = committedCoins;
    dps = committedDps;
    if (dragged->Data() && view && view->Grid())
        GetLiftedBagBaseline(view->Grid(), dragged->Data(), dragged->DragOriginalGridPosition(),
                             dragged->DragOriginalRotation(), owner, coins, dps);
}

// Gives the totals and changes for a lifted bag item. Take a bag worth 100 with an item worth 30
// lifted, so the live grid holds 70. Going back to the pick list shows 70 with no change. Landing
// on the grid at the same worth shows 100 and +30. Leaving the bag any other way shows 100 and
// -30.
void PopupBattleBagPick::GetLiftedBagDragPreview(UI_BattleBagGridView* view, UI_BattleBagItemView* dragged,
                                                 BagCell hoverCell, bool overGrid, bool returnsToPickList,
                                                 PlayerInstance* owner, int& coins, int& coinDelta, int& dps,
                                                 int& dpsDelta) {
    int committedCoins = 0;
    int committedDps = 0;
    // The committed totals come from the live grid, which is already without the lifted item; the
    // changes below are measured from them.
    GetBagStateTotals(view ? view->Grid() : nullptr, owner, committedCoins, committedDps);
    coins = committedCoins;
    dps = committedDps;
    coinDelta = 0;
    dpsDelta = 0;
    // The live totals already are the totals after a return to the list, so they are shown with no
    // change.
    if (returnsToPickList) return;
    if (overGrid) {
        if (dragged && view &&
            TrySimulateLiftedHover(view->Grid(), dragged->Data(), hoverCell, dragged->DragOriginalGridPosition(),
                                   dragged->DragOriginalRotation(), owner, coins, dps)) {
            coinDelta = coins - committedCoins;
            dpsDelta = dps - committedDps;
            return;
        }
        // Reached when the release could not be simulated. The baseline is shown with the item's
        // own off-grid value as the change, which keeps the label in the same form as a simulated
        // hover.
        GetDragBaselineTotals(view, dragged, owner, committedCoins, committedDps, coins, dps);
        coinDelta = view ? view->GetCoinValueForOffGridBagDrag() : 0;
        dpsDelta = view ? RoundHalfEvenToInt(view->GetDpsForOffGridBagDrag()) : 0;
        return;
    }
    // Anywhere else the item leaves the bag: the change is what the bag loses with it.
    GetDragBaselineTotals(view, dragged, owner, committedCoins, committedDps, coins, dps);
    coinDelta = committedCoins - coins;
    dpsDelta = committedDps - dps;
}

// ---- the per-move preview

void PopupBattleBagPick::NotifyDragCoinPreview(UI_BattleBagItemView* dragged, const PointerEvent& eventData,
                                               BagCell hoverCell, bool hasGridPlacement) {
    // Comes before the early exits, so the recycle box follows the drag even in a popup with
    // neither label.
    UpdateRecycleBoxHighlight(dragged, eventData);
    if (!textCoinValue && !textDps) return;
    BattleBagManager* bags = BattleBagManager::ExistingInstance();
    UI_BattleBagGridView* view = gridView ? gridView.Get() : GetNode().GetInChildren<UI_BattleBagGridView>(true);
    // If any piece is missing, the plain readouts are written, so that text from an earlier hover
    // doesn't stay on the labels.
    if (!bags || !view || !view->Grid() || !dragged || !dragged->Data()) {
        RefreshCoins();
        return;
    }
    PlayerInstance* owner = OwnerOrMainPlayer();
    int coins = 0, coinDelta = 0, dps = 0, dpsDelta = 0;
    bool returning = false;
    if (dragged->IsPickListOffer()) {
        if (!dragged->Data()->Config()) {
            RefreshCoins();
            return;
        }
        int baseCoins = 0, baseDps = 0;
        GetBagStateTotals(view->Grid(), owner, baseCoins, baseDps);
        coins = baseCoins;
        dps = baseDps;
        UI_BattleBagItemView* peer = nullptr;
        // Over a queue peer it can merge with, the offer would join that peer and not the bag, so
        // no placement is simulated and the bag's totals show unchanged.
        const bool overPeer = TryFindMergeableQueuePeer(dragged, eventData, bags, peer);
        // Kept apart from coins and dps because a failed simulation writes zeros to its outputs.
        int simCoins = 0, simDps = 0;
        if (!overPeer && hasGridPlacement &&
            TrySimulatePickOfferHover(view->Grid(), dragged->Data(), hoverCell, owner, simCoins, simDps)) {
            coins = simCoins;
            dps = simDps;
        }
        coinDelta = coins - baseCoins;
        dpsDelta = dps - baseDps;
    } else {
        if (!dragged->IsDragging()) {
            RefreshCoins();
            return;
        }
        UI_BattleBagItemView* peer = nullptr;
        // The possible releases are ranked: queue peer, then recycling, then return to the list,
        // then the grid. Each test excludes the ones before it, so exactly one outcome reaches the
        // preview even where the areas overlap on screen.
        const bool overPeer = TryFindMergeableQueuePeerForLifted(dragged, eventData, bags, peer);
        const bool recycling = WouldRecycleBagItemFromScreen(dragged, eventData);
        returning = !overPeer && !recycling && WouldPickReturnFromScreen(dragged, eventData);
        const bool overGrid = hasGridPlacement && !overPeer && !returning && !recycling;
        GetLiftedBagDragPreview(view, dragged, hoverCell, overGrid, returning, owner, coins, coinDelta, dps, dpsDelta);
    }
    // A weapon always previews its DPS and its coins only when they change; any other item the other way round.
    const bool weapon = BattleBagSkillCellBuff::IsBagWeapon(dragged->Data().get());
    // The plain refresh in the other branch is needed as well: without it the label would keep the
    // coloured change of the previous hovered cell. A return to the list updates both labels
    // whatever the item is.
    if (returning || !weapon || coinDelta != 0)
        ApplyDragCoinPreview(coins, coinDelta);
    else
        RefreshGoldText();
    if (dpsDelta != 0 || returning || weapon)
        ApplyDragDpsPreview(dps, dpsDelta);
    else
        RefreshDps();
}

// Ends the preview: the box closes, its gain goes to zero, and both labels go back to the plain
// totals.
void PopupBattleBagPick::NotifyDragCoinPreviewEnded() {
    SetRecycleBoxHighlight(false);
    RefreshCoins();
}

std::string PopupBattleBagPick::FormatDragCoinPreviewText(int potential, int delta) {
    return ValueChangeText(potential, delta, Gold);
}

std::string PopupBattleBagPick::FormatDragDpsPreviewText(int potential, int delta) {
    return ValueChangeText(potential, delta, Short);
}

void PopupBattleBagPick::ApplyDragCoinPreview(int potential, int delta) {
    if (textCoinValue) textCoinValue->SetText(FormatDragCoinPreviewText(potential, delta));
}

void PopupBattleBagPick::ApplyDragDpsPreview(int potential, int delta) {
    if (textDps) textDps->SetText(FormatDragDpsPreviewText(potential, delta));
}

// ---- the recycle box

void PopupBattleBagPick::UpdateRecycleBoxHighlight(UI_BattleBagItemView* dragged, const PointerEvent& eventData) {
    const bool valid = ShouldShowRecycleDragHighlight(dragged, eventData);
    SetRecycleBoxHighlight(valid);
    // A valid hover implies a dragged view with data, since the checks behind it refuse anything
    // else; that is why the item can be read without another test. The gain is worked out on each
    // move, not only when the box opens.
    SetRecycleGainPreview(valid ? BuildingRecycleRunState::GetValueFromItem(dragged->Data().get()) : 0);
}

// A merge with a queue peer takes precedence over recycling, so the box stays shut while the
// pointer is over such a peer. Without a bag manager the peer test is skipped and only the recycle
// test decides.
bool PopupBattleBagPick::ShouldShowRecycleDragHighlight(UI_BattleBagItemView* dragged, const PointerEvent& eventData) {
    if (!dragged) return false;
    BattleBagManager* bags = BattleBagManager::ExistingInstance();
    UI_BattleBagItemView* peer = nullptr;
    if (dragged->IsPickListOffer()) {
        if (bags && TryFindMergeableQueuePeer(dragged, eventData, bags, peer)) return false;
        return WouldRecyclePickOfferFromScreen(dragged, eventData);
    }
    if (!dragged->IsDragging() || (bags && TryFindMergeableQueuePeerForLifted(dragged, eventData, bags, peer)))
        return false;
    return WouldRecycleBagItemFromScreen(dragged, eventData);
}

// Keeps the open and closed images opposite to each other and touches a node only when its state
// has to change, as this runs on each drag move. Closing also clears the gain; when opening, the
// caller sets it.
void PopupBattleBagPick::SetRecycleBoxHighlight(bool validRecycleHover) {
    if (engine::Node* open = recycleBoxImageOpen.Get(); open && open->ActiveSelf() != validRecycleHover)
        open->SetActive(validRecycleHover);
    if (engine::Node* closed = recycleBoxImageClose.Get(); closed && closed->ActiveSelf() == validRecycleHover)
        closed->SetActive(!validRecycleHover);
    if (!validRecycleHover) SetRecycleGainPreview(0);
}

// ---- what a release would do

bool PopupBattleBagPick::WouldRecyclePickOfferFromScreen(UI_BattleBagItemView* offerView,
                                                         const PointerEvent& eventData) {
    // An offer already placed in the bag no longer counts as an offer here, and the tutorial can
    // turn recycling off altogether.
    if (TutorialBlocksRecycle() || !offerView || !offerView->IsPickListOffer() || offerView->IsPickOfferPlacedInBag())
        return false;
    const BattleBagItemData* data = offerView->Data().get();
    // Room keys can't be recycled, so the box doesn't open for them; nor does it for an item
    // without a definition.
    if (!data || !data->Config() || IsRoomKey(data)) return false;
    return IsDragOverRecycleBox(offerView, eventData);
}

// Applies to an item in mid-drag that belongs to this popup's own grid view; an item owned by
// another grid is refused.
bool PopupBattleBagPick::WouldRecycleBagItemFromScreen(UI_BattleBagItemView* itemView, const PointerEvent& eventData) {
    if (TutorialBlocksRecycle() || !itemView || itemView->IsPickListOffer() || !itemView->IsDragging()) return false;
    if (!gridView || itemView->GridOwner() != gridView.Get()) return false;
    const BattleBagItemData* data = itemView->Data().get();
    if (!data || !data->Config() || IsRoomKey(data)) return false;
    // The hit test takes the item view, so the view is brought to the pointer first; otherwise the
    // test could use its position from the previous move.
    itemView->SyncDragPositionToGridPointer(eventData, gridView.Get());
    return IsDragOverRecycleBox(itemView, eventData);
}

// Says whether letting go here sends a lifted item back to the pick list. The list area has to be
// hit, and the grid must not have the better claim where the two overlap.
bool PopupBattleBagPick::WouldPickReturnFromScreen(UI_BattleBagItemView* itemView, const PointerEvent& eventData) {
    if (!itemView || !itemView->IsDragging() || !gridView || itemView->GridOwner() != gridView.Get()) return false;
    BattleBagGrid* grid = gridView->Grid();
    const BattleBagItemData* data = itemView->Data().get();
    if (!grid || !data || data->itemId.empty()) return false;
    // The drop area's rectangle is preferred and the list root is the fallback; with neither there
    // is nowhere to return to.
    RectTransform* hitRect = pickListDropArea ? pickListDropArea->GetNode().Get<RectTransform>() : nullptr;
    if (!hitRect) hitRect = pickListRoot.Get();
    if (!hitRect) return false;
    itemView->SyncDragPositionToGridPointer(eventData, gridView.Get());
    const BattleBagItemSO* definition = data->Config();
    // A negative padding setting counts as zero, so -5 leaves the hit area at its own size instead
    // of shrinking it.
    if (!definition ||
        !IsDragOverPickListHitRect(hitRect, itemView, eventData, std::max(0.0f, pickListReturnHitPaddingPx)))
        return false;
    BagCell pos;
    // The grid wins only if the pointer resolves to a cell, the item fits there at rotation 0, and
    // the preference rule sides with the grid. The order matters: the first test fills in pos,
    // which the other two read.
    const bool gridWins = gridView->TryResolvePlacementFromPointer(itemView, definition, 0, eventData, nullptr, pos) &&
                          grid->CanPlace(definition, pos, 0) &&
                          ShouldPreferGridOverPickReturn(itemView, eventData, hitRect, pos);
    return !gridWins;
}

// Accepts only pick-list offers. The peer is cleared first, so a false result never leaves an old
// pointer with the caller.
bool PopupBattleBagPick::TryFindMergeableQueuePeer(UI_BattleBagItemView* dragged, const PointerEvent& eventData,
                                                   const BattleBagManager* mgr, UI_BattleBagItemView*& peer) {
    peer = nullptr;
    if (!dragged || !dragged->IsPickListOffer() || !dragged->Data()) return false;
    return TryFindMergeableQueuePeerCore(dragged->Data().get(), dragged, eventData, mgr, peer);
}

// The counterpart for a lifted bag item. It doesn't check that a drag is under way; the callers
// above do so before they ask.
bool PopupBattleBagPick::TryFindMergeableQueuePeerForLifted(UI_BattleBagItemView* dragged,
                                                            const PointerEvent& eventData, const BattleBagManager* mgr,
                                                            UI_BattleBagItemView*& peer) {
    peer = nullptr;
    if (!dragged || !dragged->Data()) return false;
    return TryFindMergeableQueuePeerCore(dragged->Data().get(), dragged, eventData, mgr, peer);
}

} // namespace marlow
