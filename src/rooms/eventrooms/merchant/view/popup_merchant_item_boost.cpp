/*
 * Builds a card for each offer, pops the cards in one after another, and turns the first valid
 * click into a flight, a flash and a call of the stored callback. SetData must supply the offers
 * and the callback before a pick can happen; OnCardSelected then sets _selectionLocked, and
 * PlaySelectAnimation clears it after the callback has run. While the lock is set, further clicks
 * and Hide do nothing. Tweens and waits run on real time because Show freezes the game's own
 * clock.
 */
#include "rooms/eventrooms/merchant/view/popup_merchant_item_boost.h"

#include <algorithm>

#include "engine/anim/tween.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/sound/sound_manager.h"
#include "rooms/eventrooms/event_popup_time.h"
#include "rooms/eventrooms/merchant/view/ui_card_merchant_item_boost.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "ui/effects/small_effects.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/widgets/panel_item_layout.h"

namespace marlow {

namespace tween = engine::tween;

namespace {

// Floor for each axis of a layer's scale, so that a layer scaled to zero never causes a division
// by zero.
constexpr float MinScaleDivisor = 0.0001f;

void PlaySound(SoundFXID id) {
    if (auto* sound = SoundManager::Instance()) sound->PlaySoundFX(id);
}

// Null without a panel or when its container has no horizontal layout; callers then simply leave
// the row alone.
engine::ui::HorizontalLayoutGroup* RowLayout(PanelItem_Layout* panel) {
    return panel ? panel->ResolveContentContainer().Get<engine::ui::HorizontalLayoutGroup>() : nullptr;
}

} // namespace

PopupMerchantItemBoost::PopupMerchantItemBoost() = default;
PopupMerchantItemBoost::~PopupMerchantItemBoost() = default;

std::string PopupMerchantItemBoost::FillDescription(const std::string& templateText, int boostPercent) {
    std::string text = templateText;
    const std::string value = std::to_string(boostPercent);
    const std::string_view placeholder = Placeholder;
    // The search resumes behind the inserted number, so replaced text is not scanned again. With
    // 25, "{#}% now, {#}% later" becomes "25% now, 25% later"; a text without the placeholder
    // comes back unchanged.
    for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
    return text;
}

// Gives the local scale a child of the layer needs to appear at the world scale: 1.5 under a layer
// scaled 0.5 gives 3. Without a layer the world scale is returned as it is.
glm::vec3 PopupMerchantItemBoost::WorldScaleToLocalScale(glm::vec3 worldScale, const engine::Node* layer) {
    const glm::vec3 divisor = layer ? glm::max(layer->LossyScale(), glm::vec3(MinScaleDivisor)) : glm::vec3(1);
    return worldScale / divisor;
}

std::vector<UI_CardMerchantItemBoost*> PopupMerchantItemBoost::Cards() const {
    return panelItem ? panelItem->GetDirectContentItems<UI_CardMerchantItemBoost>()
                     : std::vector<UI_CardMerchantItemBoost*>{};
}

void PopupMerchantItemBoost::SetData(PlayerInstance* owner, const std::vector<MerchantItemBoostOffer>& offers,
                                     int boostPercent, std::function<void(const std::string&)> onSelected) {
    _owner = owner ? engine::Ref<PlayerInstance>(*owner) : engine::Ref<PlayerInstance>();
    _boostPercent = boostPercent;
    _onSelected = std::move(onSelected);
    _selectionLocked = false;
    if (pickedCardFilter) pickedCardFilter->SetActive(false);
    RefreshDescription(boostPercent);
    PrepareFlyTarget();
    PopulateCards(offers);
}

void PopupMerchantItemBoost::RefreshDescription(int boostPercent) {
    if (!descriptionText) return;
    // The template is read from the label once, before the first overwrite. Read again later, it
    // would hold the last number instead of the placeholder, and a new percent would no longer
    // show.
    if (!_descriptionTemplate) _descriptionTemplate = descriptionText->Text();
    descriptionText->SetText(FillDescription(*_descriptionTemplate, boostPercent));
}

// Hides what the target contains but leaves the target node itself alone: the flight needs just
// its position and scale.
void PopupMerchantItemBoost::PrepareFlyTarget() {
    if (!flyTarget) return;
    engine::Node& target = flyTarget->GetNode();
    for (size_t i = 0; i < target.ChildCount(); ++i)
        target.Child(i).SetActive(false);
}

void PopupMerchantItemBoost::StopAnimations() {
    _cardAnimRoutine.Stop();
    _cardAnimRoutine = {};
    _selectAnimRoutine.Stop();
    _selectAnimRoutine = {};
    // The pops are started without being awaited, so the last one can outlast its routine. They
    // have to be killed card by card, besides stopping the routine.
    for (auto& rect : _cardRects)
        if (rect) tween::Kill(&rect->GetNode());
}

void PopupMerchantItemBoost::PopulateCards(const std::vector<MerchantItemBoostOffer>& offers) {
    // Must come before the panel is cleared: the pop-in routine walks _cardRects and would go on
    // scaling cards that are being replaced.
    StopAnimations();
    // A select routine stopped halfway never reaches its own cleanup, so its flying copy is
    // removed here.
    if (_flyingCopy) _flyingCopy->Destroy();
    _flyingCopy.Reset();
    if (!panelItem || cardPrefab.empty()) return;
    // PlaySelectAnimation switches the row layout off; it has to be on again to place the new
    // cards.
    if (auto* row = RowLayout(panelItem.Get())) row->SetEnabled(true);
    panelItem->Clear();
    _cardRects.clear();
    if (offers.empty()) return;
    engine::Ref<PopupMerchantItemBoost> self(*this);
    for (const MerchantItemBoostOffer& offer : offers) {
        auto* card = panelItem->AddContent<UI_CardMerchantItemBoost>(cardPrefab);
        if (!card) continue;
        card->SetData(offer, [self](const std::string& itemId) {
            if (self) self->OnCardSelected(itemId);
        });
        // Cards start at zero scale and stay unseen until the pop-in routine reaches them.
        card->GetNode().SetLocalScale(glm::vec3(0));
        _cardRects.emplace_back(&engine::ui::RectTransform::Of(card->GetNode()));
    }
    _cardAnimRoutine = StartRoutine(AnimateCardsScaleInRealtime());
}

// Starts a pop every 0.1 s while each takes 0.2 s, so neighbours overlap: three cards start at 0,
// 0.1 and 0.2 s, and the last is full size at 0.4 s.
engine::Routine PopupMerchantItemBoost::AnimateCardsScaleInRealtime() {
    for (size_t i = 0; i < _cardRects.size(); ++i) {
        engine::ui::RectTransform* rect = _cardRects[i].Get();
        if (!rect) continue;
        PlaySound(SoundFXID::SOUND_FX_EventCardsAppear);
        tween::Scale(rect->GetNode(), 1.0f, CardPopSeconds).SetEase(tween::Ease::OutBack).RealTime();
        co_await engine::RealSeconds(CardGapSeconds);
    }
    _cardAnimRoutine = {};
}

// Ignores a click during a running pick, an empty id and an id that no card carries. If two cards
// share an id, the first one is picked.
void PopupMerchantItemBoost::OnCardSelected(const std::string& itemId) {
    if (_selectionLocked || itemId.empty() || !panelItem) return;
    UI_CardMerchantItemBoost* picked = nullptr;
    for (UI_CardMerchantItemBoost* card : Cards())
        if (card->ItemId() == itemId) {
            picked = card;
            break;
        }
    if (!picked) return;
    _selectionLocked = true;
    PlaySound(SoundFXID::SOUND_FX_MerchantBoostBuy);
    // The pop-in ends here, so that no later step of it changes a card's scale while the pick is
    // playing.
    _cardAnimRoutine.Stop();
    _cardAnimRoutine = {};
    for (auto& rect : _cardRects)
        if (rect) tween::Kill(&rect->GetNode());
    for (UI_CardMerchantItemBoost* card : Cards())
        card->SetInteractable(false);
    _selectAnimRoutine = StartRoutine(PlaySelectAnimation(engine::Ref<UI_CardMerchantItemBoost>(*picked), itemId));
}

// Takes the id by value because it must last across the awaits; the reference that OnCardSelected
// gets points into the card's own string.
engine::Routine PopupMerchantItemBoost::PlaySelectAnimation(engine::Ref<UI_CardMerchantItemBoost> selectedCard,
                                                            std::string itemId) {
    // Switched off before the picked card is hidden, so that the row does not close the gap and
    // shift the other cards.
    if (auto* row = RowLayout(panelItem.Get())) row->SetEnabled(false);
    const glm::vec3 from = selectedCard ? selectedCard->GetNode().WorldPosition() : glm::vec3(0);
    const glm::vec3 fromScale = selectedCard ? selectedCard->GetNode().LossyScale() : glm::vec3(1);
    // If the card is already gone, the copy is still built from the id, at level 1.
    const MerchantItemBoostOffer offer = selectedCard ? selectedCard->Offer() : MerchantItemBoostOffer{itemId, 1};
    if (selectedCard) selectedCard->GetNode().SetActive(false);
    if (pickedCardFilter) pickedCardFilter->SetActive(true);

    engine::Node& layer = cardFlyLayer ? cardFlyLayer->GetNode() : GetNode();
    engine::Node* copyNode = GetWorld().Instantiate(cardPrefab, &layer);
    UI_CardMerchantItemBoost* copy = copyNode ? copyNode->Get<UI_CardMerchantItemBoost>() : nullptr;
    // Without a copy the flight and flash are skipped, yet the code below still grants the pick
    // and closes the popup.
    if (copy) {
        _flyingCopy = engine::Ref<engine::Node>(*copyNode);
        copy->SetData(offer, {});
        copy->SetInteractable(false);
        copyNode->SetAsLastSibling();
        copyNode->SetWorldPosition(from);
        // The copy hangs under another parent than the card did, so the card's world scale is
        // converted to keep its apparent size.
        copyNode->SetLocalScale(WorldScaleToLocalScale(fromScale, &layer));
        // Without a fly target the copy stays in place and only grows to flyEndScale.
        glm::vec3 to = from;
        glm::vec3 toScale = WorldScaleToLocalScale(glm::vec3(flyEndScale), &layer);
        if (flyTarget) {
            const glm::vec3 target = flyTarget->GetNode().WorldPosition();
            // The copy keeps its own height: from (-2, 1, 0) to a target at (0, 3, 0) it flies to
            // (0, 1, 0).
            to = {target.x, from.y, target.z};
            toScale = WorldScaleToLocalScale(flyTarget->GetNode().LossyScale(), &layer);
        }
        tween::Scale(*copyNode, toScale, flyDuration).SetEase(tween::Ease::InOutQuad).RealTime();
        // Scale and move share duration and easing, so awaiting the move covers both.
        co_await tween::Move(*copyNode, to, flyDuration).SetEase(tween::Ease::InOutQuad).RealTime();
        if (copy->iconImage)
            co_await UIImageShinyFlash::PlayOneShot(copy->iconImage, goldFlashMaterial.value_or(DefaultGoldFlash),
                                                    flashDuration);
    }
    if (postFlashHold > 0) co_await engine::RealSeconds(postFlashHold);
    if (pickedCardFilter) pickedCardFilter->SetActive(false);
    // Called through a local copy, so that a callback which replaces _onSelected does not destroy
    // the function being run. With the default durations it comes after 0.45 + 1.5 + 0.35 = 2.3
    // seconds.
    auto onSelected = _onSelected;
    if (onSelected) onSelected(itemId);
    // Hide refuses while the lock is set, so it is released before closing. The handle is emptied
    // too, so that StopAnimations inside Hide does not stop this routine before its last lines.
    _selectionLocked = false;
    _selectAnimRoutine = {};
    if (PopupManagerHUD* popups = PopupManagerHUD::Instance())
        popups->HideHUD(HudName, true, {});
    else
        Hide(true);
    if (_flyingCopy) _flyingCopy->Destroy();
    _flyingCopy.Reset();
}

void PopupMerchantItemBoost::Show(bool showInstantly, ShowCompleteCallback showComplete) {
    BaseHUD::Show(showInstantly, std::move(showComplete));
    EventPopupTime::Freeze();
}

void PopupMerchantItemBoost::Hide(bool hideInstantly, HideCompleteCallback hideComplete) {
    // Mid-flight the pick is not yet granted: closing now would lose it.
    if (_selectionLocked) return;
    StopAnimations();
    BaseHUD::Hide(hideInstantly, std::move(hideComplete));
    EventPopupTime::Release(this);
}

void PopupMerchantItemBoost::OnHideComplete() {
    // Ends a freeze that is still in place when the popup has gone, before the run checks its map
    // state and a possible win.
    EventPopupTime::ReleaseIfStillFrozen(this);
    if (GamePlayManager* run = GamePlayManager::Instance()) {
        run->SanitizeMapInteractionState();
        run->OnPopupHideCompleteForWinCheck();
    }
    BaseHUD::OnHideComplete();
    if (pickedCardFilter) pickedCardFilter->SetActive(false);
}

} // namespace marlow
