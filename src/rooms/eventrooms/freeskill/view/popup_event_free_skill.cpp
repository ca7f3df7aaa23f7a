/*
 * Deals power-up cards, applies the tapped one and closes. SetData stores the owner, callback and
 * offers; SelectCard applies the pick and starts the dismiss animation, whose end hides the popup;
 * OnHideComplete then reports the finished visit. Game time is frozen from Show until Hide, so the
 * animation here runs on real time.
 */
#include "rooms/eventrooms/freeskill/view/popup_event_free_skill.h"

#include "engine/anim/tween.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/sound/sound_manager.h"
#include "rooms/cards/view/ui_card_roguelike.h"
#include "rooms/eventrooms/event_popup_time.h"
#include "rooms/roguelike/power_up_config.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/widgets/panel_item_layout.h"

namespace marlow {

namespace tween = engine::tween;

PopupEventFreeSkill::PopupEventFreeSkill() = default;
PopupEventFreeSkill::~PopupEventFreeSkill() = default;

void PopupEventFreeSkill::Awake() {
    BaseHUD::Awake();
    if (selectionCountText) selectionCountText->GetNode().SetActive(false);
}

void PopupEventFreeSkill::SetData(PlayerInstance* owner, const std::vector<RewardPowerUp>& rewardPowerUps,
                                  std::function<void()> onComplete) {
    _owner = owner ? engine::Ref<PlayerInstance>(*owner) : engine::Ref<PlayerInstance>();
    _onComplete = std::move(onComplete);
    SetOffers(rewardPowerUps);
}

void PopupEventFreeSkill::StopCardRevealAnimation() { _deal.Stop(); }

// Starts a fresh session: pick flags and selection are reset before the cards are laid. It runs
// from SetData and again from Show, so one opening can deal the same offers twice.
void PopupEventFreeSkill::SetOffers(const std::vector<RewardPowerUp>& offers) {
    _isFinishing = false;
    _bagCellPickThisSession = false;
    selectedCards.clear();
    _currentRewardOptions = offers;
    PlayerInstance* owner = _owner.Get();
    _deal.Lay(PanelItem.Get(), cardRoguelikePrefab, offers, owner);
    if (offers.empty()) return;
    if (RoguelikeSystem* roguelike = owner ? owner->Roguelike() : nullptr)
        roguelike->LogRoguelikePickedOffers("PopupEventFreeSkill", RoguelikeSystem::GetOfferRarity(offers.front()),
                                            &offers, -1);
    _deal.DropIn(*this, cardAnimConfig, {}, {});
}

void PopupEventFreeSkill::SelectCard(UI_CardRoguelike* card) {
    // Taps count only once the cards have landed and before a pick has been accepted.
    if (_isFinishing || !card || !card->Config() || _deal.Dropping()) return;
    if (selectedCards.contains(card) || !selectedCards.empty()) return;
    PlayerInstance* owner = _owner.Get();
    RoguelikeSystem* roguelike = owner ? owner->Roguelike() : nullptr;
    // A refused pick leaves the cards open for another one.
    if (!roguelike || !roguelike->TryApplyRoguelikeOffer(card->Reward())) return;
    if (auto* sound = SoundManager::Instance()) sound->PlaySoundFX(SoundFXID::SOUND_FX_FreeSkillPicked);
    selectedCards.insert(card);
    if (PowerUpTypeExtensions::IsBagSkillCellType(card->Config()->PowerUpType)) _bagCellPickThisSession = true;
    // With PicksRequired at 1, the first accepted pick makes the size 1, and 1 < 1 is false, so it
    // goes straight on to closing.
    if (static_cast<int>(selectedCards.size()) < PicksRequired) {
        DismissCard(card, {});
        return;
    }
    _isFinishing = true;
    // Has to be set before the popup hides, because OnHideComplete calls the callback only with
    // this flag.
    _completedSuccessfully = true;
    _deal.SetInteractable(false);
    // The animation ends later, so the callback holds a reference it can test instead of a bare
    // this.
    engine::Ref<PopupEventFreeSkill> self(*this);
    DismissCard(card, [self] {
        if (self) self->CloseAfterFinalDismiss();
    });
}

void PopupEventFreeSkill::DismissCard(UI_CardRoguelike* card, std::function<void()> onDismissComplete) {
    card->SetInteractable(false);
    engine::ui::RectTransform* pivot = card->Pivol();
    // Without a pivot there is nothing to animate: the card disappears at once and the callback
    // runs before this method returns.
    if (!pivot) {
        card->GetNode().SetActive(false);
        if (onDismissComplete) onDismissComplete();
        return;
    }
    // Running tweens are stopped and the scale is set back to 1, so that nothing else drives the
    // node while it grows to 1.15 in 0.1 s and shrinks to 0 in 0.4 s, half a second in all.
    CardDeal::KillTweens(*card);
    engine::Node& node = pivot->GetNode();
    node.SetLocalScale(glm::vec3(1));
    engine::Ref<UI_CardRoguelike> target(*card);
    auto sequence = tween::Sequence();
    sequence.Append(tween::Scale(node, DismissPopScale, DismissPopDuration).SetEase(tween::Ease::OutQuad));
    sequence.Append(tween::Scale(node, 0, DismissVanishDuration).SetEase(tween::Ease::InBack));
    // RealTime keeps the sequence moving while the game is frozen; on game time it would stall and
    // the popup would not close.
    sequence.SetLink(node).SetTarget(&node).RealTime();
    sequence.OnComplete([target, done = std::move(onDismissComplete)] {
        if (target) target->GetNode().SetActive(false);
        if (done) done();
    });
}

void PopupEventFreeSkill::CloseAfterFinalDismiss() {
    if (PopupManagerHUD* popups = PopupManagerHUD::Instance())
        popups->HideHUD(HudName, false, {});
    else
        Hide(false);
    PlayerInstance* owner = _owner.Get();
    RoguelikeSystem* roguelike = owner ? owner->Roguelike() : nullptr;
    // The flag is still valid after hiding, since only SetOffers resets it.
    if (_bagCellPickThisSession && roguelike) roguelike->TryShowBagSkillCellRevealForLastPick();
}

void PopupEventFreeSkill::Show(bool showInstantly, ShowCompleteCallback showComplete) {
    BaseHUD::Show(showInstantly, std::move(showComplete));
    // A popup shown before SetData has no owner yet and takes the main player.
    if (!_owner)
        if (GamePlayManager* run = GamePlayManager::Instance(); run && run->MainPlayer())
            _owner = engine::Ref<PlayerInstance>(*run->MainPlayer());
    // SetOffers assigns its parameter to _currentRewardOptions, so it gets a copy rather than a
    // reference to that same member.
    if (!_currentRewardOptions.empty()) SetOffers(std::vector<RewardPowerUp>(_currentRewardOptions));
    EventPopupTime::Freeze();
}

void PopupEventFreeSkill::Hide(bool hideInstantly, HideCompleteCallback hideComplete) {
    StopCardRevealAnimation();
    BaseHUD::Hide(hideInstantly, std::move(hideComplete));
    EventPopupTime::Release(this);
}

void PopupEventFreeSkill::OnHideComplete() {
    EventPopupTime::ReleaseIfStillFrozen(this);
    // Taken out of the member before the call, so a second OnHideComplete cannot report the same
    // visit twice. After a hide without a pick it is dropped uncalled.
    auto onComplete = std::move(_onComplete);
    _onComplete = nullptr;
    if (_completedSuccessfully && onComplete) onComplete();
    // Emptied so that a later Show without new data deals no old cards.
    _currentRewardOptions.clear();
    _completedSuccessfully = false;
    if (GamePlayManager* run = GamePlayManager::Instance()) {
        run->SanitizeMapInteractionState();
        run->OnPopupHideCompleteForWinCheck();
    }
    BaseHUD::OnHideComplete();
}

} // namespace marlow
