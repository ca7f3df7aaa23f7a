// The popup that presents what the player receives (chests, chapter rewards, idle rewards, shop offers, merges...):
// the rewards as cards revealed one by one, then Claim and, beside it, a claim x2 that doubles them for a rewarded
// ad or one skip-ads ticket. Claim fades the body, flies the icons to their bars and hides the popup.
//
// Two modes: already granted (the feature granted first; the bars hold their old amounts until the icons land),
// and grant on claim (the popup grants when Claim is pressed).
//
//     PopupRewardOverView::ShowAlreadyGrantedRewards(rewards, [] { Continue(); });
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/scene/scene.h"
#include "items/reward_data.h"
#include "telemetry/trackers/ads_tracker.h"
#include "ui/effects/reward_fly_hold.h"
#include "ui/hud/base_hud.h"

namespace engine::ui {
class Button;
class CanvasGroup;
class Label;
class RectTransform;
} // namespace engine::ui

namespace marlow {

class UI_CardItem;

class PopupRewardOverView : public BaseHUD {
public:
    static constexpr const char* HudName = "PopupRewardOverView";
    static constexpr const char* DefaultClaimX2AdsPlacement = "claimx2_reward_overview";

    // Builds one card under the card container (set by the template).
    engine::TemplateBuilder CardItemPrefab;
    engine::Ref<engine::ui::Button> btnClaimChest;
    engine::Ref<engine::ui::Button> btnClaimX2Ads;
    engine::Ref<engine::Node> ContainerItemChest;
    // The layer icons fly on; made under the popup as "FlyLayer" when first needed.
    engine::Ref<engine::Node> flyLayer;
    // Seconds.
    float bodyFadeDuration = 0.2f;
    float revealStartDelay = 0.15f;
    float revealCardSeconds = 0.2f;
    float revealInterval = 0.1f;
    bool IsWaitTapOpenChest = false;

    // Shows rewards the feature has already granted; `onClosed` runs once the popup has hidden, or at once when
    // there is nothing to show or no popup. `offerClaimX2` is false where there is no doubling (the free daily shop
    // slot). `flyTarget` names the bar the icons fly to (null: the home screen's or the active bar).
    static void ShowAlreadyGrantedRewards(const std::vector<RewardData>& rewards, HudCallback onClosed = {},
                                          const RewardFlyTarget* flyTarget = nullptr,
                                          const std::string& claimX2AdsPlacement = {}, bool offerClaimX2 = true);

    // Fills the popup and starts the presentation. Grant-on-claim callers pass rewardsAlreadyGranted false.
    void SetData(const std::vector<RewardData>& rewards, const std::string& chestId, bool rewardsAlreadyGranted,
                 const std::string& claimX2AdsPlacement = {}, bool offerClaimX2 = true,
                 const RewardFlyTarget* flyTarget = nullptr);
    void SetOnClosedOnce(HudCallback onClosed) { _onClosedOnce = std::move(onClosed); }

    void OnClickClaim();
    void OnClickClaimX2Ads();
    void OnClickOpenChest();

    // A copy of each reward with its value doubled.
    static std::vector<RewardData> CreateDoubledRewards(const std::vector<RewardData>& rewards);

    bool HasOwnCloseSound() const override { return _closing; }
    bool CanClaimX2Ads() const { return _claimReady && !_claimedX2Ads && !_waitingClaimX2Ads && !_closing; }
    bool ClaimReady() const { return _claimReady; }
    bool Closing() const { return _closing; }
    bool ClaimedX2Ads() const { return _claimedX2Ads; }
    const std::vector<RewardData>& Rewards() const { return _rewards; }
    const std::vector<engine::Ref<UI_CardItem>>& Cards() const { return listCardItems; }

    void Show(bool showInstantly, ShowCompleteCallback showComplete = {}) override;
    void Hide(bool hideInstantly, HideCompleteCallback hideComplete = {}) override;
    void OnHideComplete() override;
    void OnButtonBack() override;

protected:
    void Awake() override;

private:
    void SetClaimReady(bool ready);
    void ResetCloseState();
    void BuildCards();
    void StartReveal();
    void StopReveal();
    void StopClose();
    void FlyAndClose();
    void ApplyClaimX2();
    engine::Routine Reveal(int generation);
    engine::Routine FlyAndCloseRoutine();
    engine::Node& EnsureFlyLayer();
    void ReleaseHold();
    const RewardFlyTarget* FlyTarget() const { return _flyTarget ? &*_flyTarget : nullptr; }

    engine::RoutineHandle createListItemsRoutine;
    engine::RoutineHandle _closeRoutine;
    engine::Ref<engine::ui::Label> _claimButtonLabel;
    int _showItemsGeneration = 0;
    bool _rewardsAlreadyGranted = false;
    bool _notifyCampaignOnHide = false;
    bool _claimReady = false;
    bool _closing = false;
    bool _isChest = false;
    bool _claimedX2Ads = false;
    bool _waitingClaimX2Ads = false;
    int _claimX2AdsToken = 0;
    std::string _claimX2AdsPlacement;
    // The offer-shown event once per placement until the popup is filled again.
    AdsShowSession _adsShowSession;
    // The bars' pre-grant amounts while the icons fly; null when nothing is held.
    std::shared_ptr<RewardFlyHold> _hold;
    std::optional<RewardFlyTarget> _flyTarget;
    std::vector<RewardData> _rewards;
    std::vector<engine::Ref<UI_CardItem>> listCardItems;
    std::vector<engine::Ref<engine::ui::CanvasGroup>> _bodyGroups;
    bool _bodyGroupsCollected = false;
    HudCallback _onClosedOnce;
};

} // namespace marlow
