// The pick popup's lessons: dragging an offer into the bag, merging two items, closing the popup, and, once the
// bag has been opened a few times, recycling the cheapest item and expanding the bag. The popup decides when each
// may open, binds the lesson to its items and buttons, reports what the player does, and keeps the close button
// hidden while a lesson needs the player elsewhere. A lesson whose popup goes away before it ends is closed
// uncompleted, so it can open again at a later pick.
#include <limits>

#include "battlebag/battle_bag_craft.h"
#include "battlebag/battle_bag_effective_coin.h"
#include "battlebag/battle_bag_item_so.h"
#include "battlebag/battle_bag_manager.h"
#include "battlebag/battle_bag_upgrade_config.h"
#include "battlebag/view/popup_battle_bag_pick.h"
#include "battlebag/view/ui_battle_bag_grid_view.h"
#include "battlebag/view/ui_battle_bag_item_view.h"
#include "engine/core/random.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "foundation/game/game_manager.h"
#include "run/player_instance.h"
#include "tutorial/controllers/tut_controller_close_bag.h"
#include "tutorial/controllers/tut_controller_drag_item.h"
#include "tutorial/controllers/tut_controller_full_bag.h"
#include "tutorial/controllers/tut_controller_merge_item.h"
#include "tutorial/tut_manager.h"
#include "tutorial/tutorial_anchor.h"

namespace marlow {

namespace {

using engine::ui::RectTransform;

TutManager* Tut() { return TutManager::Instance(); }

// Without a manager no lesson is showing, so the checks built on this neither hide the close
// button nor block recycling or crafting.
bool Showing(TutorialId id) {
    TutManager* tut = Tut();
    return tut && tut->IsShowingTut(id);
}

// Without a manager a lesson counts as completed, the opposite default to IsLessonShowing-style
// checks, so work done on behalf of a future lesson is skipped.
bool Completed(TutorialId id) {
    TutManager* tut = Tut();
    return !tut || tut->IsCompleted(id);
}

// False also covers a missing item or definition, so it does not prove that an item is an ordinary
// one. Callers that need a definition test for it separately.
bool IsRoomKey(const BattleBagItemData* item) {
    const BattleBagItemSO* definition = item ? item->Config() : nullptr;
    return definition && definition->IsRoomKey();
}

// An offer of the list that is still waiting there.
bool IsWaitingOffer(const UI_BattleBagItemView* view) {
    return view && view->IsPickListOffer() && !view->IsPickOfferPlacedInBag();
}

} // namespace

// ---- the moments the popup runs its checks

void PopupBattleBagPick::RunShowTutorialChecks() {
    // Counted before the reveal test below, so a skill cell reveal counts as an opening too, and
    // before CheckShowTutFullBag, so the present opening is part of the number compared there.
    IncrementBattleBagPickOpenCountForFullBagTutorial();
    // A skill cell's reveal is a stage of its own: no lesson there.
    if (_skillCellRevealMode) return;
    TutManager* tut = Tut();
    if (!tut) return;
    // When the drag lesson opens, the other checks are skipped for this showing: merge and close
    // both require it to be completed first. The offer is bound later, in
    // RunRowsSettledTutorialChecks, once the rows have views.
    if (tut->CheckOpenTut(TutorialId::TUT_DragItem)) {
        SetCloseButtonShown(false);
        RefreshUpgradeUi();
        return;
    }
    if (ShouldHideCloseUntilCloseBagTutorial()) SetCloseButtonShown(false);
    // Merge is tried before the crowded-bag lesson, which gives way while merge is showing.
    CheckShowTutMergeItem();
    CheckShowTutFullBag();
}

void PopupBattleBagPick::RunRowsSettledTutorialChecks() {
    if (_skillCellRevealMode || !IsShowing()) return;
    // The drag lesson is settled first because the others depend on its state. The close lesson
    // then comes before merge, which holds back while the close lesson is showing.
    TrySetupDragItemTutorial();
    TrySetupCloseBagTutorial();
    CheckShowTutMergeItem();
    TrySetupMergeItemTutorial();
    CheckShowTutFullBag();
    TrySetupFullBagTutorial();
}

void PopupBattleBagPick::RunOfferPlacedTutorialChecks(UI_BattleBagItemView* offerView) {
    TutManager* tut = Tut();
    if (!tut) return;
    if (tut->IsShowingTut(TutorialId::TUT_DragItem)) {
        TutController_DragItem* lesson = tut->GetDragItemTutController();
        // With a controller, it decides whether this placement fulfils the lesson. Without one the
        // lesson is completed anyway, so that it does not stay open with nothing able to end it.
        if (!lesson || lesson->HandleOfferPlacedInBag(offerView)) {
            tut->CompleteTut(TutorialId::TUT_DragItem);
            RefreshUpgradeUi();
        }
    }
    // Must follow the completion above, since the close lesson requires the drag lesson to be
    // completed. It opens here when the offer just placed was the last one.
    TrySetupCloseBagTutorial();
    if (!tut->IsShowingTut(TutorialId::TUT_CloseBag)) CheckShowTutMergeItem();
    // The placed offer is no longer a waiting row, so a merge pair that was bound through it has
    // to be looked up again among the current views.
    if (TutController_MergeItem* merge = tut->GetMergeItemTutController()) BindMergeItemTutorialStep(merge);
    // The recycle step is bound again only if the placed offer was the item it pointed at; any
    // other placement leaves its source where it was.
    if (TutController_FullBag* fullBag = tut->GetFullBagTutController();
        fullBag && fullBag->CurrentStepIndex() == TutController_FullBag::StepIndexRecycle &&
        fullBag->WasBoundRecycleSource(offerView))
        BindFullBagTutorialRecycleStep(fullBag);
}

void PopupBattleBagPick::CloseTutorialsOnHide() {
    TutManager* tut = Tut();
    if (!tut) return;
    // The four lessons are passed without asking which is open, so CloseTutUncompleted has to
    // accept one that is not showing.
    for (TutorialId id :
         {TutorialId::TUT_DragItem, TutorialId::TUT_MergeItem, TutorialId::TUT_FullBag, TutorialId::TUT_CloseBag})
        tut->CloseTutUncompleted(id);
}

void PopupBattleBagPick::NotifyTutorialsDragBegan(UI_BattleBagItemView* view) {
    if (!view) return;
    // The drag lesson hears only about offers, as it teaches moving one from the list. The other
    // two also involve bag items, so they are told of every drag.
    if (view->IsPickListOffer()) NotifyDragItemTutorialPickDragBegan(view);
    NotifyMergeItemTutorialDragBegan();
    NotifyFullBagTutorialDragBegan(view);
}

void PopupBattleBagPick::NotifyTutorialsDragEnded(UI_BattleBagItemView* view, bool placedInBagFromLoot) {
    if (!view) return;
    if (view->IsPickListOffer()) NotifyDragItemTutorialPickDragEnded(view, placedInBagFromLoot);
    NotifyMergeItemTutorialDragEnded();
    NotifyFullBagTutorialDragEnded(view, placedInBagFromLoot);
}

// ---- the close button

void PopupBattleBagPick::SetCloseButtonShown(bool shown) {
    if (buttonClose) buttonClose->GetNode().SetActive(shown);
}

void PopupBattleBagPick::ShowPickPopupCloseButton() {
    if (!buttonClose) return;
    // A lesson that hides the button must be completed or closed before this is called, or the
    // call does nothing. The close lesson is not in the test because it needs the button visible.
    if (Showing(TutorialId::TUT_DragItem) || Showing(TutorialId::TUT_MergeItem) || Showing(TutorialId::TUT_FullBag))
        return;
    SetCloseButtonShown(true);
}

bool PopupBattleBagPick::ShouldHideCloseUntilCloseBagTutorial() const {
    TutManager* tut = Tut();
    // The button stays hidden between the end of the drag lesson and the completion of the close
    // lesson, so that the close lesson can be the one to reveal it. Before the drag lesson is
    // completed this is false and that lesson hides the button itself.
    return tut && tut->IsTutorialEnabled(TutorialId::TUT_CloseBag) && !tut->IsCompleted(TutorialId::TUT_CloseBag) &&
           tut->IsCompleted(TutorialId::TUT_DragItem);
}

// The crowded-bag lesson does not block recycling, since one of its steps is a recycle. It does
// block crafting, as the next method shows.
bool PopupBattleBagPick::IsBagPickTutorialBlockingRecycle() { return Showing(TutorialId::TUT_DragItem); }

bool PopupBattleBagPick::IsBagPickTutorialBlockingCraft() {
    return Showing(TutorialId::TUT_DragItem) || Showing(TutorialId::TUT_FullBag);
}

bool PopupBattleBagPick::HasRemainingPickListOffers() const {
    // Either list is enough to say yes: a pending entry counts even before its row exists, and a
    // row counts while its view is still waiting. The close lesson opens only when both are clear.
    if (!_pendingOffers.Empty()) return true;
    for (const auto& row : _spawnedPickRows)
        if (IsWaitingOffer(RowItemView(row.Get()))) return true;
    return false;
}

// ---- dragging an offer into the bag

UI_BattleBagItemView* PopupBattleBagPick::PickRandomDragTutorialOffer() const {
    std::vector<UI_BattleBagItemView*> candidates;
    for (const auto& row : _spawnedPickRows) {
        UI_BattleBagItemView* view = RowItemView(row.Get());
        // Room keys are left out, so a list holding nothing but a key yields no candidate and the
        // caller puts the lesson off.
        if (view && view->IsPickListOffer() && view->Data() && !IsRoomKey(view->Data().get()))
            candidates.push_back(view);
    }
    if (candidates.empty()) return nullptr;
    // The upper bound has to be exclusive for the index to stay in range: three candidates give 0,
    // 1 or 2.
    return candidates[size_t(engine::Random::Range(0, int(candidates.size())))];
}

void PopupBattleBagPick::TrySetupDragItemTutorial() {
    TutManager* tut = Tut();
    if (!tut || !tut->IsShowingTut(TutorialId::TUT_DragItem)) return;
    TutController_DragItem* lesson = tut->GetDragItemTutController();
    if (!lesson || !gridView) return;
    UI_BattleBagItemView* offer = PickRandomDragTutorialOffer();
    if (!offer) {
        // Nothing to drag (no offer, or only a room key): the lesson waits for a pick that has one, and the
        // popup can be closed meanwhile.
        tut->CloseTutUncompleted(TutorialId::TUT_DragItem);
        // Comes after the lesson is closed, because the button stays hidden for as long as the
        // drag lesson counts as showing.
        ShowPickPopupCloseButton();
        RefreshUpgradeUi();
        return;
    }
    // The target is the root that holds the bag's items; if none is set, the grid view's own node
    // stands for the whole bag.
    RectTransform* bagAnchor =
        gridView->itemsRoot ? gridView->itemsRoot.Get() : &RectTransform::Of(gridView->GetNode());
    lesson->BindTargetOffer(offer, bagAnchor);
}

void PopupBattleBagPick::NotifyDragItemTutorialPickDragBegan(UI_BattleBagItemView* offer) {
    if (TutManager* tut = Tut())
        if (TutController_DragItem* lesson = tut->GetDragItemTutController()) lesson->OnPickOfferDragBegan(offer);
}

void PopupBattleBagPick::NotifyDragItemTutorialPickDragEnded(UI_BattleBagItemView* offer, bool placedInBag) {
    TutManager* tut = Tut();
    TutController_DragItem* lesson = tut ? tut->GetDragItemTutController() : nullptr;
    if (!lesson) return;
    lesson->OnPickOfferDragEnded(offer, placedInBag);
    // After a successful placement the lesson is finished by RunOfferPlacedTutorialChecks, so the
    // hand is brought back only after a failed drop.
    if (placedInBag) return;
    // The callback runs later, when the lesson may have ended or its controller may be gone. It
    // therefore holds a checked reference, fetches the manager again and confirms that the lesson
    // is still showing.
    engine::Ref<TutController_DragItem> live(*lesson);
    lesson->ScheduleHandResumeAfterRelease([live] {
        TutManager* manager = TutManager::Instance();
        if (live && manager && manager->IsShowingTut(TutorialId::TUT_DragItem)) live->RefreshDragHand();
    });
}

// ---- closing the popup

void PopupBattleBagPick::PreRegisterCloseBagTutorialAnchor() {
    // Called before the close lesson is opened, so the anchor it points at is already on the
    // button by then.
    if (buttonClose) TutorialAnchor::Ensure(buttonClose->GetNode(), TutController_CloseBag::AnchorClose);
}

void PopupBattleBagPick::TrySetupCloseBagTutorial() {
    TutManager* tut = Tut();
    // Called from many places, such as after a placement, a recycle, a merge or an expansion, and
    // does nothing until the last offer is gone. Callers need not check the list themselves.
    if (!tut || _skillCellRevealMode || HasRemainingPickListOffers()) return;
    if (!tut->IsCompleted(TutorialId::TUT_DragItem)) return;
    const bool open = tut->IsShowingTut(TutorialId::TUT_CloseBag);
    // A lesson that is already open skips the opening tests and goes on to be bound to the button
    // again, so repeated calls are harmless to it.
    if (!open && !tut->CanOpenTut(TutorialId::TUT_CloseBag)) return;
    // The merge or crowded-bag lesson keeps the close button hidden and must not be cut short: this one waits
    // until it ends.
    if (!open && (tut->IsShowingTut(TutorialId::TUT_MergeItem) || tut->IsShowingTut(TutorialId::TUT_FullBag))) return;
    ShowPickPopupCloseButton();
    PreRegisterCloseBagTutorialAnchor();
    if (open || tut->CheckOpenTut(TutorialId::TUT_CloseBag))
        if (TutController_CloseBag* lesson = tut->GetCloseBagTutController())
            lesson->BindCloseButton(buttonClose.Get());
}

void PopupBattleBagPick::NotifyCloseBagTutorialPopupClosed() {
    // Completes the lesson only if it is showing; a close at any other time leaves its state
    // alone.
    if (TutManager* tut = Tut(); tut && tut->IsShowingTut(TutorialId::TUT_CloseBag))
        tut->CompleteTut(TutorialId::TUT_CloseBag);
}

// ---- merging two items

void PopupBattleBagPick::CheckShowTutMergeItem() {
    TutManager* tut = Tut();
    if (!tut || _skillCellRevealMode || tut->IsCompleted(TutorialId::TUT_MergeItem)) return;
    // Merge waits until the drag lesson is completed and gives way to a close lesson in progress,
    // which would otherwise lose the button it points at when this method hides it.
    if (!tut->IsCompleted(TutorialId::TUT_DragItem) || tut->IsShowingTut(TutorialId::TUT_DragItem) ||
        tut->IsShowingTut(TutorialId::TUT_CloseBag))
        return;
    // Without a pair the player could not finish the lesson while the close button is hidden, so
    // the pair is confirmed before anything opens. A lesson already showing passes on and is bound
    // again.
    if (!HasMergeablePairInQueueAndRewardOwnerBag(BattleBagManager::ExistingInstance())) return;
    if (!tut->IsShowingTut(TutorialId::TUT_MergeItem) && !tut->CheckOpenTut(TutorialId::TUT_MergeItem)) return;
    SetCloseButtonShown(false);
    TrySetupMergeItemTutorial();
}

BattleBagGridRef PopupBattleBagPick::RewardOwnerBagGrid(const BattleBagManager* mgr) const {
    BattleBagGridRef grid;
    // The owner's bag from the manager comes first. The grid on screen is the fallback, and the
    // result is null when there is neither.
    if (mgr && mgr->TryGetGrid(OwnerOrMainPlayer(), grid) && grid) return grid;
    return gridView ? gridView->GridRef() : nullptr;
}

bool PopupBattleBagPick::HasMergeablePairInQueueAndRewardOwnerBag(const BattleBagManager* mgr) const {
    if (!mgr) mgr = BattleBagManager::ExistingInstance();
    if (!mgr) return false;
    // Looks for a pair in three places: among the offers, between an offer and the bag, and within
    // the bag. Starting j at i + 1 tests each pair once and keeps an item from matching itself:
    // three offers give (0,1), (0,2) and (1,2).
    const int count = _pendingOffers.Count();
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j) {
            const BattleBagItemRef& a = _pendingOffers.At(i);
            const BattleBagItemRef& b = _pendingOffers.At(j);
            if (a && b && a->Config() && b->Config() && BattleBagManager::CanMerge(a.get(), b.get())) return true;
        }
    // The offers have been compared by now, so a missing bag rules out only the pairs that need
    // one.
    const BattleBagGridRef grid = RewardOwnerBagGrid(mgr);
    if (!grid) return false;
    const std::vector<BattleBagItemRef>& items = grid->Data().items;
    for (int i = 0; i < count; ++i)
        for (const BattleBagItemRef& item : items)
            if (_pendingOffers.At(i) && item && BattleBagManager::CanMerge(_pendingOffers.At(i).get(), item.get()))
                return true;
    for (size_t i = 0; i < items.size(); ++i)
        for (size_t j = i + 1; j < items.size(); ++j)
            if (items[i] && items[j] && BattleBagManager::CanMerge(items[i].get(), items[j].get())) return true;
    return false;
}

void PopupBattleBagPick::TrySetupMergeItemTutorial() {
    if (TutManager* tut = Tut())
        if (TutController_MergeItem* lesson = tut->GetMergeItemTutController()) BindMergeItemTutorialStep(lesson);
}

void PopupBattleBagPick::BindMergeItemTutorialStep(TutController_MergeItem* controller) {
    if (!controller) return;
    // The grid view is refreshed first because the search below finds bag items by uid among its
    // views. If no pair with views turns up, the lesson keeps whatever it was bound to.
    if (gridView) gridView->Refresh();
    UI_BattleBagItemView* source = nullptr;
    UI_BattleBagItemView* target = nullptr;
    if (TryPickMergeTutorialPair(source, target)) controller->BindMergePair(source, target);
}

UI_BattleBagItemView* PopupBattleBagPick::GetPickOfferViewAtRow(int rowIndex) const {
    // Null covers a row out of range, a row without a view and an offer already placed in the bag,
    // so callers can walk the rows by index and test just the result.
    if (rowIndex < 0 || rowIndex >= PickRowCount()) return nullptr;
    UI_BattleBagItemView* view = RowItemView(PickRowAt(rowIndex));
    return IsWaitingOffer(view) ? view : nullptr;
}

bool PopupBattleBagPick::TryPickMergeTutorialPairFromPickQueue(const BattleBagManager* mgr,
                                                               UI_BattleBagItemView*& source,
                                                               UI_BattleBagItemView*& target) const {
    (void)mgr;
    // The earlier row becomes the source and the later one the target. Both are cleared first, so
    // they are null whenever this returns false.
    source = target = nullptr;
    for (int i = 0; i < PickRowCount(); ++i) {
        UI_BattleBagItemView* first = GetPickOfferViewAtRow(i);
        if (!first || !first->Data()) continue;
        for (int j = i + 1; j < PickRowCount(); ++j) {
            UI_BattleBagItemView* second = GetPickOfferViewAtRow(j);
            if (second && second->Data() && BattleBagManager::CanMerge(first->Data().get(), second->Data().get())) {
                source = first;
                target = second;
                return true;
            }
        }
    }
    return false;
}

bool PopupBattleBagPick::TryPickMergeTutorialPair(UI_BattleBagItemView*& source, UI_BattleBagItemView*& target) const {
    const BattleBagManager* mgr = BattleBagManager::ExistingInstance();
    // Same order as HasMergeablePairInQueueAndRewardOwnerBag, but this search needs views to point
    // at. A pair that exists in the data can therefore still give false here when one of its items
    // has no view.
    if (TryPickMergeTutorialPairFromPickQueue(mgr, source, target)) return true;
    source = target = nullptr;
    const BattleBagGridRef grid = RewardOwnerBagGrid(mgr);
    if (!grid || !gridView) return false;
    const std::vector<BattleBagItemRef>& items = grid->Data().items;
    for (int i = 0; i < PickRowCount(); ++i) {
        UI_BattleBagItemView* offer = GetPickOfferViewAtRow(i);
        if (!offer || !offer->Data()) continue;
        for (const BattleBagItemRef& item : items) {
            UI_BattleBagItemView* view = nullptr;
            // An offer is the source and the bag item the target, so the lesson shows a drag from
            // the list into the bag. A match whose bag item has no view is passed over and the
            // search goes on.
            if (item && BattleBagManager::CanMerge(offer->Data().get(), item.get()) &&
                gridView->TryGetItemView(item->uid, view) && view) {
                source = offer;
                target = view;
                return true;
            }
        }
    }
    for (size_t i = 0; i < items.size(); ++i)
        for (size_t j = i + 1; j < items.size(); ++j) {
            if (!items[i] || !items[j] || !BattleBagManager::CanMerge(items[i].get(), items[j].get())) continue;
            UI_BattleBagItemView* first = nullptr;
            UI_BattleBagItemView* second = nullptr;
            if (gridView->TryGetItemView(items[i]->uid, first) && first &&
                gridView->TryGetItemView(items[j]->uid, second) && second) {
                source = first;
                target = second;
                return true;
            }
        }
    return false;
}

void PopupBattleBagPick::NotifyMergeItemTutorialDragBegan() {
    if (TutManager* tut = Tut())
        if (TutController_MergeItem* lesson = tut->GetMergeItemTutController()) lesson->OnMergeDragBegan();
}

void PopupBattleBagPick::NotifyMergeItemTutorialDragEnded() {
    if (TutManager* tut = Tut())
        if (TutController_MergeItem* lesson = tut->GetMergeItemTutController()) lesson->OnMergeDragEnded();
}

void PopupBattleBagPick::NotifyPlayerPickPopupMergeCompleted() {
    TutManager* tut = Tut();
    if (!tut) return;
    // Any merge in the popup arrives here, and it completes the lesson only when that is showing.
    // The checks below run in either case.
    if (tut->IsShowingTut(TutorialId::TUT_MergeItem)) {
        tut->CompleteTut(TutorialId::TUT_MergeItem);
        ShowPickPopupCloseButton();
    }
    // Follows the completion because the crowded-bag lesson requires merge to be completed. It may
    // open in this same call and hide the close button that was just shown.
    CheckShowTutFullBag();
    // The list may have emptied while the merge lesson was open.
    TrySetupCloseBagTutorial();
}

void PopupBattleBagPick::CloseMergeItemTutorialWithoutPair() {
    TutManager* tut = Tut();
    if (!tut || !tut->IsShowingTut(TutorialId::TUT_MergeItem)) return;
    // Runs after each recycle. While some pair is left the lesson carries on and is bound to it,
    // as the recycled item may have been one it pointed at.
    if (HasMergeablePairInQueueAndRewardOwnerBag(BattleBagManager::ExistingInstance())) {
        TrySetupMergeItemTutorial();
        return;
    }
    // A recycle took one of the pair: the lesson waits for a pick that has one, and the popup can be closed.
    tut->CloseTutUncompleted(TutorialId::TUT_MergeItem);
    // If the close lesson is still to come the button stays hidden here, and the call below shows
    // it once no offers remain.
    if (!ShouldHideCloseUntilCloseBagTutorial()) ShowPickPopupCloseButton();
    TrySetupCloseBagTutorial();
}

// ---- recycling and expanding a crowded bag

void PopupBattleBagPick::IncrementBattleBagPickOpenCountForFullBagTutorial() {
    // Counting stops once the lesson is completed, and nothing is counted when there is no
    // tutorial manager, since Completed then answers true.
    if (Completed(TutorialId::TUT_FullBag)) return;
    GameManager* game = GameManager::Instance();
    PlayerModel* model = game ? game->PlayerModel() : nullptr;
    if (model) ++model->playerData.TutorialBattleBagPickOpenCount;
}

bool PopupBattleBagPick::HasRecyclableItemForFullBagTutorial() const {
    return FindLowestRecycleValueItemForFullBagTutorial() != nullptr;
}

UI_BattleBagItemView* PopupBattleBagPick::FindLowestRecycleValueItemForFullBagTutorial() const {
    UI_BattleBagItemView* best = nullptr;
    int bestValue = std::numeric_limits<int>::max();
    auto consider = [&](UI_BattleBagItemView* view, int value) {
        // The comparison is strict, so on a tie the first one seen stays, and offers are seen
        // before bag items. Offers worth 4 and 0 with bag items worth 4 and 2 give the 2; without
        // that 2, the offer worth 4 wins over the bag item worth 4. Zero is not accepted.
        if (value > 0 && value < bestValue) {
            best = view;
            bestValue = value;
        }
    };
    for (int i = 0; i < PickRowCount(); ++i) {
        UI_BattleBagItemView* offer = GetPickOfferViewAtRow(i);
        // An offer is ranked by its own price because it is in no grid yet. A bag item is ranked
        // by its effective value, which is worked out with the grid it lies in.
        if (offer && offer->Data() && offer->Data()->Config() && !IsRoomKey(offer->Data().get()))
            consider(offer, offer->Data()->GetPriceItem());
    }
    const BattleBagGridRef grid = RewardOwnerBagGrid(BattleBagManager::ExistingInstance());
    if (grid && gridView)
        for (const BattleBagItemRef& item : grid->Data().items) {
            UI_BattleBagItemView* view = nullptr;
            // A bag item without a view is skipped even if it is the cheapest, because the lesson
            // needs a view to point at.
            if (!item || !item->Config() || IsRoomKey(item.get()) || !gridView->TryGetItemView(item->uid, view) ||
                !view)
                continue;
            consider(view, BattleBagEffectiveCoin::GetEffectiveCoinValue(grid.get(), item.get()));
        }
    return best;
}

void PopupBattleBagPick::CheckShowTutFullBag() {
    TutManager* tut = Tut();
    if (!tut || _skillCellRevealMode || tut->IsCompleted(TutorialId::TUT_FullBag)) return;
    if (!tut->IsCompleted(TutorialId::TUT_MergeItem)) return;
    for (TutorialId other : {TutorialId::TUT_DragItem, TutorialId::TUT_CloseBag, TutorialId::TUT_MergeItem})
        if (tut->IsShowingTut(other)) return;
    // The tests for the expansion, the opening count and the cost guard only the opening. A lesson
    // already open skips them and is just bound again, provided there is still something to
    // recycle.
    const bool open = tut->IsShowingTut(TutorialId::TUT_FullBag);
    if (!open && !tut->CanOpenTut(TutorialId::TUT_FullBag)) return;
    if (!HasRecyclableItemForFullBagTutorial()) return;
    if (!open) {
        // It ends only with an expansion: never where the bag cannot grow (a side-mode run, the last tier).
        if (!CanOfferBagExpansion()) return;
        const PlayerModel* model = GameManager::Instance() ? GameManager::Instance()->PlayerModel() : nullptr;
        // The current opening is already counted, so with a minimum of 3 the third opening is the
        // first that can pass.
        if (!model || model->playerData.TutorialBattleBagPickOpenCount < FullBagTutorialMinOpenCount) return;
        // An expansion bought earlier raised the next one's cost: the lesson waits for a pick where it can end.
        if (!CanPayFullBagTutorialExpansionAfterRecycle()) return;
        if (!tut->CheckOpenTut(TutorialId::TUT_FullBag)) return;
        RefreshUpgradeUi();
    }
    SetCloseButtonShown(false);
    TrySetupFullBagTutorial();
}

bool PopupBattleBagPick::CanPayFullBagTutorialExpansionAfterRecycle() const {
    PlayerInstance* owner = OwnerOrMainPlayer();
    std::optional<BattleBagUpgradeTier> tier;
    if (!TryGetNextUpgradeTier(owner, BattleBagManager::ExistingInstance(), tier)) return false;
    // When the expansion can be bought without scrap, the run's recycle total does not matter.
    if (CanBuyBagExpansionWithoutScrap(owner)) return true;
    const UI_BattleBagItemView* source = FindLowestRecycleValueItemForFullBagTutorial();
    // Adds what one item would bring, the same one the recycle step points at. With 5 in the run
    // total and an item worth 3, a cost of 8 passes and a cost of 9 does not. No item counts as 0.
    const int scrap = source && source->Data() ? BuildingRecycleRunState::GetValueFromItem(source->Data().get()) : 0;
    return BuildingRecycleRunState::TotalResource() + scrap >= tier->RecycleCost;
}

void PopupBattleBagPick::TrySetupFullBagTutorial() {
    TutManager* tut = Tut();
    TutController_FullBag* lesson = tut ? tut->GetFullBagTutController() : nullptr;
    if (!lesson) return;
    // Binds whichever step the lesson is on, so it can be called after any change, such as rows
    // settling or a resource landing. Steps not listed need no binding from the popup.
    switch (lesson->CurrentStepIndex()) {
    case TutController_FullBag::StepIndexExpandIntro:
    case TutController_FullBag::StepIndexExpandAction:
        BindFullBagTutorialExpandStep(lesson);
        break;
    case TutController_FullBag::StepIndexRecycle:
        BindFullBagTutorialRecycleStep(lesson);
        break;
    default:
        break;
    }
}

void PopupBattleBagPick::RegisterFullBagTutorialAnchor(const std::string& anchorId, engine::Node* host) {
    if (anchorId.empty() || !host) return;
    TutorialAnchor::Ensure(*host, anchorId);
}

void PopupBattleBagPick::BindFullBagTutorialExpandStep(TutController_FullBag* controller) {
    // Runs before the null test because it may be what provides the button.
    EnsureUpgradeBagButton();
    if (!controller || !buttonUpgradeBag) return;
    // Both conditions are needed. With a cost of 8, a total of 5 and 3 still flying, the purchase
    // fails now but will succeed on landing, when CoRecycleFlyGrant calls back into this step.
    // With nothing in flight no such callback would come.
    if (controller->CurrentStepIndex() == TutController_FullBag::StepIndexExpandAction && !CanBuyBagExpansion() &&
        _recycleGrantsInFlight == 0) {
        // The expansion cannot be paid, and no recycled resource is on its way: the lesson ends here rather than
        // keep the popup from closing.
        controller->FinishCloseTutorial();
        ShowPickPopupCloseButton();
        RefreshUpgradeUi();
        TrySetupCloseBagTutorial();
        return;
    }
    // The anchor is put on the button before the step is told to look for it by the same id.
    RegisterFullBagTutorialAnchor(TutController_FullBag::AnchorExpand, &buttonUpgradeBag->GetNode());
    RefreshUpgradeUi();
    controller->RefreshCurrentStepAnchor(TutController_FullBag::AnchorExpand, {}, -1, -1);
}

void PopupBattleBagPick::BindFullBagTutorialRecycleStep(TutController_FullBag* controller) {
    if (!controller || !recycleBox) return;
    if (gridView) gridView->Refresh();
    // With nothing left to recycle, the step keeps its present binding.
    if (UI_BattleBagItemView* source = FindLowestRecycleValueItemForFullBagTutorial())
        controller->BindRecyclePair(source, recycleBox.Get());
}

void PopupBattleBagPick::NotifyFullBagTutorialDragBegan(UI_BattleBagItemView* source) {
    if (TutManager* tut = Tut())
        if (TutController_FullBag* lesson = tut->GetFullBagTutController()) lesson->OnRecycleDragBegan(source);
}

void PopupBattleBagPick::NotifyFullBagTutorialDragEnded(UI_BattleBagItemView* source, bool placedInBagFromLoot) {
    if (TutManager* tut = Tut())
        if (TutController_FullBag* lesson = tut->GetFullBagTutController())
            lesson->OnRecycleDragEnded(source, placedInBagFromLoot);
}

void PopupBattleBagPick::NotifyFullBagTutorialItemRecycled() {
    TutManager* tut = Tut();
    TutController_FullBag* lesson = tut ? tut->GetFullBagTutController() : nullptr;
    // A recycle during any other step does not advance the lesson, so dropping several items in a
    // row completes this step once.
    if (lesson && lesson->CurrentStepIndex() == TutController_FullBag::StepIndexRecycle) lesson->CompleteRecycleStep();
}

void PopupBattleBagPick::NotifyFullBagTutorialUpgradeCompleted() {
    TutManager* tut = Tut();
    TutController_FullBag* lesson = tut ? tut->GetFullBagTutController() : nullptr;
    // An expansion bought outside the action step leaves the lesson untouched.
    if (!lesson || lesson->CurrentStepIndex() != TutController_FullBag::StepIndexExpandAction) return;
    lesson->CompleteExpandStep();
    // Comes after the step is completed, since the button stays hidden while the lesson is
    // showing. The close lesson is tried last for the same reason.
    ShowPickPopupCloseButton();
    RefreshUpgradeUi();
    TrySetupCloseBagTutorial();
}

bool PopupBattleBagPick::IsFullBagTutorialBlockingExpandClick() {
    TutManager* tut = Tut();
    if (!tut || !tut->IsShowingTut(TutorialId::TUT_FullBag)) return false;
    TutController_FullBag* lesson = tut->GetFullBagTutController();
    // During the lesson the expand button works in the action step alone. A lesson that is showing
    // without a controller blocks it too, as its step cannot be known.
    return !lesson || lesson->CurrentStepIndex() != TutController_FullBag::StepIndexExpandAction;
}

bool PopupBattleBagPick::ShouldShowFullBagExpandCostInRed() {
    TutManager* tut = Tut();
    TutController_FullBag* lesson = tut ? tut->GetFullBagTutController() : nullptr;
    // Tied to the intro step alone, so the colour changes with the lesson's step and not with what
    // the player can pay.
    return lesson && lesson->CurrentStepIndex() == TutController_FullBag::StepIndexExpandIntro;
}

// The expand button's block and its cost colour depend on the lesson's state, so the upgrade
// interface is drawn again when the lesson closes.
void PopupBattleBagPick::OnFullBagTutorialClosing() { RefreshUpgradeUi(); }

} // namespace marlow
