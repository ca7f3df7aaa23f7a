/*
 * A gift choice runs as a chain: SetData fills the row and starts the pop-in, a click locks the
 * selection and starts the flight, and the end of the flight reports the offer and hides the
 * popup. _selectionLocked guards that chain, since clicks and Hide do nothing while it is set.
 * Show freezes the game's time, so tweens and waits here run in real time. The two routine handles
 * let a new SetData or a Hide stop whatever is still playing.
 */
#include "rooms/eventrooms/gift/view/popup_select_gift_item.h"

#include "engine/anim/tween.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "foundation/sound/sound_manager.h"
#include "rooms/eventrooms/event_popup_time.h"
#include "rooms/eventrooms/merchant/view/popup_merchant_item_boost.h"
#include "rooms/eventrooms/merchant/view/ui_card_merchant_item_boost.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/widgets/panel_item_layout.h"

namespace marlow {

namespace tween = engine::tween;

namespace {

void PlaySound(SoundFXID id) {
    if (auto* sound = SoundManager::Instance()) sound->PlaySoundFX(id);
}

engine::ui::HorizontalLayoutGroup* RowLayout(PanelItem_Layout* panel) {
    return panel ? panel->ResolveContentContainer().Get<engine::ui::HorizontalLayoutGroup>() : nullptr;
}

} // namespace

PopupSelectGiftItem::PopupSelectGiftItem() = default;
PopupSelectGiftItem::~PopupSelectGiftItem() = default;

// The panel is asked afresh on each call, so the list follows its present content; without a panel
// it is empty.
std::vector<UI_CardMerchantItemBoost*> PopupSelectGiftItem::Cards() const {
    return panelItem ? panelItem->GetDirectContentItems<UI_CardMerchantItemBoost>()
                     : std::vector<UI_CardMerchantItemBoost*>{};
}

// Resets what an earlier round may have left behind: the lock, the filter and the marks under the
// fly target. Only the target's children are hidden, as the target itself still gives the flight
// its end position and scale.
void PopupSelectGiftItem::SetData(PlayerInstance* owner, const std::vector<MerchantItemBoostOffer>& offers,
                                  std::function<void(const MerchantItemBoostOffer&)> onSelected) {
    _owner = owner ? engine::Ref<PlayerInstance>(*owner) : engine::Ref<PlayerInstance>();
    _onSelected = std::move(onSelected);
    _selectionLocked = false;
    if (pickedCardFilter) pickedCardFilter->SetActive(false);
    if (flyTarget) {
        engine::Node& target = flyTarget->GetNode();
        for (size_t i = 0; i < target.ChildCount(); ++i)
            target.Child(i).SetActive(false);
    }
    PopulateCards(offers);
}

// Stopping the pop-in routine only prevents further cards from starting. Tweens already running on
// the cards have to be killed one by one.
void PopupSelectGiftItem::StopAnimations() {
    _cardAnimRoutine.Stop();
    _cardAnimRoutine = {};
    _selectAnimRoutine.Stop();
    _selectAnimRoutine = {};
    for (auto& rect : _cardRects)
        if (rect) tween::Kill(&rect->GetNode());
}

void PopupSelectGiftItem::PopulateCards(const std::vector<MerchantItemBoostOffer>& offers) {
    StopAnimations();
    // A flight cut short by StopAnimations never reaches its own clean-up, so its copy is removed
    // here.
    if (_flyingCopy) _flyingCopy->Destroy();
    _flyingCopy.Reset();
    _offerByItemId.clear();
    if (!panelItem || cardPrefab.empty()) return;
    // The last flight switched the row layout off; new cards would not be arranged without it.
    if (auto* row = RowLayout(panelItem.Get())) row->SetEnabled(true);
    panelItem->Clear();
    _cardRects.clear();
    // The card callback holds a Ref and tests it before the call, instead of relying on a bare
    // this.
    engine::Ref<PopupSelectGiftItem> self(*this);
    for (const MerchantItemBoostOffer& offer : offers) {
        if (offer.ItemId.empty()) continue;
        _offerByItemId[offer.ItemId] = offer;
        auto* card = panelItem->AddContent<UI_CardMerchantItemBoost>(cardPrefab);
        if (!card) continue;
        card->SetData(offer, [self](const std::string& itemId) {
            if (self) self->OnCardSelected(itemId);
        });
        // Cards start at scale 0, or they would be seen at full size before their turn in the
        // pop-in.
        card->GetNode().SetLocalScale(glm::vec3(0));
        _cardRects.emplace_back(&engine::ui::RectTransform::Of(card->GetNode()));
    }
    _cardAnimRoutine = StartRoutine(AnimateCardsScaleInRealtime());
}

engine::Routine PopupSelectGiftItem::AnimateCardsScaleInRealtime() {
    for (size_t i = 0; i < _cardRects.size(); ++i) {
        engine::ui::RectTransform* rect = _cardRects[i].Get();
        if (!rect) continue;
        PlaySound(SoundFXID::SOUND_FX_EventCardsAppear);
        tween::Scale(rect->GetNode(), 1.0f, CardPopSeconds).SetEase(tween::Ease::OutBack).RealTime();
        co_await engine::RealSeconds(CardGapSeconds);
    }
    _cardAnimRoutine = {};
}

// The lock is set only once a matching card is found, so an unknown id leaves the popup usable.
// Cards can be picked during the pop-in, which is then stopped so that no further card appears
// during the flight.
void PopupSelectGiftItem::OnCardSelected(const std::string& itemId) {
    if (_selectionLocked || itemId.empty() || !panelItem) return;
    UI_CardMerchantItemBoost* picked = nullptr;
    for (UI_CardMerchantItemBoost* card : Cards())
        if (card->ItemId() == itemId) {
            picked = card;
            break;
        }
    if (!picked) return;
    _selectionLocked = true;
    PlaySound(SoundFXID::SOUND_FX_GiftPicked);
    _cardAnimRoutine.Stop();
    _cardAnimRoutine = {};
    for (auto& rect : _cardRects)
        if (rect) tween::Kill(&rect->GetNode());
    for (UI_CardMerchantItemBoost* card : Cards())
        card->SetInteractable(false);
    _selectAnimRoutine = StartRoutine(PlaySelectAnimation(engine::Ref<UI_CardMerchantItemBoost>(*picked), itemId));
}

// Both parameters are taken by value: the routine runs on after OnCardSelected has returned, when
// a reference to the caller's id might no longer hold.
engine::Routine PopupSelectGiftItem::PlaySelectAnimation(engine::Ref<UI_CardMerchantItemBoost> card,
                                                         std::string itemId) {
    // With the layout off, hiding the picked card does not make the others close the gap. Position
    // and scale are read before the card is hidden.
    if (auto* row = RowLayout(panelItem.Get())) row->SetEnabled(false);
    const glm::vec3 from = card ? card->GetNode().WorldPosition() : glm::vec3(0);
    const glm::vec3 fromScale = card ? card->GetNode().LossyScale() : glm::vec3(1);
    const MerchantItemBoostOffer offer = card ? card->Offer() : MerchantItemBoostOffer{itemId, 1};
    if (card) card->GetNode().SetActive(false);
    if (pickedCardFilter) pickedCardFilter->SetActive(true);

    engine::Node& layer = cardFlyLayer ? cardFlyLayer->GetNode() : GetNode();
    engine::Node* copyNode = GetWorld().Instantiate(cardPrefab, &layer);
    if (UI_CardMerchantItemBoost* copy = copyNode ? copyNode->Get<UI_CardMerchantItemBoost>() : nullptr) {
        _flyingCopy = engine::Ref<engine::Node>(*copyNode);
        copy->SetData(offer, {});
        copy->SetInteractable(false);
        copyNode->SetAsLastSibling();
        copyNode->SetWorldPosition(from);
        // The copy has another parent than the card, so the card's world scale is converted to a
        // local one to keep the size it had on screen.
        copyNode->SetLocalScale(PopupMerchantItemBoost::WorldScaleToLocalScale(fromScale, &layer));
        // Without a fly target the copy stays in place and only scales to flyEndScale.
        glm::vec3 to = from;
        glm::vec3 toScale = PopupMerchantItemBoost::WorldScaleToLocalScale(glm::vec3(flyEndScale), &layer);
        if (flyTarget) {
            to = flyTarget->GetNode().WorldPosition();
            toScale = PopupMerchantItemBoost::WorldScaleToLocalScale(flyTarget->GetNode().LossyScale(), &layer);
        }
        tween::Scale(*copyNode, toScale, flyDuration).SetEase(tween::Ease::InOutQuad).RealTime();
        // Only the move is awaited; the scale runs beside it for the same flyDuration, so both end
        // together.
        co_await tween::Move(*copyNode, to, flyDuration).SetEase(tween::Ease::InOutQuad).RealTime();
    }
    if (postFlashHold > 0) co_await engine::RealSeconds(postFlashHold);
    if (pickedCardFilter) pickedCardFilter->SetActive(false);
    if (auto found = _offerByItemId.find(itemId); found != _offerByItemId.end()) {
        // The local copy keeps the function alive while it runs, even if the callback causes
        // _onSelected to be replaced.
        auto onSelected = _onSelected;
        if (onSelected) onSelected(found->second);
    }
    // The lock has to go before the hide, because Hide returns at once while it is set. The handle
    // is emptied too, so that StopAnimations inside Hide does not stop this routine before it
    // removes the flying copy.
    _selectionLocked = false;
    _selectAnimRoutine = {};
    if (PopupManagerHUD* popups = PopupManagerHUD::Instance())
        popups->HideHUD(HudName, true, {});
    else
        Hide(true);
    if (_flyingCopy) _flyingCopy->Destroy();
    _flyingCopy.Reset();
}

void PopupSelectGiftItem::Show(bool showInstantly, ShowCompleteCallback showComplete) {
    BaseHUD::Show(showInstantly, std::move(showComplete));
    EventPopupTime::Freeze();
}

void PopupSelectGiftItem::Hide(bool hideInstantly, HideCompleteCallback hideComplete) {
    if (_selectionLocked) return;
    // A refused hide has already returned, so it neither stops the flight nor releases the time.
    StopAnimations();
    BaseHUD::Hide(hideInstantly, std::move(hideComplete));
    // The gift's bag pick is open by now: time stays stopped under it.
    EventPopupTime::Release(this);
}

void PopupSelectGiftItem::OnHideComplete() {
    EventPopupTime::ReleaseIfStillFrozen(this);
    if (GamePlayManager* run = GamePlayManager::Instance()) {
        run->SanitizeMapInteractionState();
        run->OnPopupHideCompleteForWinCheck();
    }
    BaseHUD::OnHideComplete();
    if (pickedCardFilter) pickedCardFilter->SetActive(false);
}

} // namespace marlow
