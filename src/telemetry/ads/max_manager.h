// The game's one entry point for advertising. Features ask whether an ad type is unlocked and ready, ask for an ad
// for a named placement and receive exactly one outcome callback; the manager forwards every request to the
// publisher SDK, follows the SDK's ad events to keep its state, raises its hooks and logs the ad funnel.
// It knows nothing of skip-ads tickets: a feature that offers a rewarded ad spends a ticket itself when the player
// owns one, and calls ShowRewardedVideo only otherwise.
//
//     if (auto* ads = MAXManager::Instance())
//         ads->ShowRewardedVideo([=] { Grant(); }, [] {}, [] { PopupMessage::ShowAdsNotReady(); },
//                                AdsTracker::EnergyRefill, nullptr);
//     else
//         PopupMessage::ShowAdsNotReady();
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "foundation/core/singleton.h"
#include "telemetry/ads/ad_unlock.h"
#include "telemetry/analytics/tracking_value.h"

namespace KestrelSDK::Public::Common {
class KSAdsInfo;
}
namespace engine {
class Node;
class Camera;
} // namespace engine

namespace marlow {

class MAXAnalytics;
class MAXEvents;

class MAXManager : public Singleton<MAXManager> {
public:
    using Action = std::function<void()>;
    using KSAdsInfo = KestrelSDK::Public::Common::KSAdsInfo;

    static constexpr std::string_view DefaultInterstitialPlacement = "interstitial";
    static constexpr std::string_view DefaultRewardedPlacement = "rewarded";
    static constexpr std::string_view DefaultBannerPlacement = "banner";
    static constexpr std::string_view DefaultAppOpenPlacement = "app_open";
    static constexpr std::string_view DefaultMRecPlacement = "mrec";
    static constexpr std::string_view RewardFailDisabled = "disabled";
    static constexpr std::string_view RewardFailNotReady = "not_ready";
    static constexpr std::string_view RewardFailSdkNotReady = "sdk_not_ready";
    // Real seconds after which an interstitial that neither displayed nor answered releases its caller.
    static constexpr float InterstitialCallbackTimeout = 5.0f;

    MAXManager();
    ~MAXManager() override;

    // ---- scene settings
    // Enables the manager's error lines.
    bool isDebug = false;
    // Unlock defaults and the interstitial interval; may be missing.
    std::shared_ptr<marlow::MAXConfigs> configs = std::make_shared<marlow::MAXConfigs>();

    // ---- start-up
    // Once: wires the SDK's ad events and finishes when the SDK reports ready.
    void Init();
    bool IsInitFinished() const { return _isInitFinished; }
    const std::shared_ptr<marlow::MAXConfigs>& MAXConfigs() const { return configs; }
    // A full-screen ad is on screen.
    bool IsAdsShown() const { return _isAdsShown; }
    // An interstitial or rewarded ad is being shown (from display to close).
    bool IsShowingInterReward() const { return isShowingInterReward_; }

    // ---- unlocking
    // Replaces the type's condition; null removes it.
    void SetAdUnlockCondition(AdType adType, std::shared_ptr<IAdUnlockCondition> condition);
    void SetAdUnlockCondition(AdType adType, std::function<bool()> unlockFunction);
    void RemoveAdUnlockCondition(AdType adType);
    void SetAdDefaultUnlockState(AdType adType, bool isUnlocked);
    bool IsAdUnlocked(AdType adType) const;

    // ---- rewarded
    bool IsRewardedReady() const;
    void LoadRewardedVideo();
    // Each request ends in at most one of the three actions (any may be empty): watched to the reward, failed or
    // closed early, or not ready (locked, the SDK not ready, no ad, or the SDK said so). An empty placement is
    // "rewarded".
    void ShowRewardedVideo(Action onWatchComplete, Action onWatchFail, Action onRewardedNotReady);
    void ShowRewardedVideo(Action onWatchComplete, Action onWatchFail, Action onRewardedNotReady,
                           std::string_view placement, const TrackingParameters* parameters);

    // Raised at every rewarded request, also one that ends as not ready; then at display, and right after it.
    inline static engine::Event<std::string> OnRewardedAdRequested;
    inline static engine::Event<std::string> OnRewardedAdDisplayed;
    inline static engine::Event<std::string> OnRewardedAdImpression;

    // ---- interstitial
    // Also false until InterstitialInterval seconds of played time have passed since the last full-screen ad.
    bool IsInterstitialReady() { return IsInterstitialReady(""); }
    bool IsInterstitialReady(std::string_view group);
    void LoadInterstitial() { LoadInterstitial(""); }
    void LoadInterstitial(std::string_view group);
    void ShowInterstitial(Action onWatchAdsComplete, Action onInterstitialAdNotReady);
    void ShowInterstitial(Action onWatchAdsComplete, Action onInterstitialAdNotReady, std::string_view placement,
                          std::string_view group, const TrackingParameters* parameters);
    void SetInterstitialInterval(float intervalInSeconds);

    // ---- banner
    void InitBanner();
    void ShowBanner();
    void ShowBanner(std::string_view placement, const TrackingParameters* parameters);
    void HideBanner();
    bool IsBannerShowing() const { return _isBannerShowing; }
    bool IsBannerLoaded() const { return _isBannerLoaded; }
    // Told whenever the banner is shown or hidden; screens move their content out of its way.
    engine::Event<> BannerChangeVisibilityCallback;

    // ---- app-open
    void LoadAppOpen(std::string_view group);
    bool IsAppOpenReady(std::string_view group) const;
    void ShowAppOpen(std::string_view placement, std::string_view group, const TrackingParameters* parameters);

    // ---- medium rectangle
    void LoadMRec();
    bool IsMRecReady() const;
    void ShowMRec(std::string_view placement, const TrackingParameters* parameters);
    void ShowMRec(std::string_view placement, int adPosition, const TrackingParameters* parameters);
    void ShowMRec(std::string_view placement, engine::Node& target, engine::Camera* camera,
                  const TrackingParameters* parameters);
    void UpdateMRecPosition(engine::Node& target, engine::Camera* camera);
    void UpdateMRecPosition(int adPosition);
    void HideMRec();
    void DestroyMRec();
    // (0, 0) without the SDK.
    glm::vec2 GetMRecSize() const;

    // ---- native
    bool IsNativeAdsAvailable() const;
    void LoadNativeAd(std::string_view group);
    bool IsNativeAdReady(std::string_view group) const;
    // Without the SDK onClosed runs at once.
    void ShowNativeInter(std::string_view group, std::string_view placement, Action onClosed);
    void ShowNativeInline(std::string_view group, std::string_view placement);
    void HideNativeAd(std::string_view group);
    void SetNativeExpanded(std::string_view group, bool expanded);
    bool IsNativeExpanded(std::string_view group) const;

    // ---- debug
    void ShowMediationDebugger();
    void SetDebug(bool debug) { isDebug = debug; }
    void DebugLogError(std::string_view text) const;
    void DebugLog(std::string_view text) const;
    void InitLastTimePlayedShowAds();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static bool IsKSSDKReady();
    float InterstitialInterval() const;
    void UpdateLastPlayedTimeShowAds();
    void OnKSSDKReady();
    void SubscribeKSEvents();
    void UnsubscribeKSEvents();
    void ShowIntertial(Action onComplete, std::string_view placement, std::string_view group,
                       const TrackingParameters* parameters);
    engine::Routine InterstitialCallbackGuard(int requestId, std::function<bool()> isDone, Action complete);
    void TrackAdShowDuration(const KSAdsInfo* info);
    static int64_t LocalTicksNow();

    // SDK ad events
    void Interstitial_OnRequest(const std::string& adUnitId);
    void Interstitial_OnLoad(const KSAdsInfo& info);
    void Interstitial_OnLoadFail(const KSAdsInfo& info);
    void Interstitial_OnDisplay(const KSAdsInfo& info);
    void Interstitial_OnDisplayFail(const KSAdsInfo& info);
    void Interstitial_OnClick(const KSAdsInfo& info);
    void Interstitial_OnHidden(const KSAdsInfo& info);
    void Rewarded_OnRequest(const std::string& adUnitId);
    void Rewarded_OnLoad(const KSAdsInfo& info);
    void Rewarded_OnLoadFail(const KSAdsInfo& info);
    void Rewarded_OnDisplay(const KSAdsInfo& info);
    void Rewarded_OnDisplayFail(const KSAdsInfo& info);
    void Rewarded_OnClick(const KSAdsInfo& info);
    void Rewarded_OnHidden(const KSAdsInfo& info);
    void Rewarded_OnReward(const KSAdsInfo& info);
    void Banner_OnLoad(const KSAdsInfo& info);
    void Banner_OnLoadFail(const KSAdsInfo& info);
    void OnAdRevenuePaidEvent(const KSAdsInfo& info);

    // 100-ns ticks of UTC time at the last interstitial or rewarded show request; 0 when none waits. UTC, not the
    // local wall clock, so that a summer-time change while the ad is up is not counted as time on screen.
    int64_t _adShowStartTime = 0;
    engine::Ref<MAXAnalytics> _analytics;
    engine::Ref<MAXEvents> _events;
    // Played seconds at the last interstitial or rewarded display.
    float _lastPlayedTimeShowAds = 0;
    int _interstitialRequestId = 0;
    bool _isInterstitialDisplayed = false;
    bool _isAdsShown = false;
    bool _isInitStarted = false;
    bool _isInitFinished = false;
    bool _isBannerLoaded = false;
    bool _isKSEventsSubscribed = false;
    bool _isBannerShowing = false;
    std::map<AdType, std::shared_ptr<IAdUnlockCondition>> _adUnlockConditions;
    std::string _rewardedPlacement;
    bool isShowingInterReward_ = false;
};

} // namespace marlow
