#include "rooms/eventrooms/freeskill/view/popup_event_free_skill.h"

#include "engine/anim/tween.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/sound/sound_manager.h"
#include "rooms/cards/popup_roguelike_card_anim_config.h"
#include "rooms/cards/view/ui_card_roguelike.h"
#include "rooms/eventrooms/event_popup_time.h"
#include "rooms/roguelike/power_up_config.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/widgets/panel_item_layout.h"

namespace marlow {

namespace tween = engine::tween;

namespace {

void KillCardTweens(UI_CardRoguelike& card) {
    if (auto* pivot = card.Pivol()) tween::Kill(&pivot->GetNode());
    if (auto* group = card.PivolCanvasGroup()) tween::Kill(group);
}

} // namespace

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

void PopupEventFreeSkill::StopCardRevealAnimation() {
    _cardAnimRoutine.Stop();
    _cardAnimRoutine = {};
    _cardAnimRunning = false;
    for (auto& card : listCardRoguelike)
        if (card) KillCardTweens(*card);
}

void PopupEventFreeSkill::SetOffers(const std::vector<RewardPowerUp>& offers) {
    StopCardRevealAnimation();
    _isFinishing = false;
    _bagCellPickThisSession = false;
    selectedCards.clear();
    _currentRewardOptions = offers;
    for (auto& card : listCardRoguelike)
        if (card) card->GetNode().Destroy();
    if (PanelItem) PanelItem->Clear();
    listCardRoguelike.clear();
    if (offers.empty()) return;
    PlayerInstance* owner = _owner.Get();
    for (const RewardPowerUp& offer : offers) {
        UI_CardRoguelike* card = PanelItem ? PanelItem->AddContent<UI_CardRoguelike>(cardRoguelikePrefab) : nullptr;
        if (!card) continue;
        card->SetData(offer, owner);
        card->SetInteractable(false);
        if (auto* pivot = card->Pivol()) pivot->GetNode().SetLocalScale(glm::vec3(0));
        if (auto* group = card->PivolCanvasGroup()) group->SetAlpha(1);
        listCardRoguelike.emplace_back(card);
    }
    if (RoguelikeSystem* roguelike = owner ? owner->Roguelike() : nullptr)
        roguelike->LogRoguelikePickedOffers("PopupEventFreeSkill", RoguelikeSystem::GetOfferRarity(offers.front()),
                                            &offers, -1);
    _cardAnimRunning = true;
    _cardAnimRoutine = StartRoutine(AnimateCardsDropInRealtime());
}

void PopupEventFreeSkill::SetCardsInteractable(bool interactable) {
    for (auto& card : listCardRoguelike)
        if (card) card->SetInteractable(interactable);
}

engine::Routine PopupEventFreeSkill::AnimateCardsDropInRealtime() {
    co_await engine::NextFrame{};
    auto config = cardAnimConfig ? cardAnimConfig : PopupRoguelikeCardAnimConfig::Load();
    const float fromOffsetY = config ? config->fromOffsetY : DefaultFromOffsetY;
    const float duration = config ? config->duration : DefaultDuration;
    const tween::Ease ease = config ? config->AppearEase() : tween::Ease::OutBack;
    const float stagger = config ? config->stagger : DefaultStagger;

    std::vector<glm::vec2> targets;
    for (auto& card : listCardRoguelike) {
        engine::ui::RectTransform* pivot = card ? card->Pivol() : nullptr;
        targets.push_back(pivot ? pivot->AnchoredPosition() : glm::vec2(0));
        if (pivot) pivot->SetAnchoredPosition(targets.back() + glm::vec2(0, fromOffsetY));
    }
    for (size_t i = 0; i < listCardRoguelike.size(); ++i) {
        engine::ui::RectTransform* pivot = listCardRoguelike[i] ? listCardRoguelike[i]->Pivol() : nullptr;
        if (!pivot) continue;
        pivot->GetNode().SetLocalScale(glm::vec3(1));
        tween::MoveAnchored(*pivot, targets[i], duration).SetEase(ease).RealTime();
        if (i + 1 < listCardRoguelike.size() && stagger > 0) co_await engine::RealSeconds(stagger);
    }
    if (duration > 0) co_await engine::RealSeconds(duration);
    SetCardsInteractable(true);
    _cardAnimRoutine = {};
    _cardAnimRunning = false;
}

void PopupEventFreeSkill::SelectCard(UI_CardRoguelike* card) {
    if (_isFinishing || !card || !card->Config() || _cardAnimRunning) return;
    if (selectedCards.contains(card) || !selectedCards.empty()) return;
    PlayerInstance* owner = _owner.Get();
    RoguelikeSystem* roguelike = owner ? owner->Roguelike() : nullptr;
    // A refused pick leaves the cards open for another one.
    if (!roguelike || !roguelike->TryApplyRoguelikeOffer(card->Reward())) return;
    if (auto* sound = SoundManager::Instance()) sound->PlaySoundFX(SoundFXID::SOUND_FX_FreeSkillPicked);
    selectedCards.insert(card);
    if (PowerUpTypeExtensions::IsBagSkillCellType(card->Config()->PowerUpType)) _bagCellPickThisSession = true;
    if (static_cast<int>(selectedCards.size()) < PicksRequired) {
        DismissCard(card, {});
        return;
    }
    _isFinishing = true;
    _completedSuccessfully = true;
    SetCardsInteractable(false);
    engine::Ref<PopupEventFreeSkill> self(*this);
    DismissCard(card, [self] {
        if (self) self->CloseAfterFinalDismiss();
    });
}

void PopupEventFreeSkill::DismissCard(UI_CardRoguelike* card, std::function<void()> onDismissComplete) {
    card->SetInteractable(false);
    engine::ui::RectTransform* pivot = card->Pivol();
    if (!pivot) {
        card->GetNode().SetActive(false);
        if (onDismissComplete) onDismissComplete();
        return;
    }
    KillCardTweens(*card);
    engine::Node& node = pivot->GetNode();
    node.SetLocalScale(glm::vec3(1));
    engine::Ref<UI_CardRoguelike> target(*card);
    auto sequence = tween::Sequence();
    sequence.Append(tween::Scale(node, DismissPopScale, DismissPopDuration).SetEase(tween::Ease::OutQuad));
    sequence.Append(tween::Scale(node, 0, DismissVanishDuration).SetEase(tween::Ease::InBack));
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
    if (_bagCellPickThisSession && roguelike) roguelike->TryShowBagSkillCellRevealForLastPick();
}

void PopupEventFreeSkill::Show(bool showInstantly, ShowCompleteCallback showComplete) {
    BaseHUD::Show(showInstantly, std::move(showComplete));
    if (!_owner)
        if (GamePlayManager* run = GamePlayManager::Instance(); run && run->MainPlayer())
            _owner = engine::Ref<PlayerInstance>(*run->MainPlayer());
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
    auto onComplete = std::move(_onComplete);
    _onComplete = nullptr;
    if (_completedSuccessfully && onComplete) onComplete();
    _currentRewardOptions.clear();
    _completedSuccessfully = false;
    if (GamePlayManager* run = GamePlayManager::Instance()) {
        run->SanitizeMapInteractionState();
        run->OnPopupHideCompleteForWinCheck();
    }
    BaseHUD::OnHideComplete();
}

} // namespace marlow
