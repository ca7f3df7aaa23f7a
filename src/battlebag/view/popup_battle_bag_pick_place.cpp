// What the pick popup does when a drop lands: an offer placed in the bag leaves the list, swaps with the one bag
// item under it or pushes bag items out to the list; a bag item goes back to the list; two offers, or a bag item
// and an offer, merge into the next tier in the list. The hit tests that decide whether a drag is over a queued
// offer or over the list, and the same commits played on a scratch copy of the bag for the drag previews.
//
// All hit tests work in screen units: UI world coordinates are design units on the screen.
#include <algorithm>
#include <limits>

#include "battlebag/battle_bag_effective_coin.h"
#include "battlebag/battle_bag_item_so.h"
#include "battlebag/battle_bag_manager.h"
#include "battlebag/view/popup_battle_bag_pick.h"
#include "battlebag/view/ui_battle_bag_grid_view.h"
#include "battlebag/view/ui_battle_bag_item_view.h"
#include "battlebag/view/ui_battle_bag_pick_list_drop_area.h"
#include "campaign/model/weapon_pool_system.h"
#include "engine/input/event_system.h"
#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"
#include "foundation/core/spawn.h"
#include "foundation/sound/sound_manager.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "ui/hud/base_manager_hud.h"

namespace marlow {

using engine::input::PointerEvent;
using engine::ui::RectTransform;

namespace {

// Without a sound manager the call is silent.
void PlaySound(SoundFXID id) {
    if (auto* sound = SoundManager::Instance()) sound->PlaySoundFX(id);
}

// Starts inside out, with min at the largest float and max at the lowest, so the first corner sets
// both. A box that was given no corner contains no point.
struct ScreenBox {
    glm::vec2 min{std::numeric_limits<float>::max()};
    glm::vec2 max{std::numeric_limits<float>::lowest()};
    // Edges count as inside, and pad widens the box on each side: with min.x at 100 and a pad of
    // 10, an x of 90 is still in.
    bool Contains(glm::vec2 p, float pad) const {
        return p.x >= min.x - pad && p.x <= max.x + pad && p.y >= min.y - pad && p.y <= max.y + pad;
    }
};

// The box is aligned to the screen axes, so a turned rectangle gets a larger one: a square of side
// 100 turned by 45 degrees gives a box about 141 wide.
ScreenBox ScreenBoxOf(const RectTransform& rt) {
    ScreenBox box;
    for (const glm::vec3& corner : rt.WorldCorners()) {
        box.min = glm::min(box.min, glm::vec2(corner));
        box.max = glm::max(box.max, glm::vec2(corner));
    }
    return box;
}

// The drag visual's position on screen: its pivot's world point.
glm::vec2 GhostPoint(const RectTransform& rt) { return glm::vec2(rt.GetNode().WorldPosition()); }

// Looks at the corners only. A ghost larger than the box can surround it with no corner inside,
// which is why the callers test the ghost point as well.
bool AnyCornerIn(const RectTransform& rt, const ScreenBox& box, float pad) {
    for (const glm::vec3& corner : rt.WorldCorners())
        if (box.Contains(glm::vec2(corner), pad)) return true;
    return false;
}

// The drag is over a rectangle: the interaction point, the ghost point or a ghost corner lies in it.
bool IsDragOver(const RectTransform& target, const RectTransform* ghost, glm::vec2 interaction, float pad) {
    const ScreenBox box = ScreenBoxOf(target);
    if (box.Contains(interaction, pad)) return true;
    if (!ghost) return false;
    return box.Contains(GhostPoint(*ghost), pad) || AnyCornerIn(*ghost, box, pad);
}

// An item without a definition gives false, so a caller that needs a known item has to check
// Config itself.
bool IsRoomKeyItem(const BattleBagItemData* item) {
    const BattleBagItemSO* definition = item ? item->Config() : nullptr;
    return definition && definition->IsRoomKey();
}

} // namespace

// ---- screen geometry

glm::vec2 PopupBattleBagPick::GetRectScreenCenter(const RectTransform* rt) {
    if (!rt) return glm::vec2(0);
    glm::vec2 sum(0);
    for (const glm::vec3& corner : rt->WorldCorners())
        sum += glm::vec2(corner);
    // The mean of the four corners is the centre whatever the pivot or rotation.
    return sum / 4.0f;
}

// Without padding the test is made by the rectangle itself. With padding it uses the axis-aligned
// box, which is looser for a turned rectangle.
bool PopupBattleBagPick::ScreenPointInRectScreenExpanded(const RectTransform* rt, glm::vec2 screenPoint,
                                                         float paddingPx) {
    if (!rt) return false;
    if (paddingPx <= 0.001f) return rt->ContainsScreenPoint(screenPoint);
    return ScreenBoxOf(*rt).Contains(screenPoint, paddingPx);
}

// ---- placing an offer

void PopupBattleBagPick::NotifyPickOfferPlacedInBag(UI_BattleBagItemView* offerView) {
    if (!offerView || !offerView->Data()) return;
    const std::string key = offerView->Data()->itemKeyConfig();
    if (key.empty()) return;
    if (gridView) gridView->ClearPreview();
    int rowIndex = -1;
    // The row is looked up before anything is removed. One index serves both _pendingOffers and
    // _spawnedPickRows, so an entry and its row have to leave together or later indices point at
    // the wrong offer.
    const bool hasRow = TryFindPickRowIndexForOffer(offerView, rowIndex);
    // The offer's own row says which entry it was: with two offers of one key, the first entry of the key may
    // belong to another row.
    _pendingOffers.RemovePlaced(hasRow ? rowIndex : -1, key);
    if (hasRow) {
        // The pointer is taken before the erase, because afterwards this index belongs to the next
        // row.
        PickRow* row = _spawnedPickRows[size_t(rowIndex)].Get();
        _spawnedPickRows.erase(_spawnedPickRows.begin() + rowIndex);
        RemovePickRowFromLoot(row, offerView);
        RebuildPickListHorizontalLayout();
    }
    GamePlayManager* run = GamePlayManager::Instance();
    PlayerInstance* owner = OwnerOrMainPlayer();
    const bool sideModeRun = IsFarmBpRun() || IsFarmGoldRun();
    // Only the main player's loot in a normal run is reported to the weapon pool; the two farm
    // modes leave it alone.
    if (run && owner && run->IsMainPlayer(owner) && !sideModeRun)
        WeaponPoolSystem::Instance().OnWeaponLooted(offerView->Data()->itemId);
    RunOfferPlacedTutorialChecks(offerView);
}

// Takes the occupant out, tries the offer in the freed cells and, only once that has worked,
// changes the list. On failure the occupant is put back where it was and the offer keeps its row.
bool PopupBattleBagPick::TrySwapPickOfferWithOccupant(UI_BattleBagItemView* offerView, UI_BattleBagGridView* targetGrid,
                                                      BagCell gridPos) {
    if (!offerView || !offerView->Data() || !targetGrid || !targetGrid->Grid()) return false;
    const BattleBagItemRef& offer = offerView->Data();
    BattleBagGrid& grid = *targetGrid->Grid();
    const BattleBagItemSO* definition = offer->Config();
    if (!definition) return false;
    // An empty uid means there is no single item to swap with under the footprint.
    const std::string occupantUid = grid.GetUniqueOccupantUidUnderFootprint(definition, gridPos, 0);
    if (occupantUid.empty()) return false;
    BattleBagItemRef occupant = grid.GetItemData(occupantUid);
    if (!occupant) return false;
    // Kept from before the removal, so that the way back does not depend on what the grid does to
    // the item.
    const BagCell occupantAnchor = occupant->gridPosition;
    const int occupantRotation = occupant->rotation;
    BattleBagItemRef returned = BattleBagItemData::CloneForPickListOffer(occupant);
    grid.Remove(occupantUid);
    // Placing can still fail with the occupant gone, so a clone goes in and the offer itself stays
    // untouched until the swap is certain.
    if (!grid.TryPlace(BattleBagItemData::CloneForGridPlacement(offer, gridPos, 0))) {
        occupant->gridPosition = occupantAnchor;
        occupant->rotation = occupantRotation;
        grid.TryPlace(occupant);
        return false;
    }
    PlaySound(SoundFXID::SOUND_FX_BattleBagPlace);
    // The offer leaves the list before the returned item joins it, so the offer's row is looked up
    // in the list as it was at the drop.
    NotifyPickOfferPlacedInBag(offerView);
    RestoreOnePickOfferRow(returned);
    targetGrid->Refresh();
    return true;
}

// Room keys stay in the bag. The Config check is needed besides, since IsRoomKeyItem also answers
// false for an item without a definition.
bool PopupBattleBagPick::CanDisplaceToPickList(const BattleBagItemData* data) {
    return data && data->Config() && !IsRoomKeyItem(data);
}

// Fills displaced but does not touch the list. After a success the caller has to hand the items to
// ReturnDisplacedItemsToPickList, or they are in neither the bag nor the list.
bool PopupBattleBagPick::TryPlaceDisplacingOccupantsToPickList(UI_BattleBagGridView* targetGrid,
                                                               const BattleBagItemRef& item,
                                                               std::vector<BattleBagItemRef>& displaced) {
    if (!targetGrid || !targetGrid->Grid() || !item) return false;
    return targetGrid->Grid()->TryPlaceDisplacingOccupants(
        item, &displaced, [](const BattleBagItemRef& occupant) { return CanDisplaceToPickList(occupant.get()); });
}

// Each item goes back as a fresh offer clone. With nothing displaced the grid refresh and the coin
// update are skipped too.
void PopupBattleBagPick::ReturnDisplacedItemsToPickList(UI_BattleBagGridView* targetGrid,
                                                        const std::vector<BattleBagItemRef>& displaced) {
    if (displaced.empty()) return;
    for (const BattleBagItemRef& item : displaced)
        RestoreOnePickOfferRow(BattleBagItemData::CloneForPickListOffer(item));
    if (targetGrid) targetGrid->Refresh();
    RefreshCoins();
}

// ---- a bag item back to the list

bool PopupBattleBagPick::TryPickReturnFromScreen(UI_BattleBagItemView* itemView, const PointerEvent& eventData) {
    // The merge comes first: a drop on a matching offer could also count as a drop on the list,
    // and would then only add one more row.
    if (TryMergeBagLiftedOntoQueuePeer(itemView, eventData)) return true;
    if (!WouldPickReturnFromScreen(itemView, eventData)) return false;
    // The clone is made while the view still holds its item; CompleteReturnToPickList then ends
    // the bag side.
    RestoreOnePickOfferRow(BattleBagItemData::CloneForPickListOffer(itemView->Data()));
    itemView->CompleteReturnToPickList();
    return true;
}

// ---- merges in the list

bool PopupBattleBagPick::TryMergePickOfferOntoQueuePeer(UI_BattleBagItemView* dragged, const PointerEvent& eventData) {
    // Only an offer still in the list can be merged here; one already placed in the bag has no
    // entry to give up.
    if (!dragged || !dragged->IsPickListOffer() || !dragged->Data() || dragged->IsPickOfferPlacedInBag()) return false;
    BattleBagManager* bags = BattleBagManager::ExistingInstance();
    if (!bags || !gridView || !_pendingOffers.Exists()) return false;
    UI_BattleBagItemView* peer = nullptr;
    if (!TryFindMergeableQueuePeer(dragged, eventData, bags, peer) || !peer || !peer->Data()) return false;
    int draggedIndex = -1;
    int peerIndex = -1;
    // Both rows must be known and different before anything changes, so that each failure up to
    // here leaves the list as it was.
    if (!TryFindPickRowIndexForOffer(dragged, draggedIndex) || !TryFindPickRowIndexForOffer(peer, peerIndex) ||
        draggedIndex == peerIndex)
        return false;
    // Cell (0, 0) without rotation, because the result goes into the list and not into a bag cell.
    BattleBagItemRef merged = BattleBagItemData::CloneMergedFrom(dragged->Data(), peer->Data(), {0, 0}, 0);
    if (!merged || !merged->Config()) return false;
    // Both indices count the list as it is now, so this has to come before the erase. With the
    // dragged row at 1 and the peer at 3, the erase moves the peer to 2.
    _pendingOffers.MergeEntries(draggedIndex, peerIndex, merged);
    dragged->AcknowledgePickOfferQueueMergeCommitted();
    PlaySound(SoundFXID::SOUND_FX_BattleBagMerge);
    // Spawned before the dragged row goes and the layout shifts, while both views are still where
    // the player sees them.
    SpawnMergeDragVfx(dragged, peer);
    PickRow* draggedRow = _spawnedPickRows[size_t(draggedIndex)].Get();
    _spawnedPickRows.erase(_spawnedPickRows.begin() + draggedIndex);
    RemovePickRowFromLoot(draggedRow, dragged);
    // The peer's view is given the merged item and stays in its row. The row root is read first
    // and set again afterwards, so the view remains tied to that row.
    engine::Node* peerRow = peer->PickQueueRowRootTransform();
    peer->ApplyPickOffer(merged, gridView.Get(), this);
    peer->SetPickQueueRowRoot(peerRow);
    gridView->PlayPostMergeEffects(peer);
    RebuildPickListHorizontalLayout();
    RefreshCoins();
    NotifyPlayerPickPopupMergeCompleted();
    return true;
}

// The bag item has no list entry, so the peer's entry is replaced where it stands: a list of three
// stays at three, while merging two offers would leave two.
bool PopupBattleBagPick::TryMergeBagLiftedOntoQueuePeer(UI_BattleBagItemView* bagItemView,
                                                        const PointerEvent& eventData) {
    if (!bagItemView || bagItemView->IsPickListOffer() || !bagItemView->IsDragging() || !bagItemView->Data())
        return false;
    // Only an item from this popup's own grid qualifies.
    if (!gridView || bagItemView->GridOwner() != gridView.Get() || !gridView->Grid()) return false;
    BattleBagManager* bags = BattleBagManager::ExistingInstance();
    if (!bags || !_pendingOffers.Exists()) return false;
    UI_BattleBagItemView* peer = nullptr;
    int peerIndex = -1;
    if (!TryFindMergeableQueuePeerForLifted(bagItemView, eventData, bags, peer) || !peer || !peer->Data() ||
        !TryFindPickRowIndexForOffer(peer, peerIndex))
        return false;
    BattleBagItemRef merged = BattleBagItemData::CloneMergedFrom(bagItemView->Data(), peer->Data(), {0, 0}, 0);
    if (!merged || !merged->Config()) return false;
    _pendingOffers.ReplaceAt(peerIndex, merged);
    PlaySound(SoundFXID::SOUND_FX_BattleBagMerge);
    SpawnMergeDragVfx(bagItemView, peer);
    engine::Node* peerRow = peer->PickQueueRowRootTransform();
    peer->ApplyPickOffer(merged, gridView.Get(), this);
    peer->SetPickQueueRowRoot(peerRow);
    gridView->PlayPostMergeEffects(peer);
    RebuildPickListHorizontalLayout();
    RefreshCoins();
    // Left until the end, since the merge and the effect above still read the lifted view's item
    // and drag visual.
    bagItemView->CompleteReturnToPickList();
    NotifyPlayerPickPopupMergeCompleted();
    return true;
}

// The effect appears halfway between the two drag visuals: centres at x 100 and 300 put it at 200.
// If only one view is given, its own centre is used.
void PopupBattleBagPick::SpawnMergeDragVfx(UI_BattleBagItemView* a, UI_BattleBagItemView* b) {
    if (Fx_Merge.empty() || (!a && !b)) return;
    auto centre = [](UI_BattleBagItemView* view) {
        // A view without a drag visual falls back to its node's position.
        if (RectTransform* rect = view->DragVisualRect()) {
            glm::vec3 sum(0);
            for (const glm::vec3& corner : rect->WorldCorners())
                sum += corner;
            return sum / 4.0f;
        }
        return view->GetNode().WorldPosition();
    };
    const glm::vec3 point = a && b ? (centre(a) + centre(b)) * 0.5f : centre(a ? a : b);
    // The effect is parented to the popup manager when there is one; otherwise the parent stays
    // null.
    engine::Node* parent = nullptr;
    if (auto* popups = PopupManagerHUD::Instance()) parent = &popups->GetNode();
    SpawnUI(Fx_Merge, point, false, parent);
}

// ---- the queued offer under a drag

bool PopupBattleBagPick::TryFindMergeableQueuePeerCore(const BattleBagItemData* sourceData,
                                                       UI_BattleBagItemView* dragged, const PointerEvent& eventData,
                                                       const BattleBagManager* mgr, UI_BattleBagItemView*& peer) {
    // Cleared first, so that peer is null after each false result.
    peer = nullptr;
    // Without an event system there is no drag to look under.
    engine::input::EventSystem* events = engine::input::EventSystem::Current();
    if (!sourceData || !mgr || !events) return false;
    // Without a dragged view the manager converts the raw pointer position, so both cases yield
    // the point that the drag acts on.
    const glm::vec2 interaction = dragged ? dragged->GetDragInteractionScreenPoint(eventData)
                                          : mgr->ScreenPointForGridDuringDrag(eventData.Position);
    // The dragged view is ruled out by pointer, since an offer lifted from the list could
    // otherwise be matched with itself.
    auto isPeer = [&](UI_BattleBagItemView* view) {
        return view && view->IsPickListOffer() && view != dragged && !view->IsPickOfferPlacedInBag() && view->Data() &&
               BattleBagManager::CanMerge(sourceData, view->Data().get());
    };
    // Front-most hit first.
    for (const engine::input::RaycastHit& hit : events->RaycastAll(interaction)) {
        engine::Node* node = hit.Target.Get();
        // The hit may be an icon or label inside the offer, so the view is searched for up the
        // parents.
        UI_BattleBagItemView* view = node ? node->GetInParent<UI_BattleBagItemView>(true) : nullptr;
        if (isPeer(view)) {
            peer = view;
            break;
        }
    }
    // The pointer may miss each offer while the ghost covers one, so the rows are then tested
    // against the ghost, with padding. Where several match, the nearest centre wins; squared
    // distances are enough to compare, as 30 and 50 away become 900 and 2500.
    if (!peer) {
        RectTransform* ghost = dragged ? dragged->DragVisualRect() : nullptr;
        float best = std::numeric_limits<float>::max();
        for (const auto& rowRef : _spawnedPickRows) {
            UI_BattleBagItemView* view = RowItemView(rowRef.Get());
            if (!isPeer(view)) continue;
            auto* rect = view->GetNode().Get<RectTransform>();
            if (!rect || !IsDragOver(*rect, ghost, interaction, QueuePeerHitPaddingPx)) continue;
            const glm::vec2 d = interaction - GetRectScreenCenter(rect);
            const float distance = glm::dot(d, d);
            if (distance < best) {
                best = distance;
                peer = view;
            }
        }
    }
    // A matching offer still loses when the drop fits the bag better; the caller then sees no peer
    // at all.
    if (peer && ShouldPreferGridPlacementOverQueuePeer(dragged, eventData, peer)) {
        peer = nullptr;
        return false;
    }
    return peer != nullptr;
}

// Decides between merging with a queued offer and placing in the bag by comparing the ghost's
// distance to the cell with its distance to the offer. The grid wins when the ratio is below the
// threshold: 40 to the cell and 100 to the offer give 0.4.
bool PopupBattleBagPick::ShouldPreferGridPlacementOverQueuePeer(UI_BattleBagItemView* itemView,
                                                                const PointerEvent& eventData,
                                                                UI_BattleBagItemView* queuePeer) const {
    if (!itemView || !queuePeer || !gridView || !gridView->Grid() || !itemView->Data()) return false;
    const BattleBagItemSO* definition = itemView->Data()->Config();
    BagCell anchor;
    BagCell firstCell;
    // If any of these fails there is no cell to place into, so the merge keeps its claim. The
    // order matters: the anchor found by the second call feeds the third.
    if (!gridView->IsItemRegionOverGrid(itemView) ||
        !gridView->TryResolvePlacementFromPointer(itemView, definition, 0, eventData, nullptr, anchor) ||
        !gridView->TryGetFirstInsideFootprintCell(definition, anchor, 0, firstCell))
        return false;
    RectTransform* ghost = itemView->DragVisualRect();
    // The item is over the grid but there is no ghost to measure from, so the grid wins.
    if (!ghost) return true;
    const glm::vec2 g = GhostPoint(*ghost);
    auto* peerRect = queuePeer->GetNode().Get<RectTransform>();
    // An offer without a rectangle is put at the ghost point. The distance is then 0 and the check
    // below decides for the merge.
    const glm::vec2 q = peerRect ? GetRectScreenCenter(peerRect) : g;
    glm::vec2 s;
    if (!gridView->TryGetSlotCenterScreenPoint(firstCell, s)) return false;
    const float toPeer = glm::length(g - q);
    // A ghost this close to the offer's centre means the merge, however near the cell is.
    if (toPeer < 0.5f) return false;
    return glm::length(g - s) / std::max(toPeer, 0.001f) < pickReturnPreferGridWhenCellDistanceRatioBelow;
}

// Appends to into without clearing it, so results from several sources can be gathered. The source
// itself and offers already placed in the bag are left out.
void PopupBattleBagPick::CollectMergeablePickOffers(const UI_BattleBagItemView* source, const BattleBagManager* mgr,
                                                    std::vector<UI_BattleBagItemView*>& into) const {
    if (!source || !source->Data() || !mgr) return;
    for (const auto& rowRef : _spawnedPickRows) {
        UI_BattleBagItemView* view = RowItemView(rowRef.Get());
        if (!view || view == source || view->IsPickOfferPlacedInBag() || !view->Data()) continue;
        if (BattleBagManager::CanMerge(source->Data().get(), view->Data().get())) into.push_back(view);
    }
}

// Unlike IsDragOver, this works without an item view: the pointer is then converted by the manager
// or, if there is none, used as it is.
bool PopupBattleBagPick::IsDragOverPickListHitRect(const RectTransform* hitRect, UI_BattleBagItemView* itemView,
                                                   const PointerEvent& eventData, float screenPaddingPx) const {
    if (!hitRect) return false;
    glm::vec2 point = eventData.Position;
    if (itemView)
        point = itemView->GetDragInteractionScreenPoint(eventData);
    else if (BattleBagManager* bags = BattleBagManager::ExistingInstance())
        point = bags->ScreenPointForGridDuringDrag(eventData.Position);
    const ScreenBox box = ScreenBoxOf(*hitRect);
    if (box.Contains(point, screenPaddingPx)) return true;
    RectTransform* ghost = itemView ? itemView->DragVisualRect() : nullptr;
    // Without a ghost the interaction point alone decides.
    if (!ghost) return false;
    return box.Contains(GhostPoint(*ghost), screenPaddingPx) || AnyCornerIn(*ghost, box, screenPaddingPx);
}

// The same distance rule as for a queued offer, measured against the centre of the list's
// rectangle: 60 to the cell and 120 to the list give 0.5, and the grid wins if that is below the
// threshold.
bool PopupBattleBagPick::ShouldPreferGridOverPickReturn(UI_BattleBagItemView* itemView, const PointerEvent&,
                                                        const RectTransform* pickRect, BagCell resolvedGridPos) const {
    RectTransform* ghost = itemView ? itemView->DragVisualRect() : nullptr;
    if (!ghost) return true;
    const glm::vec2 g = GhostPoint(*ghost);
    const glm::vec2 l = GetRectScreenCenter(pickRect);
    glm::vec2 s;
    // A cell whose centre can't be found counts for the grid here, whereas
    // ShouldPreferGridPlacementOverQueuePeer decides against the grid in that case.
    if (!gridView || !gridView->TryGetSlotCenterScreenPoint(resolvedGridPos, s)) return true;
    const float toList = glm::length(g - l);
    // A ghost at the list's centre is a return, whatever the distance to the cell.
    if (toList < 0.5f) return false;
    return glm::length(g - s) / std::max(toList, 0.001f) < pickReturnPreferGridWhenCellDistanceRatioBelow;
}

// ---- the commits on a scratch grid

bool PopupBattleBagPick::SimulatePickMergeAt(BattleBagGrid& grid, const BattleBagItemRef& offerLift, BagCell gridPos) {
    BattleBagManager* bags = BattleBagManager::ExistingInstance();
    if (!bags || !offerLift) return false;
    // The target is looked up in the grid that was passed in, so the merge below changes that
    // scratch copy and not the real bag.
    BattleBagItemRef target = bags->GetMergeTarget(&grid, offerLift.get(), gridPos, 0);
    return target && BattleBagManager::TryMergeIntoGrid(&grid, offerLift, target);
}

// Follows the steps of TrySwapPickOfferWithOccupant without sound, list rows or refresh. A success
// leaves the grid changed, with the offer in and the occupant out, so it must be given a scratch
// copy.
bool PopupBattleBagPick::SimulateTrySwapPickOfferWithOccupant(BattleBagGrid& grid, const BattleBagItemRef& offerData,
                                                              BagCell gridPos) {
    const BattleBagItemSO* definition = offerData ? offerData->Config() : nullptr;
    if (!definition) return false;
    const std::string occupantUid = grid.GetUniqueOccupantUidUnderFootprint(definition, gridPos, 0);
    BattleBagItemRef occupant = occupantUid.empty() ? nullptr : grid.GetItemData(occupantUid);
    if (!occupant) return false;
    const BagCell anchor = occupant->gridPosition;
    const int rotation = occupant->rotation;
    grid.Remove(occupantUid);
    if (grid.TryPlace(BattleBagItemData::CloneForGridPlacement(offerData, gridPos, 0))) return true;
    // Puts the occupant back, so a failed try leaves the scratch grid usable for the next one.
    occupant->gridPosition = anchor;
    occupant->rotation = rotation;
    grid.TryPlace(occupant);
    return false;
}

// Tries the first cell, then the second. coinTotalAfter is set in either case: after a failure it
// is the bag's total from before the try, after a success the total with the offer in and the
// displaced items gone.
bool PopupBattleBagPick::SimulatePickOfferDisplace(BattleBagGrid& grid, const BattleBagItemRef& offerTemplate,
                                                   BagCell tryFirst, BagCell trySecond, int& coinTotalAfter,
                                                   DragCoinSimOp& op) {
    op = DragCoinSimOp::None;
    coinTotalAfter = BattleBagEffectiveCoin::SumEffectiveCoinValues(&grid);
    if (!offerTemplate) return false;
    auto canDisplace = [](const BattleBagItemRef& item) { return CanDisplaceToPickList(item.get()); };
    // Collected only because the grid hands them out; a preview adds no rows to the list.
    std::vector<BattleBagItemRef> displaced;
    bool placed = grid.TryPlaceDisplacingOccupants(BattleBagItemData::CloneForGridPlacement(offerTemplate, tryFirst, 0),
                                                   &displaced, canDisplace);
    if (!placed) {
        // The same cell again would only repeat the failure.
        if (trySecond == tryFirst) return false;
        placed = grid.TryPlaceDisplacingOccupants(BattleBagItemData::CloneForGridPlacement(offerTemplate, trySecond, 0),
                                                  &displaced, canDisplace);
        if (!placed) return false;
    }
    op = DragCoinSimOp::DisplaceToPickList;
    // Summed again, because the placement changed what the grid holds.
    coinTotalAfter = BattleBagEffectiveCoin::SumEffectiveCoinValues(&grid);
    return true;
}

// An item lifted from the bag merges by the same rule as an offer, at rotation 0.
bool PopupBattleBagPick::SimulateTryMergeLifted(BattleBagGrid& grid, const BattleBagItemRef& lifted, BagCell pos) {
    return SimulatePickMergeAt(grid, lifted, pos);
}

// The counterpart of SimulatePickOfferDisplace for an item lifted from the bag. It reports only
// the kind of operation, so a caller that wants the coin total sums simGrid afterwards.
bool PopupBattleBagPick::SimulateBagLiftedDisplace(BattleBagGrid& simGrid, const BattleBagItemRef& liftedOriginal,
                                                   BagCell tryFirst, BagCell trySecond, DragCoinSimOp& op) {
    op = DragCoinSimOp::None;
    if (!liftedOriginal) return false;
    auto canDisplace = [](const BattleBagItemRef& item) { return CanDisplaceToPickList(item.get()); };
    // Each try gets a full copy with its own cell and rotation 0, so the lifted item keeps the
    // position and rotation it had.
    auto copyAt = [&](BagCell at) {
        auto copy = std::make_shared<BattleBagItemData>(*liftedOriginal);
        copy->gridPosition = at;
        copy->rotation = 0;
        return copy;
    };
    std::vector<BattleBagItemRef> displaced;
    bool placed = simGrid.TryPlaceDisplacingOccupants(copyAt(tryFirst), &displaced, canDisplace);
    // The second cell is tried only when the first failed and the two differ.
    if (!placed && trySecond != tryFirst)
        placed = simGrid.TryPlaceDisplacingOccupants(copyAt(trySecond), &displaced, canDisplace);
    // op stays None unless an item was really placed, so it agrees with the returned value.
    if (placed) op = DragCoinSimOp::DisplaceToPickList;
    return placed;
}

} // namespace marlow
