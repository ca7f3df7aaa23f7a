/*
 * Routes ad requests to one or more providers, in an order taken from the config and the player's
 * country. Initialize starts them all; the first to come up sets _state to Ready, and until then
 * requests are turned away rather than kept. A request filters the providers, resolves an ad unit
 * for each, then either loads on every match or shows the first that is ready. Provider and global
 * events drive loading ahead and the single banner slot, whose owner and last request are
 * remembered between calls. Event handlers hold weak pointers, so a shared_ptr must own the object
 * before Initialize runs.
 */
#include "publisher_sdk/ads/core/ks_ads_orchestrator.h"

#include <fmt/format.h>

#include "engine/core/routine.h"
#include "engine/json/record.h"
#include "publisher_sdk/ads/providers/max/ks_max_ads_provider.h"
#include "publisher_sdk/core/ks_init_funnel.h"
#include "publisher_sdk/core/ks_init_state_machine.h"
#include "publisher_sdk/core/ks_internal_data.h"
#include "publisher_sdk/core/ks_internet_checker.h"
#include "publisher_sdk/core/ks_log_helper.h"
#include "publisher_sdk/core/ks_main_thread_dispatcher.h"
#include "publisher_sdk/core/ks_sdk.h"

namespace KestrelSDK::Ads::Core {
namespace {

using Public::Common::KSEvent;
using Public::Common::KSInitState;
using Public::Common::KSMainThreadDispatcher;
using Public::Core::KSInitFunnel;
using Public::Core::KSInitStateMachine;
using Utils::KSLogHelper;

std::string Name(KSAdProvider kind) { return engine::EnumName(kind); }
std::string Name(KSAdFormat format) { return engine::EnumName(format); }

// Changes ASCII letters only and ignores the locale, so "AdMob" gives "admob" on any device. The
// result is the network name reported when the ads step succeeds.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// A missing checker counts as offline, which makes AutoLoadFor skip its work.
bool IsConnected() {
    const Utils::KSInternetChecker* checker = Utils::KSInternetChecker::Instance();
    return checker && checker->IsConnected();
}

// For log lines only: an empty group is printed as a label for the first group, since that is the
// one ResolveFor's fallback picks.
std::string GroupText(const std::string& group) { return group.empty() ? "(group đầu)" : group; }

// Waits out the start-up limit in real time, then settles the ads step if nothing else has.
engine::Routine InitTimeout(std::weak_ptr<KSAdsOrchestrator> weak, double seconds, std::function<void()> onTimeout) {
    co_await engine::RealSeconds(seconds);
    // The orchestrator may have been destroyed during the wait; the weak pointer lets the routine
    // end without keeping it alive.
    if (!weak.expired()) onTimeout();
}

} // namespace

KSAdsOrchestrator::KSAdsOrchestrator(std::shared_ptr<const KSAdsRuntimeConfig> config,
                                     std::vector<ProviderPair> providers)
    : _config(std::move(config)) {
    for (auto& [kind, impl] : providers) {
        // A null implementation is dropped here, so the other methods can call entry->Impl without
        // a check.
        if (!impl) continue;
        auto entry = std::make_shared<ProviderEntry>();
        entry->Kind = kind;
        entry->Impl = impl;
        _providers.push_back(entry);
        // The MAX provider is kept a second time under its concrete type because CountryCode reads
        // the country from it. If several are passed, the last one wins.
        if (auto max = std::dynamic_pointer_cast<Providers::Max::KSMaxAdsProvider>(impl)) _maxProvider = max;
    }
}

// The tokens exist only once Ready was reached, so each is tested before its handler is taken off
// the global event.
KSAdsOrchestrator::~KSAdsOrchestrator() {
    if (_networkToken) KSEvent::Network::OnNetworkRestored.Remove(*_networkToken);
    if (_remoteConfigToken) KSEvent::RemoteConfig::OnRemoteConfigFetched.Remove(*_remoteConfigToken);
}

// Without a MAX provider there is no country, and ActiveProviders then looks up the config with an
// empty one.
std::optional<std::string> KSAdsOrchestrator::CountryCode() const {
    if (!_maxProvider) return std::nullopt;
    return _maxProvider->CountryCode();
}

bool KSAdsOrchestrator::IsFormatEnabled(KSAdFormat format) const {
    // With no config every format counts as enabled, yet ResolveFor finds no unit, so shows still
    // end in their "not ready" branch.
    return !_config || _config->IsFormatEnabled(format);
}

// ---- the gate, the active list and unit resolution

bool KSAdsOrchestrator::CanProcessRequest() const {
    // Ready is the only state that lets a request through. A request made during start-up is
    // logged and lost; the caller has to ask again.
    if (_state == KSAdsState::Ready) return true;
    if (_state == KSAdsState::Initializing)
        KSLogHelper::Log("[Ads] Ads đang init — bỏ qua request này (không hoãn lại).");
    return false;
}

// Gives the usable providers in priority order. The outer loop follows the config's list for the
// country, not the constructor's order: if the config says AdMob, MAX and the constructor got MAX,
// AdMob, the result is AdMob, MAX. A listed kind with no entry is left out. The list is built anew
// on each call, so a country that becomes known later takes effect at the next request.
std::vector<KSAdsOrchestrator::EntryPtr> KSAdsOrchestrator::ActiveProviders() const {
    if (!_config) return _providers;
    const std::optional<std::string> country = CountryCode();
    std::vector<EntryPtr> active;
    for (KSAdProvider kind : _config->ProvidersFor(country.value_or("")))
        for (const EntryPtr& entry : _providers)
            if (entry->Kind == kind) active.push_back(entry);
    if (active.empty())
        KSLogHelper::Warning("[Ads] Không còn provider nào sau khi lọc country '" + country.value_or("") + "'.");
    return active;
}

// Compares pointers, not kinds. That works because ActiveProviders hands out the same shared
// entries that _providers holds.
bool KSAdsOrchestrator::IsActive(const EntryPtr& entry, const std::vector<EntryPtr>& active) const {
    return std::find(active.begin(), active.end(), entry) != active.end();
}

// Turns a provider, format and group into an ad unit, or nullopt when there is no config or no
// valid unit, which callers take as "skip this provider". An exact group match returns silently; a
// fallback to the first group is still used but logged.
std::optional<KSResolvedUnit> KSAdsOrchestrator::ResolveFor(const ProviderEntry& entry, KSAdFormat format,
                                                            const std::string& group) const {
    if (!_config) return std::nullopt;
    KSResolvedUnit unit = _config->Resolve(entry.Kind, format, group);
    if (!unit.IsValid()) return std::nullopt;
    if (!unit.IsFallback) return unit;
    // An empty group means the caller named none, so the fallback is expected and only noted. A
    // named group that matched nothing is more likely a spelling slip, hence the warning below.
    if (group.empty()) {
        KSLogHelper::Log(fmt::format("[Ads] {}/{} không truyền group — dùng group đầu ({}).", Name(entry.Kind),
                                     Name(format), unit.Group));
    } else {
        KSLogHelper::Warning(
            fmt::format("[Ads] Group '{}' không khớp entry nào của {}/{} — ", group, Name(entry.Kind), Name(format)) +
            "dùng group đầu ('" + unit.Group + "' → " + unit.AdUnitId +
            "). Kiểm tra chính tả trong ks_ads_config.json hoặc trong game.");
    }
    return unit;
}

// Same list as ActiveProviders, except that AdMob moves to the front when it has a unit for
// exactly this group. With MAX, AdMob and a group that only AdMob defines, the result is AdMob,
// MAX; otherwise MAX would be tried first with its fallback unit.
std::vector<KSAdsOrchestrator::EntryPtr> KSAdsOrchestrator::ProvidersForGroup(KSAdFormat format,
                                                                              const std::string& group) const {
    std::vector<EntryPtr> list = ActiveProviders();
    if (!_config || group.empty()) return list;
    auto admob =
        std::find_if(list.begin(), list.end(), [](const EntryPtr& e) { return e->Kind == KSAdProvider::AdMob; });
    // Nothing to move when AdMob is filtered out or already leads.
    if (admob == list.end() || admob == list.begin()) return list;
    // Asks the config directly instead of through ResolveFor, so this probe does not write the
    // fallback log lines.
    const KSResolvedUnit unit = _config->Resolve(KSAdProvider::AdMob, format, group);
    if (!unit.IsValid() || unit.IsFallback) return list;
    // The pointer is copied before erase, which invalidates the iterator.
    EntryPtr first = *admob;
    list.erase(admob);
    list.insert(list.begin(), first);
    KSLogHelper::Log(fmt::format("[Ads] Group '{}' khớp {} của AdMob — ưu tiên AdMob trước MAX.", group, Name(format)));
    return list;
}

// ---- start-up

void KSAdsOrchestrator::Initialize() {
    // Only the first call does anything. This also keeps the handlers below from being added
    // twice.
    if (_state != KSAdsState::NotInitialized) return;
    _state = KSAdsState::Initializing;
    if (_providers.empty()) {
        KSLogHelper::Error("[Ads] Không có provider nào — kiểm tra 'providers' trong ks_ads_config.json.");
        // Disabled is final: Initialize will not run again and CanProcessRequest refuses every
        // request. The ads step is still completed so that start-up does not wait for it.
        _state = KSAdsState::Disabled;
        CompleteAdsStep("disabled", "none");
        return;
    }
    std::string names;
    for (const EntryPtr& entry : _providers)
        names += (names.empty() ? "" : " → ") + Name(entry->Kind);
    KSLogHelper::Log(fmt::format("[Ads] Initializing {} provider: ", _providers.size()) + names);

    // The lambdas below capture weak pointers because the orchestrator owns the providers and
    // their events hold the lambdas; strong captures would form a cycle and nothing would be
    // freed.
    std::weak_ptr<KSAdsOrchestrator> weak = weak_from_this();
    KSMainThreadDispatcher::EnqueueCoroutine(InitTimeout(weak, InitTimeoutSeconds, [weak] {
        if (auto self = weak.lock()) self->OnInitTimeout();
    }));

    // Goes over every provider, not the active list, so the country filter plays no part in
    // start-up; AutoLoadFor and the requests apply it later.
    for (const EntryPtr& entry : _providers) {
        std::weak_ptr<ProviderEntry> weakEntry = entry;
        entry->Impl->OnInitialized.Add([weak, weakEntry] {
            auto self = weak.lock();
            auto e = weakEntry.lock();
            if (self && e) self->OnProviderInitialized(e);
        });
        entry->Impl->OnInitializationFailed.Add([weak, weakEntry](const std::string& reason) {
            auto self = weak.lock();
            auto e = weakEntry.lock();
            if (self && e) self->OnProviderInitializationFailed(e, reason);
        });
        entry->Impl->OnBannerLoaded.Add([weak, weakEntry] {
            auto self = weak.lock();
            auto e = weakEntry.lock();
            if (self && e) self->OnBannerLoaded(e);
        });
        // Called after the handlers are attached, so a provider that reports from inside
        // Initialize is still heard.
        entry->Impl->Initialize(weak);
    }
}

// Ends the ads part of SDK start-up. It is reached with "disabled", "success" or "timeout", and
// the last two can both happen when a provider comes up after the limit.
void KSAdsOrchestrator::CompleteAdsStep(const std::string& result, const std::string& adNetwork) {
    KSInitFunnel::CompleteAds(result, adNetwork);
    KSInitStateMachine::SetReady(KSInitState::Ads);
}

void KSAdsOrchestrator::OnProviderInitialized(const EntryPtr& entry) {
    entry->Initialized = true;
    KSLogHelper::Log(fmt::format("[Ads] {} ready.", Name(entry->Kind)));
    // Only the first provider to come up passes this test, so the two global handlers are added
    // once and their tokens are never overwritten. Later providers go straight to AutoLoadFor.
    if (_state != KSAdsState::Ready) {
        // Ready is set before the flush so that anything run by it gets past CanProcessRequest.
        _state = KSAdsState::Ready;
        _queue.Flush();
        CompleteAdsStep("success", Lower(Name(entry->Kind)));
        std::weak_ptr<KSAdsOrchestrator> weak = weak_from_this();
        _networkToken = KSEvent::Network::OnNetworkRestored.Add([weak] {
            if (auto self = weak.lock()) self->OnNetworkRestored();
        });
        _remoteConfigToken = KSEvent::RemoteConfig::OnRemoteConfigFetched.Add([weak] {
            if (auto self = weak.lock()) self->OnRemoteConfigFetched();
        });
    }
    // Runs for each provider as it comes up, so a slower one also gets its ads loaded ahead.
    AutoLoadFor(entry, false);
}

void KSAdsOrchestrator::OnProviderInitializationFailed(const EntryPtr& entry, const std::string& reason) {
    KSLogHelper::Error(fmt::format("[Ads] {} init failed: {}", Name(entry->Kind), reason));
    entry->Initialized = false;
    // Neither network reports a failed start; a provider that still might start cannot be told from one that never
    // will, so the start-up limit settles the SDK's start-up.
}

void KSAdsOrchestrator::OnInitTimeout() {
    // The timer is never cancelled, so it also fires after a normal start and has to do nothing
    // then.
    if (_state == KSAdsState::Ready || _state == KSAdsState::Disabled) return;
    std::string missing;
    for (const EntryPtr& entry : _providers)
        if (!entry->Initialized) missing += (missing.empty() ? "" : ", ") + Name(entry->Kind);
    KSLogHelper::Warning(
        fmt::format("[Ads] Hết {}s mà chưa provider nào init xong — ép ready. ", static_cast<int>(InitTimeoutSeconds)) +
        "Chưa về: " + missing);
    // Completes the step but leaves _state at Initializing. Requests stay refused, and a provider
    // that arrives late still moves the state to Ready through OnProviderInitialized.
    CompleteAdsStep("timeout", "none");
}

// ---- full-screen requests

void KSAdsOrchestrator::LoadInterstitial(const std::string& group) {
    if (!CanProcessRequest() || !IsFormatEnabled(KSAdFormat::Interstitial)) return;
    // Loads on every active provider, not just the first, so a later show can fall through to
    // whichever one has an ad.
    for (const EntryPtr& entry : ActiveProviders())
        if (auto unit = ResolveFor(*entry, KSAdFormat::Interstitial, group))
            entry->Impl->LoadInterstitial(unit->AdUnitId);
}

// The placement doubles as the group when the unit is resolved, as it does in ShowRewarded; both
// must pass the same text to reach the same unit.
void KSAdsOrchestrator::LoadReward(const std::string& placement) {
    if (!CanProcessRequest() || !IsFormatEnabled(KSAdFormat::Rewarded)) return;
    for (const EntryPtr& entry : ActiveProviders())
        if (auto unit = ResolveFor(*entry, KSAdFormat::Rewarded, placement)) entry->Impl->LoadRewarded(unit->AdUnitId);
}

void KSAdsOrchestrator::LoadAppOpen(const std::string& group) {
    if (!CanProcessRequest() || !IsFormatEnabled(KSAdFormat::AppOpen)) return;
    for (const EntryPtr& entry : ActiveProviders())
        if (auto unit = ResolveFor(*entry, KSAdFormat::AppOpen, group)) entry->Impl->LoadAppOpen(unit->AdUnitId);
}

// Whatever happens, onInterstitialComplete is either called here or handed to the provider that
// shows the ad. A game flow that waits for it therefore continues when ads are off or none is
// loaded.
void KSAdsOrchestrator::ShowInterstitial(const std::string& placement, const std::string& playMode, double currentLevel,
                                         const std::string& group, const KSParamsRef& parameters,
                                         KSAction onInterstitialComplete) {
    if (!CanProcessRequest() || !IsFormatEnabled(KSAdFormat::Interstitial)) {
        if (onInterstitialComplete) onInterstitialComplete();
        return;
    }
    for (const EntryPtr& entry : ProvidersForGroup(KSAdFormat::Interstitial, group)) {
        auto unit = ResolveFor(*entry, KSAdFormat::Interstitial, group);
        if (!unit || !entry->Impl->IsInterstitialReady(unit->AdUnitId)) continue;
        // Moving the callback inside the loop is fine only because the function returns right
        // after; going on to another provider would pass an empty one.
        entry->Impl->ShowInterstitial(unit->AdUnitId, placement, playMode, currentLevel, parameters,
                                      std::move(onInterstitialComplete));
        return;
    }
    KSLogHelper::Log("[Ads] Interstitial chưa sẵn sàng ở mọi provider | group:" + GroupText(group) +
                     " placement:" + placement);
    if (onInterstitialComplete) onInterstitialComplete();
}

// Tries the providers in plain config order, without the AdMob preference of ProvidersForGroup.
// Exactly one path is taken: the provider gets both callbacks, or onFailed is called here with a
// reason.
void KSAdsOrchestrator::ShowRewarded(const std::string& placement, const std::string& playMode, double currentLevel,
                                     KSAction onRewarded, const KSParamsRef& parameters, KSFailAction onFailed) {
    if (!CanProcessRequest() || !IsFormatEnabled(KSAdFormat::Rewarded)) {
        // "disabled" also covers a request made before start-up has finished, not just a format
        // switched off in the config.
        if (onFailed) onFailed("disabled");
        return;
    }
    for (const EntryPtr& entry : ActiveProviders()) {
        auto unit = ResolveFor(*entry, KSAdFormat::Rewarded, placement);
        if (!unit || !entry->Impl->IsRewardedReady(unit->AdUnitId)) continue;
        entry->Impl->ShowRewarded(unit->AdUnitId, placement, playMode, currentLevel, std::move(onRewarded), parameters,
                                  std::move(onFailed));
        return;
    }
    KSLogHelper::Log("[Ads] Rewarded chưa sẵn sàng ở mọi provider | placement:" + placement);
    if (onFailed) onFailed("not_ready");
}

void KSAdsOrchestrator::ShowAppOpen(const std::string& placement, const std::string& playMode, double currentLevel,
                                    const std::string& group, const KSParamsRef& parameters) {
    if (!CanProcessRequest() || !IsFormatEnabled(KSAdFormat::AppOpen)) return;
    for (const EntryPtr& entry : ProvidersForGroup(KSAdFormat::AppOpen, group)) {
        auto unit = ResolveFor(*entry, KSAdFormat::AppOpen, group);
        if (!unit || !entry->Impl->IsAppOpenReady(unit->AdUnitId)) continue;
        entry->Impl->ShowAppOpen(unit->AdUnitId, placement, playMode, currentLevel, parameters);
        return;
    }
    KSLogHelper::Log("[Ads] AppOpen chưa sẵn sàng ở mọi provider | group:" + GroupText(group) +
                     " placement:" + placement);
}

// ---- readiness

bool KSAdsOrchestrator::AnyReady(KSAdFormat format, const std::string& group,
                                 bool (IKSAdsProvider::*ready)(const std::string&)) {
    // Reads _state directly instead of calling CanProcessRequest, so game code that polls
    // readiness during start-up does not fill the log. The member pointer picks which readiness
    // method is asked, with the unit resolved for each provider.
    if (_state != KSAdsState::Ready || !IsFormatEnabled(format)) return false;
    for (const EntryPtr& entry : ActiveProviders())
        if (auto unit = ResolveFor(*entry, format, group))
            if (((*entry->Impl).*ready)(unit->AdUnitId)) return true;
    return false;
}

bool KSAdsOrchestrator::IsInterstitialReady(const std::string& group) {
    return AnyReady(KSAdFormat::Interstitial, group, &IKSAdsProvider::IsInterstitialReady);
}

bool KSAdsOrchestrator::IsRewardedReady(const std::string& group) {
    return AnyReady(KSAdFormat::Rewarded, group, &IKSAdsProvider::IsRewardedReady);
}

bool KSAdsOrchestrator::IsAppOpenReady(const std::string& group) {
    return AnyReady(KSAdFormat::AppOpen, group, &IKSAdsProvider::IsAppOpenReady);
}

bool KSAdsOrchestrator::IsMRecReady() { return AnyReady(KSAdFormat::MRec, "", &IKSAdsProvider::IsMRecReady); }

// ---- the banner slot

std::string KSAdsOrchestrator::BannerUnitOf(const ProviderEntry& entry) const {
    auto unit = ResolveFor(entry, KSAdFormat::Banner, "");
    // Gives an empty string when the provider has no banner unit, and the hide calls pass that on
    // as it is.
    return unit ? unit->AdUnitId : std::string();
}

// Decides whether a loaded banner may appear. An explicit hide beats everything, then an explicit
// show, and only then the remote automatic setting.
bool KSAdsOrchestrator::IsBannerWanted() {
    if (_bannerSuppressed) return false;
    if (_bannerWanted) return true;
    if (!_autoShowResolved) {
        // The automatic banner is decided once, as soon as remote configuration can answer.
        if (!Public::KSSDK::Instance() || !Public::KSSDK::IsRemoteConfigReady()) return false;
        _bannerAutoShow = Public::KSSDK::GetRemoteConfigBool("IsBannerAutoShow", false);
        // Set only after remote configuration has answered. Before that the method returns false
        // without settling anything, so a later call can ask again; afterwards a changed remote
        // value has no effect.
        _autoShowResolved = true;
        KSLogHelper::Log(
            fmt::format("[Ads][Banner] auto-show = {} (chốt một lần).", _bannerAutoShow ? "True" : "False"));
    }
    return _bannerAutoShow;
}

// Loading does not by itself ask for display: OnBannerLoaded shows the result only if
// IsBannerWanted agrees.
void KSAdsOrchestrator::LoadBanner(const std::string& placement) {
    if (!CanProcessRequest() || !IsFormatEnabled(KSAdFormat::Banner)) return;
    for (const EntryPtr& entry : ActiveProviders())
        if (auto unit = ResolveFor(*entry, KSAdFormat::Banner, placement)) entry->Impl->LoadBanner(unit->AdUnitId);
}

void KSAdsOrchestrator::ShowBanner(const std::string& placement, const std::string& playMode, double currentLevel,
                                   const KSParamsRef& parameters) {
    if (!CanProcessRequest() || !IsFormatEnabled(KSAdFormat::Banner)) return;
    // The request is stored before any provider is tried. If none is ready, OnBannerLoaded later
    // shows the banner with these same values. Clearing the suppressed flag undoes an earlier
    // HideBanner.
    _bannerWanted = true;
    _bannerSuppressed = false;
    _bannerPlacement = placement;
    _bannerPlayMode = playMode;
    _bannerLevel = currentLevel;
    _bannerParams = parameters;
    if (!ShowFirstReadyBanner())
        KSLogHelper::Log("[Ads][Banner] Chưa provider nào có hàng — sẽ tự hiện khi load xong.");
}

// Returns false when no active provider has a loaded banner; the slot and its owner then stay as
// they were.
bool KSAdsOrchestrator::ShowFirstReadyBanner() {
    for (const EntryPtr& entry : ActiveProviders()) {
        auto unit = ResolveFor(*entry, KSAdFormat::Banner, _bannerPlacement);
        if (!unit || !entry->Impl->IsBannerReady(unit->AdUnitId)) continue;
        ShowBannerOf(entry);
        return true;
    }
    return false;
}

// Gives the slot to one provider, using the values remembered from the last ShowBanner.
void KSAdsOrchestrator::ShowBannerOf(const EntryPtr& entry) {
    auto unit = ResolveFor(*entry, KSAdFormat::Banner, _bannerPlacement);
    if (!unit) return;
    // Hides all the others, including those filtered out by country, so that two networks' banners
    // do not overlap. It comes after the unit check, so a provider without a unit cannot clear the
    // slot.
    for (const EntryPtr& other : _providers)
        if (other != entry) other->Impl->HideBanner(BannerUnitOf(*other));
    _bannerOwner = entry;
    entry->Impl->ShowBanner(unit->AdUnitId, _bannerPlacement, _bannerPlayMode, _bannerLevel, _bannerParams);
    KSLogHelper::Log(fmt::format("[Ads][Banner] Slot thuộc về {} | unit:{}", Name(entry->Kind), unit->AdUnitId));
}

void KSAdsOrchestrator::OnBannerLoaded(const EntryPtr& entry) {
    if (!IsBannerWanted()) return;
    const std::vector<EntryPtr> active = ActiveProviders();
    // A provider can finish loading and yet be outside the current country's list; its banner is
    // then left hidden.
    if (!IsActive(entry, active)) return;
    // The owner's report counts too: a reload (after a failed refresh, or when the network came back) gives it a
    // new banner that stays hidden until it is shown again.
    if (_bannerOwner && _bannerOwner != entry && IsActive(_bannerOwner, active)) {
        const auto owner = std::find(active.begin(), active.end(), _bannerOwner);
        const auto reporter = std::find(active.begin(), active.end(), entry);
        // With the order MAX, AdMob: if MAX owns the slot and AdMob reports, 0 < 1 and MAX keeps
        // it. If AdMob owns it and MAX reports, 1 < 0 is false and MAX takes over.
        if (owner < reporter) return; // an earlier provider keeps the slot
    }
    ShowBannerOf(entry);
}

void KSAdsOrchestrator::OnRemoteConfigFetched() {
    // Catches the banner that loaded before remote configuration was ready: OnBannerLoaded turned
    // it down then, and no further load report may come. An existing owner is left alone.
    if (!_bannerOwner && IsBannerWanted()) ShowFirstReadyBanner();
}

void KSAdsOrchestrator::HideBanner() {
    if (!CanProcessRequest()) return;
    _bannerOwner.reset();
    _bannerWanted = false;
    // Clearing the wanted flag alone would not be enough, since the automatic setting could bring
    // the banner back at the next load. Only ShowBanner lifts this.
    _bannerSuppressed = true;
    for (const EntryPtr& entry : _providers)
        entry->Impl->HideBanner(BannerUnitOf(*entry));
}

// ---- the medium rectangle

template <class Show>
void KSAdsOrchestrator::ShowMRecWith(const std::string& placement, Show show) {
    // Shared by the three ways of placing the rectangle, which differ only in the provider call
    // they pass as show. It runs show at most once and before returning, so their lambdas can
    // capture arguments by reference.
    if (!CanProcessRequest() || !IsFormatEnabled(KSAdFormat::MRec)) return;
    EntryPtr firstWithUnit;
    std::string firstUnit;
    for (const EntryPtr& entry : ActiveProviders()) {
        auto unit = ResolveFor(*entry, KSAdFormat::MRec, placement);
        if (!unit) continue;
        // Remembers the highest-priority provider that has a unit, as the one to load if the loop
        // finds nothing ready.
        if (!firstWithUnit) {
            firstWithUnit = entry;
            firstUnit = unit->AdUnitId;
        }
        if (entry->Impl->IsMRecReady(unit->AdUnitId)) {
            show(*entry->Impl, unit->AdUnitId);
            return;
        }
    }
    // Nothing ready: load the first one; it is not shown when the load completes.
    if (firstWithUnit) firstWithUnit->Impl->LoadMRec(firstUnit);
}

void KSAdsOrchestrator::ShowMRec(const std::string& placement, const std::string& playMode, double currentLevel,
                                 const KSParamsRef& parameters) {
    ShowMRecWith(placement, [&](IKSAdsProvider& provider, const std::string& unit) {
        provider.ShowMRec(unit, placement, playMode, currentLevel, parameters);
    });
}

void KSAdsOrchestrator::ShowMRecAt(const std::string& placement, const std::string& playMode, double currentLevel,
                                   glm::vec2 screenPosition, const KSParamsRef& parameters) {
    ShowMRecWith(placement, [&](IKSAdsProvider& provider, const std::string& unit) {
        provider.ShowMRecAt(unit, placement, playMode, currentLevel, screenPosition, parameters);
    });
}

void KSAdsOrchestrator::ShowMRecPreset(const std::string& placement, const std::string& playMode, double currentLevel,
                                       int32_t adPosition, const KSParamsRef& parameters) {
    ShowMRecWith(placement, [&](IKSAdsProvider& provider, const std::string& unit) {
        provider.ShowMRecPreset(unit, placement, playMode, currentLevel, adPosition, parameters);
    });
}

void KSAdsOrchestrator::UpdateMRecPosition(glm::vec2 screenPosition) {
    if (!CanProcessRequest()) return;
    // ShowMRecWith does not record which provider it used, so moving, hiding and destroying go to
    // every active one.
    for (const EntryPtr& entry : ActiveProviders())
        entry->Impl->UpdateMRecPosition(screenPosition);
}

void KSAdsOrchestrator::UpdateMRecPosition(int32_t adPosition) {
    if (!CanProcessRequest()) return;
    for (const EntryPtr& entry : ActiveProviders())
        entry->Impl->UpdateMRecPosition(adPosition);
}

void KSAdsOrchestrator::HideMRec() {
    if (!CanProcessRequest()) return;
    for (const EntryPtr& entry : ActiveProviders())
        entry->Impl->HideMRec();
}

void KSAdsOrchestrator::DestroyMRec() {
    if (!CanProcessRequest()) return;
    for (const EntryPtr& entry : ActiveProviders())
        entry->Impl->DestroyMRec();
}

void KSAdsOrchestrator::LoadMRec(const std::string& placement) {
    if (!CanProcessRequest() || !IsFormatEnabled(KSAdFormat::MRec)) return;
    for (const EntryPtr& entry : ActiveProviders())
        if (auto unit = ResolveFor(*entry, KSAdFormat::MRec, placement)) entry->Impl->LoadMRec(unit->AdUnitId);
}

// ---- loading ahead

void KSAdsOrchestrator::AutoLoadFor(const EntryPtr& entry, bool afterNetworkRestored) {
    // Besides being offline, a missing config stops here, and LoadGroupsFor relies on that when it
    // reads _config. OnNetworkRestored repeats the work once the connection returns.
    if (!_config || !IsConnected()) return;
    if (!IsActive(entry, ActiveProviders())) {
        KSLogHelper::Log(fmt::format("[Ads] Bỏ nạp sẵn {} — bị lọc theo country '{}'.", Name(entry->Kind),
                                     CountryCode().value_or("")));
        return;
    }
    KSLogHelper::Log(fmt::format("[Ads] autoLoad | {} — nạp sẵn theo cờ autoLoad trong config", Name(entry->Kind)) +
                     (afterNetworkRestored ? " (mạng vừa có lại)." : "."));
    // Rewarded ads come before the remove-ads check, so players who removed ads still have them
    // loaded. Everything after it is skipped for those players.
    LoadFormatFor(entry, KSAdFormat::Rewarded, "", nullptr);
    if (Public::Common::KSInternalData::IsRemoveAds()) return;
    // When the network returns, AdMob reloads only rewarded, app open and banner; interstitials
    // and the rectangle are left out. Other providers go through the full list again.
    if (afterNetworkRestored && entry->Kind == KSAdProvider::AdMob) {
        LoadGroupsFor(entry, KSAdFormat::AppOpen);
        LoadFormatFor(entry, KSAdFormat::Banner, "", nullptr);
        return;
    }
    LoadGroupsFor(entry, KSAdFormat::Interstitial);
    LoadGroupsFor(entry, KSAdFormat::AppOpen);
    LoadFormatFor(entry, KSAdFormat::Banner, "", nullptr);
    LoadFormatFor(entry, KSAdFormat::MRec, "", nullptr);
}

// Loads a format once per group named in the AdMob entries, whichever provider is being filled.
// With no entries it makes one attempt with an empty group.
void KSAdsOrchestrator::LoadGroupsFor(const EntryPtr& entry, KSAdFormat format) {
    if (!IsFormatEnabled(format)) return;
    const auto& entries = _config->AdmobEntries(format);
    if (entries.empty()) {
        LoadFormatFor(entry, format, "", nullptr);
        return;
    }
    // Several groups can resolve to one unit. If "a" and "b" both fall back to the same unit, "a"
    // handles it and "b" is skipped, so the unit is not requested twice.
    std::set<std::string> handled;
    for (const auto& position : entries)
        LoadFormatFor(entry, format, position ? position->group : std::string(), &handled);
}

// Loads a single unit if the format is enabled, a unit resolves and the config's autoLoad flag
// allows it. Passing nullptr for handled turns off the duplicate check, as callers do when they
// load just one group.
bool KSAdsOrchestrator::LoadFormatFor(const EntryPtr& entry, KSAdFormat format, const std::string& group,
                                      std::set<std::string>* handled) {
    if (!IsFormatEnabled(format)) return false;
    auto unit = ResolveFor(*entry, format, group);
    if (!unit) return false;
    if (handled) {
        if (handled->contains(unit->AdUnitId)) return false;
        handled->insert(unit->AdUnitId);
    }
    if (!_config->AutoLoad(format, group)) return false;
    IKSAdsProvider& provider = *entry->Impl;
    switch (format) {
    case KSAdFormat::Interstitial:
        provider.LoadInterstitial(unit->AdUnitId);
        break;
    case KSAdFormat::Rewarded:
        provider.LoadRewarded(unit->AdUnitId);
        break;
    case KSAdFormat::Banner:
        provider.LoadBanner(unit->AdUnitId);
        break;
    case KSAdFormat::AppOpen:
        provider.LoadAppOpen(unit->AdUnitId);
        break;
    case KSAdFormat::MRec:
        provider.LoadMRec(unit->AdUnitId);
        break;
    case KSAdFormat::NativeFullscreen:
    case KSAdFormat::NativeInline:
        break; // native ads load through their own router
    }
    return true;
}

void KSAdsOrchestrator::OnNetworkRestored() {
    if (_state != KSAdsState::Ready) return;
    // A provider still starting is passed over; it gets its own AutoLoadFor from
    // OnProviderInitialized.
    for (const EntryPtr& entry : ActiveProviders())
        if (entry->Initialized) AutoLoadFor(entry, true);
}

} // namespace KestrelSDK::Ads::Core
