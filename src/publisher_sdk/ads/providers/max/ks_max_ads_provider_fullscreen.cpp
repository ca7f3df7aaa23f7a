// Interstitial and rewarded ads through their floor ladders, app-open ads through their one unit, and how each
// network notification about them ends the show that is on screen.
#include <fmt/format.h>

#include "engine/json/record.h"
#include "publisher_sdk/ads/providers/max/ks_max_ads_provider.h"
#include "publisher_sdk/core/ks_event.h"
#include "publisher_sdk/core/ks_internal_data.h"
#include "publisher_sdk/core/ks_log_helper.h"
#include "publisher_sdk/core/ks_public_event.h"
#include "publisher_sdk/core/ks_sdk.h"

namespace KestrelSDK::Ads::Providers::Max {
namespace {

using Public::KSSDK;
using Public::Common::KSEvent;
using Public::Common::KSInternalData;
using Public::Common::KSPublicEvent;
using Utils::KSLogHelper;
using OpenAppAction = KSSDK::OpenAppAction;

// A listener that throws is logged and the handler goes on, so the show still ends and its caller hears back.
template <class Delegate, class... Args>
void RaiseIfHeard(const Delegate& event, Args&&... args) {
    // Having no listener is an ordinary case, so callers need not test the event first.
    if (!event) return;
    // Only exceptions derived from std::exception are stopped here; anything else thrown still
    // leaves the handler.
    try {
        event(std::forward<Args>(args)...);
    } catch (const std::exception& error) {
        KSLogHelper::Error(std::string("[Ads MAX] A listener failed: ") + error.what());
    }
}

// The counterpart of SetOpenAppAction at the start of a show. The hidden and display-failed
// handlers of all three formats raise it, since ShowAppOpen consults that action before it starts.
void ResetAOAction() { RaiseIfHeard(KSEvent::Ads::ResetAOAction); }

} // namespace

// ---- interstitial: the floor ladder

void KSMaxAdsProvider::LoadInterstitial() {
    // One ready floor is enough to skip the load, whichever floor it is. This also lets the
    // handlers that end a show call here without checking anything themselves.
    if (KSInternalData::IsRemoveAds() || !_isInitialized || !adsConfig.Interstitial.Enabled || IsInterstitialReady())
        return;
    // A fresh load starts at the first floor, wherever the last pass stopped.
    _interFloorIndex = 0;
    LoadInterstitialFloor();
}

// Goes on from the current floor index; LoadInterstitial is the entry that resets it.
void KSMaxAdsProvider::LoadInterstitialFloor() { LoadFloor(InterLadder()); }

// Binds the interstitial's own counters, labels and events to the shared ladder code. The ladder
// is built anew for each use and handed on as const, yet its counters are advanced through it, so
// those members must refer to the provider's fields. The list is positional: the loaded and
// failed-to-load events both take an ads info, so a swap could go unnoticed.
KSMaxAdsProvider::Ladder KSMaxAdsProvider::InterLadder() {
    return {AdKind::Interstitial,
            InterLabels,
            adsConfig.Interstitial,
            _interFloorIndex,
            _interRequestCount,
            _interRetryCount,
            _interLoadStart,
            _interLastLoadReason,
            lastInterPlacement,
            &KSMaxAdsProvider::LoadInterstitial,
            KSPublicEvent::Interstitial::OnInterstitialRequestEvent,
            KSPublicEvent::Interstitial::OnInterstitialLoadedEvent,
            KSPublicEvent::Interstitial::OnInterstitialFailedToLoadEvent,
            KSEvent::InitEvent::OnInterInitComplete};
}

// Has the same layout as the interstitial ladder but its own index, counters and load start, so
// the two formats climb and retry independently.
KSMaxAdsProvider::Ladder KSMaxAdsProvider::RewardLadder() {
    return {AdKind::Rewarded,
            RewardLabels,
            adsConfig.Rewarded,
            _rewardFloorIndex,
            _rewardRequestCount,
            _rewardRetryCount,
            _rewardLoadStart,
            _rewardLastLoadReason,
            lastRewardPlacement,
            &KSMaxAdsProvider::LoadRewarded,
            KSPublicEvent::Rewarded::OnRewardedRequestEvent,
            KSPublicEvent::Rewarded::OnRewardedLoadedEvent,
            KSPublicEvent::Rewarded::OnRewardedFailedToLoadEvent,
            KSEvent::InitEvent::OnRewardInitComplete};
}

// Requests the ladder's current floor, passing over floors without an id.
void KSMaxAdsProvider::LoadFloor(const Ladder& ladder) {
    // Makes at most one request a call; later floors wait for a failure notification. With three
    // floors and no id on the second, a failure at index 0 moves to 1, this loop passes over it,
    // and index 2 is requested and logged as 3/3.
    while (ladder.FloorIndex < ladder.Unit.FloorCount()) {
        // A null floor and a floor with an empty id are treated alike.
        const KSMaxFloor* floor = ladder.Unit.FloorAt(ladder.FloorIndex);
        if (floor && !floor->Id.empty()) {
            // Counts floors requested, not passes over the ladder: a pass that tries three floors
            // adds three.
            ++ladder.RequestCount;
            KSLogHelper::Log(fmt::format("[MAX] Loading {} | floor:{} ({}/{}) | id:{}", ladder.Labels.Retry,
                                         floor->Name, ladder.FloorIndex + 1, ladder.Unit.FloorCount(), floor->Id));
            RaiseIfHeard(ladder.RequestEvent, floor->Id);
            // Taken after the listeners have run, so their time is not counted as load time, and
            // before the request, so the handlers that measure from it find it set. Each floor
            // restarts the clock.
            ladder.LoadStart = Now();
            _network->Load(ladder.Kind, floor->Id);
            return;
        }
        ++ladder.FloorIndex;
    }
    // Reached when the index has run past the last floor. The message says, in Vietnamese, that no
    // floor with a valid id is left to load.
    KSLogHelper::Warning(std::string(ladder.Labels.Tag) + " Không tầng nào còn id hợp lệ để nạp.");
}

// Ends a pass with success. The retry count and last failure reason are cleared before any
// listener runs, so a listener sees the format as recovered.
void KSMaxAdsProvider::OnLadderLoaded(const Ladder& ladder, const std::string& adUnitId, const AdInfo& info) {
    ladder.RetryCount = 0;
    ladder.LastLoadReason.reset();
    KSLogHelper::Log(std::string(ladder.Labels.Tag) + " Loaded | adUnit:" + adUnitId +
                     " | network:" + info.NetworkName);
    // The seconds cover only the floor that loaded, not the failed ones before it, because each
    // request restarts the clock.
    LogAdRequest(adUnitId, ladder.Labels.Analytics, info.NetworkName.empty() ? "unknown" : info.NetworkName,
                 ladder.Placement, true, "success", SecondsSince(ladder.LoadStart), ladder.RequestCount);
    RaiseIfHeard(ladder.InitComplete, true);
    // The floor index stays where the ladder stopped until the next load.
    RaiseIfHeard(ladder.LoadedEvent, ToKSAdsInfo(info, ladder.Placement));
}

// Handles the failure of one floor, which is not yet the failure of the ladder. Logging, the init
// event and the failed-to-load event happen for each floor, so listeners can hear three failures
// from one pass over three floors.
void KSMaxAdsProvider::OnLadderLoadFailed(const Ladder& ladder, const std::string& adUnitId, const AdError& error) {
    // Kept in the provider's field as well as logged, until a successful load clears it.
    ladder.LastLoadReason = ClassifyAdError(&error);
    KSLogHelper::Error(fmt::format("{} Load Failed | adUnit:{} | code:{} | msg:{}", ladder.Labels.Tag, adUnitId,
                                   error.Code, error.Message));
    LogAdRequest(adUnitId, ladder.Labels.Analytics, "unknown", ladder.Placement, false, ladder.LastLoadReason,
                 SecondsSince(ladder.LoadStart), ladder.RequestCount);
    RaiseIfHeard(ladder.InitComplete, false);
    RaiseIfHeard(ladder.FailedToLoadEvent, KSAdsInfo::None());
    // With three floors, failures at index 0 and 1 move on to the next floor at once; at index 2
    // the test 3 < 3 fails and the retry below takes over.
    if (ladder.FloorIndex + 1 < ladder.Unit.FloorCount()) {
        ++ladder.FloorIndex;
        LoadFloor(ladder);
        return;
    }
    // The retry starts the ladder again at the first floor.
    RetryLoadAd(ladder.RetryCount, ladder.Load, ladder.Labels.Retry);
    // Counts whole failed passes, not floors. The retry above was given the count without this
    // failure, so the first one after a success passes 0.
    ++ladder.RetryCount;
}

// Returns the first ready floor in the order of the configured list, so that order is the
// preference when several are loaded. The pointer leads into the unit's own list and holds only
// while that list is unchanged; null means nothing can be shown.
const KSMaxFloor* KSMaxAdsProvider::ReadyFloor(const KSMaxAdUnit& unit, AdKind kind) {
    for (const KSMaxFloor& floor : unit.Floors)
        if (!floor.Id.empty() && _network->IsReady(kind, floor.Id)) return &floor;
    return nullptr;
}

const KSMaxFloor* KSMaxAdsProvider::ReadyInterstitialFloor() {
    return ReadyFloor(adsConfig.Interstitial, AdKind::Interstitial);
}

// With ads removed this is false even if an ad is already loaded, which stops both showing and
// loading through this one test.
bool KSMaxAdsProvider::IsInterstitialReady() {
    return !KSInternalData::IsRemoveAds() && _isInitialized && ReadyInterstitialFloor();
}

void KSMaxAdsProvider::OnInterstitialLoadedEvent(const std::string& adUnitId, const AdInfo& info) {
    OnLadderLoaded(InterLadder(), adUnitId, info);
}

void KSMaxAdsProvider::OnInterstitialLoadFailedEvent(const std::string& adUnitId, const AdError& error) {
    OnLadderLoadFailed(InterLadder(), adUnitId, error);
}

// The unnamed first argument is ignored: the ready floor decides which unit is shown. The closed
// callback runs at once when no show starts, and otherwise when the ad is hidden or fails to
// display, so a caller can wait on it in either case.
void KSMaxAdsProvider::ShowInterstitial(const std::string&, const std::string& placement, const std::string& playMode,
                                        double currentLevel, const KSParamsRef& parameters,
                                        KSAction onInterstitialClosed) {
    // Stored even if no show follows, because the analytics events take their mode and level from
    // here.
    _lastPlayMode = playMode;
    _lastLevel = currentLevel;
    if (!KSInternalData::IsRemoveAds() && _isInitialized) {
        if (_interstitialShowing) {
            // One ad at a time: the caller of the ad on screen keeps its callback, this one hears back at once.
            KSLogHelper::Warning("[Ads MAX][Interstitial] Already showing | placement:" + placement);
            if (onInterstitialClosed) onInterstitialClosed();
            return;
        }
        if (const KSMaxFloor* floor = ReadyInterstitialFloor()) {
            // Marks a full-screen ad as running before the network is asked to show it, so
            // ShowAppOpen can tell that one is in progress.
            KSSDK::SetOpenAppAction(OpenAppAction::Ads);
            _interShowStart = Now();
            // The callback, flag, placement and parameters must be in place before Show, as the
            // notifications that follow read them and carry none of them.
            OnInterstitialComplete = std::move(onInterstitialClosed);
            _interstitialShowing = true;
            lastInterPlacement = placement;
            interstitialParams = ShowParams(parameters, playMode, currentLevel);
            KSLogHelper::Log("[Ads MAX][Interstitial] Show | floor:" + floor->Name + " | id:" + floor->Id +
                             " | placement:" + placement);
            _network->Show(AdKind::Interstitial, floor->Id);
            return;
        }
        KSLogHelper::Warning("[Ads MAX][Interstitial] Not ready | placement:" + placement);
        // Below the limit, loading is left to the retry already under way. Once the limit is
        // reached, a show attempt resets the count and starts the ladder again, so the format can
        // recover.
        if (_interRetryCount >= MaxRetryAttempts) {
            _interRetryCount = 0;
            LoadInterstitial();
        }
    }
    // Covers removed ads, a provider not yet initialized and no ready floor: the caller goes on as
    // if an ad had closed.
    if (onInterstitialClosed) onInterstitialClosed();
}

// Ends a show that ran. The placement is left in place, so the events of the next load still name
// it.
void KSMaxAdsProvider::OnInterstitialHiddenEvent(const std::string& adUnitId, const AdInfo& info) {
    KSLogHelper::Log("[Ads MAX][Interstitial] Hidden | adUnit:" + adUnitId);
    LogAdCompleted(adUnitId, InterLabels.Analytics, info.NetworkName.empty() ? "unknown" : info.NetworkName,
                   lastInterPlacement, true, SecondsSince(_interShowStart));
    // The callback is moved out and the show's state cleared before it runs. It may call
    // ShowInterstitial again, and clearing afterwards would wipe the new show's callback and flag.
    KSAction complete = std::move(OnInterstitialComplete);
    OnInterstitialComplete = nullptr;
    _interstitialShowing = false;
    interstitialParams.reset();
    ResetAOAction();
    RaiseIfHeard(KSPublicEvent::Interstitial::OnInterstitialClosedEvent, ToKSAdsInfo(info, lastInterPlacement));
    if (complete) complete();
    // Comes after the callback, so the caller is not kept waiting on a new load. It returns
    // without a request if another floor is still ready.
    LoadInterstitial();
}

// Ends a show that never appeared: it logs a failed ad_display and no ad_completed. The caller's
// closed callback still runs, without being told of the failure.
void KSMaxAdsProvider::OnInterstitialAdFailedToDisplayEvent(const std::string& adUnitId, const AdError& error,
                                                            const AdInfo& info) {
    KSLogHelper::Error(fmt::format("[Ads MAX][Interstitial] Display Failed | adUnit:{} | code:{} | msg:{}", adUnitId,
                                   error.Code, error.Message));
    LogAdDisplay(adUnitId, InterLabels.Analytics, info.NetworkName.empty() ? "unknown" : info.NetworkName,
                 lastInterPlacement, false, ClassifyDisplayError(&error), SecondsSince(_interShowStart));
    // Copied because the field is cleared below, while the failure event still has to name the
    // placement.
    const std::string placement = lastInterPlacement;
    KSAction complete = std::move(OnInterstitialComplete);
    OnInterstitialComplete = nullptr;
    _interstitialShowing = false;
    interstitialParams.reset();
    lastInterPlacement.clear();
    ResetAOAction();
    RaiseIfHeard(KSPublicEvent::Interstitial::OnInterstitialFailedToShowEvent, ToKSAdsInfo(info, placement));
    if (complete) complete();
    LoadInterstitial();
}

// ---- rewarded: the same ladder, and exactly one result a show

void KSMaxAdsProvider::LoadRewarded() {
    // Unlike the other formats, rewarded ads do not look at the remove-ads setting, so they still
    // load and show when it is on.
    if (!_isInitialized || !adsConfig.Rewarded.Enabled || IsRewardedReady()) return;
    _rewardFloorIndex = 0;
    LoadRewardedFloor();
}

void KSMaxAdsProvider::LoadRewardedFloor() { LoadFloor(RewardLadder()); }

const KSMaxFloor* KSMaxAdsProvider::ReadyRewardedFloor() { return ReadyFloor(adsConfig.Rewarded, AdKind::Rewarded); }

bool KSMaxAdsProvider::IsRewardedReady() { return _isInitialized && ReadyRewardedFloor(); }

void KSMaxAdsProvider::OnRewardedAdLoadedEvent(const std::string& adUnitId, const AdInfo& info) {
    OnLadderLoaded(RewardLadder(), adUnitId, info);
}

void KSMaxAdsProvider::OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const AdError& error) {
    OnLadderLoadFailed(RewardLadder(), adUnitId, error);
}

// The caller hears through onRewarded when a reward comes, or through onFailed with a short code:
// "sdk_not_ready" or "not_ready" at once, "user_closed" or "display_failed" after a show was
// started. Either callback may be empty.
void KSMaxAdsProvider::ShowRewarded(const std::string&, const std::string& placement, const std::string& playMode,
                                    double currentLevel, KSAction onRewarded, const KSParamsRef& parameters,
                                    KSFailAction onFailed) {
    _lastPlayMode = playMode;
    _lastLevel = currentLevel;
    if (!_isInitialized) {
        if (onFailed) onFailed("sdk_not_ready");
        return;
    }
    if (_rewardedShowing) {
        // One ad at a time: the caller of the ad on screen keeps its callbacks, this one is refused at once.
        KSLogHelper::Warning("[Ads MAX][Rewarded] Already showing | placement:" + placement);
        if (onFailed) onFailed("not_ready");
        return;
    }
    if (const KSMaxFloor* floor = ReadyRewardedFloor()) {
        KSSDK::SetOpenAppAction(OpenAppAction::Ads);
        _rewardShowStart = Now();
        OnRewardComplete = std::move(onRewarded);
        _onRewardFailedCb = std::move(onFailed);
        _rewardedShowing = true;
        // Cleared for each show, so that a reward from an earlier one cannot count for this one.
        _rewardGranted = false;
        rewardedParams = ShowParams(parameters, playMode, currentLevel);
        lastRewardPlacement = placement;
        KSLogHelper::Log("[Ads MAX][Rewarded] Show | floor:" + floor->Name + " | id:" + floor->Id +
                         " | placement:" + placement);
        _network->Show(AdKind::Rewarded, floor->Id);
        return;
    }
    KSLogHelper::Warning("[Ads MAX][Rewarded] Not ready | placement:" + placement);
    // The same recovery as for interstitials: only a used-up retry count makes a show attempt
    // start loading.
    if (_rewardRetryCount >= MaxRetryAttempts) {
        _rewardRetryCount = 0;
        LoadRewarded();
    }
    // The provider-wide event is raised beside the caller's own callback. The two early refusals
    // above use only the callback.
    OnRewardFailed.Raise("Ad not ready");
    if (onFailed) onFailed("not_ready");
}

// The reward is paid on this notification, while the closing of the ad is handled separately. The
// failure callback stays stored until then, and the hidden handler decides whether it is used.
void KSMaxAdsProvider::OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const std::string& label,
                                                       int amount, const AdInfo& info) {
    // Set before any listener runs, as the hidden handler relies on this flag alone to tell a
    // completed ad from one closed early.
    _rewardGranted = true;
    KSLogHelper::Log(
        fmt::format("[Ads MAX][Rewarded] Reward Granted | adUnit:{} | reward:{} {}", adUnitId, amount, label));
    RaiseIfHeard(KSPublicEvent::Rewarded::OnRewardedCompletedEvent, ToKSAdsInfo(info, lastRewardPlacement));
    // Moved out before the call, so a repeated reward notification for the same show finds no
    // callback and the caller is not paid twice.
    KSAction reward = std::move(OnRewardComplete);
    OnRewardComplete = nullptr;
    if (reward) reward();
}

void KSMaxAdsProvider::OnRewardedAdHiddenEvent(const std::string& adUnitId, const AdInfo& info) {
    KSLogHelper::Log("[Ads MAX][Rewarded] Hidden | " + adUnitId);
    // Must come before the flag and placement are cleared below, since both go into the event.
    LogAdCompleted(adUnitId, RewardLabels.Analytics, info.NetworkName.empty() ? "unknown" : info.NetworkName,
                   lastRewardPlacement, _rewardGranted, SecondsSince(_rewardShowStart));
    // The show's state is cleared before anyone is told, so whatever a listener does, the next show can start.
    const bool granted = _rewardGranted;
    const std::string placement = lastRewardPlacement;
    KSFailAction failed = std::move(_onRewardFailedCb);
    _onRewardFailedCb = nullptr;
    OnRewardComplete = nullptr;
    _rewardedShowing = false;
    rewardedParams.reset();
    _rewardGranted = false;
    lastRewardPlacement.clear();
    RaiseIfHeard(KSPublicEvent::Rewarded::OnRewardedClosedEvent, ToKSAdsInfo(info, placement));
    ResetAOAction();
    // Whether a reward came is the flag's to say: a caller may have given no reward callback at all.
    if (!granted) {
        // Only an ad closed without a reward counts as failed. After a reward the failure
        // callback, already taken out above, is dropped unused.
        KSLogHelper::Warning("[Ads MAX][Rewarded] User exited without completing reward | adUnit:" + adUnitId);
        OnRewardFailed.Raise("User closed ad before reward");
        Fire(failed, "user_closed");
    }
    LoadRewarded();
}

// Clears the same state as the hidden handler, but always reports failure, to the provider-wide
// event with the network's message and to the caller with a fixed code.
void KSMaxAdsProvider::OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const AdError& error,
                                                        const AdInfo& info) {
    KSLogHelper::Error(fmt::format("[Ads MAX][Rewarded] Display Failed | adUnit:{} | code:{} | msg:{}", adUnitId,
                                   error.Code, error.Message));
    LogAdDisplay(adUnitId, RewardLabels.Analytics, info.NetworkName.empty() ? "unknown" : info.NetworkName,
                 lastRewardPlacement, false, ClassifyDisplayError(&error), SecondsSince(_rewardShowStart));
    const std::string placement = lastRewardPlacement;
    KSFailAction failed = std::move(_onRewardFailedCb);
    _onRewardFailedCb = nullptr;
    OnRewardComplete = nullptr;
    _rewardedShowing = false;
    _rewardGranted = false;
    rewardedParams.reset();
    lastRewardPlacement.clear();
    ResetAOAction();
    RaiseIfHeard(KSPublicEvent::Rewarded::OnRewardedFailedToShowEvent, ToKSAdsInfo(info, placement));
    OnRewardFailed.Raise("Display failed: " + error.Message);
    Fire(failed, "display_failed");
    LoadRewarded();
}

// ---- shared by the full-screen formats

void KSMaxAdsProvider::OnDisplayed(AdKind kind, const std::string& adUnitId, const AdInfo& info) {
    // The fallback name is for analytics only; the log lines below print the name as it came, even
    // when empty.
    const std::string network = info.NetworkName.empty() ? "unknown" : info.NetworkName;
    switch (kind) {
    case AdKind::Interstitial:
        KSLogHelper::Log("[Ads MAX][Interstitial] Displayed | adUnit:" + adUnitId + " | network:" + info.NetworkName);
        // The value is the delay between asking for the show and the ad appearing. The clock is
        // not restarted, so ad_completed later measures from the same point.
        LogAdDisplay(adUnitId, InterLabels.Analytics, network, lastInterPlacement, true, "success",
                     SecondsSince(_interShowStart));
        RaiseIfHeard(KSPublicEvent::Interstitial::OnInterstitialShownEvent, ToKSAdsInfo(info, lastInterPlacement));
        break;
    case AdKind::Rewarded:
        KSLogHelper::Log("[Ads MAX][Rewarded] Displayed | adUnit:" + adUnitId + " | network:" + info.NetworkName);
        LogAdDisplay(adUnitId, RewardLabels.Analytics, network, lastRewardPlacement, true, "success",
                     SecondsSince(_rewardShowStart));
        RaiseIfHeard(KSPublicEvent::Rewarded::OnRewardedShownEvent, ToKSAdsInfo(info, lastRewardPlacement));
        break;
    case AdKind::AppOpen:
        KSLogHelper::Log("[Ads MAX][AppOpen] Displayed | adUnit:" + adUnitId + " | network:" + info.NetworkName);
        LogAdDisplay(adUnitId, AppOpenLabels.Analytics, network, lastAOPlacement, true, "success",
                     SecondsSince(_appOpenShowStart));
        RaiseIfHeard(KSPublicEvent::AppOpen::OnAppOpenShownEvent, ToKSAdsInfo(info, lastAOPlacement));
        break;
    }
}

// A click is logged and passed to listeners, and sends no analytics event from here. It leaves the
// show's state alone, since the ad is still to be hidden.
void KSMaxAdsProvider::OnClicked(AdKind kind, const std::string& adUnitId, const AdInfo& info) {
    switch (kind) {
    case AdKind::Interstitial:
        KSLogHelper::Log("[Ads MAX][Interstitial] Clicked | adUnit:" + adUnitId + " | network:" + info.NetworkName);
        RaiseIfHeard(KSPublicEvent::Interstitial::OnInterstitialClickedEvent, ToKSAdsInfo(info, lastInterPlacement));
        break;
    case AdKind::Rewarded:
        KSLogHelper::Log("[Ads MAX][Rewarded] Clicked | adUnit:" + adUnitId + " | network:" + info.NetworkName);
        RaiseIfHeard(KSPublicEvent::Rewarded::OnRewardedClickedEvent, ToKSAdsInfo(info, lastRewardPlacement));
        break;
    case AdKind::AppOpen:
        KSLogHelper::Log("[Ads MAX][AppOpen] Clicked | adUnit:" + adUnitId + " | network:" + info.NetworkName);
        RaiseIfHeard(KSPublicEvent::AppOpen::OnAppOpenClickedEvent, ToKSAdsInfo(info, lastAOPlacement));
        break;
    }
}

// ---- app-open: one unit, held back while another full-screen ad is on

void KSMaxAdsProvider::LoadAppOpen() {
    // There is no ladder here: a single unit is requested, and the same conditions are tested
    // again whenever a retry calls this.
    if (KSInternalData::IsRemoveAds() || !_isInitialized || !adsConfig.AppOpen.Enabled || IsAppOpenReady()) return;
    ++_appOpenRequestCount;
    KSLogHelper::Log("[MAX] Loading AppOpen Ad ID : " + adsConfig.AppOpen.Id + "...");
    RaiseIfHeard(KSPublicEvent::AppOpen::OnAppOpenRequestEvent, adsConfig.AppOpen.Id);
    _appOpenLoadStart = Now();
    _network->Load(AdKind::AppOpen, adsConfig.AppOpen.Id);
}

// An empty id counts as not ready, and the network is then not asked.
bool KSMaxAdsProvider::IsAppOpenReady() {
    return !KSInternalData::IsRemoveAds() && _isInitialized && !adsConfig.AppOpen.Id.empty() &&
           _network->IsReady(AdKind::AppOpen, adsConfig.AppOpen.Id);
}

// Takes no callbacks, so a caller learns of a refused show only by its absence; the outcome of a
// started one reaches the public events.
void KSMaxAdsProvider::ShowAppOpen(const std::string&, const std::string& placement, const std::string& playMode,
                                   double currentLevel, const KSParamsRef& parameters) {
    // Returns before the play mode and level are stored, unlike ShowInterstitial, which stores
    // them first.
    if (KSInternalData::IsRemoveAds()) return;
    _lastPlayMode = playMode;
    _lastLevel = currentLevel;
    if (!_isInitialized) return;
    // Captures by reference, which holds because it is only called inside this function. As with
    // the other formats, the show's state is stored before the network is called.
    auto startShow = [&] {
        KSSDK::SetOpenAppAction(OpenAppAction::AO);
        lastAOPlacement = placement;
        _appOpenShowStart = Now();
        AOParams = ShowParams(parameters, playMode, currentLevel);
        _network->Show(AdKind::AppOpen, adsConfig.AppOpen.Id);
    };
    // An action other than NONE means something already claims the screen. The app-open ad then
    // goes ahead only if that is an Ads show and showAOAfterAds is set; during another app-open
    // show the call is logged and dropped.
    if (KSSDK::openAppAction != OpenAppAction::NONE) {
        if (KSSDK::openAppAction == OpenAppAction::Ads && showAOAfterAds) {
            startShow();
            KSLogHelper::Log("[Ads MAX][AppOpen] Show AO after Ads, placement=" + placement);
        } else {
            KSLogHelper::Log(fmt::format("[Ads MAX][AppOpen] Ignore AppOpen, current action={}",
                                         engine::EnumName(KSSDK::openAppAction.load())));
        }
        return;
    }
    if (IsAppOpenReady()) {
        startShow();
        return;
    }
    KSLogHelper::Warning("[Ads MAX][AppOpen] Not ready | placement:" + placement);
    // As with the ladders, loading restarts here only when the retries are used up.
    if (_appOpenRetryCount >= MaxRetryAttempts) {
        _appOpenRetryCount = 0;
        LoadAppOpen();
    }
}

// Follows the steps of a loaded ladder floor. The placement reported is that of the latest show,
// as a load has none of its own.
void KSMaxAdsProvider::OnAppOpenLoadedEvent(const std::string& adUnitId, const AdInfo& info) {
    _appOpenRetryCount = 0;
    _appOpenLastLoadReason.reset();
    KSLogHelper::Log("[Ads MAX][AppOpen] Loaded | adUnit:" + adUnitId + " | network:" + info.NetworkName);
    LogAdRequest(adUnitId, AppOpenLabels.Analytics, info.NetworkName.empty() ? "unknown" : info.NetworkName,
                 lastAOPlacement, true, "success", SecondsSince(_appOpenLoadStart), _appOpenRequestCount);
    RaiseIfHeard(KSEvent::InitEvent::OnAppOpenInitComplete, true);
    RaiseIfHeard(KSPublicEvent::AppOpen::OnAppOpenLoadedEvent, ToKSAdsInfo(info, lastAOPlacement));
}

// With no further floor to try, each failure goes straight to a retry, so here the retry count
// does count single requests.
void KSMaxAdsProvider::OnAppOpenLoadFailedEvent(const std::string& adUnitId, const AdError& error) {
    _appOpenLastLoadReason = ClassifyAdError(&error);
    KSLogHelper::Error(fmt::format("[Ads MAX][AppOpen] Load Failed | adUnit:{} | code:{} | msg:{}", adUnitId,
                                   error.Code, error.Message));
    LogAdRequest(adUnitId, AppOpenLabels.Analytics, "unknown", lastAOPlacement, false, _appOpenLastLoadReason,
                 SecondsSince(_appOpenLoadStart), _appOpenRequestCount);
    RaiseIfHeard(KSEvent::InitEvent::OnAppOpenInitComplete, false);
    RaiseIfHeard(KSPublicEvent::AppOpen::OnAppOpenFailedToLoadEvent, KSAdsInfo::None());
    RetryLoadAd(_appOpenRetryCount, &KSMaxAdsProvider::LoadAppOpen, AppOpenLabels.Retry);
    ++_appOpenRetryCount;
}

// There is no showing flag or caller's callback to clear. The closed event goes out before the
// action is reset, the reverse of the display-failed handler. The placement and parameters stay
// until the next show replaces them.
void KSMaxAdsProvider::OnAppOpenHiddenEvent(const std::string& adUnitId, const AdInfo& info) {
    KSLogHelper::Log("[Ads MAX][AppOpen] Hidden | adUnit:" + adUnitId);
    LogAdCompleted(adUnitId, AppOpenLabels.Analytics, info.NetworkName.empty() ? "unknown" : info.NetworkName,
                   lastAOPlacement, true, SecondsSince(_appOpenShowStart));
    RaiseIfHeard(KSPublicEvent::AppOpen::OnAppOpenClosedEvent, ToKSAdsInfo(info, lastAOPlacement));
    ResetAOAction();
    LoadAppOpen();
}

void KSMaxAdsProvider::OnAppOpenAdFailedToDisplayEvent(const std::string& adUnitId, const AdError& error,
                                                       const AdInfo& info) {
    KSLogHelper::Error(fmt::format("[Ads MAX][AppOpen] Display Failed | adUnit:{} | code:{} | msg:{}", adUnitId,
                                   error.Code, error.Message));
    LogAdDisplay(adUnitId, AppOpenLabels.Analytics, info.NetworkName.empty() ? "unknown" : info.NetworkName,
                 lastAOPlacement, false, ClassifyDisplayError(&error), SecondsSince(_appOpenShowStart));
    // The action is reset before the failure is announced, so a listener runs after the show has
    // given up its claim.
    ResetAOAction();
    RaiseIfHeard(KSPublicEvent::AppOpen::OnAppOpenFailedToShowEvent, ToKSAdsInfo(info, lastAOPlacement));
    LoadAppOpen();
}

} // namespace KestrelSDK::Ads::Providers::Max
