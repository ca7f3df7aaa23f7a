// The ad manager's other formats: interstitials with their interval and their release guard, the banner with its
// visibility listeners, and the app-open, medium-rectangle and native forwards.
#include "engine/scene/node.h"
#include "foundation/game/game_manager.h"
#include "platform/vendors/ads/ad_network.h"
#include "publisher_sdk/core/ks_sdk.h"
#include "telemetry/ads/ks_tracking_context.h"
#include "telemetry/ads/max_analytics.h"
#include "telemetry/ads/max_events.h"
#include "telemetry/ads/max_manager.h"

#include "platform/vendors/ads/ad_network.h"
#include "telemetry/analytics/sdk_values.h"

namespace marlow {
namespace {

using KestrelSDK::Public::KSSDK;

// Both helpers read the tracking context afresh on each call, so a show request carries the level
// and mode of the moment it is made, not those of the load.
double Level() { return static_cast<double>(KSTrackingContext::LevelIndex()); }
std::string PlayMode() { return KSTrackingContext::PlayMode(); }

} // namespace

// ---- interstitial

float MAXManager::InterstitialInterval() const {
    // Without settings the ads are still spaced, by 30 seconds.
    if (!configs || !configs->adSettings) return 30;
    return configs->adSettings->interstitialInterval;
}

void MAXManager::SetInterstitialInterval(float intervalInSeconds) {
    if (!configs || !configs->adSettings) {
        DebugLogError("Cannot set interstitial interval - configs or adSettings is null");
        return;
    }
    // The value goes into the shared settings object, so the next InterstitialInterval call
    // already returns it.
    configs->adSettings->interstitialInterval = intervalInSeconds;
}

// The interval is applied here and not in ShowInterstitial, so a caller that wants the spacing
// asks here first.
bool MAXManager::IsInterstitialReady(std::string_view group) {
    GameManager* manager = GameManager::Instance();
    if (!manager || !IsAdUnlocked(AdType::Interstitial)) return false;
    // Measured in played time since the last display. With the last ad at 100 and an interval of
    // 30, 129 is refused and 130 passes, because the comparison is strict.
    if (manager->PlayedTime() < _lastPlayedTimeShowAds + InterstitialInterval()) return false;
    return IsKSSDKReady() && KSSDK::IsInterstitialReady(std::string(group));
}

void MAXManager::LoadInterstitial(std::string_view group) {
    if (IsAdUnlocked(AdType::Interstitial) && IsKSSDKReady()) KSSDK::LoadInterstitial(std::string(group));
}

void MAXManager::ShowInterstitial(Action onWatchAdsComplete, Action onInterstitialAdNotReady) {
    ShowInterstitial(std::move(onWatchAdsComplete), std::move(onInterstitialAdNotReady), DefaultInterstitialPlacement,
                     "", nullptr);
}

// Takes one of two ways: the completion callback goes on to ShowIntertial, or the not-ready
// callback runs at once. When no ad is ready onWatchAdsComplete is dropped uncalled, so a caller
// that must continue either way has to pass both.
void MAXManager::ShowInterstitial(Action onWatchAdsComplete, Action onInterstitialAdNotReady,
                                  std::string_view placement, std::string_view group,
                                  const TrackingParameters* parameters) {
    if (IsAdUnlocked(AdType::Interstitial) && IsKSSDKReady() && KSSDK::IsInterstitialReady(std::string(group))) {
        // Cleared before the SDK is called, since Interstitial_OnDisplay sets it again; clearing
        // it later could wipe out a display already reported.
        _isAdsShown = false;
        if (_analytics) _analytics->Interstitial_Show();
        if (_events) _events->interstitialOnShow.Raise();
        ShowIntertial(std::move(onWatchAdsComplete), placement, group, parameters);
        return;
    }
    if (onInterstitialAdNotReady) onInterstitialAdNotReady();
    if (_analytics) _analytics->Interstitial_ShowNotReady();
}

// Hands one completion to two parties, the SDK and a timed guard, and lets whichever comes first
// release the caller.
void MAXManager::ShowIntertial(Action onComplete, std::string_view placement, std::string_view group,
                               const TrackingParameters* parameters) {
    struct Request {
        bool isDone = false;
        Action onComplete;
    };
    // Shared ownership, because the SDK's callback and the guard both use the request after this
    // method has returned.
    auto request = std::make_shared<Request>();
    request->onComplete = std::move(onComplete);
    // The display flag belongs to the newest request only, so each guard remembers its own number.
    // If request 5 starts while the guard of 4 is waiting, guard 4 wakes, sees 4 != 5 and does
    // nothing.
    const int requestId = ++_interstitialRequestId;
    _isInterstitialDisplayed = false;
    Action completion = [request] {
        if (request->isDone) return;
        // Marked before the callback runs, so a second completion, even one made from inside the
        // callback, is ignored.
        request->isDone = true;
        if (request->onComplete) request->onComplete();
    };
    KSSDK::ShowInterstitial(
        std::string(placement), PlayMode(), Level(), std::string(group),
        std::make_shared<KestrelSDK::KSParams>(ToSdkParams(KSTrackingContext::BuildParams(parameters))), completion);
    if (_analytics) _analytics->Interstitial_ShowReady();
    _adShowStartTime = LocalTicksNow();
    // The SDK may have completed inside the show call itself; then there is nothing left to guard.
    if (!request->isDone)
        StartRoutine(InterstitialCallbackGuard(requestId, [request] { return request->isDone; }, completion));
}

// The function objects are taken by value because the routine resumes after the caller's
// temporaries are gone; references to them would dangle.
engine::Routine MAXManager::InterstitialCallbackGuard(int requestId, std::function<bool()> isDone, Action complete) {
    co_await engine::RealSeconds(InterstitialCallbackTimeout);
    // A request that reached display waits for the SDK's own completion.
    if (requestId == _interstitialRequestId && !isDone() && !_isInterstitialDisplayed) {
        DebugLogError("Interstitial | no display and no callback from KSSDK -> release caller");
        complete();
    }
}

void MAXManager::Interstitial_OnRequest(const std::string&) {
    if (_analytics) _analytics->Interstitial_Load();
}

void MAXManager::Interstitial_OnLoad(const KSAdsInfo& info) {
    if (_events) _events->interstitialOnLoad.Raise();
    if (_analytics) _analytics->Interstitial_OnLoad(info);
}

void MAXManager::Interstitial_OnLoadFail(const KSAdsInfo& info) {
    if (_events) _events->interstitialOnLoadFailed.Raise();
    if (_analytics) _analytics->Interstitial_OnLoadFail(info);
}

void MAXManager::Interstitial_OnDisplay(const KSAdsInfo& info) {
    // This is what keeps InterstitialCallbackGuard from releasing the caller while the ad is on
    // screen.
    _isInterstitialDisplayed = true;
    _isAdsShown = true;
    isShowingInterReward_ = true;
    // The interval restarts at display, not at the request, so a show that fails does not use it
    // up.
    UpdateLastPlayedTimeShowAds();
    if (_events) _events->interstitialOnDisplay.Raise();
    if (_analytics) {
        _analytics->Interstitial_OnDisplay(info);
        _analytics->OnRevenuePaid(&info, {});
    }
}

void MAXManager::Interstitial_OnDisplayFail(const KSAdsInfo& info) {
    // _isInterstitialDisplayed is left false, so the guard can still release the caller if the SDK
    // sends no completion.
    _isAdsShown = false;
    if (_events) _events->interstitialOnDisplayFailed.Raise();
    if (_analytics) _analytics->Interstitial_OnDisplayFail(info);
}

void MAXManager::Interstitial_OnClick(const KSAdsInfo& info) {
    if (_events) _events->interstitialOnClick.Raise();
    if (_analytics) _analytics->Interstitial_OnClick(info);
}

void MAXManager::Interstitial_OnHidden(const KSAdsInfo& info) {
    TrackAdShowDuration(&info);
    _isAdsShown = false;
    if (_events) _events->interstitialOnHidden.Raise();
    if (_analytics) _analytics->Interstitial_OnHidden(info);
    // Cleared last: listeners of interstitialOnHidden and the analytics call still find it true.
    isShowingInterReward_ = false;
}

// ---- banner

void MAXManager::InitBanner() {
    if (IsKSSDKReady()) KSSDK::LoadBanner();
}

void MAXManager::ShowBanner() { ShowBanner(DefaultBannerPlacement, nullptr); }

void MAXManager::ShowBanner(std::string_view placement, const TrackingParameters* parameters) {
    // A refused show returns before the flag is touched, so the visibility listeners hear nothing.
    if (!IsAdUnlocked(AdType::Banner) || !IsKSSDKReady()) return;
    // Set before the callback is raised, so listeners that read the flag see the new state. The
    // callback is raised on each accepted call, even when the banner was already showing.
    _isBannerShowing = true;
    BannerChangeVisibilityCallback.Raise();
    KSSDK::ShowBanner(std::string(placement), PlayMode(), Level(),
                      std::make_shared<KestrelSDK::KSParams>(ToSdkParams(KSTrackingContext::BuildParams(parameters))));
}

void MAXManager::HideBanner() {
    // Hiding asks neither for the unlock nor for full readiness, so a banner can be taken down
    // after its ad type has been locked. Flag and listeners are updated even without an SDK
    // instance.
    _isBannerShowing = false;
    BannerChangeVisibilityCallback.Raise();
    if (KSSDK::Instance()) KSSDK::HideBanner();
}

// ---- app-open

void MAXManager::LoadAppOpen(std::string_view group) {
    if (IsKSSDKReady()) KSSDK::LoadAppOpen(std::string(group));
}

bool MAXManager::IsAppOpenReady(std::string_view group) const {
    return IsKSSDKReady() && KSSDK::IsAppOpenReady(std::string(group));
}

// Does not ask IsAppOpenReady; a caller that needs to know whether an ad is loaded checks that
// first. When the SDK is not ready the call ends silently.
void MAXManager::ShowAppOpen(std::string_view placement, std::string_view group, const TrackingParameters* parameters) {
    if (!IsKSSDKReady()) return;
    KSSDK::ShowAppOpen(std::string(placement), PlayMode(), Level(), std::string(group),
                       std::make_shared<KestrelSDK::KSParams>(ToSdkParams(KSTrackingContext::BuildParams(parameters))));
}

// ---- medium rectangle

void MAXManager::LoadMRec() {
    if (IsKSSDKReady()) KSSDK::LoadMRec();
}

bool MAXManager::IsMRecReady() const { return IsKSSDKReady() && KSSDK::IsMRecReady(); }

void MAXManager::ShowMRec(std::string_view placement, const TrackingParameters* parameters) {
    if (!IsKSSDKReady()) return;
    KSSDK::ShowMRec(std::string(placement), PlayMode(), Level(),
                    std::make_shared<KestrelSDK::KSParams>(ToSdkParams(KSTrackingContext::BuildParams(parameters))));
}

void MAXManager::ShowMRec(std::string_view placement, int adPosition, const TrackingParameters* parameters) {
    if (!IsKSSDKReady()) return;
    KSSDK::ShowMRec(std::string(placement), PlayMode(), Level(), adPosition,
                    std::make_shared<KestrelSDK::KSParams>(ToSdkParams(KSTrackingContext::BuildParams(parameters))));
}

// The reference rules out a null target, while the camera is passed on unchecked, null included.
void MAXManager::ShowMRec(std::string_view placement, engine::Node& target, engine::Camera* camera,
                          const TrackingParameters* parameters) {
    if (!IsKSSDKReady()) return;
    KSSDK::ShowMRec(std::string(placement), PlayMode(), Level(), &target, camera,
                    std::make_shared<KestrelSDK::KSParams>(ToSdkParams(KSTrackingContext::BuildParams(parameters))));
}

// Moving, hiding and destroying need only an SDK instance; loading and showing need IsKSSDKReady.
void MAXManager::UpdateMRecPosition(engine::Node& target, engine::Camera* camera) {
    if (KSSDK::Instance()) KSSDK::UpdateMRecPosition(&target, camera);
}

void MAXManager::UpdateMRecPosition(int adPosition) {
    if (KSSDK::Instance()) KSSDK::UpdateMRecPosition(adPosition);
}

void MAXManager::HideMRec() {
    if (KSSDK::Instance()) KSSDK::HideMRec();
}

void MAXManager::DestroyMRec() {
    if (KSSDK::Instance()) KSSDK::DestroyMRec();
}

// Without an SDK instance the size is zero in both directions, so layout code must not divide by
// it.
glm::vec2 MAXManager::GetMRecSize() const { return KSSDK::Instance() ? KSSDK::GetMRecSize() : glm::vec2(0, 0); }

// ---- native

bool MAXManager::IsNativeAdsAvailable() const { return IsKSSDKReady() && KSSDK::IsNativeAdsAvailable(); }

void MAXManager::LoadNativeAd(std::string_view group) {
    // IsNativeAdsAvailable already includes the readiness check, so it is not repeated here.
    if (IsNativeAdsAvailable()) KSSDK::LoadNativeAd(std::string(group));
}

bool MAXManager::IsNativeAdReady(std::string_view group) const {
    return IsNativeAdsAvailable() && KSSDK::IsNativeAdReady(std::string(group));
}

// Group comes before placement here, the reverse of ShowAppOpen. Both are string views, so swapped
// arguments compile without a warning.
void MAXManager::ShowNativeInter(std::string_view group, std::string_view placement, Action onClosed) {
    if (!IsKSSDKReady()) {
        // Run at once when the SDK is not ready, so a flow that waits for the close goes on.
        // Otherwise the callback is moved to the SDK and is its to call.
        if (onClosed) onClosed();
        return;
    }
    KSSDK::ShowNativeInter(std::string(group), PlayMode(), Level(), std::string(placement), std::move(onClosed));
}

void MAXManager::ShowNativeInline(std::string_view group, std::string_view placement) {
    if (IsKSSDKReady()) KSSDK::ShowNativeInline(std::string(group), PlayMode(), Level(), std::string(placement));
}

void MAXManager::HideNativeAd(std::string_view group) {
    if (KSSDK::Instance()) KSSDK::HideNativeAd(std::string(group));
}

void MAXManager::SetNativeExpanded(std::string_view group, bool expanded) {
    if (KSSDK::Instance()) KSSDK::SetNativeExpanded(std::string(group), expanded);
}

bool MAXManager::IsNativeExpanded(std::string_view group) const {
    // Without an instance the answer is false, the same as for a collapsed ad.
    return KSSDK::Instance() && KSSDK::IsNativeExpanded(std::string(group));
}

// ---- debug

void MAXManager::ShowMediationDebugger() { platform::ads::AdNetwork::Main()->ShowMediationDebugger(); }

} // namespace marlow
