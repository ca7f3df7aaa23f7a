/*
 * Starts the network once, makes and hands out the full-screen slots, spaces out failed loads, and
 * turns the network's codes and the configured names into the provider's own values. Start-up
 * takes two hops: Initialize asks the network to start, then OnSdkInitialized runs through the
 * main-thread dispatcher, and full-screen loads and shows are turned away until it has. The
 * callbacks made here hold the provider by weak pointer, so it must be owned by a shared_ptr. A
 * retry is a capped delay, a counter moved on by one, and a coroutine that runs the load again.
 */
#include "publisher_sdk/ads/providers/admob/ks_admob_ads_provider.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/routine.h"
#include "publisher_sdk/core/config/ks_ads_runtime_config.h"
#include "publisher_sdk/core/ks_event.h"
#include "publisher_sdk/core/ks_init_state_machine.h"
#include "publisher_sdk/core/ks_log_helper.h"
#include "publisher_sdk/core/ks_main_thread_dispatcher.h"
#include "publisher_sdk/core/ks_sdk.h"

namespace KestrelSDK::Ads::Providers::Admob {
namespace {

using Public::KSSDK;
using Public::Common::KSEvent;
using Public::Common::KSInitState;
using Public::Common::KSMainThreadDispatcher;
using Public::Core::KSInitStateMachine;
using Utils::KSLogHelper;

// Waits in real time (the game's time scale does not stretch a retry), then loads again.
engine::Routine RetryCoroutine(double seconds, std::function<void()> loadAction) {
    co_await engine::RealSeconds(seconds);
    // Calling an empty std::function throws, so a retry without an action just ends after its
    // wait.
    if (loadAction) loadAction();
}

} // namespace

KSAdmobAdsProvider::KSAdmobAdsProvider(std::optional<KSAdmobProviderOptions> options,
                                       std::shared_ptr<platform::ads::mobile::MobileAds> network)
    : _network(network ? std::move(network) : platform::ads::mobile::MobileAds::Main()),
      _options(options ? std::move(*options) : KSAdmobProviderOptions{}) {}

// Only the two views are destroyed by hand; the ads in the slots are let go with their shared
// pointers.
KSAdmobAdsProvider::~KSAdmobAdsProvider() {
    if (_bannerView) _bannerView->Destroy();
    if (_mrecView) _mrecView->Destroy();
}

void KSAdmobAdsProvider::Post(std::function<void(KSAdmobAdsProvider&)> work) {
    // Outside a shared_ptr this weak pointer is empty, and the work would be dropped without a
    // word when its turn comes.
    std::weak_ptr<KSAdmobAdsProvider> weak = weak_from_this();
    KSMainThreadDispatcher::EnqueueCallback([weak, work] {
        if (auto self = weak.lock()) work(*self);
    });
}

// ---- start-up

void KSAdmobAdsProvider::Initialize(std::weak_ptr<Core::KSAdsOrchestrator> orchestrator) {
    // _isInit means the start was asked for, _isInitialized that it has finished. A second call
    // returns here and leaves the first orchestrator in place.
    if (_isInit) return;
    _isInit = true;
    _orchestrator = std::move(orchestrator);
    KSLogHelper::Log("[Ads Admob] Initializing...");
    std::weak_ptr<KSAdmobAdsProvider> weak = weak_from_this();
    // The completion may come on any thread: it only hands over.
    _network->Initialize([weak] {
        KSMainThreadDispatcher::EnqueueCallback([weak] {
            if (auto self = weak.lock()) self->OnSdkInitialized();
        });
    });
}

void KSAdmobAdsProvider::OnSdkInitialized() {
    // A repeated completion must not raise the start-up events again.
    if (_isInitialized) return;
    _isInitialized = true;
    KSLogHelper::Log("[Ads Admob] SDK Initialized.");
    // Read at this moment only: a value that arrives later does not change it.
    if (KSSDK::Instance() && KSSDK::IsRemoteConfigReady())
        _showAOAfterAds = KSSDK::GetRemoteConfigBool("showAOAfterAds", false);
    // A backfill network's start is not the SDK's ads start.
    if (!_options.IsBackfill) {
        if (KSEvent::InitEvent::ApplovinInitComplete) KSEvent::InitEvent::ApplovinInitComplete();
        KSInitStateMachine::SetReady(KSInitState::Ads);
    }
    // Raised for a backfill network too, and after _isInitialized is set, so a listener can load
    // at once without being turned away.
    if (OnInitialized) OnInitialized.Raise();
}

// ---- slots and retries

std::shared_ptr<KSAdmobAdsProvider::FullscreenSlot>
KSAdmobAdsProvider::GetSlot(SlotTable& table, const std::string& adUnitId, const std::string& format) {
    if (adUnitId.empty()) return nullptr;
    // Indexing inserts a null pointer for a new unit, which is then filled in. The format name is
    // stored only at that moment; later calls for the unit leave it as it was.
    auto& slot = table[adUnitId];
    if (!slot) {
        slot = std::make_shared<FullscreenSlot>();
        slot->AdUnitId = adUnitId;
        slot->Format = format;
    }
    return slot;
}

const KSAdmobAdsProvider::SlotTable& KSAdmobAdsProvider::Slots(AdKind kind) const {
    switch (kind) {
    case AdKind::Interstitial:
        return _inters;
    case AdKind::Rewarded:
        return _rewards;
    case AdKind::AppOpen:
        return _appOpens;
    }
    // Reached only by a value outside the enum.
    return _inters;
}

float KSAdmobAdsProvider::RetryDelay(int base, int cap, int retryCount) {
    // With base 2 and cap 60, retry counts 0, 1 and 3 give 2, 4 and 16 seconds; count 5 would give
    // 64 and is held to 60.
    const float delay = float(base) * static_cast<float>(std::pow(2.0, double(retryCount)));
    return delay < float(cap) ? delay : float(cap);
}

void KSAdmobAdsProvider::ScheduleRetry(float delay, std::function<void()> loadAction) {
    KSMainThreadDispatcher::EnqueueCoroutine(RetryCoroutine(delay, std::move(loadAction)));
}

void KSAdmobAdsProvider::RetryLoad(FullscreenSlot& slot, std::function<void()> loadAction) {
    const int n = slot.RetryCount;
    const std::string& label = slot.Format;
    // With RetryMaxAttempts at 3, counts 0, 1 and 2 each schedule a retry, so a unit is tried four
    // times in a row before it stops. For a full-screen slot only a successful load sets the count
    // back to 0.
    if (n >= _options.RetryMaxAttempts) {
        KSLogHelper::Warning(fmt::format("[Ads Admob][{}] Hết {} lần retry cho unit {} — dừng.", label,
                                         _options.RetryMaxAttempts, slot.AdUnitId));
        return;
    }
    // The delay uses the count before it is raised, so the first retry waits the base delay and
    // not twice that.
    const float delay = RetryDelay(_options.RetryBaseSeconds, _options.RetryMaxSeconds, n);
    slot.RetryCount = n + 1;
    KSLogHelper::Log(
        fmt::format("[Ads Admob][{}] Retry #{} cho {} sau {}s...", label, slot.RetryCount, slot.AdUnitId, delay));
    ScheduleRetry(delay, std::move(loadAction));
}

// The same schedule as RetryLoad for a view, which has no slot: the caller lends its own counter,
// and it is changed before this returns, not when the retry runs.
void KSAdmobAdsProvider::RetryView(int& retryCount, std::function<void()> loadAction, const char* format) {
    const int n = retryCount;
    if (n >= _options.RetryMaxAttempts) {
        KSLogHelper::Warning(
            fmt::format("[Ads Admob][{}] Hết {} lần retry — dừng.", format, _options.RetryMaxAttempts));
        return;
    }
    const float delay = RetryDelay(_options.RetryBaseSeconds, _options.RetryMaxSeconds, n);
    retryCount = n + 1;
    KSLogHelper::Log(fmt::format("[Ads Admob][{}] Retry sau {}s...", format, delay));
    ScheduleRetry(delay, std::move(loadAction));
}

// ---- the network's data

std::string KSAdmobAdsProvider::MapAdMobErrorToReason(int code) {
    switch (code) {
    case platform::ads::mobile::error_code::InvalidRequest:
        return "config";
    case platform::ads::mobile::error_code::NetworkError:
        return "network";
    case platform::ads::mobile::error_code::NoFill:
        return "no_fill";
    default:
        return "unknown";
    }
}

int KSAdmobAdsProvider::ToAdPosition(const std::string& name, int fallback) {
    // A blank name is an unset position, not an unknown one, but both end in the fallback. "
    // TopLeft " is trimmed and lowered to "topleft" and gives 2.
    if (Config::ks_config_text::IsBlank(name)) return fallback;
    static const std::map<std::string, int> codes = {{"top", 0},      {"bottom", 1},     {"topleft", 2},
                                                     {"topright", 3}, {"bottomleft", 4}, {"bottomright", 5},
                                                     {"center", 6}};
    auto it = codes.find(Config::ks_config_text::Lower(Config::ks_config_text::Trim(name)));
    return it == codes.end() ? fallback : it->second;
}

KSAdsInfo KSAdmobAdsProvider::ToKSAdsInfo(const std::string& adUnitId, const std::string& adFormat,
                                          const std::string& location, double revenue) const {
    return KSAdsInfo(adUnitId, adFormat, Network, std::nullopt, location, std::nullopt, revenue, std::nullopt, 0,
                     std::nullopt);
}

KSParamsRef KSAdmobAdsProvider::ShowParams(const KSParamsRef& parameters, const std::string& playMode,
                                           double currentLevel) const {
    // The caller's own table, so that it sees what the show sends.
    KSParamsRef params = parameters ? parameters : std::make_shared<KSParams>();
    (*params)["play_mode"] = playMode;
    (*params)["level"] = currentLevel;
    return params;
}

KSAdmobAdsProvider::UtcTime KSAdmobAdsProvider::Now() { return engine::Clock::Main().UtcNow(); }

double KSAdmobAdsProvider::SecondsSince(UtcTime start) {
    return std::chrono::duration<double>(engine::Clock::Main().UtcNow() - start).count();
}

} // namespace KestrelSDK::Ads::Providers::Admob
