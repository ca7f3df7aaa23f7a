/*
 * Connects the SDK's ads bus to the code that serves it. A single handler table drives both
 * subscribing and unsubscribing, and each handler forwards its arguments either to the
 * orchestrator held here or to the native router singleton. Orchestrator calls are guarded by a
 * null check, because start-up may wire the facade without one. Native calls need no such check
 * and work in either case. RemoveAds is the one request that reaches both sides and also changes
 * stored state.
 */
#include "publisher_sdk/ads/main/ks_ads.h"

#include "publisher_sdk/ads/core/ks_ads_orchestrator.h"
#include "publisher_sdk/ads/native/ks_native_ads_router.h"
#include "publisher_sdk/core/ks_internal_data.h"
#include "publisher_sdk/core/ks_singleton.h"

namespace KestrelSDK::Ads::Main {
namespace {

using Bus = Public::Common::KSEvent::Ads;

// Adds (or removes) each handler of the facade to its bus member; one list for both ways, so they cannot drift.
template <class Apply>
void ForEachHandler(KSAds& ads, Apply apply) {
    // Each line pairs a bus member with the method that answers it. The members have different
    // signatures, so apply must be generic. A new ads request needs its line here, or neither
    // AddEvent nor RemoveEvent will touch it.
    apply(Bus::RemoveAds, &KSAds::RemoveAds);
    apply(Bus::LoadInterstitial, &KSAds::LoadInterstitial);
    apply(Bus::LoadRewarded, &KSAds::LoadRewarded);
    apply(Bus::LoadAppOpen, &KSAds::LoadAppOpen);
    apply(Bus::LoadBanner, &KSAds::LoadBanner);
    apply(Bus::ShowInterstitial, &KSAds::ShowInterstitial);
    apply(Bus::ShowRewarded, &KSAds::ShowRewarded);
    apply(Bus::IsRewardedReady, &KSAds::IsRewardedReady);
    apply(Bus::IsInterstitialReady, &KSAds::IsInterstitialReady);
    apply(Bus::IsAppOpenReady, &KSAds::IsAppOpenReady);
    apply(Bus::ShowBanner, &KSAds::ShowBanner);
    apply(Bus::HideBanner, &KSAds::HideBanner);
    apply(Bus::ShowAppOpen, &KSAds::ShowAppOpen);
    apply(Bus::LoadMRec, &KSAds::LoadMRec);
    apply(Bus::ShowMRec, &KSAds::ShowMRec);
    apply(Bus::ShowMRecAt, &KSAds::ShowMRecAt);
    apply(Bus::ShowMRecPreset, &KSAds::ShowMRecPreset);
    apply(Bus::UpdateMRecPosition, &KSAds::UpdateMRecPosition);
    apply(Bus::UpdateMRecPositionPreset, &KSAds::UpdateMRecPositionPreset);
    apply(Bus::HideMRec, &KSAds::HideMRec);
    apply(Bus::DestroyMRec, &KSAds::DestroyMRec);
    apply(Bus::IsMRecReady, &KSAds::IsMRecReady);
    apply(Bus::IsNativeAdsAvailable, &KSAds::IsNativeAdsAvailable);
    apply(Bus::LoadNativeAd, &KSAds::LoadNativeAd);
    apply(Bus::IsNativeAdReady, &KSAds::IsNativeAdReady);
    apply(Bus::ShowNativeInter, &KSAds::ShowNativeInter);
    apply(Bus::ShowNativeInline, &KSAds::ShowNativeInline);
    apply(Bus::HideNativeAd, &KSAds::HideNativeAd);
    apply(Bus::SetNativeExpanded, &KSAds::SetNativeExpanded);
    apply(Bus::IsNativeExpanded, &KSAds::IsNativeExpanded);
    (void)ads;
}

} // namespace

// Handlers are added and removed by object and method, so both must go through this one instance
// for a removal to match.
KSAds& KSAds::Instance() { return Utils::KSSingleton<KSAds>::sharedInstance(); }

// Stores the orchestrator before wiring the bus, so no request can arrive in between and find the
// old pointer. KSAdsController does the same two steps through SetOrchestrator and AddEvent.
void KSAds::Initialize(std::shared_ptr<Core::KSAdsOrchestrator> orchestrator) {
    _orchestrator = std::move(orchestrator);
    AddEvent();
}

void KSAds::AddEvent() {
    // The member is taken by reference, so the handler lands on the bus itself and not on a copy.
    ForEachHandler(*this, [this](auto& member, auto method) { member.Add(*this, method); });
}

// The handlers come off before the router is shut down, so no bus request can reach the router
// through this facade afterwards. The orchestrator pointer is kept; only the wiring goes.
void KSAds::RemoveEvent() {
    ForEachHandler(*this, [this](auto& member, auto method) { member.Remove(*this, method); });
    Native::KSNativeAdsRouter::Instance().Shutdown();
}

void KSAds::RemoveAds() {
    // A repeated request ends here, so the hiding below runs only on the call that first sets the
    // flag.
    if (Public::Common::KSInternalData::IsRemoveAds()) return;
    // The flag is set before anything is hidden, so code that checks it during the hide already
    // sees ads as removed.
    Public::Common::KSInternalData::SetIsRemoveAds(true);
    // During the orchestrator's start-up its gate may drop the hide; the providers refuse banners from now on anyway.
    if (_orchestrator) _orchestrator->HideBanner();
    // Outside the null check on purpose: native ads can be on screen when no orchestrator exists.
    Native::KSNativeAdsRouter::Instance().HideAll();
}

void KSAds::LoadInterstitial(const std::string& group) {
    // Without an orchestrator the load is dropped, not queued; the caller has to ask again later.
    // The other load requests sent to the orchestrator behave the same way.
    if (_orchestrator) _orchestrator->LoadInterstitial(group);
}

void KSAds::LoadRewarded() {
    // The bus request carries no placement, so an empty one fills the orchestrator's parameter.
    // LoadBanner and LoadMRec do the same.
    if (_orchestrator) _orchestrator->LoadReward("");
}

void KSAds::LoadAppOpen(const std::string& group) {
    if (_orchestrator) _orchestrator->LoadAppOpen(group);
}

void KSAds::LoadBanner() {
    if (_orchestrator) _orchestrator->LoadBanner("");
}

void KSAds::ShowInterstitial(const std::string& placement, const std::string& playMode, double currentLevel,
                             const std::string& group, const KSParamsRef& parameters, KSAction onInterstitialComplete) {
    // Without an orchestrator nothing is shown and no completion comes: the game asks IsInterstitialReady first.
    if (_orchestrator)
        _orchestrator->ShowInterstitial(placement, playMode, currentLevel, group, parameters,
                                        std::move(onInterstitialComplete));
}

// The callbacks have exactly one owner: either the orchestrator takes both, or the fallback below
// uses onFailed and onRewarded is never called.
void KSAds::ShowRewarded(const std::string& placement, const std::string& playMode, double currentLevel,
                         KSAction onRewarded, const KSParamsRef& parameters, KSFailAction onFailed) {
    if (_orchestrator) {
        _orchestrator->ShowRewarded(placement, playMode, currentLevel, std::move(onRewarded), parameters,
                                    std::move(onFailed));
        // The return matters: past this point onFailed has been moved from and must not be used.
        return;
    }
    // Runs synchronously, inside the caller's own request, so a game must be ready for the failure
    // before its show call returns. An empty callback is skipped, since calling an empty
    // std::function would throw.
    if (onFailed) onFailed("sdk_not_ready");
}

// The null check short-circuits, so a missing orchestrator reads as not ready. The question covers
// no particular group, unlike the interstitial and app-open ones.
bool KSAds::IsRewardedReady() { return _orchestrator && _orchestrator->IsRewardedReady(""); }

bool KSAds::IsInterstitialReady(const std::string& group) {
    return _orchestrator && _orchestrator->IsInterstitialReady(group);
}

bool KSAds::IsAppOpenReady(const std::string& group) { return _orchestrator && _orchestrator->IsAppOpenReady(group); }

void KSAds::ShowBanner(const std::string& placement, const std::string& playMode, double currentLevel,
                       const KSParamsRef& parameters) {
    if (_orchestrator) _orchestrator->ShowBanner(placement, playMode, currentLevel, parameters);
}

// Reports nothing back, and a missing orchestrator makes it a no-op.
void KSAds::HideBanner() {
    if (_orchestrator) _orchestrator->HideBanner();
}

// Unlike the interstitial and rewarded shows, this one takes no callback, so the caller gets no
// answer through this call.
void KSAds::ShowAppOpen(const std::string& placement, const std::string& playMode, double currentLevel,
                        const std::string& group, const KSParamsRef& parameters) {
    if (_orchestrator) _orchestrator->ShowAppOpen(placement, playMode, currentLevel, group, parameters);
}

void KSAds::LoadMRec() {
    if (_orchestrator) _orchestrator->LoadMRec("");
}

void KSAds::ShowMRec(const std::string& placement, const std::string& playMode, double currentLevel,
                     const KSParamsRef& parameters) {
    if (_orchestrator) _orchestrator->ShowMRec(placement, playMode, currentLevel, parameters);
}

// The three medium-rectangle shows differ only in how the place is given: not at all, as a screen
// position, or as a preset number. The value is passed on unconverted.
void KSAds::ShowMRecAt(const std::string& placement, const std::string& playMode, double currentLevel,
                       glm::vec2 screenPosition, const KSParamsRef& parameters) {
    if (_orchestrator) _orchestrator->ShowMRecAt(placement, playMode, currentLevel, screenPosition, parameters);
}

void KSAds::ShowMRecPreset(const std::string& placement, const std::string& playMode, double currentLevel,
                           int32_t adPosition, const KSParamsRef& parameters) {
    if (_orchestrator) _orchestrator->ShowMRecPreset(placement, playMode, currentLevel, adPosition, parameters);
}

void KSAds::UpdateMRecPosition(glm::vec2 screenPosition) {
    if (_orchestrator) _orchestrator->UpdateMRecPosition(screenPosition);
}

void KSAds::UpdateMRecPositionPreset(int32_t adPosition) {
    // The int32_t argument selects the preset overload of UpdateMRecPosition; the glm::vec2
    // handler above selects the other. The bus has two separately named members for what is one
    // overloaded name in the orchestrator.
    if (_orchestrator) _orchestrator->UpdateMRecPosition(adPosition);
}

void KSAds::HideMRec() {
    if (_orchestrator) _orchestrator->HideMRec();
}

// Kept apart from HideMRec because the orchestrator offers hiding and destroying as separate
// operations.
void KSAds::DestroyMRec() {
    if (_orchestrator) _orchestrator->DestroyMRec();
}

bool KSAds::IsMRecReady() { return _orchestrator && _orchestrator->IsMRecReady(); }

// ---- native ads go straight to the router, with or without an orchestrator

bool KSAds::IsNativeAdsAvailable() { return Native::KSNativeAdsRouter::Instance().IsAvailable(); }

// The group names which native ad is meant and is the key for the later ready, show, hide and
// expand requests.
void KSAds::LoadNativeAd(const std::string& group) { Native::KSNativeAdsRouter::Instance().Load(group); }

bool KSAds::IsNativeAdReady(const std::string& group) { return Native::KSNativeAdsRouter::Instance().IsReady(group); }

// The arguments come in a different order from the other shows: group first and placement last.
// Group, playMode and placement are all strings, so a swap would compile unnoticed.
void KSAds::ShowNativeInter(const std::string& group, const std::string& playMode, double level,
                            const std::string& placement, KSAction onClosed) {
    // onClosed is handed over to the router; the facade never calls it itself.
    Native::KSNativeAdsRouter::Instance().ShowFullscreen(group, playMode, level, placement, std::move(onClosed));
}

// The inline form takes no close callback; it is taken down by HideNativeAd with the same group.
void KSAds::ShowNativeInline(const std::string& group, const std::string& playMode, double level,
                             const std::string& placement) {
    Native::KSNativeAdsRouter::Instance().ShowInline(group, playMode, level, placement);
}

// Affects one group only, whereas RemoveAds clears all of them through HideAll.
void KSAds::HideNativeAd(const std::string& group) { Native::KSNativeAdsRouter::Instance().Hide(group); }

// Sets the state per group, and IsNativeExpanded reads it back from the router; the facade keeps
// no copy that could go stale.
void KSAds::SetNativeExpanded(const std::string& group, bool expanded) {
    Native::KSNativeAdsRouter::Instance().SetExpanded(group, expanded);
}

bool KSAds::IsNativeExpanded(const std::string& group) {
    return Native::KSNativeAdsRouter::Instance().IsExpanded(group);
}

} // namespace KestrelSDK::Ads::Main
