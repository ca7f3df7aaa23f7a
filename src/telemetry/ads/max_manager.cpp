/*
 * Drives rewarded ads from request to outcome and turns the publisher SDK's ad events into manager
 * state, hooks and analytics. Init subscribes to the SDK's events once and waits for it to be
 * ready; OnDestroy undoes both. ShowRewardedVideo checks the unlock state and readiness, then
 * gives the SDK two callbacks that share one request record, so the caller gets a single outcome.
 * The SDK's display and close events arrive separately and keep the on-screen flags, the played
 * time of the last ad and the show duration. The start time and placement saved at the request
 * link the two paths.
 */
#include "telemetry/ads/max_manager.h"

#include <chrono>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "foundation/game/game_manager.h"
#include "publisher_sdk/core/ks_event.h"
#include "publisher_sdk/core/ks_public_event.h"
#include "publisher_sdk/core/ks_sdk.h"
#include "telemetry/ads/ks_tracking_context.h"
#include "telemetry/ads/max_analytics.h"
#include "telemetry/ads/max_events.h"
#include "telemetry/analytics/sdk_values.h"

namespace marlow {
namespace {

using KestrelSDK::Public::KSSDK;
using KestrelSDK::Public::Common::KSEvent;
using KestrelSDK::Public::Common::KSPublicEvent;

// One rewarded request: the caller's three actions and whether an outcome has been given.
struct RewardedRequest {
    MAXManager::Action onWatchComplete;
    MAXManager::Action onWatchFail;
    MAXManager::Action onRewardedNotReady;
    // Starts resolved, so the SDK callbacks do nothing until ShowRewardedVideo clears it. A
    // request refused up front calls its not-ready action directly and never clears it.
    bool isResolved = true;
};

// Callers may leave any action empty, and calling an empty std::function throws
// std::bad_function_call.
void Invoke(const MAXManager::Action& action) {
    if (action) action();
}

} // namespace

MAXManager::MAXManager() { IsPersistence = true; }

// Defined here, where MAXAnalytics and MAXEvents are complete types; the header only
// forward-declares them.
MAXManager::~MAXManager() = default;

void MAXManager::Awake() {
    Singleton::Awake();
    // An object that is not the singleton instance stops here and leaves its references unset.
    if (Instance() != this) return;
    // Both components are looked up on this manager's own node. Either may be absent, which is why
    // later uses test the reference first.
    _analytics = engine::Ref<MAXAnalytics>(GetNode().Get<MAXAnalytics>());
    _events = engine::Ref<MAXEvents>(GetNode().Get<MAXEvents>());
    _isInitFinished = _isBannerLoaded = _isBannerShowing = false;
}

void MAXManager::OnDestroy() {
    // Only the instance takes its handlers off the SDK's events, and it does so before the base
    // class tears down.
    if (Instance() == this) {
        KSEvent::InitEvent::OnSDKReady.Remove(*this, &MAXManager::OnKSSDKReady);
        UnsubscribeKSEvents();
    }
    Singleton::OnDestroy();
}

// ---- start-up

void MAXManager::Init() {
    if (_isInitStarted) return;
    _isInitStarted = true;
    // Subscribing comes before the readiness test, so ad events raised as soon as the SDK is up
    // already find their handlers.
    SubscribeKSEvents();
    if (KSSDK::IsInit())
        OnKSSDKReady();
    else
        KSEvent::InitEvent::OnSDKReady.Add(*this, &MAXManager::OnKSSDKReady);
}

void MAXManager::OnKSSDKReady() {
    // Makes the notice a one-time one. When Init calls this directly because the SDK was already
    // up, no handler had been added.
    KSEvent::InitEvent::OnSDKReady.Remove(*this, &MAXManager::OnKSSDKReady);
    _isInitFinished = true;
}

// Asks the SDK afresh on each call instead of relying on _isInitFinished, and looks for the
// instance before asking for its state.
bool MAXManager::IsKSSDKReady() { return KSSDK::Instance() && KSSDK::IsInit(); }

// The flag keeps a second call from adding each handler twice, which would double the hooks and
// logged events. A handler added here needs its matching Remove in UnsubscribeKSEvents.
void MAXManager::SubscribeKSEvents() {
    if (_isKSEventsSubscribed) return;
    _isKSEventsSubscribed = true;
    using I = KSPublicEvent::Interstitial;
    using R = KSPublicEvent::Rewarded;
    I::OnInterstitialRequestEvent.Add(*this, &MAXManager::Interstitial_OnRequest);
    I::OnInterstitialLoadedEvent.Add(*this, &MAXManager::Interstitial_OnLoad);
    I::OnInterstitialFailedToLoadEvent.Add(*this, &MAXManager::Interstitial_OnLoadFail);
    I::OnInterstitialShownEvent.Add(*this, &MAXManager::Interstitial_OnDisplay);
    I::OnInterstitialFailedToShowEvent.Add(*this, &MAXManager::Interstitial_OnDisplayFail);
    I::OnInterstitialClickedEvent.Add(*this, &MAXManager::Interstitial_OnClick);
    I::OnInterstitialClosedEvent.Add(*this, &MAXManager::Interstitial_OnHidden);
    R::OnRewardedRequestEvent.Add(*this, &MAXManager::Rewarded_OnRequest);
    R::OnRewardedLoadedEvent.Add(*this, &MAXManager::Rewarded_OnLoad);
    R::OnRewardedFailedToLoadEvent.Add(*this, &MAXManager::Rewarded_OnLoadFail);
    R::OnRewardedShownEvent.Add(*this, &MAXManager::Rewarded_OnDisplay);
    R::OnRewardedFailedToShowEvent.Add(*this, &MAXManager::Rewarded_OnDisplayFail);
    R::OnRewardedClickedEvent.Add(*this, &MAXManager::Rewarded_OnClick);
    R::OnRewardedClosedEvent.Add(*this, &MAXManager::Rewarded_OnHidden);
    R::OnRewardedCompletedEvent.Add(*this, &MAXManager::Rewarded_OnReward);
    KSPublicEvent::Banner::OnBannerLoadedEvent.Add(*this, &MAXManager::Banner_OnLoad);
    KSPublicEvent::Banner::OnBannerFailedToLoadEvent.Add(*this, &MAXManager::Banner_OnLoadFail);
    KSPublicEvent::Banner::OnBannerRevenuePaidEvent.Add(*this, &MAXManager::OnAdRevenuePaidEvent);
    KSPublicEvent::MRec::OnMRecRevenuePaidEvent.Add(*this, &MAXManager::OnAdRevenuePaidEvent);
    // App-open revenue is taken from the shown event, unlike banner and medium rectangle revenue,
    // which have paid events of their own. Rewarded revenue is recorded in Rewarded_OnDisplay.
    KSPublicEvent::AppOpen::OnAppOpenShownEvent.Add(*this, &MAXManager::OnAdRevenuePaidEvent);
}

void MAXManager::UnsubscribeKSEvents() {
    if (!_isKSEventsSubscribed) return;
    _isKSEventsSubscribed = false;
    using I = KSPublicEvent::Interstitial;
    using R = KSPublicEvent::Rewarded;
    I::OnInterstitialRequestEvent.Remove(*this, &MAXManager::Interstitial_OnRequest);
    I::OnInterstitialLoadedEvent.Remove(*this, &MAXManager::Interstitial_OnLoad);
    I::OnInterstitialFailedToLoadEvent.Remove(*this, &MAXManager::Interstitial_OnLoadFail);
    I::OnInterstitialShownEvent.Remove(*this, &MAXManager::Interstitial_OnDisplay);
    I::OnInterstitialFailedToShowEvent.Remove(*this, &MAXManager::Interstitial_OnDisplayFail);
    I::OnInterstitialClickedEvent.Remove(*this, &MAXManager::Interstitial_OnClick);
    I::OnInterstitialClosedEvent.Remove(*this, &MAXManager::Interstitial_OnHidden);
    R::OnRewardedRequestEvent.Remove(*this, &MAXManager::Rewarded_OnRequest);
    R::OnRewardedLoadedEvent.Remove(*this, &MAXManager::Rewarded_OnLoad);
    R::OnRewardedFailedToLoadEvent.Remove(*this, &MAXManager::Rewarded_OnLoadFail);
    R::OnRewardedShownEvent.Remove(*this, &MAXManager::Rewarded_OnDisplay);
    R::OnRewardedFailedToShowEvent.Remove(*this, &MAXManager::Rewarded_OnDisplayFail);
    R::OnRewardedClickedEvent.Remove(*this, &MAXManager::Rewarded_OnClick);
    R::OnRewardedClosedEvent.Remove(*this, &MAXManager::Rewarded_OnHidden);
    R::OnRewardedCompletedEvent.Remove(*this, &MAXManager::Rewarded_OnReward);
    KSPublicEvent::Banner::OnBannerLoadedEvent.Remove(*this, &MAXManager::Banner_OnLoad);
    KSPublicEvent::Banner::OnBannerFailedToLoadEvent.Remove(*this, &MAXManager::Banner_OnLoadFail);
    KSPublicEvent::Banner::OnBannerRevenuePaidEvent.Remove(*this, &MAXManager::OnAdRevenuePaidEvent);
    KSPublicEvent::MRec::OnMRecRevenuePaidEvent.Remove(*this, &MAXManager::OnAdRevenuePaidEvent);
    KSPublicEvent::AppOpen::OnAppOpenShownEvent.Remove(*this, &MAXManager::OnAdRevenuePaidEvent);
}

// ---- unlocking

void MAXManager::SetAdUnlockCondition(AdType adType, std::shared_ptr<IAdUnlockCondition> condition) {
    if (condition)
        _adUnlockConditions[adType] = std::move(condition);
    else
        _adUnlockConditions.erase(adType);
}

// Wraps the function in a condition object, so both overloads fill the same map. An empty function
// removes the entry, as a null condition does, so IsAdUnlocked never meets an entry without a
// condition from here.
void MAXManager::SetAdUnlockCondition(AdType adType, std::function<bool()> unlockFunction) {
    if (!unlockFunction) {
        _adUnlockConditions.erase(adType);
        return;
    }
    _adUnlockConditions[adType] = std::make_shared<FunctionAdUnlockCondition>(std::move(unlockFunction));
}

void MAXManager::RemoveAdUnlockCondition(AdType adType) { _adUnlockConditions.erase(adType); }

// Changes the configuration object itself, which is shared through a shared_ptr, so other holders
// see the new default. A condition registered for the type still takes precedence over it.
void MAXManager::SetAdDefaultUnlockState(AdType adType, bool isUnlocked) {
    if (!configs || !configs->unlockSettings) {
        DebugLogError("Cannot set default unlock state - configs or unlockSettings is null");
        return;
    }
    MAXAdUnlockSettings& settings = *configs->unlockSettings;
    switch (adType) {
    case AdType::Banner:
        settings.bannerUnlockedByDefault = isUnlocked;
        break;
    case AdType::Interstitial:
        settings.interstitialUnlockedByDefault = isUnlocked;
        break;
    case AdType::Rewarded:
        settings.rewardedUnlockedByDefault = isUnlocked;
        break;
    }
}

// The first source that exists decides: the type's own condition, then the configured default, and
// unlocked when there are no settings. With rewardedUnlockedByDefault false but a condition
// returning true, rewarded ads count as unlocked.
bool MAXManager::IsAdUnlocked(AdType adType) const {
    if (auto found = _adUnlockConditions.find(adType); found != _adUnlockConditions.end())
        return found->second->IsUnlocked();
    if (!configs || !configs->unlockSettings) return true;
    return configs->GetDefaultUnlockState(adType);
}

// ---- rewarded

bool MAXManager::IsRewardedReady() const {
    return IsAdUnlocked(AdType::Rewarded) && IsKSSDKReady() && KSSDK::IsRewardedReady();
}

// The unlock state is not checked, so an ad can be loaded while the type is still locked.
void MAXManager::LoadRewardedVideo() {
    if (IsKSSDKReady()) KSSDK::LoadRewarded();
}

void MAXManager::ShowRewardedVideo(Action onWatchComplete, Action onWatchFail, Action onRewardedNotReady) {
    ShowRewardedVideo(std::move(onWatchComplete), std::move(onWatchFail), std::move(onRewardedNotReady),
                      DefaultRewardedPlacement, nullptr);
}

void MAXManager::ShowRewardedVideo(Action onWatchComplete, Action onWatchFail, Action onRewardedNotReady,
                                   std::string_view placement, const TrackingParameters* parameters) {
    // Shared ownership keeps the actions alive after this method returns, and lets both callbacks
    // see the same isResolved flag.
    auto request = std::make_shared<RewardedRequest>();
    request->onWatchComplete = std::move(onWatchComplete);
    request->onWatchFail = std::move(onWatchFail);
    request->onRewardedNotReady = std::move(onRewardedNotReady);
    const std::string where(placement.empty() ? DefaultRewardedPlacement : placement);

    OnRewardedAdRequested.Raise(where);
    if (IsAdUnlocked(AdType::Rewarded)) {
        // Clears the flag before the new attempt; Rewarded_OnDisplay sets it again once an ad is
        // really on screen.
        _isAdsShown = false;
        if (IsRewardedReady()) {
            if (_analytics) _analytics->Rewarded_Show();
            if (_events) _events->rewardedOnShow.Raise();
            // Must be cleared before KSSDK::ShowRewarded, or a callback run inside that call would
            // be taken as already answered and the caller would hear nothing.
            request->isResolved = false;
            // Kept for Rewarded_OnDisplay, which reports revenue and raises its hooks under the
            // placement the caller asked for.
            _rewardedPlacement = where;
            // The failure callback reaches the analytics through this reference and tests it
            // first, because the answer can come long after this call.
            engine::Ref<MAXManager> self(this);
            // The first callback to arrive wins. If the reward comes first, isResolved becomes
            // true, and a later failure returns at once without calling onWatchFail.
            auto onRewarded = [request] {
                if (request->isResolved) return;
                request->isResolved = true;
                Invoke(request->onWatchComplete);
            };
            // The reason text picks the action: "not_ready", "sdk_not_ready" and "disabled" lead
            // to onRewardedNotReady, and any other text leads to onWatchFail.
            auto onFailed = [request, self](const std::string& reason) {
                if (request->isResolved) return;
                request->isResolved = true;
                if (reason == RewardFailNotReady || reason == RewardFailSdkNotReady || reason == RewardFailDisabled) {
                    Invoke(request->onRewardedNotReady);
                    if (self && self->_analytics) self->_analytics->Rewarded_ShowNotReady();
                } else {
                    Invoke(request->onWatchFail);
                }
            };
            KSSDK::ShowRewarded(
                where, KSTrackingContext::PlayMode(), static_cast<double>(KSTrackingContext::LevelIndex()), onRewarded,
                std::make_shared<KestrelSDK::KSParams>(ToSdkParams(KSTrackingContext::BuildParams(parameters))),
                onFailed);
            if (_analytics) _analytics->Rewarded_ShowReady();
            // The duration is counted from this request, not from the display event;
            // TrackAdShowDuration reads it when the ad closes.
            _adShowStartTime = LocalTicksNow();
            return;
        }
    }
    // Reached when the type is locked or no ad is ready. The SDK was given no callbacks, so this
    // is the request's only answer.
    Invoke(request->onRewardedNotReady);
    if (_analytics) _analytics->Rewarded_ShowNotReady();
}

// ---- SDK ad events: rewarded

void MAXManager::Rewarded_OnRequest(const std::string&) {
    if (_analytics) _analytics->Rewarded_Load();
}

void MAXManager::Rewarded_OnLoad(const KSAdsInfo& info) {
    if (_events) _events->rewardedOnLoad.Raise();
    if (_analytics) _analytics->Rewarded_OnLoad(info);
}

void MAXManager::Rewarded_OnLoadFail(const KSAdsInfo& info) {
    if (_events) _events->rewardedOnLoadFailed.Raise();
    if (_analytics) _analytics->Rewarded_OnLoadFail(info);
}

void MAXManager::Rewarded_OnDisplay(const KSAdsInfo& info) {
    _isAdsShown = true;
    isShowingInterReward_ = true;
    // Rewarded ads also move the played time of the last full-screen ad, so they count towards the
    // interstitial interval.
    UpdateLastPlayedTimeShowAds();
    if (_analytics) {
        _analytics->Rewarded_OnDisplay(info);
        _analytics->OnRevenuePaid(&info, _rewardedPlacement);
    }
    if (_events) _events->rewardedOnDisplay.Raise();
    OnRewardedAdDisplayed.Raise(_rewardedPlacement);
    OnRewardedAdImpression.Raise(_rewardedPlacement);
}

void MAXManager::Rewarded_OnDisplayFail(const KSAdsInfo& info) {
    _isAdsShown = false;
    if (_analytics) _analytics->Rewarded_OnDisplayFail(info);
    if (_events) _events->rewardedOnDisplayFailed.Raise();
}

void MAXManager::Rewarded_OnClick(const KSAdsInfo& info) {
    if (_events) _events->rewardedOnClick.Raise();
    if (_analytics) _analytics->Rewarded_OnClick(info);
}

void MAXManager::Rewarded_OnHidden(const KSAdsInfo& info) {
    // Measured before the hooks run, so the time their listeners take is not added to the ad's
    // duration.
    TrackAdShowDuration(&info);
    _isAdsShown = false;
    if (_events) _events->rewardedOnHidden.Raise();
    if (_analytics) _analytics->Rewarded_OnHidden(info);
    // Cleared last: while rewardedOnHidden is raised, IsAdsShown is already false but
    // IsShowingInterReward is still true.
    isShowingInterReward_ = false;
}

// Feeds only the hook and the log. The caller's onWatchComplete comes from the callback given to
// KSSDK::ShowRewarded.
void MAXManager::Rewarded_OnReward(const KSAdsInfo& info) {
    if (_events) _events->rewardedOnReward.Raise();
    if (_analytics) _analytics->Rewarded_OnReward(info);
}

void MAXManager::Banner_OnLoad(const KSAdsInfo&) { _isBannerLoaded = true; }
// A failed load leaves _isBannerLoaded as it was, so a banner loaded earlier still counts.
void MAXManager::Banner_OnLoadFail(const KSAdsInfo&) {}

void MAXManager::OnAdRevenuePaidEvent(const KSAdsInfo& info) {
    // The empty placement makes OnRevenuePaid use the one in the ad info.
    if (_analytics) _analytics->OnRevenuePaid(&info, {});
}

// ---- duration and played time

int64_t MAXManager::LocalTicksNow() {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
    return std::chrono::duration_cast<Ticks>(engine::Clock::Main().UtcNow().time_since_epoch()).count();
}

void MAXManager::TrackAdShowDuration(const KSAdsInfo* info) {
    // Zero means no show is waiting, so a close without a recorded request sends no duration.
    if (_adShowStartTime < 1) return;
    // One millisecond is 10,000 ticks of 100 ns: a difference of 300,000,000 ticks gives 30,000
    // ms, or 30 seconds.
    const int64_t milliseconds = (LocalTicksNow() - _adShowStartTime) / 10'000;
    if (_analytics) _analytics->TrackAdShowDuration(milliseconds, info);
    // Resetting keeps a second close event from reporting the same show again.
    _adShowStartTime = 0;
}

// Without a GameManager this falls back to 0, whereas UpdateLastPlayedTimeShowAds keeps the
// previous value.
void MAXManager::InitLastTimePlayedShowAds() {
    GameManager* manager = GameManager::Instance();
    _lastPlayedTimeShowAds = manager ? manager->PlayedTime() : 0;
}

void MAXManager::UpdateLastPlayedTimeShowAds() {
    if (GameManager* manager = GameManager::Instance()) _lastPlayedTimeShowAds = manager->PlayedTime();
}

void MAXManager::DebugLogError(std::string_view text) const {
    if (isDebug) engine::Log::Error("MAX | {}", text);
}

void MAXManager::DebugLog(std::string_view text) const {
    if (isDebug) engine::Log::Info("<Color=#19aedf>MAX | {}</Color>", text);
}

} // namespace marlow
