/*
 * Drives a reward popup from its filling to its close. SetData resets what the last showing left,
 * builds the cards at zero scale and starts the reveal routine, which ends by putting Claim on
 * offer. Claiming grants the rewards if that is still to be done, then a second routine fades the
 * body, flies the icons and hides the popup. Doubling rebuilds the cards and runs the reveal
 * again. Two counters, one for reveals and one for ad requests, let late work see that it is out
 * of date, and the hold on the bars is released on each way out through Hide.
 */
#include "ui/popups/popup_reward_over_view.h"

#include "campaign/session/campaign_session_system.h"
#include "engine/anim/tween.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/game/game_manager.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/player/player_model.h"
#include "foundation/sound/sound_manager.h"
#include "items/profile_access.h"
#include "items/view/ui_card_item.h"
#include "telemetry/ads/max_manager.h"
#include "tutorial/controllers/tut_controller_open_chest.h"
#include "tutorial/tut_manager.h"
#include "ui/effects/collect_fly_fx_system.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/widgets.h"
#include "ui/popups/popup_message.h"
#include "ui/widgets/mw_module_bridge.h"

namespace marlow {

namespace tween = engine::tween;

namespace {

TutController_OpenChest* OpenChestLesson() {
    TutManager* tut = TutManager::Instance();
    return tut ? tut->GetOpenChestTutController() : nullptr;
}

void PlaySound(SoundFXID id) {
    if (auto* sound = SoundManager::Instance()) sound->PlaySoundFX(id);
}

} // namespace

void PopupRewardOverView::ShowAlreadyGrantedRewards(const std::vector<RewardData>& rewards, HudCallback onClosed,
                                                    const RewardFlyTarget* flyTarget,
                                                    const std::string& claimX2AdsPlacement, bool offerClaimX2) {
    auto* manager = PopupManagerHUD::Instance();
    auto* popup = !rewards.empty() && manager ? manager->ShowHUD<PopupRewardOverView>() : nullptr;
    if (!popup) {
        if (onClosed) onClosed();
        return;
    }
    popup->_onClosedOnce = std::move(onClosed);
    popup->SetData(rewards, {}, true, claimX2AdsPlacement, offerClaimX2, flyTarget);
}

// Only the five fields set here are carried over, so a field added to RewardData has to be copied
// here too. A reward of 50 comes back as 100 with the same type, code, rarity and level.
std::vector<RewardData> PopupRewardOverView::CreateDoubledRewards(const std::vector<RewardData>& rewards) {
    std::vector<RewardData> doubled;
    doubled.reserve(rewards.size());
    for (const RewardData& reward : rewards) {
        RewardData copy;
        copy.RewardType = reward.RewardType;
        copy.CodeReward = reward.CodeReward;
        copy.Rarity = reward.Rarity;
        copy.Level = reward.Level;
        copy.RewardValue = reward.RewardValue * 2;
        doubled.push_back(std::move(copy));
    }
    return doubled;
}

void PopupRewardOverView::Awake() {
    BaseHUD::Awake();
    if (btnClaimChest)
        _claimButtonLabel =
            engine::Ref<engine::ui::Label>(btnClaimChest->GetNode().GetInChildren<engine::ui::Label>(true));
    SetClaimReady(false);
}

void PopupRewardOverView::Show(bool showInstantly, ShowCompleteCallback showComplete) {
    BaseHUD::Show(showInstantly, std::move(showComplete));
    if (btnClaimChest) {
        // Cleared first, so that showing the popup again leaves one handler on the button and a
        // tap does not run the claim twice.
        btnClaimChest->OnClick.RemoveAllListeners();
        btnClaimChest->OnClick.Add(*this, &PopupRewardOverView::OnClickClaim);
        // The claim sounds its chime as it flies, the x2 its click: their handlers play them.
        kit::TakesOwnSound(*btnClaimChest);
    }
    if (btnClaimX2Ads) {
        btnClaimX2Ads->OnClick.RemoveAllListeners();
        btnClaimX2Ads->OnClick.Add(*this, &PopupRewardOverView::OnClickClaimX2Ads);
        kit::TakesOwnSound(*btnClaimX2Ads);
    }
}

void PopupRewardOverView::SetClaimReady(bool ready) {
    _claimReady = ready;
    if (btnClaimChest) btnClaimChest->GetNode().SetActive(ready);
    if (!ready) return;
    // The offer counts as shown only when Claim appears with the x2 button visible beside it.
    // After a doubling _claimedX2Ads is already set, so the second reveal does not report the
    // offer again.
    if (!_claimedX2Ads && btnClaimX2Ads && btnClaimX2Ads->GetNode().ActiveInHierarchy()) {
        _adsShowSession.Show(_claimX2AdsPlacement);
    }
    if (TutController_OpenChest* lesson = OpenChestLesson()) lesson->OpenChest_OnClaimButtonShown();
}

void PopupRewardOverView::StopReveal() {
    createListItemsRoutine.Stop();
    createListItemsRoutine = {};
}

void PopupRewardOverView::StopClose() {
    _closeRoutine.Stop();
    _closeRoutine = {};
    if (!flyLayer) return;
    // Runs from the last child to the first, so that removing one does not shift those still to be
    // visited. The tween goes before its icon, so that it has no destroyed node to move.
    for (size_t i = flyLayer->ChildCount(); i-- > 0;) {
        engine::Node& icon = flyLayer->Child(i);
        tween::Kill(&icon);
        icon.Destroy();
    }
}

// Undoes what FlyAndCloseRoutine did to the body. Without it a popup filled again after a claim
// would stay at alpha 0 and let taps through.
void PopupRewardOverView::ResetCloseState() {
    StopClose();
    ReleaseHold();
    _closing = false;
    for (auto& group : _bodyGroups) {
        if (!group) continue;
        tween::Kill(group.Get());
        group->SetAlpha(1);
        group->SetBlocksRaycasts(true);
    }
}

void PopupRewardOverView::SetData(const std::vector<RewardData>& rewards, const std::string& chestId,
                                  bool rewardsAlreadyGranted, const std::string& claimX2AdsPlacement, bool offerClaimX2,
                                  const RewardFlyTarget* flyTarget) {
    // Has to come before the new rewards are held below: it releases the previous hold, and run
    // later it would release the new one.
    ResetCloseState();
    _rewards = rewards;
    _rewardsAlreadyGranted = rewardsAlreadyGranted;
    // Kept apart from _rewardsAlreadyGranted, which OnClickClaim turns true in grant-on-claim
    // mode. Hide can then still tell that the campaign is waiting to hear of the close.
    _notifyCampaignOnHide = !rewardsAlreadyGranted;
    _claimX2AdsPlacement = claimX2AdsPlacement.empty() ? DefaultClaimX2AdsPlacement : claimX2AdsPlacement;
    _claimedX2Ads = false;
    _waitingClaimX2Ads = false;
    _adsShowSession.Reset();
    _flyTarget.reset();
    if (flyTarget) _flyTarget.emplace(*flyTarget);
    // Makes an ad request from the previous filling out of date, so its outcome cannot double
    // these rewards.
    ++_claimX2AdsToken;
    if (btnClaimX2Ads) {
        btnClaimX2Ads->SetInteractable(true);
        btnClaimX2Ads->GetNode().SetActive(offerClaimX2);
    }
    // The feature granted in this frame: the bars go back to their pre-grant amounts until the icons land.
    if (rewardsAlreadyGranted) _hold = RewardFlyHold::HoldGrantedRewards(_rewards, FlyTarget());
    engine::Log::Info("[ChestSystem] CreateChestView: {} - rewards: {}", chestId, rewards.size());
    // Set so that the OnClickOpenChest call at the end passes its own check. That call clears it,
    // and a further one does nothing until the popup is filled again.
    IsWaitTapOpenChest = true;
    _isChest = !chestId.empty();
    SetClaimReady(false);
    if (ContainerItemChest) ContainerItemChest->SetActive(false);
    BuildCards();
    OnClickOpenChest();
}

void PopupRewardOverView::BuildCards() {
    if (_rewards.empty() || !ContainerItemChest) return;
    engine::Node& container = *ContainerItemChest;
    for (size_t i = container.ChildCount(); i-- > 0;)
        container.Child(i).Destroy();
    listCardItems.clear();
    for (const RewardData& reward : _rewards) {
        engine::Node& card = GetWorld().Instantiate(CardItemPrefab, &container, "Card");
        auto* view = card.GetInChildren<UI_CardItem>(true);
        if (!view) continue;
        view->SetData(reward);
        if (_rewardsAlreadyGranted) view->SetPointerInteractionEnabled(false);
        // Starts invisible at zero scale; Reveal grows the cards in turn.
        view->GetNode().SetLocalScale({0, 0, 0});
        listCardItems.emplace_back(view);
    }
}

void PopupRewardOverView::OnClickOpenChest() {
    if (!IsWaitTapOpenChest) return;
    engine::Log::Info("[ChestSystem] OnClickOpenChest");
    IsWaitTapOpenChest = false;
    if (_isChest) PlaySound(SoundFXID::SOUND_FX_ChestOpen);
    if (ContainerItemChest) ContainerItemChest->SetActive(true);
    StartReveal();
}

void PopupRewardOverView::StartReveal() {
    StopReveal();
    // The new number outdates an earlier reveal: if one holding 3 is still about when this one
    // gets 4, it ends at its next stale check instead of scaling the new cards.
    createListItemsRoutine = StartRoutine(Reveal(++_showItemsGeneration));
}

engine::Routine PopupRewardOverView::Reveal(int generation) {
    auto stale = [this, generation] { return generation != _showItemsGeneration; };
    // The cards wait until the popup has faded in.
    while (CanvasGroup() && CanvasGroup()->Alpha() < 1) {
        if (stale()) co_return;
        co_await engine::NextFrame{};
    }
    if (stale()) co_return;
    co_await engine::RealSeconds(revealStartDelay);
    for (const auto& card : listCardItems) {
        if (stale()) co_return;
        if (card) {
            PlaySound(SoundFXID::SOUND_FX_ChestRewardReveal);
            engine::Node& node = card->GetNode();
            node.SetLocalScale({0, 0, 0});
            tween::Scale(node, 1.0f, revealCardSeconds).SetEase(tween::Ease::OutBack).RealTime();
        }
        if (stale()) co_return;
        // The interval is shorter than a card's growth, so neighbours overlap. With the default
        // times and three cards, they start at about 0.15, 0.25 and 0.35 s after the fade, and
        // Claim appears at about 0.45 s, while the last card is still growing until 0.55 s.
        co_await engine::RealSeconds(revealInterval);
    }
    if (stale()) co_return;
    createListItemsRoutine = {};
    if (_claimButtonLabel) _claimButtonLabel->SetText(Loc::Get("afk_claim_button"));
    SetClaimReady(true);
}

// Ignored while the popup is closing or an ad request is pending, since the outcome of that
// request may still change the rewards.
void PopupRewardOverView::OnClickClaim() {
    if (_closing || _waitingClaimX2Ads) return;
    if (!_rewardsAlreadyGranted) {
        PlayerModel* model = CurrentPlayerModel();
        if (!model) {
            // Nothing is granted and the claim stays on offer: closing now would lose the rewards.
            engine::Log::Error("[PopupRewardOverView] Claim failed: PlayerModel is null");
            return;
        }
        for (const RewardData& reward : _rewards)
            model->AddRewardItem(reward);
        // Set right after the grant, so that no later path through this popup adds the same
        // rewards again as a first grant.
        _rewardsAlreadyGranted = true;
        _hold = RewardFlyHold::HoldGrantedRewards(_rewards, FlyTarget());
        if (TutController_OpenChest* lesson = OpenChestLesson()) {
            // The lesson goes on at once to the equipment tab: no flight under its next step.
            lesson->OpenChest_OnClaimClicked();
            Hide(false);
            return;
        }
    }
    FlyAndClose();
}

void PopupRewardOverView::FlyAndClose() {
    if (_closing) return;
    _closing = true;
    PlaySound(SoundFXID::SOUND_FX_ChapterRewardClaim);
    StopReveal();
    SetClaimReady(false);
    _closeRoutine = StartRoutine(FlyAndCloseRoutine());
}

engine::Node& PopupRewardOverView::EnsureFlyLayer() {
    if (!flyLayer) {
        engine::ui::RectTransform& layer = UI_CollectFlyFXSystem::CreateLayer(GetNode(), "FlyLayer");
        flyLayer = engine::Ref<engine::Node>(&layer.GetNode());
    }
    // The body groups are gathered once and leave the fly layer out, so that the icons stay
    // visible while everything collected here fades.
    if (!_bodyGroupsCollected) {
        _bodyGroupsCollected = true;
        for (size_t i = 0; i < GetNode().ChildCount(); ++i) {
            engine::Node& child = GetNode().Child(i);
            if (&child == flyLayer.Get()) continue;
            _bodyGroups.emplace_back(&child.GetOrAdd<engine::ui::CanvasGroup>());
        }
    }
    flyLayer->SetAsLastSibling();
    return *flyLayer;
}

engine::Routine PopupRewardOverView::FlyAndCloseRoutine() {
    EnsureFlyLayer();
    for (auto& group : _bodyGroups) {
        if (!group) continue;
        // The fading body stops taking taps at once, not only when it has become invisible.
        group->SetBlocksRaycasts(false);
        tween::Fade(*group, 0, bodyFadeDuration).RealTime();
    }
    std::vector<FlyCard> cards;
    cards.reserve(listCardItems.size());
    // A card that is gone still gets an empty entry, so that the cards after it keep their
    // positions.
    for (const auto& card : listCardItems)
        cards.push_back(card ? FlyCard{&card->GetNode(), card->imageItem.Get()} : FlyCard{});
    tween::Tween flight = UI_CollectFlyFXSystem::FlyRewardCards(
        cards, _rewards, &engine::ui::RectTransform::Of(*flyLayer), _hold, FlyTarget());
    // Without a flight under way the popup hides at once; the body's fade goes on under the hide.
    if (flight.Valid()) co_await flight;
    // Cleared before Hide, whose StopClose would otherwise stop this routine from inside itself.
    _closeRoutine = {};
    Hide(false);
}

void PopupRewardOverView::OnClickClaimX2Ads() {
    MWModuleBridge::PlayClickSound();
    if (_claimedX2Ads || _waitingClaimX2Ads || _closing || !_claimReady) return;
    _waitingClaimX2Ads = true;
    // The callbacks below compare this number with the counter. A request that took 5 no longer
    // counts once Hide or SetData has moved the counter to 6.
    const int token = ++_claimX2AdsToken;
    PlayerModel* model = CurrentPlayerModel();
    // A skip-ads ticket takes the place of the ad: one is spent and the doubling is applied in the
    // same call.
    if (model && model->CurSkipAdsTicket() > 0) {
        model->ChangeResource(GameResourceType::SkipAdsTicket, -1);
        ApplyClaimX2();
        return;
    }
    if (auto* ads = MAXManager::Instance()) {
        // An outcome that arrives after the popup was hidden, refilled or destroyed changes nothing.
        engine::Ref<PopupRewardOverView> self(this);
        auto current = [self, token] { return self && token == self->_claimX2AdsToken; };
        ads->ShowRewardedVideo(
            [self, current] {
                if (current()) self->ApplyClaimX2();
            },
            [self, current] {
                if (current()) self->_waitingClaimX2Ads = false;
            },
            [self, current] {
                if (current()) self->_waitingClaimX2Ads = false;
                PopupMessage::ShowAdsNotReady();
            },
            _claimX2AdsPlacement, nullptr);
        return;
    }
    // Without the ad manager the request is not ready.
    _waitingClaimX2Ads = false;
    PopupMessage::ShowAdsNotReady();
}

// Where 50 was already granted, another 50 is added here and the hold then covers the total of
// 100. In grant-on-claim mode nothing is added yet: _rewards becomes 100 and OnClickClaim grants
// that.
void PopupRewardOverView::ApplyClaimX2() {
    _waitingClaimX2Ads = false;
    if (_rewardsAlreadyGranted) {
        PlayerModel* model = CurrentPlayerModel();
        if (!model) {
            engine::Log::Error("[PopupRewardOverView] Claim X2 failed: PlayerModel is null");
            return;
        }
        // The first grant's amounts snap in; the doubled total is held again below.
        ReleaseHold();
        // Must run before _rewards is doubled below. Afterwards the same loop would add 100 on top
        // of the first 50.
        for (const RewardData& reward : _rewards)
            model->AddRewardItem(reward);
        if (auto* game = GameManager::Instance()) game->SaveGameNow();
    }
    _claimedX2Ads = true;
    if (btnClaimX2Ads) btnClaimX2Ads->SetInteractable(false);
    _rewards = CreateDoubledRewards(_rewards);
    if (_rewardsAlreadyGranted) _hold = RewardFlyHold::HoldGrantedRewards(_rewards, FlyTarget());
    SetClaimReady(false);
    BuildCards();
    StartReveal();
}

void PopupRewardOverView::ReleaseHold() {
    if (_hold) _hold->Release();
    _hold.reset();
}

// Leaves _closing as it is, so HasOwnCloseSound still answers true while a claimed popup hides;
// the next SetData clears it. Releasing the hold here lets the bars go on to their real amounts
// even when the flight was cut short.
void PopupRewardOverView::Hide(bool hideInstantly, HideCompleteCallback hideComplete) {
    StopReveal();
    StopClose();
    _waitingClaimX2Ads = false;
    ++_claimX2AdsToken; // an ad result that arrives later changes nothing
    SetClaimReady(false);
    ReleaseHold();
    // The caller's callback runs before the campaign is told of the close.
    BaseHUD::Hide(hideInstantly, [this, hideComplete = std::move(hideComplete)](bool done) {
        if (hideComplete) hideComplete(done);
        if (_notifyCampaignOnHide) { CampaignSessionSystem::Instance().OnChestRewardPopupClosed(); }
    });
}

void PopupRewardOverView::OnHideComplete() {
    BaseHUD::OnHideComplete();
    // Moved out and cleared before the call, so that it runs once, and a callback that shows this
    // popup again can store a new one without losing it here.
    HudCallback onClosed = std::move(_onClosedOnce);
    _onClosedOnce = nullptr;
    if (onClosed) onClosed();
}

// Back acts as Claim once that is on offer. During the reveal it closes the popup only if the
// rewards are already granted; otherwise it is ignored, because hiding then would drop them.
void PopupRewardOverView::OnButtonBack() {
    if (_closing || _waitingClaimX2Ads) return;
    if (_claimReady) {
        OnClickClaim();
        return;
    }
    if (_rewardsAlreadyGranted) Hide(false);
}

} // namespace marlow
