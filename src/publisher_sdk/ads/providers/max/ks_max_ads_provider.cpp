/*
 * Starts the network, subscribes the provider's handlers to its events, schedules delayed reloads
 * and converts the network's errors and ad data for the rest of the provider. Initialize
 * subscribes to the start report, applies consent and the user id, then starts the network; the
 * report leads to OnSdkInitialized, which subscribes the formats before raising OnInitialized.
 * Later notifications pass from a network event through Subscribe and the main-thread dispatcher
 * to a handler. Callbacks hold the provider weakly, so a shared_ptr must own it before Initialize
 * runs; otherwise weak_from_this is empty and they do nothing.
 */
#include "publisher_sdk/ads/providers/max/ks_max_ads_provider.h"

#include <fmt/format.h>

#include <cmath>
#include <functional>

#include "engine/core/clock.h"
#include "engine/core/routine.h"
#include "publisher_sdk/core/consent/ks_consent_manager.h"
#include "publisher_sdk/core/ks_identity.h"
#include "publisher_sdk/core/ks_init_state_machine.h"
#include "publisher_sdk/core/ks_internal_data.h"
#include "publisher_sdk/core/ks_log_helper.h"
#include "publisher_sdk/core/ks_main_thread_dispatcher.h"
#include "publisher_sdk/core/ks_sdk.h"

namespace KestrelSDK::Ads::Providers::Max {
namespace {

using Public::KSSDK;
using Public::Common::KSEvent;
using Public::Common::KSInitState;
using Public::Common::KSInternalData;
using Public::Common::KSMainThreadDispatcher;
using Public::Core::KSInitStateMachine;
using Utils::KSLogHelper;
namespace code = platform::ads::error_code;

// Waits in real time (the game's time scale does not stretch a retry), then loads again.
engine::Routine RetryAfter(double seconds, std::function<void()> load) {
    // Both parameters are taken by value, so they live in the coroutine frame across the wait; a
    // reference to the caller's temporary lambda would dangle by the time load runs.
    co_await engine::RealSeconds(seconds);
    load();
}

} // namespace

// The three texts are the analytics name, the retry log name and the log tag, in that order. They
// are not interchangeable: the rewarded format is "reward" in analytics but "Rewarded" in retry
// logs.
const KSMaxAdsProvider::FormatLabels KSMaxAdsProvider::InterLabels{"interstitial", "Interstitial",
                                                                   "[Ads MAX][Interstitial]"};
const KSMaxAdsProvider::FormatLabels KSMaxAdsProvider::RewardLabels{"reward", "Rewarded", "[Ads MAX][Rewarded]"};
const KSMaxAdsProvider::FormatLabels KSMaxAdsProvider::AppOpenLabels{"app_open", "AppOpen", "[Ads MAX][AppOpen]"};
const KSMaxAdsProvider::FormatLabels KSMaxAdsProvider::BannerLabels{"banner", "Banner", "[Ads MAX][Banner]"};
const KSMaxAdsProvider::FormatLabels KSMaxAdsProvider::MRecLabels{"mrec", "MRec", "[Ads MAX][MRec]"};

KSMaxAdsProvider::KSMaxAdsProvider(KSMaxAdUnits config, std::shared_ptr<platform::ads::AdNetwork> network)
    : _network(network ? std::move(network) : platform::ads::AdNetwork::Main()), adsConfig(std::move(config)) {}

KSMaxAdsProvider::~KSMaxAdsProvider() {
    // This body runs before the members are destroyed, so _network still holds the network while
    // the raw event pointers stored by Subscribe are used. A notification already queued for the
    // main thread is dropped by its own weak lock.
    for (auto& unsubscribe : _unsubscribe)
        unsubscribe();
}

// ---- start-up

void KSMaxAdsProvider::Initialize(std::weak_ptr<Core::KSAdsOrchestrator> owner) {
    // _isInit means a start was requested, while _isInitialized means the network has reported
    // back. The flag is set before any other work, so a second call returns at once and its owner
    // is not stored.
    if (_isInit) return;
    _isInit = true;
    KSLogHelper::Log("[Ads MAX] Initializing...");
    // The start report is handled where the network delivers it, not posted: the orchestrator hears of the start
    // in the same moment.
    std::weak_ptr<KSMaxAdsProvider> weak = weak_from_this();
    auto token = _network->OnInitialized.Add([weak](platform::ads::SdkConfiguration configuration) {
        if (auto self = weak.lock()) self->OnSdkInitialized(configuration);
    });
    // The removal captures its own shared pointer to the network rather than this, so it does not
    // depend on the provider's members.
    auto network = _network;
    _unsubscribe.push_back([network, token] { network->OnInitialized.Remove(token); });
    // Consent, the user id and the orchestrator are all set before the network starts, so a report
    // delivered from inside _network->Initialize finds them in place.
    ApplyPrivacyConsent();
    _network->SetUserId(Public::Common::KSIdentity::UserId());
    orchestrator = std::move(owner);
    _network->Initialize();
}

void KSMaxAdsProvider::ApplyPrivacyConsent() {
    try {
        const bool consent = Public::Consent::KSConsentManager::Instance().HasConsentForAds();
        _network->SetHasUserConsent(consent);
        _network->SetDoNotSell(false);
        KSLogHelper::Log(
            fmt::format("[Ads MAX] Privacy consent applied before init — hasUserConsent={}, doNotSell=false",
                        consent ? "True" : "False"));
    } catch (const std::exception& error) {
        // The exception stops here, so Initialize still goes on to start the network.
        KSLogHelper::Error(std::string("[Ads MAX] Failed to apply privacy consent: ") + error.what());
    }
}

void KSMaxAdsProvider::OnSdkInitialized(const platform::ads::SdkConfiguration& configuration) {
    _isInitialized = true;
    _countryCode = configuration.CountryCode;
    KSLogHelper::Log("[Ads MAX] SDK Initialized. Country: " + configuration.CountryCode);
    // Read at this moment only: a value that arrives later does not change it.
    if (KSSDK::IsRemoteConfigReady()) showAOAfterAds = KSSDK::GetRemoteConfigBool("showAOAfterAds", false);
    if (KSEvent::InitEvent::ApplovinInitComplete) KSEvent::InitEvent::ApplovinInitComplete();
    // Subscribing comes before OnInitialized is raised, so a load begun by one of its listeners
    // already has handlers for its result. The Ads state is marked ready last, after those
    // listeners have run.
    RegisterCallbacks();
    OnInitialized.Raise();
    KSInitStateMachine::SetReady(KSInitState::Ads);
}

template <class Handler, class... Args>
void KSMaxAdsProvider::Subscribe(engine::Event<Args...>& event, Handler handler) {
    // The inner lambda copies the arguments, because the network's own objects may be gone when
    // the main thread gets to it. The weak pointer is locked only there, so a queued notification
    // does not keep the provider alive. The handler is a member function pointer, which
    // std::invoke calls on the locked provider.
    std::weak_ptr<KSMaxAdsProvider> weak = weak_from_this();
    auto token = event.Add([weak, handler](Args... args) {
        KSMainThreadDispatcher::EnqueueCallback([weak, handler, args...] {
            if (auto self = weak.lock()) std::invoke(handler, *self, args...);
        });
    });
    // The network outlives the provider's hold on it, so its event is still there when the provider goes.
    auto* target = &event;
    _unsubscribe.push_back([target, token] { target->Remove(token); });
}

void KSMaxAdsProvider::RegisterCallbacks() {
    // Once per process; a remove-ads switch turned on later leaves them in place.
    RegisterRewardedCallbacks();
    // Rewarded handlers are already registered at this point, so rewarded ads keep working for a
    // player who has removed ads; the other four formats get no handlers.
    if (KSInternalData::IsRemoveAds()) return;
    RegisterInterstitialCallbacks();
    RegisterBannerCallbacks();
    RegisterAppOpenCallbacks();
    RegisterMRecCallbacks();
}

void KSMaxAdsProvider::RegisterInterstitialCallbacks() {
    if (KSInternalData::IsRemoveAds()) return;
    KSLogHelper::Log("[Ads MAX] Registering Interstitial callbacks");
    auto& events = _network->Events(AdKind::Interstitial);
    Subscribe(events.Loaded, &KSMaxAdsProvider::OnInterstitialLoadedEvent);
    Subscribe(events.LoadFailed, &KSMaxAdsProvider::OnInterstitialLoadFailedEvent);
    Subscribe(events.Displayed, &KSMaxAdsProvider::OnInterstitialDisplayedEvent);
    Subscribe(events.Clicked, &KSMaxAdsProvider::OnInterstitialClickedEvent);
    Subscribe(events.Hidden, &KSMaxAdsProvider::OnInterstitialHiddenEvent);
    Subscribe(events.DisplayFailed, &KSMaxAdsProvider::OnInterstitialAdFailedToDisplayEvent);
    Subscribe(events.RevenuePaid, &KSMaxAdsProvider::OnInterstitialAdRevenuePaidEvent);
}

void KSMaxAdsProvider::RegisterRewardedCallbacks() {
    KSLogHelper::Log("[Ads MAX] Registering Rewarded callbacks");
    auto& events = _network->Events(AdKind::Rewarded);
    Subscribe(events.Loaded, &KSMaxAdsProvider::OnRewardedAdLoadedEvent);
    Subscribe(events.LoadFailed, &KSMaxAdsProvider::OnRewardedAdLoadFailedEvent);
    Subscribe(events.Displayed, &KSMaxAdsProvider::OnRewardedAdDisplayedEvent);
    Subscribe(events.Clicked, &KSMaxAdsProvider::OnRewardedAdClickedEvent);
    Subscribe(events.Hidden, &KSMaxAdsProvider::OnRewardedAdHiddenEvent);
    Subscribe(events.DisplayFailed, &KSMaxAdsProvider::OnRewardedAdFailedToDisplayEvent);
    Subscribe(events.RevenuePaid, &KSMaxAdsProvider::OnRewardedAdRevenuePaidEvent);
    Subscribe(events.ReceivedReward, &KSMaxAdsProvider::OnRewardedAdReceivedRewardEvent);
}

void KSMaxAdsProvider::RegisterAppOpenCallbacks() {
    if (KSInternalData::IsRemoveAds()) return;
    KSLogHelper::Log("[Ads MAX] Registering AppOpen callbacks");
    auto& events = _network->Events(AdKind::AppOpen);
    Subscribe(events.Loaded, &KSMaxAdsProvider::OnAppOpenLoadedEvent);
    Subscribe(events.LoadFailed, &KSMaxAdsProvider::OnAppOpenLoadFailedEvent);
    Subscribe(events.Displayed, &KSMaxAdsProvider::OnAppOpenDisplayedEvent);
    Subscribe(events.Clicked, &KSMaxAdsProvider::OnAppOpenClickedEvent);
    Subscribe(events.Hidden, &KSMaxAdsProvider::OnAppOpenHiddenEvent);
    Subscribe(events.DisplayFailed, &KSMaxAdsProvider::OnAppOpenAdFailedToDisplayEvent);
    Subscribe(events.RevenuePaid, &KSMaxAdsProvider::OnAppOpenAdRevenuePaidEvent);
}

void KSMaxAdsProvider::RegisterBannerCallbacks() {
    if (KSInternalData::IsRemoveAds()) return;
    KSLogHelper::Log("[Ads MAX] Registering Banner callbacks");
    // Views have their own event set, chosen by ViewKind instead of AdKind. No display or hide
    // events are subscribed for them, unlike the full-screen formats.
    auto& events = _network->Events(platform::ads::ViewKind::Banner);
    Subscribe(events.Loaded, &KSMaxAdsProvider::OnBannerAdLoadedEvent);
    Subscribe(events.LoadFailed, &KSMaxAdsProvider::OnBannerAdLoadFailedEvent);
    Subscribe(events.Clicked, &KSMaxAdsProvider::OnBannerAdClickedEvent);
    Subscribe(events.RevenuePaid, &KSMaxAdsProvider::OnBannerAdRevenuePaidEvent);
}

void KSMaxAdsProvider::RegisterMRecCallbacks() {
    if (KSInternalData::IsRemoveAds()) return;
    KSLogHelper::Log("[Ads MAX] Registering MRec callbacks");
    auto& events = _network->Events(platform::ads::ViewKind::MRec);
    Subscribe(events.Loaded, &KSMaxAdsProvider::OnMRecAdLoadedEvent);
    Subscribe(events.LoadFailed, &KSMaxAdsProvider::OnMRecAdLoadFailedEvent);
    Subscribe(events.Clicked, &KSMaxAdsProvider::OnMRecAdClickedEvent);
    Subscribe(events.RevenuePaid, &KSMaxAdsProvider::OnMRecAdRevenuePaidEvent);
}

// The network's notifications of each kind, by the names it gives them.
void KSMaxAdsProvider::OnInterstitialDisplayedEvent(const std::string& adUnitId, const AdInfo& info) {
    // The notification does not carry an AdKind, so each of these wrappers supplies it and the
    // three full-screen formats can share one handler.
    OnDisplayed(AdKind::Interstitial, adUnitId, info);
}
void KSMaxAdsProvider::OnInterstitialClickedEvent(const std::string& adUnitId, const AdInfo& info) {
    OnClicked(AdKind::Interstitial, adUnitId, info);
}
void KSMaxAdsProvider::OnInterstitialAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& info) {
    HandleRevenuePaid(AdKind::Interstitial, adUnitId, info);
}
void KSMaxAdsProvider::OnRewardedAdDisplayedEvent(const std::string& adUnitId, const AdInfo& info) {
    OnDisplayed(AdKind::Rewarded, adUnitId, info);
}
void KSMaxAdsProvider::OnRewardedAdClickedEvent(const std::string& adUnitId, const AdInfo& info) {
    OnClicked(AdKind::Rewarded, adUnitId, info);
}
void KSMaxAdsProvider::OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& info) {
    HandleRevenuePaid(AdKind::Rewarded, adUnitId, info);
}
void KSMaxAdsProvider::OnAppOpenDisplayedEvent(const std::string& adUnitId, const AdInfo& info) {
    OnDisplayed(AdKind::AppOpen, adUnitId, info);
}
void KSMaxAdsProvider::OnAppOpenClickedEvent(const std::string& adUnitId, const AdInfo& info) {
    OnClicked(AdKind::AppOpen, adUnitId, info);
}
void KSMaxAdsProvider::OnAppOpenAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& info) {
    HandleRevenuePaid(AdKind::AppOpen, adUnitId, info);
}

// ---- retries

float KSMaxAdsProvider::RetryDelay(int retryCount) { return BaseRetryDelay * std::pow(2.0f, float(retryCount)); }

void KSMaxAdsProvider::RetryLoadAd(int retryCount, void (KSMaxAdsProvider::*loadAction)(), const char* adFormat) {
    // Counts 0 to 7 schedule a load and 8 stops. The waits double from 2 to 256 seconds, 510
    // seconds in total if every attempt fails. The count is zero-based and the log is one-based:
    // count 3 waits 16 seconds and is logged as retry #4. This method does not change the count;
    // that is left to the caller.
    if (retryCount >= MaxRetryAttempts) {
        KSLogHelper::Warning(
            fmt::format("[Ads MAX][{}] Max retry ({}) reached. Stop retrying.", adFormat, MaxRetryAttempts));
        return;
    }
    const float delay = RetryDelay(retryCount);
    KSLogHelper::Log(fmt::format("[Ads MAX][{}] Retry #{} in {}s...", adFormat, retryCount + 1, delay));
    std::weak_ptr<KSMaxAdsProvider> weak = weak_from_this();
    // A retry is never cancelled; the load's own guards decide whether anything is requested when it fires.
    KSMainThreadDispatcher::EnqueueCoroutine(RetryAfter(delay, [weak, loadAction] {
        if (auto self = weak.lock()) ((*self).*loadAction)();
    }));
}

// ---- the network's data

std::string KSMaxAdsProvider::ClassifyAdError(const platform::ads::AdError* error) {
    // A null error and an unlisted code both give "unknown", so the result is never empty. A
    // timeout keeps its own label here, whereas ClassifyDisplayError counts it as "network".
    if (!error) return "unknown";
    switch (error->Code) {
    case code::NoFill:
        return "no_fill";
    case code::NetworkTimeout:
        return "timeout";
    case code::NetworkError:
    case code::NoNetwork:
        return "network";
    case code::InvalidAdUnitId:
        return "config";
    default:
        return "unknown";
    }
}

std::string KSMaxAdsProvider::ClassifyDisplayError(const platform::ads::AdError* error) {
    if (!error) return "unknown";
    switch (error->Code) {
    case code::NetworkError:
    case code::NetworkTimeout:
    case code::NoNetwork:
        return "network";
    case code::DisplayFailed:
        return "render_error";
    case code::DontKeepActivitiesEnabled:
    case code::LoadWhileShowing:
        return "invalid_state";
    case code::FullscreenAdNotReady:
        return "not_ready";
    case code::FullscreenAdAlreadyShowing:
        return "already_used";
    default:
        return "unknown";
    }
}

// The location comes from the caller and is kept apart from NetworkPlacement, which is the
// network's own value.
KSAdsInfo KSMaxAdsProvider::ToKSAdsInfo(const AdInfo& info, const std::string& location) const {
    return KSAdsInfo(info.AdUnitId, info.FormatName, info.NetworkName, info.NetworkPlacement, location, info.CreativeId,
                     info.Revenue, info.RevenuePrecision, info.LatencyMillis, info.DspName);
}

KSMaxAdsProvider::UtcTime KSMaxAdsProvider::Now() const { return engine::Clock::Main().UtcNow(); }

double KSMaxAdsProvider::SecondsSince(UtcTime start) {
    // The start must have been set first: the start fields default to the clock's epoch, which
    // would give decades instead of a load time. A start 1500 milliseconds ago gives 1.5.
    return std::chrono::duration<double>(engine::Clock::Main().UtcNow() - start).count();
}

void KSMaxAdsProvider::Fire(KSFailAction& slot, const std::string& reason) {
    // The slot is emptied before the call because the callback may start another show that stores
    // a new callback there; clearing afterwards would erase it. Assigning nullptr makes the slot
    // empty whatever the move left in it. An empty slot does nothing.
    KSFailAction callback = std::move(slot);
    slot = nullptr;
    if (callback) callback(reason);
}

KSParamsRef KSMaxAdsProvider::ShowParams(const KSParamsRef& parameters, const std::string& playMode,
                                         double currentLevel) const {
    // The caller's own table, so that it sees what the show sends.
    KSParamsRef params = parameters ? parameters : std::make_shared<KSParams>();
    (*params)["play_mode"] = playMode;
    (*params)["level"] = currentLevel;
    // Never null, since a missing table was replaced by a new one. Other entries are kept, but
    // earlier values under "play_mode" and "level" are overwritten, so a table reused for two
    // shows holds the later show's values.
    return params;
}

} // namespace KestrelSDK::Ads::Providers::Max
