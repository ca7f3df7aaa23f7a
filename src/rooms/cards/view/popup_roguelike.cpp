/*
 * Runs the popup in which the player picks one of several power-up offers, from the deal to the
 * hide. Show takes offers already stored or rolls new ones, SetData lays them out as cards and
 * starts the drop-in, and SelectCard applies the chosen offer before the outro leads to
 * FinishPick. FinishPick hides the popup, and OnHideComplete then opens the next pending pick or
 * lets the run go on. Reroll and get-all branch off this path and are paid with a free use, a
 * skip-ads ticket or a rewarded ad. Two flags keep these paths apart: _isSelectingCard while a
 * pick is being applied, and _adsActionInProgress while a payment is pending.
 */
#include "rooms/cards/view/popup_roguelike.h"

#include <algorithm>

#include "engine/anim/tween.h"
#include "engine/core/clock.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/game/game_manager.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/player/player_model.h"
#include "foundation/sound/sound_manager.h"
#include "items/game_resource_type.h"
#include "map/ai/realtime_map_ai_manager.h"
#include "map/ai/realtime_map_interrupt_cache.h"
#include "progression/features/feature_unlock_system.h"
#include "rooms/cards/popup_roguelike_card_anim_config.h"
#include "rooms/cards/view/ui_card_intro_fx.h"
#include "rooms/cards/view/ui_card_roguelike.h"
#include "rooms/roguelike/power_up_config.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "sidemodes/run/side_mode_run_state.h"
#include "telemetry/ads/max_manager.h"
#include "tutorial/controllers/tut_controller_pick_skill.h"
#include "tutorial/tut_manager.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/widgets.h"
#include "ui/popups/popup_message.h"
#include "ui/widgets/mw_module_bridge.h"
#include "ui/widgets/noti_icon_view.h"
#include "ui/widgets/panel_item_layout.h"

namespace marlow {

namespace tween = engine::tween;

namespace {

// Asked for by both a fresh roll and a reroll. Either may come back empty, and both callers handle
// that.
constexpr int OffersPerPick = 3;
// Gates the uses paid with ads or tickets. Free uses work without it.
constexpr const char* IaaFeature = "IAA_RogueLike";

void PlaySound(SoundFXID id) {
    if (auto* sound = SoundManager::Instance()) sound->PlaySoundFX(id);
}

PlayerInstance* MainPlayer() {
    GamePlayManager* run = GamePlayManager::Instance();
    return run ? run->MainPlayer() : nullptr;
}

// An id without a config counts as no bag cell pick, so no reveal follows it.
bool IsBagCellPick(const RewardPowerUp& offer) {
    const PowerUpConfig* config = RoguelikeSystem::GetPowerUPConfig(offer.powerUpID);
    return config && PowerUpTypeExtensions::IsBagSkillCellType(config->PowerUpType);
}

// Legendary and above, Epic and its plus tiers, Rare; everything else is common.
std::string IntroFxPrefabFor(const PopupRoguelike& popup, Rarity rarity) {
    switch (rarity) {
    case Rarity::Legendary:
    case Rarity::LegendaryPlus1:
    case Rarity::LegendaryPlus2:
    case Rarity::LegendaryPlus3:
    case Rarity::Mythical:
        // An empty Legendary path falls back to the Epic effect. The other tiers return their path
        // as it is, and SetData deals the card without an effect if that is empty.
        return popup.cardIntroFxLegendary.empty() ? popup.cardIntroFxEpic : popup.cardIntroFxLegendary;
    case Rarity::Epic:
    case Rarity::EpicPlus1:
    case Rarity::EpicPlus2:
        return popup.cardIntroFxEpic;
    case Rarity::Rare:
        return popup.cardIntroFxRare;
    default:
        return popup.cardIntroFxCommon;
    }
}

} // namespace

PopupRoguelike::PopupRoguelike() = default;
PopupRoguelike::~PopupRoguelike() = default;

void PopupRoguelike::Awake() {
    BaseHUD::Awake();
    if (rerollButton.button) {
        // Earlier listeners are dropped first, so that one click runs the handler once.
        rerollButton.button->OnClick.RemoveAllListeners();
        rerollButton.button->OnClick.Add(*this, &PopupRoguelike::OnRerollAdsClicked);
        // Both click in their handlers, and sound the reroll or the get-all once it is paid for.
        kit::TakesOwnSound(*rerollButton.button);
    }
    if (getAllButton.button) {
        getAllButton.button->OnClick.RemoveAllListeners();
        getAllButton.button->OnClick.Add(*this, &PopupRoguelike::OnGetAllAdsClicked);
        kit::TakesOwnSound(*getAllButton.button);
    }
}

// Asked by both Show and Hide, so a clock that a rival keeps running is neither stopped nor
// restarted here. Without an AI manager the answer is to freeze.
bool PopupRoguelike::ShouldFreezeTime() {
    // A realtime rival may keep the clock going while the player picks.
    RealtimeMapAIManager* ai = RealtimeMapAIManager::Instance();
    return !ai || !ai->IsTimeAlwaysRunning();
}

bool PopupRoguelike::IsRoguelikeIaaUnlocked() { return FeatureUnlockSystem::IsFeatureUnlocked(IaaFeature); }

// Used both when the button is shown and when the ad is requested, so the two carry the same
// placement name.
std::string PopupRoguelike::RerollAdsPlacement() const {
    return SideModeRunState::IsFarmGold() ? "reroll_farm_gold" : "reroll";
}

std::string PopupRoguelike::GetAllAdsPlacement() const {
    return SideModeRunState::IsFarmGold() ? "get_all_farm_gold" : "get_all";
}

void PopupRoguelike::Show(bool showInstantly, ShowCompleteCallback showComplete) {
    _adsShow.Reset();
    _roguelikeOwner = engine::Ref<PlayerInstance>(MainPlayer());
    // Offers already stored, as ShowRestoredOptions leaves them, are dealt as they are. A new roll
    // happens just when the list is empty, which is why OnHideComplete has to clear it.
    std::vector<RewardPowerUp> offers = _currentRewardOptions;
    if (offers.empty())
        if (RoguelikeSystem* roguelike = _roguelikeOwner ? _roguelikeOwner->Roguelike() : nullptr)
            offers = roguelike->RandomPowerUp(OffersPerPick);
    if (offers.empty()) {
        // Nothing can be offered: a popup without cards could never close and would keep the game paused. The pick
        // is dropped and the popup closes as after a pick, which offers the next pending one or resumes the run. A
        // hide runs those steps itself, so they run once either way.
        _currentRewardOptions.clear();
        if (IsShowing())
            Hide(true);
        else
            OnHideComplete();
        return;
    }
    BaseHUD::Show(showInstantly, std::move(showComplete));
    SetData(offers);
    if (ShouldFreezeTime()) engine::Clock::Main().SetTimeScale(0);
}

// The deal and the outro are stopped before the base hide, so neither goes on moving cards of a
// closing popup. The time scale returns to 1 in this call and does not wait for OnHideComplete.
void PopupRoguelike::Hide(bool hideInstantly, HideCompleteCallback hideComplete) {
    StopCardAnimation();
    BaseHUD::Hide(hideInstantly, std::move(hideComplete));
    if (ShouldFreezeTime()) engine::Clock::Main().SetTimeScale(1);
}

void PopupRoguelike::OnHideComplete() {
    // Set by HideForCombatInterrupt. The flag serves one hide: it is cleared here, and this branch
    // skips the next-pick check, the loot resume, the win check and the tutorial step, since the
    // interrupted pick is still owed to the player.
    if (_suppressHideSideEffects) {
        _suppressHideSideEffects = false;
        _currentRewardOptions.clear();
        BaseHUD::OnHideComplete();
        return;
    }
    // Must be empty before CheckShowPowerUpPopup: if that opens the popup again, Show would deal
    // leftover offers a second time instead of rolling new ones.
    _currentRewardOptions.clear();
    PlayerInstance* owner = _roguelikeOwner.Get();
    RoguelikeSystem* roguelike = owner ? owner->Roguelike() : nullptr;
    // With another pick pending, the loot resume and the win check wait for the hide of the last
    // one. A missing owner or roguelike system counts as nothing pending, so the run is not left
    // hanging.
    if (!roguelike || !roguelike->CheckShowPowerUpPopup()) {
        RealtimeMapInterruptCache::TryInvokeLootResumeAfterRoguelike();
        if (GamePlayManager* run = GamePlayManager::Instance()) run->OnPopupHideCompleteForWinCheck();
    }
    BaseHUD::OnHideComplete();
    if (TutManager* tutorial = TutManager::Instance()) tutorial->TryOpenRoomTypeIntroduceAfterPopupClosed();
}

// Copies out what is needed to bring the popup back later. Call it before HideForCombatInterrupt,
// whose hide clears the offers. The owner is filled in even when the result is false, while the
// options are then empty.
bool PopupRoguelike::TryCaptureForCombatInterrupt(std::vector<RewardPowerUp>& options, PlayerInstance*& owner) const {
    owner = _roguelikeOwner ? _roguelikeOwner.Get() : MainPlayer();
    options.clear();
    // Once a pick is applied (its outro or the fade may still run) there is nothing left to restore: capturing the
    // taken offers would grant the pick a second time.
    if (_isSelectingCard || !IsShowing() || _currentRewardOptions.empty()) return false;
    options = _currentRewardOptions;
    return true;
}

void PopupRoguelike::HideForCombatInterrupt() {
    // Set before Hide, because an instant hide may reach OnHideComplete within the call.
    _suppressHideSideEffects = true;
    Hide(true);
}

void PopupRoguelike::ShowRestoredOptions(PlayerInstance* owner, const std::vector<RewardPowerUp>& options) {
    _roguelikeOwner = engine::Ref<PlayerInstance>(owner ? owner : MainPlayer());
    // Stored before the popup is shown, so that Show finds these offers and does not roll others.
    _currentRewardOptions = options;
    if (IsShowing()) {
        // A popup already on screen is dealt anew in place, without going through Show again.
        SetData(options);
        return;
    }
    if (PopupManagerHUD* manager = PopupManagerHUD::Instance())
        manager->ShowHUD(HudName, false, false, {}, {});
    else
        Show(false);
}

// Can be called with nothing running, as SetData does on a first deal. It ends both the outro
// routine and the drop-in, so whoever calls it must bring the popup to its next state itself.
void PopupRoguelike::StopCardAnimation() {
    _cardAnimRoutine.Stop();
    _cardAnimRoutine = {};
    _cardAnimRunning = false;
    _deal.Stop();
}

// Shared by Show, a restored pick and a paid reroll. It resets the selection lock, so it must not
// be called while a pick is being applied.
void PopupRoguelike::SetData(const std::vector<RewardPowerUp>& offers) {
    StopCardAnimation();
    _isSelectingCard = false;
    _currentRewardOptions = offers;
    listCardIntroFx.clear();
    PlayerInstance* owner = _roguelikeOwner.Get();
    _deal.Lay(PanelItem.Get(), cardRoguelikePrefab, offers, owner);
    if (offers.empty()) return;
    for (const auto& ref : _deal.Cards()) {
        UI_CardRoguelike* card = ref.Get();
        if (!card) {
            // Keeps a slot for a missing card, because OnCardDrop finds the effect by the card's
            // index. Without it, a gap at index 0 would give card 1 the effect of card 2.
            listCardIntroFx.emplace_back();
            continue;
        }
        engine::ui::RectTransform* pivot = card->Pivol();
        const RewardPowerUp& offer = card->Reward();
        // The effect follows the rarity of the power-up at the offered level. If that level has no
        // config, Rarity::None leads to the common effect.
        const PowerUpPerlevel* tier = RoguelikeSystem::GetPowerUpPerlevelConfig(offer.powerUpID, offer.level);
        const std::string prefab = IntroFxPrefabFor(*this, tier ? tier->rarity : Rarity::None);
        UI_CardIntroFX* fx = nullptr;
        if (!prefab.empty() && pivot)
            if (engine::Node* node = GetWorld().Instantiate(prefab, &pivot->GetNode()))
                fx = node->Get<UI_CardIntroFX>();
        if (fx) fx->AttachToCard(pivot, cardFxLayer.Get());
        listCardIntroFx.emplace_back(fx);
    }
    // Reading offers.front() relies on the return for an empty list above.
    if (RoguelikeSystem* roguelike = owner ? owner->Roguelike() : nullptr)
        roguelike->LogRoguelikePickedOffers("PopupRoguelike.Show", RoguelikeSystem::GetOfferRarity(offers.front()),
                                            &offers, -1);
    RefreshAdsButtons();
    TrySetupPickSkillTutorial();
    // The drop-in callbacks hold a Ref and test it, so they do nothing if the popup is gone when
    // they fire.
    engine::Ref<PopupRoguelike> self(*this);
    _deal.DropIn(
        *this, AnimConfig(),
        [self](size_t index, UI_CardRoguelike& card, float seconds) {
            if (self) self->OnCardDrop(index, card, seconds);
        },
        [self] {
            if (self) self->OnCardsLanded();
        });
}

void PopupRoguelike::SetCardsInteractable(bool interactable) { _deal.SetInteractable(interactable); }

// The offer is applied first and the animation comes after, so the reward does not depend on the
// outro playing to its end.
void PopupRoguelike::SelectCard(UI_CardRoguelike* card) {
    if (_isSelectingCard || !card || !card->Config()) return;
    PlayerInstance* owner = _roguelikeOwner ? _roguelikeOwner.Get() : MainPlayer();
    RoguelikeSystem* roguelike = owner ? owner->Roguelike() : nullptr;
    if (!roguelike) return;
    // Locked before the offer is applied, so a tap on a second card returns at the top of this
    // method and cannot grant another offer from the same deal.
    _isSelectingCard = true;
    SetCardsInteractable(false);
    RefreshAdsButtons();
    if (TutManager* tutorial = TutManager::Instance(); tutorial && tutorial->IsShowingTut(TutorialId::TUT_PickSkill))
        tutorial->CompleteTut(TutorialId::TUT_PickSkill);
    const bool bagCellPick = PowerUpTypeExtensions::IsBagSkillCellType(card->Config()->PowerUpType);
    if (!roguelike->TryApplyRoguelikeOffer(card->Reward())) {
        // A refused offer undoes the lock, and the player can choose again from the same cards.
        _isSelectingCard = false;
        SetCardsInteractable(true);
        RefreshAdsButtons();
        return;
    }
    PlaySound(SoundFXID::SOUND_FX_Roguelike_CardSelect);
    // The drop-in may still be running if the player picks early. It is ended here so that it does
    // not move the card against the outro.
    StopCardAnimation();
    auto config = AnimConfig();
    // Without a config the outro still plays, with the default values. It is skipped just when a
    // config turns it off.
    if (config && !config->enableOutro) {
        FinishPick(bagCellPick);
        return;
    }
    _cardAnimRunning = true;
    _cardAnimRoutine = StartRoutine(SelectOutroRoutine(engine::Ref<UI_CardRoguelike>(card), bagCellPick));
}

// Shrinks the chosen card, then expands and fades it at once, and closes the popup afterwards. The
// card comes as a Ref, and if it or its pivot is missing, the pick is finished at once so that the
// popup still closes.
engine::Routine PopupRoguelike::SelectOutroRoutine(engine::Ref<UI_CardRoguelike> card, bool bagCellPick) {
    engine::ui::RectTransform* pivot = card ? card->Pivol() : nullptr;
    if (!pivot) {
        FinishPick(bagCellPick);
        co_return;
    }
    auto& group = pivot->GetNode().GetOrAdd<engine::ui::CanvasGroup>();
    // A drop-in stopped halfway may have left the card partly transparent, so the fade gets a
    // known start.
    group.SetAlpha(1);
    group.SetBlocksRaycasts(false);
    for (auto& other : _deal.Cards()) {
        if (!other || other.Get() == card.Get()) continue;
        if (auto* otherGroup = other->PivolCanvasGroup()) {
            // A tween still running on the group could raise the alpha again after it is set to 0.
            tween::Kill(otherGroup);
            otherGroup->SetAlpha(0);
        }
    }
    auto config = AnimConfig();
    const float shrinkScale = config ? config->outroShrinkScale : DefaultOutroShrinkScale;
    const float shrinkSeconds = config ? config->outroShrinkDuration : DefaultOutroShrinkDuration;
    const float expandScale = config ? config->outroExpandScale : DefaultOutroExpandScale;
    const float expandSeconds = config ? config->outroExpandDuration : DefaultOutroExpandDuration;
    const tween::Ease shrinkEase = config ? config->OutroShrinkEase() : tween::Ease::InQuad;
    const tween::Ease expandEase = config ? config->OutroExpandEase() : tween::Ease::OutQuad;
    const tween::Ease fadeEase = config ? config->OutroFadeEase() : tween::Ease::InQuad;
    engine::Node& node = pivot->GetNode();
    auto sequence = tween::Sequence();
    sequence.Append(tween::Scale(node, shrinkScale, shrinkSeconds).SetEase(shrinkEase));
    sequence.Append(tween::Scale(node, expandScale, expandSeconds).SetEase(expandEase));
    // Join starts the fade together with the expansion. With a shrink of 0.1 s and an expansion of
    // 0.2 s, the fade runs from 0.1 s to 0.3 s.
    sequence.Join(tween::Fade(group, 0, expandSeconds).SetEase(fadeEase));
    // RealTime is needed because Show may have set the time scale to 0, which would hold a scaled
    // tween still and leave the popup open.
    sequence.SetLink(node).SetTarget(&node).RealTime();
    co_await sequence;
    FinishPick(bagCellPick);
}

void PopupRoguelike::FinishPick(bool bagCellPick) {
    // This may run inside SelectOutroRoutine itself. The handle is emptied first, so that
    // StopCardAnimation, reached through Hide, does not stop the routine that is still executing.
    _cardAnimRoutine = {};
    _cardAnimRunning = false;
    if (PopupManagerHUD* manager = PopupManagerHUD::Instance())
        manager->HideHUD(HudName, false, {});
    else
        Hide(false);
    // The reveal is asked for after the hide has been requested, and just for picks that included
    // a bag skill cell.
    if (!bagCellPick) return;
    PlayerInstance* owner = _roguelikeOwner ? _roguelikeOwner.Get() : MainPlayer();
    if (RoguelikeSystem* roguelike = owner ? owner->Roguelike() : nullptr)
        roguelike->TryShowBagSkillCellRevealForLastPick();
}

// A config set on the popup wins over the loaded one. Callers must still expect null and fall back
// to defaults.
std::shared_ptr<const PopupRoguelikeCardAnimConfig> PopupRoguelike::AnimConfig() const {
    return cardAnimConfig ? cardAnimConfig : PopupRoguelikeCardAnimConfig::Load();
}

void PopupRoguelike::OnCardDrop(size_t index, UI_CardRoguelike& card, float seconds) {
    PlaySound(SoundFXID::SOUND_FX_Roguelike_CardDrop);
    // The drop sound above plays even for a card without an effect.
    if (index >= listCardIntroFx.size() || !listCardIntroFx[index]) return;
    engine::Ref<UI_CardIntroFX> fx = listCardIntroFx[index];
    engine::Ref<UI_CardRoguelike> target(card);
    // Tied to the effect: disabling it (or the popup) kills the delayed start with it.
    tween::DelayedCall(seconds * IntroFxAtDropProgress,
                       [fx, target]() mutable {
                           // Checked when the delay ends, since a reroll or a hide may have
                           // removed the card or the effect by then.
                           if (!fx || !target || !fx->GetNode().ActiveInHierarchy()) return;
                           fx->Play(target->Pivol(), target->BackgroundSprite());
                       })
        .SetLink(*fx)
        .RealTime();
}

void PopupRoguelike::OnCardsLanded() {
    RefreshAdsButtons();
    // The cards have moved since SetData placed the tutorial, so a lesson on screen is set up
    // again at their landed position.
    if (TutManager* tutorial = TutManager::Instance(); tutorial && tutorial->IsShowingTut(TutorialId::TUT_PickSkill))
        TrySetupPickSkillTutorial();
}

// Derives both buttons from the current counters and flags, so it can be called at any time. Call
// it after each change to _isSelectingCard, _adsActionInProgress or the offers, or the buttons
// keep their old state.
void PopupRoguelike::RefreshAdsButtons() {
    PlayerInstance* owner = _roguelikeOwner.Get();
    RoguelikeSystem* roguelike = owner ? owner->Roguelike() : nullptr;
    const bool iaa = IsRoguelikeIaaUnlocked();
    const int freeReroll = roguelike ? roguelike->FreeReroll.Remaining() : 0;
    const int freeGetAll = roguelike ? roguelike->FreeGetAll.Remaining() : 0;
    // Ad uses count as 0 while the feature is locked, and a negative remainder is raised to 0.
    const int adsReroll = roguelike && iaa ? std::max(roguelike->GetRoguelikeRerollAdsRemaining(), 0) : 0;
    const int adsGetAll = roguelike && iaa ? std::max(roguelike->GetRoguelikeGetAllAdsRemaining(), 0) : 0;
    // The whole row goes away just when the feature is locked and no free use is left. With a free
    // use in hand it stays, even though ads are locked.
    if (freeReroll == 0 && freeGetAll == 0 && !iaa) {
        if (adsButtonsRoot) adsButtonsRoot->SetActive(false);
        return;
    }
    if (adsButtonsRoot) adsButtonsRoot->SetActive(true);
    TutManager* tutorialManager = TutManager::Instance();
    const bool tutorial = tutorialManager && tutorialManager->IsShowingTut(TutorialId::TUT_PickSkill);
    // Separate from visibility: during a payment or a pick the buttons stay in view but cannot be
    // pressed, while the tutorial hides them.
    const bool clickable = !_adsActionInProgress && !_isSelectingCard && !tutorial;
    auto bind = [&](AdsButton& view, int freeCount, int adCount, bool eligible, const char* freeKey,
                    const char* defaultKey) {
        // Free uses come first and are not added to the ad uses. With 2 free and 5 ad uses the
        // button shows 2, the free caption and no ad icon; with 0 free and 5 ad uses it shows 5,
        // the default caption and the icon.
        const int shown = freeCount >= 1 ? freeCount : adCount;
        const bool visible = shown > 0 && !tutorial && eligible;
        if (view.button) {
            view.button->GetNode().SetActive(visible);
            view.button->SetInteractable(visible && clickable);
        }
        if (visible) {
            if (view.countText) view.countText->SetText(std::to_string(shown));
            if (view.captionText) view.captionText->SetText(Loc::Get(freeCount >= 1 ? freeKey : defaultKey));
        }
        if (view.adIcon) view.adIcon->SetActive(freeCount < 1);
        if (view.badge) NotiIconView::SetVisible(&view.badge->GetNode(), visible);
    };
    const bool getAllEligible = roguelike && roguelike->CanUseRoguelikeGetAllForOffers(_currentRewardOptions);
    bind(rerollButton, freeReroll, adsReroll, true, "premiumcard_free_reroll", "roguelike_reroll");
    bind(getAllButton, freeGetAll, adsGetAll, getAllEligible, "premiumcard_free_getall", "roguelike_get_all");
    // The placement counts as shown just when the button would cost an ad, so a free use or a
    // running tutorial leaves it out.
    if (freeReroll < 1 && !tutorial && adsReroll > 0) _adsShow.Show(RerollAdsPlacement());
    if (freeGetAll < 1 && getAllEligible && adsGetAll > 0 && !tutorial) _adsShow.Show(GetAllAdsPlacement());
}

// Called after a deal is laid out and again once it lands. It either opens the lesson or, if the
// lesson is already showing, points it at the present cards.
void PopupRoguelike::TrySetupPickSkillTutorial() {
    TutManager* tutorial = TutManager::Instance();
    const auto& cards = _deal.Cards();
    if (!tutorial || _isSelectingCard || cards.empty()) return;
    const bool showing = tutorial->IsShowingTut(TutorialId::TUT_PickSkill);
    if (!showing && !tutorial->CanOpenTut(TutorialId::TUT_PickSkill)) return;
    // The middle card, or the first one still there.
    UI_CardRoguelike* card = cards[cards.size() / 2].Get();
    if (!card)
        for (const auto& ref : cards)
            if ((card = ref.Get())) break;
    if (!card) return;
    engine::ui::RectTransform* pivot = card->Pivol();
    // Registered before CheckOpenTut, so that the anchor is in place if the lesson opens in that
    // call.
    TutController_PickSkill::RegisterTutorialAnchor(TutController_PickSkill::AnchorSkillCard,
                                                    pivot ? &pivot->GetNode() : &card->GetNode());
    if (!showing && !tutorial->CheckOpenTut(TutorialId::TUT_PickSkill)) return;
    if (TutController_PickSkill* lesson = tutorial->GetPickSkillTutController()) lesson->BindSkillCard(card);
    tutorial->BringTutorialToFront();
    // The lesson is showing now, so this refresh hides the reroll and get-all buttons.
    RefreshAdsButtons();
}

void PopupRoguelike::OnRerollAdsClicked() {
    MWModuleBridge::PlayClickSound();
    PlayerInstance* owner = _roguelikeOwner.Get();
    RoguelikeSystem* roguelike = owner ? owner->Roguelike() : nullptr;
    if (_adsActionInProgress || _isSelectingCard || !roguelike || _currentRewardOptions.empty()) return;
    // A reroll with nothing left of that rarity to deal costs no free use, ad or skip-ads ticket. Knowing that takes
    // no draw: the new deal is rolled only once it is paid for, so an ad closed early leaves the run's chance as it
    // was.
    if (!roguelike->CanRerollPowerUpOffers(_currentRewardOptions)) {
        RefreshAdsButtons();
        return;
    }
    // A free use is spent before any ticket or ad is considered.
    if (roguelike->FreeReroll.Remaining() > 0) {
        ApplyReroll(true);
        return;
    }
    if (IsRoguelikeIaaUnlocked() && roguelike->GetRoguelikeRerollAdsRemaining() > 0)
        TryConsumeRewardedForRoguelike(
            RerollAdsPlacement(), [this] { ApplyReroll(false); }, [this] { RefreshAdsButtons(); });
}

// Deals first and pays second, so an empty deal uses up no count. SetData replaces the cards once
// the payment succeeds; otherwise the old offers stay.
void PopupRoguelike::ApplyReroll(bool useFree) {
    PlayerInstance* owner = _roguelikeOwner.Get();
    RoguelikeSystem* roguelike = owner ? owner->Roguelike() : nullptr;
    const std::vector<RewardPowerUp> offers =
        roguelike ? roguelike->RerollPowerUpOffers(_currentRewardOptions, OffersPerPick) : std::vector<RewardPowerUp>{};
    if (!offers.empty()) {
        const bool paid =
            useFree ? roguelike->FreeReroll.TryConsume()
                    : roguelike->GetRoguelikeRerollAdsRemaining() > 0 && roguelike->TryConsumeRoguelikeRerollAdUse();
        if (paid) {
            PlaySound(SoundFXID::SOUND_FX_Roguelike_Reroll);
            SetData(offers);
            return;
        }
    }
    RefreshAdsButtons();
    // The ad path has disabled the cards, so a failed reroll must enable them again. Cards still
    // dropping in are left alone.
    if (!_isSelectingCard && !CardsAnimating()) SetCardsInteractable(true);
}

void PopupRoguelike::OnGetAllAdsClicked() {
    MWModuleBridge::PlayClickSound();
    PlayerInstance* owner = _roguelikeOwner.Get();
    RoguelikeSystem* roguelike = owner ? owner->Roguelike() : nullptr;
    if (_adsActionInProgress || _isSelectingCard || !roguelike || _currentRewardOptions.empty()) return;
    if (!roguelike->CanUseRoguelikeGetAllForOffers(_currentRewardOptions)) return;
    if (roguelike->FreeGetAll.Remaining() > 0) {
        ApplyGetAll(true);
        return;
    }
    if (IsRoguelikeIaaUnlocked() && roguelike->GetRoguelikeGetAllAdsRemaining() > 0)
        TryConsumeRewardedForRoguelike(
            GetAllAdsPlacement(), [this] { ApplyGetAll(false); }, [this] { RefreshAdsButtons(); });
}

// Unlike a reroll, this pays before it grants anything, so a refused payment leaves all offers
// unapplied.
void PopupRoguelike::ApplyGetAll(bool useFree) {
    PlayerInstance* owner = _roguelikeOwner.Get();
    RoguelikeSystem* roguelike = owner ? owner->Roguelike() : nullptr;
    auto refuse = [this] {
        RefreshAdsButtons();
        if (!CardsAnimating()) SetCardsInteractable(true);
    };
    if (!roguelike) return refuse();
    if (useFree ? !roguelike->FreeGetAll.TryConsume()
                : roguelike->GetRoguelikeGetAllAdsRemaining() <= 0 || !roguelike->TryConsumeRoguelikeGetAllAdUse())
        return refuse();
    if (_currentRewardOptions.empty()) {
        RefreshAdsButtons();
        return;
    }
    // The same lock as for a single pick: it also keeps TryCaptureForCombatInterrupt from saving
    // offers that are being granted.
    _isSelectingCard = true;
    SetCardsInteractable(false);
    RefreshAdsButtons();
    StopCardAnimation();
    PlaySound(SoundFXID::SOUND_FX_Roguelike_GetAll);
    bool bagCellPick = false;
    // The loop runs over a copy, so it stays valid even if applying an offer leads to a change of
    // the member list.
    const std::vector<RewardPowerUp> offers = _currentRewardOptions;
    for (const RewardPowerUp& offer : offers) {
        // One bag cell among the offers is enough: with three offers of which just the second is
        // one, the flag turns true there and stays true.
        bagCellPick = bagCellPick || IsBagCellPick(offer);
        roguelike->TryApplyRoguelikeOffer(offer);
    }
    FinishPick(bagCellPick);
}

// Locks the cards and both buttons, then settles the payment by ticket or ad. A grant does not
// unlock the cards, so onGranted must deal new ones, close the popup or enable them.
void PopupRoguelike::TryConsumeRewardedForRoguelike(std::string placement, std::function<void()> onGranted,
                                                    std::function<void()> onFailed) {
    _adsActionInProgress = true;
    SetCardsInteractable(false);
    if (rerollButton.button) rerollButton.button->SetInteractable(false);
    if (getAllButton.button) getAllButton.button->SetInteractable(false);
    engine::Ref<PopupRoguelike> self(this);
    auto grant = [self, onGranted] {
        // The callers' callbacks capture a plain this, so they may run just after this test has
        // shown that the popup still exists.
        if (!self) return;
        // Cleared before onGranted, because the refresh inside it would otherwise still see a
        // pending payment and keep the buttons disabled.
        self->_adsActionInProgress = false;
        if (onGranted) onGranted();
    };
    auto fail = [self, onFailed] {
        if (!self) return;
        self->_adsActionInProgress = false;
        self->RefreshAdsButtons();
        if (!self->_isSelectingCard && !self->CardsAnimating()) self->SetCardsInteractable(true);
        if (onFailed) onFailed();
    };
    GameManager* game = GameManager::Instance();
    PlayerModel* model = game ? game->PlayerModel() : nullptr;
    // A ticket replaces the ad, and the grant then runs within this call.
    if (model && model->CurSkipAdsTicket() > 0) {
        model->ChangeResource(GameResourceType::SkipAdsTicket, -1);
        grant();
        return;
    }
    MAXManager* ads = MAXManager::Instance();
    // Without an ads manager the request fails at once, which lifts the lock instead of leaving
    // the popup unusable.
    if (!ads) {
        PopupMessage::ShowAdsNotReady();
        fail();
        return;
    }
    ads->ShowRewardedVideo(
        grant, fail,
        [fail] {
            PopupMessage::ShowAdsNotReady();
            fail();
        },
        placement, nullptr);
}

} // namespace marlow
