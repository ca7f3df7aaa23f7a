// Recycling in the pick popup: an offer or a bag item dropped on the recycle box turns into the run's recycle
// resource, which flies to the run total and is credited when it lands; what is still offered at the close flies
// into the box (after the confirming tap, and before a craft) or, on any other hide, is recycled at once.
#include <fmt/format.h>

#include "battlebag/battle_bag_craft.h"
#include "battlebag/battle_bag_item_so.h"
#include "battlebag/view/popup_battle_bag_pick.h"
#include "battlebag/view/ui_battle_bag_grid_view.h"
#include "battlebag/view/ui_battle_bag_item_view.h"
#include "engine/anim/tween.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/core/spawn.h"
#include "foundation/sound/sound_manager.h"
#include "rooms/lockkey/lock_key_room_controller.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/widgets.h"

namespace marlow {

using engine::ui::RectTransform;

namespace {

// The source tag handed on with each credit, naming what caused it. Both drop recycles use
// DragSource. CloseSource is shared by the animated close and by RecycleAllRemainingOffersOnClose,
// so the two ways of clearing the queue at a close report under the same tag.
constexpr const char* DragSource = "drag";
constexpr const char* CloseSource = "popup_close";

void PlayRecycleSound() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySoundFX(SoundFXID::SOUND_FX_RecycleItem);
}

// Returns null for a missing view, a view without data, an item without a definition and a room
// key alike. Callers use the result as a plain yes or no: null means the item must not be recycled
// from a drop.
const BattleBagItemSO* RecyclableDefinition(const UI_BattleBagItemView* view) {
    const BattleBagItemSO* definition = view && view->Data() ? view->Data()->Config() : nullptr;
    return definition && !definition->IsRoomKey() ? definition : nullptr;
}

// Averages the four world corners, so the result is the visual middle whatever the pivot is.
// Corners (0,0), (0,2), (4,2) and (4,0) sum to (8,4) and give (2,1).
glm::vec3 WorldCenter(const RectTransform& rect) {
    glm::vec3 sum(0);
    for (const glm::vec3& corner : rect.WorldCorners())
        sum += corner;
    return sum / 4.0f;
}

bool IsMainPlayer(const PlayerInstance* player) {
    GamePlayManager* run = GamePlayManager::Instance();
    return player && run && run->MainPlayer() == player;
}

// A room key has no part in the recycle total. Both paths that clear the queue at a close report
// it here instead, and the report goes through only when the owner is the run's main player; for
// any other owner, or without a run, nothing happens.
void ReportRoomKeyCollected(PlayerInstance* owner) {
    if (!IsMainPlayer(owner)) return;
    LockKeyRoomController::OnMainPlayerKeyCollectedFromLoot(owner);
}

} // namespace

// ---- the drop test and the two drop recycles

bool PopupBattleBagPick::IsDragOverRecycleBox(UI_BattleBagItemView* itemView,
                                              const engine::input::PointerEvent& /*eventData*/) const {
    // The test uses the centre of the dragged visual, not the pointer, which is why the event is
    // ignored. An item held by its edge therefore counts by where its middle is.
    RectTransform* drag = itemView ? itemView->DragVisualRect() : nullptr;
    if (!recycleBox || !drag) return false;
    // Padding below zero is raised to zero, so the setting can widen the hit area but not shrink
    // it: 20 adds 20 pixels, -10 acts like 0.
    return ScreenPointInRectScreenExpanded(recycleBox.Get(), GetRectScreenCenter(drag),
                                           std::max(0.0f, recycleBoxHitPaddingPx));
}

bool PopupBattleBagPick::TryRecyclePickOfferFromScreen(UI_BattleBagItemView* offerView,
                                                       const engine::input::PointerEvent& eventData) {
    // Tested where the offer's ghost is at the release, as the box lit it.
    return WouldRecyclePickOfferFromScreen(offerView, eventData) && RecyclePickOffer(offerView, DragSource);
}

// Every refusal comes before the first change, so a false return leaves the offer, the lists and
// the totals as they were and the caller can treat the drop as not handled.
bool PopupBattleBagPick::RecyclePickOffer(UI_BattleBagItemView* offerView, const std::string& source) {
    if (!offerView || !offerView->IsPickListOffer() || offerView->IsPickOfferPlacedInBag()) return false;
    if (!RecyclableDefinition(offerView)) return false;
    // Item and value are read before the row is taken out of the loot, because the value and the
    // item id are still needed for the grant further down.
    const BattleBagItemRef item = offerView->Data();
    const int value = BuildingRecycleRunState::GetValueFromItem(item.get());
    // A worthless item is refused unless it may be discarded for nothing. In that case it goes
    // through the same removal, but no flight or grant is queued for it.
    if (value <= 0 && !CanDiscardWithoutRecycleValue(item.get())) return false;
    int index = -1;
    PickRow* row = nullptr;
    // One index serves both lists, so the pending offers and the spawned rows must keep the same
    // order and be shortened together. The row pointer is read before the erase, which would
    // otherwise shift another row into that slot. When no row matches, the row stays null and the
    // view alone is passed to the removal.
    if (TryFindPickRowIndexForOffer(offerView, index)) {
        if (index < _pendingOffers.Count()) _pendingOffers.RemoveAt(index);
        row = _spawnedPickRows[size_t(index)].Get();
        _spawnedPickRows.erase(_spawnedPickRows.begin() + index);
    }
    // The rest of the drag's end must not fly the view back to the list.
    offerView->AcknowledgePickOfferQueueMergeCommitted();
    RemovePickRowFromLoot(row, offerView);
    RebuildPickListHorizontalLayout();
    RefreshCoins();
    PlayRecycleSound();
    // Queued before the lesson is told of the recycle: if that moves the lesson to its expand
    // step, the grant already counts as in flight and the step is not ended for lack of resource.
    if (value > 0) QueueRecycleResourceFlyGrant(value, source, item->itemId);
    NotifyFullBagTutorialItemRecycled();
    CloseMergeItemTutorialWithoutPair();
    // The last offer may have gone: the close-bag lesson's turn.
    TrySetupCloseBagTutorial();
    return true;
}

bool PopupBattleBagPick::TryRecycleBagItemFromScreen(UI_BattleBagItemView* itemView,
                                                     const engine::input::PointerEvent& eventData) {
    return WouldRecycleBagItemFromScreen(itemView, eventData) && RecycleBagItem(itemView, DragSource);
}

// Accepts only a bag item that is being dragged at this moment. Offers are turned away because
// their removal also has to update the pick list, which RecyclePickOffer does.
bool PopupBattleBagPick::RecycleBagItem(UI_BattleBagItemView* itemView, const std::string& source) {
    if (!itemView || itemView->IsPickListOffer() || !itemView->IsDragging()) return false;
    if (!RecyclableDefinition(itemView)) return false;
    // Read before CompleteRecycleFromBag ends the item's drag, since the grant below still needs
    // the value and the id.
    const BattleBagItemRef item = itemView->Data();
    const int value = BuildingRecycleRunState::GetValueFromItem(item.get());
    if (value <= 0 && !CanDiscardWithoutRecycleValue(item.get())) return false;
    // The item was lifted out of the grid when its drag began; ending the drag as a recycle leaves it out.
    itemView->CompleteRecycleFromBag();
    RefreshCoins();
    PlayRecycleSound();
    if (value > 0) QueueRecycleResourceFlyGrant(value, source, item->itemId);
    NotifyFullBagTutorialItemRecycled();
    CloseMergeItemTutorialWithoutPair();
    return true;
}

// ---- the resource's flight and its grant

void PopupBattleBagPick::QueueRecycleResourceFlyGrant(int amount, std::string source, std::string itemId) {
    if (amount <= 0) return;
    // Counted before the routine starts, so there is no moment when a recycled amount is neither
    // credited nor counted. BindFullBagTutorialExpandStep relies on this to tell "cannot pay" from
    // "cannot pay yet".
    ++_recycleGrantsInFlight;
    StartRoutine(CoRecycleFlyGrant(amount, std::move(source), std::move(itemId)));
}

// The strings are taken by value because the routine suspends during the flight; references to the
// caller's strings could be dangling by the time the grant is made.
engine::Routine PopupBattleBagPick::CoRecycleFlyGrant(int amount, std::string source, std::string itemId) {
    // Credited when the flight lands (at once when it cannot be shown).
    co_await CoPlayRecycleResourceFly(amount);
    // The count drops and the resource is credited before the interface and the lesson look at
    // either. With two recycles in flight, the first landing leaves the count at 1, so a lesson
    // that still cannot pay keeps waiting for the second.
    _recycleGrantsInFlight = std::max(0, _recycleGrantsInFlight - 1);
    BuildingRecycleRunState::GrantResource(amount, source, itemId);
    RefreshUpgradeUi();
    // The crowded-bag lesson's expand step waited for this resource.
    TrySetupFullBagTutorial();
}

// The popup manager's rect is preferred so that flying items are not children of the popup's own
// rows or panels. Without it the popup's own rect is used, and the result can still be null, which
// callers check.
RectTransform* PopupBattleBagPick::GetRecycleFlyLayer() const {
    if (PopupManagerHUD* popups = PopupManagerHUD::Instance())
        if (auto* layer = popups->GetNode().Get<RectTransform>()) return layer;
    return GetNode().Get<RectTransform>();
}

engine::Routine PopupBattleBagPick::CoPlayRecycleResourceFly(int amount) {
    // Each early return here simply finishes the routine, so the awaiting caller carries on to its
    // grant. A missing box, label, sprite or layer costs the picture, not the resource.
    if (amount <= 0 || !recycleBox || !textTotalRecycle) co_return;
    engine::render::Region sprite;
    const glm::vec2 size(recycleCollectFlySize);
    // The picture is chosen in order: the configured fly sprite, then the closed box's image, then
    // the image on the box itself. The last two are used as they are, without asking for a picture
    // of the given size.
    if (!recycleCollectFlySprite.empty())
        sprite = kit::Picture(recycleCollectFlySprite, size);
    else if (auto* closed = recycleBoxImageClose ? recycleBoxImageClose->Get<engine::ui::Image>() : nullptr)
        sprite = closed->Sprite;
    else if (auto* own = recycleBox->GetNode().Get<engine::ui::Image>())
        sprite = own->Sprite;
    RectTransform* layer = GetRecycleFlyLayer();
    auto* totalRect = textTotalRecycle->GetNode().Get<RectTransform>();
    if (!sprite || !layer || !totalRect) co_return;
    const glm::vec3 from = WorldCenter(*recycleBox);
    const glm::vec3 to = WorldCenter(*totalRect);

    engine::Node& fly = layer->GetNode().AddChild("RecycleCollectFly");
    RectTransform::Of(fly).SetSizeDelta(size);
    auto& image = fly.Add<engine::ui::Image>();
    image.Sprite = sprite;
    image.PreserveAspect = true;
    // The icon crosses the popup's buttons on its way and must not catch the clicks meant for
    // them.
    image.RaycastTarget = false;
    fly.SetWorldPosition(from);
    // The node may be destroyed while the routine is suspended, so after the await it is reached
    // through this reference and not through the plain one.
    engine::Ref<engine::Node> flyRef(fly);
    // Not awaited: the shrink runs beside the move below with the same duration, and waiting for
    // the move covers both.
    engine::tween::Scale(fly, recycleCollectFlyEndScale, recycleCollectFlyDuration)
        .SetEase(engine::tween::Ease::InQuad)
        .RealTime()
        .SetLink(fly);
    co_await engine::tween::Move(fly, to, recycleCollectFlyDuration)
        .SetEase(engine::tween::Ease::InOutQuad)
        .RealTime()
        .SetLink(fly);
    if (engine::Node* node = flyRef.Get()) node->Destroy();
}

// ---- the gain label over the box

void PopupBattleBagPick::SetRecycleGainPreview(int recycleValue) {
    if (!textRecycleGainPreview) return;
    // Zero or less hides the label. Going 0, 5, 8, 0 shows "+ 5" with the slide, changes the text
    // to "+ 8" without a new slide, then hides it.
    const bool show = recycleValue >= 1;
    engine::ui::Label& label = *textRecycleGainPreview;
    if (show) {
        label.Style.RichText = true;
        label.SetText(fmt::format("+ {} <sprite name=\"recycle\">", recycleValue));
    }
    // A label already shown only changes its number.
    if (label.GetNode().ActiveSelf() == show) return;
    auto* rect = label.GetNode().Get<RectTransform>();
    // A slide still running from an earlier showing would keep writing the position and fight the
    // reset to the start height below.
    if (rect) engine::tween::Kill(rect);
    label.GetNode().SetActive(show);
    if (!show || !rect) return;
    rect->SetAnchoredPosition({rect->AnchoredPosition().x, RecycleGainPreviewStartY});
    engine::tween::MoveAnchored(*rect, glm::vec2(rect->AnchoredPosition().x, RecycleGainPreviewEndY),
                                RecycleGainPreviewMoveDuration)
        .SetEase(engine::tween::Ease::OutBack)
        .RealTime();
}

// ---- the queue flying into the box

engine::Routine PopupBattleBagPick::CoAnimateQueueRecycleAndGrant(std::string grantSource,
                                                                  bool unlockInteractionAtEnd) {
    SetPanelInteractionLocked(true);
    SetRecycleBoxHighlight(true);
    PlayerInstance* owner = OwnerOrMainPlayer();
    engine::Ref<PlayerInstance> ownerRef(owner);
    int total = 0;
    // Rows and pending offers are emptied before the first await. If the popup hides during the
    // flight, RecycleAllRemainingOffersOnClose finds no pending offers, so the same items are not
    // valued a second time.
    std::vector<engine::Ref<PickRow>> rows = std::move(_spawnedPickRows);
    _spawnedPickRows.clear();
    _pendingOffers.Clear();
    RectTransform* layer = GetRecycleFlyLayer();
    std::vector<engine::Ref<engine::Node>> flying;
    for (const engine::Ref<PickRow>& rowRef : rows) {
        PickRow* row = rowRef.Get();
        if (!row) continue;
        UI_BattleBagItemView* view = RowItemView(row);
        const BattleBagItemSO* definition = view && view->Data() ? view->Data()->Config() : nullptr;
        if (!definition) {
            Despawn(*row);
            continue;
        }
        // A key is reported and adds nothing to the total, but it still flies into the box with
        // the rest. Items worth 3 and 5 plus one key give a total of 8 and three flying views.
        if (definition->IsRoomKey())
            ReportRoomKeyCollected(owner);
        else
            total += BuildingRecycleRunState::GetValueFromItem(view->Data().get());
        // The view moves to the fly layer before its row is despawned, so it does not go away with
        // the row. Where the row is the view's own node there is nothing separate to despawn;
        // CoFlyQueueItemsToRecycle destroys it when it lands.
        if (layer && view->GetNode().Get<RectTransform>()) {
            view->GetNode().SetParent(&layer->GetNode(), true);
            flying.emplace_back(view->GetNode());
            if (row != &view->GetNode()) Despawn(*row);
        } else {
            Despawn(*row);
        }
    }
    RebuildPickListHorizontalLayout();
    RefreshCoins();
    co_await CoFlyQueueItemsToRecycle(std::move(flying));
    SetRecycleBoxHighlight(false);
    // The whole batch gets one icon and one grant, which is why the item id is empty. A batch
    // worth nothing, such as keys alone, skips both.
    if (total > 0) {
        co_await CoPlayRecycleResourceFly(total);
        BuildingRecycleRunState::GrantResource(total, grantSource, "");
        RefreshUpgradeUi();
    }
    if (unlockInteractionAtEnd) SetPanelInteractionLocked(false);
}

engine::Routine PopupBattleBagPick::CoFlyQueueItemsToRecycle(std::vector<engine::Ref<engine::Node>> flyingItemRoots) {
    if (flyingItemRoots.empty() || !recycleBox) co_return;
    const glm::vec3 target = WorldCenter(*recycleBox);
    for (size_t k = 0; k < flyingItemRoots.size(); ++k) {
        engine::Node* item = flyingItemRoots[k].Get();
        if (!item) continue;
        engine::Ref<engine::Node> itemRef(*item);
        const bool first = k == 0;
        auto sequence = engine::tween::Sequence();
        // Each item waits one stagger longer than the one before. With a stagger of 0.1 the third
        // item (k = 2) sets off after 0.2.
        if (k > 0) sequence.AppendInterval(queueRecycleFlyStagger * float(k));
        sequence.Append(
            engine::tween::Move(*item, target, queueRecycleFlyDuration).SetEase(engine::tween::Ease::InQuad));
        sequence.Join(
            engine::tween::Scale(*item, item->LocalScale() * recycleCollectFlyEndScale, queueRecycleFlyDuration)
                .SetEase(engine::tween::Ease::InQuad));
        sequence
            .OnComplete([itemRef, first] {
                // Only the item in the first slot carries the sound, so a batch does not play it
                // once for each item.
                if (first) PlayRecycleSound();
                if (engine::Node* node = itemRef.Get()) node->Destroy();
            })
            .RealTime()
            .SetLink(*item);
    }
    // Waits by the clock for the last landing, so an item destroyed on the way cannot hold the
    // routine up. Three items with a stagger of 0.1 and a flight of 0.5 take 0.1 * 2 + 0.5 = 0.7.
    // The empty check at the top keeps n at 1 or more.
    const float n = float(flyingItemRoots.size());
    co_await engine::RealSeconds(queueRecycleFlyStagger * (n - 1) + queueRecycleFlyDuration);
}

// ---- closing with the queue recycled

void PopupBattleBagPick::BeginCloseWithQueueRecycle(bool completingCloseBagTutorial) {
    // A second request while the queue is still flying is dropped, so repeated taps do not start a
    // second close.
    if (!_closeQueueRecycleRoutine.Done()) return;
    _closeQueueRecycleRoutine = StartRoutine(CoCloseWithQueueRecycle(completingCloseBagTutorial));
}

engine::Routine PopupBattleBagPick::CoCloseWithQueueRecycle(bool completingCloseBagTutorial) {
    co_await CoAnimateQueueRecycleAndGrant(CloseSource, true);
    // The handle is cleared before the close, so if closing leads to StopCloseQueueRecycleRoutine,
    // that method sees nothing running and does not stop this routine from within itself.
    _closeQueueRecycleRoutine = {};
    CloseWithSound();
    if (completingCloseBagTutorial) NotifyCloseBagTutorialPopupClosed();
}

void PopupBattleBagPick::StopCloseQueueRecycleRoutine() {
    // With no close running this leaves the lock and the highlight alone, as something else may
    // have set them. Otherwise both are undone here, because a stopped routine does not reach the
    // lines that would have done it.
    if (_closeQueueRecycleRoutine.Done()) return;
    _closeQueueRecycleRoutine.Stop();
    _closeQueueRecycleRoutine = {};
    SetPanelInteractionLocked(false);
    SetRecycleBoxHighlight(false);
}

void PopupBattleBagPick::RecycleAllRemainingOffersOnClose(PlayerInstance* owner) {
    // The path without animation: it works on the pending offers and not on their rows, and
    // credits each item as it goes. It does nothing once the animated path has emptied the list.
    if (_pendingOffers.Empty()) return;
    PlayerInstance* keyOwner = owner ? owner : OwnerOrMainPlayer();
    int batch = 0;
    // Runs from the back so that removing an entry does not shift those still to be visited. An
    // entry without a definition is removed with neither a report nor a credit.
    for (int i = _pendingOffers.Count() - 1; i >= 0; --i) {
        const BattleBagItemRef item = _pendingOffers.At(i);
        const BattleBagItemSO* definition = item ? item->Config() : nullptr;
        if (definition && definition->IsRoomKey())
            ReportRoomKeyCollected(keyOwner);
        else if (definition)
            batch += BuildingRecycleRunState::AddFromItem(item.get(), CloseSource);
        _pendingOffers.RemoveAt(i);
    }
    // AddFromItem has already recorded each item; the sum is kept for this log line, which is left
    // out when nothing was gained.
    if (batch >= 1)
        engine::Log::Info("[BattleBagRecycle] popup_close batch recycled={} runTotal={}", batch,
                          BuildingRecycleRunState::TotalResource());
}

} // namespace marlow
