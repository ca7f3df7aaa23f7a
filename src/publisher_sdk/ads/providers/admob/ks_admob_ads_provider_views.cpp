// The second network's banner and medium rectangle, one view each. A load builds a new, hidden view; the flags then
// describe that new view, so a banner that was on screen is shown again when the new one fills.
#include <fmt/format.h>

#include <cmath>

#include "publisher_sdk/ads/providers/admob/ks_admob_ads_provider.h"
#include "publisher_sdk/ads/providers/base/ks_provider_support.h"
#include "publisher_sdk/core/ks_event.h"
#include "publisher_sdk/core/ks_internal_data.h"
#include "publisher_sdk/core/ks_log_helper.h"
#include "publisher_sdk/core/ks_public_event.h"
#include "publisher_sdk/core/ks_utils.h"

namespace KestrelSDK::Ads::Providers::Admob {
namespace {

using platform::ads::mobile::ViewSize;
using Public::Common::KSEvent;
using Public::Common::KSInternalData;
using Public::Common::KSPublicEvent;
using Utils::KSLogHelper;

constexpr const char* Tag = "[Ads Admob]";

} // namespace

// ---- banner

void KSAdmobAdsProvider::LoadBanner(const std::string& adUnitId) {
    if (KSInternalData::IsRemoveAds() || !_isInitialized || adUnitId.empty()) return;
    KSLogHelper::Log("[AdMob] Creating Banner | unit:" + adUnitId + "...");
    RaiseGuarded(Tag, KSPublicEvent::Banner::OnBannerRequestEvent, adUnitId);
    // There is one start time for the banner, overwritten by each load. The load handlers turn it
    // into the seconds they report.
    _bannerLoadStart = Now();
    _bannerUnitId = adUnitId;
    if (_bannerView) _bannerView->Destroy();
    // The replaced view is gone: the new one is empty and hidden until its fill is shown. Only the request is told.
    _isBannerLoaded = false;
    _isBannerShowing = false;
    _bannerView = _network->CreateView(
        adUnitId, _options.AdaptiveBanner ? ViewSize::AnchoredAdaptiveFullWidth : ViewSize::Banner320x50,
        ToAdPosition(_options.BannerPosition, PositionBottom));
    // Handlers belong to a single view, so each new view needs its own set, attached before LoadAd
    // so that no answer can arrive unheard.
    AttachBannerEvents();
    _bannerView->Hide();
    _bannerView->LoadAd();
}

// Handlers run in two stages. The view's callback takes what must be captured at that moment, then
// Post hands the rest to a block that gets the provider back as p. State flags and game-facing
// events are touched only in that block.
void KSAdmobAdsProvider::AttachBannerEvents() {
    // The provider owns the view and the view owns these handlers, so a strong pointer captured
    // here would keep the provider alive through its own view. weak_from_this yields an empty
    // pointer if no shared_ptr owns the provider, and then every handler does nothing.
    std::weak_ptr<KSAdmobAdsProvider> weak = weak_from_this();
    // Also weak, because a handler holding its own view strongly would form a cycle and the view
    // would never be freed.
    std::weak_ptr<platform::ads::mobile::AdView> weakView = _bannerView;
    // Answers of a view that has since been replaced are dropped.
    auto current = [weakView](KSAdmobAdsProvider& p) { return p._bannerView && p._bannerView == weakView.lock(); };
    _bannerView->OnAdLoaded.Add([weak, current] {
        auto self = weak.lock();
        if (!self) return;
        // Measured when the network answers, before Post, so time spent waiting in the queue is
        // not counted as load time.
        const double seconds = SecondsSince(self->_bannerLoadStart);
        self->Post([current, seconds](KSAdmobAdsProvider& p) {
            // Checked inside the posted block, not before it, because LoadBanner may replace the
            // view while the block waits.
            if (!current(p)) return;
            p._bannerLastLoadReason.reset();
            p._bannerRetryCount = 0;
            // Set before the events below, so that a listener calling ShowBanner from one of them
            // passes its loaded check.
            p._isBannerLoaded = true;
            KSLogHelper::Log("[Ads Admob][Banner] Loaded");
            // A load has no placement of its own, so the request is logged under the placement of
            // the last accepted show.
            p.LogAdRequest(p._bannerUnitId, "banner", p._lastBannerPlacement, true, "success", seconds, 0);
            p.OnBannerLoaded.Raise();
            RaiseGuarded(Tag, KSEvent::InitEvent::OnBannerInitComplete, true);
            RaiseGuarded(Tag, KSPublicEvent::Banner::OnBannerLoadedEvent,
                         p.ToKSAdsInfo(p._bannerUnitId, "banner", p._lastBannerPlacement, 0));
        });
    });
    _bannerView->OnAdLoadFailed.Add([weak, current](std::optional<AdError> error) {
        auto self = weak.lock();
        if (!self) return;
        const double seconds = SecondsSince(self->_bannerLoadStart);
        // With no error object the reason is mapped from -1, while the log line in the posted
        // block prints an empty code and message.
        self->_bannerLastLoadReason = MapAdMobErrorToReason(error ? error->Code : -1);
        const std::string unit = self->_bannerUnitId;
        self->Post([current, seconds, unit, error](KSAdmobAdsProvider& p) {
            if (!current(p)) return;
            KSLogHelper::Error(fmt::format("[Ads Admob][Banner] Load Failed | code:{} | msg:{}",
                                           error ? std::to_string(error->Code) : std::string(),
                                           error ? error->Message : std::string()));
            p.LogAdRequest(unit, "banner", p._lastBannerPlacement, false, p._bannerLastLoadReason, seconds, 0);
            RaiseGuarded(Tag, KSEvent::InitEvent::OnBannerInitComplete, false);
            RaiseGuarded(Tag, KSPublicEvent::Banner::OnBannerFailedToLoadEvent, Public::Common::KSAdsInfo::None());
            p._isBannerShowing = false;
            p._isBannerLoaded = false;
            std::weak_ptr<KSAdmobAdsProvider> again = p.weak_from_this();
            // The retry goes through LoadBanner, so it builds a new view, announces a new request
            // and checks remove-ads again. A fill resets the count but LoadBanner does not, so
            // failures in a row add up across retries. The weak pointer keeps a waiting retry from
            // prolonging the provider's life.
            p.RetryView(
                p._bannerRetryCount,
                [again, unit] {
                    if (auto provider = again.lock()) provider->LoadBanner(unit);
                },
                "Banner");
        });
    });
    _bannerView->OnAdClicked.Add([weak, current] {
        if (auto self = weak.lock())
            self->Post([current](KSAdmobAdsProvider& p) {
                if (!current(p)) return;
                KSLogHelper::Log("[Ads Admob][Banner] Clicked");
                RaiseGuarded(Tag, KSPublicEvent::Banner::OnBannerClickedEvent,
                             p.ToKSAdsInfo(p._bannerUnitId, "banner", p._lastBannerPlacement, 0));
            });
    });
    // There is no view check here, unlike the other handlers: a payment from a view replaced in
    // the meantime is still reported. Unit, placement and parameters are those held when the
    // posted block runs.
    _bannerView->OnAdPaid.Add([weak](AdValue value) {
        if (auto self = weak.lock())
            self->Post([value](KSAdmobAdsProvider& p) {
                RaiseGuarded(Tag, KSPublicEvent::Banner::OnBannerRevenuePaidEvent,
                             p.ToKSAdsInfo(p._bannerUnitId, "banner", p._lastBannerPlacement, Revenue(value)));
                p.LogRevenue(p._bannerUnitId, "banner", value, p._bannerParams, p._lastBannerPlacement, "", "banner");
            });
    });
}

// The unit id is ignored, as there is one banner view. A show without a filled banner is dropped
// and starts no load; the caller has to show again after OnBannerLoaded.
void KSAdmobAdsProvider::ShowBanner(const std::string&, const std::string& placement, const std::string& playMode,
                                    double currentLevel, const KSParamsRef& parameters) {
    if (KSInternalData::IsRemoveAds()) return;
    // Play mode and level are kept even when the show is then refused, and the medium rectangle
    // writes the same two fields.
    _lastPlayMode = playMode;
    _lastLevel = currentLevel;
    if (!_isInitialized || _isBannerShowing || !_isBannerLoaded || !_bannerView) return;
    // Stored only once the show is accepted, so a repeated call while the banner is up neither
    // relabels its later clicks and revenue nor raises the shown event again.
    _lastBannerPlacement = placement;
    _isBannerShowing = true;
    _bannerParams = ShowParams(parameters, playMode, currentLevel);
    KSLogHelper::Log("[AdMob] Showing Banner Ad...");
    RaiseGuarded(Tag, KSPublicEvent::Banner::OnBannerShownEvent, Public::Common::KSAdsInfo::None());
    _bannerView->Show();
}

// Stays true while the banner is on screen: it means a filled view exists, not that a show would
// have an effect.
bool KSAdmobAdsProvider::IsBannerReady(const std::string&) {
    return !KSInternalData::IsRemoveAds() && _isInitialized && _isBannerLoaded && _bannerView;
}

// There is no remove-ads check, so a banner already on screen can still be taken down after
// remove-ads is turned on. The loaded flag is left alone, so ShowBanner can bring the same view
// back without a new load.
void KSAdmobAdsProvider::HideBanner(const std::string&) {
    if (!_isInitialized) return;
    // The hidden event is raised only for a banner that was showing; a second hide reaches the
    // view but not the listeners.
    if (_isBannerShowing) {
        _isBannerShowing = false;
        RaiseGuarded(Tag, KSPublicEvent::Banner::OnBannerHiddenEvent, Public::Common::KSAdsInfo::None());
    }
    if (_bannerView) _bannerView->Hide();
}

// ---- medium rectangle

void KSAdmobAdsProvider::LoadMRec(const std::string& adUnitId) {
    // A filled view for the same unit is kept, which also makes a late retry harmless once another
    // load has filled. Another unit replaces it: with "A" filled, loading "A" returns here, while
    // loading "B" destroys the view and "A" is no longer ready.
    if (KSInternalData::IsRemoveAds() || !_isInitialized || adUnitId.empty() || IsMRecReady(adUnitId)) return;
    KSLogHelper::Log("[AdMob] Loading MRec | unit:" + adUnitId + "...");
    RaiseGuarded(Tag, KSPublicEvent::MRec::OnMRecRequestEvent, adUnitId);
    _mrecLoadStart = Now();
    _mrecUnitId = adUnitId;
    if (_mrecView) _mrecView->Destroy();
    // The new view holds nothing yet, whatever the one it replaces held.
    _mrecAdLoaded = false;
    // The new view starts at the configured position, so a position set on the replaced view does
    // not carry over.
    _mrecView =
        _network->CreateView(adUnitId, ViewSize::MediumRectangle, ToAdPosition(_options.MRecPosition, PositionCenter));
    AttachMRecEvents();
    _mrecView->LoadAd();
    _mrecView->Hide();
}

void KSAdmobAdsProvider::AttachMRecEvents() {
    std::weak_ptr<KSAdmobAdsProvider> weak = weak_from_this();
    std::weak_ptr<platform::ads::mobile::AdView> weakView = _mrecView;
    // The null test matters after DestroyMRec: the held pointer is then empty, and the expired
    // weak pointer locks to null too, so comparing alone would take a late answer for a current
    // one.
    auto current = [weakView](KSAdmobAdsProvider& p) { return p._mrecView && p._mrecView == weakView.lock(); };
    _mrecView->OnAdLoaded.Add([weak, current] {
        auto self = weak.lock();
        if (!self) return;
        const double seconds = SecondsSince(self->_mrecLoadStart);
        self->Post([current, seconds](KSAdmobAdsProvider& p) {
            if (!current(p)) return;
            p._mrecLastLoadReason.reset();
            p._mrecRetryCount = 0;
            p._mrecAdLoaded = true;
            KSLogHelper::Log("[Ads Admob][MRec] Loaded");
            p.LogAdRequest(p._mrecUnitId, "mrec", p._lastMRecPlacement, true, "success", seconds, 0);
            RaiseGuarded(Tag, KSPublicEvent::MRec::OnMRecLoadedEvent,
                         p.ToKSAdsInfo(p._mrecUnitId, "mrec", p._lastMRecPlacement, 0));
        });
    });
    _mrecView->OnAdLoadFailed.Add([weak, current](std::optional<AdError> error) {
        auto self = weak.lock();
        if (!self) return;
        const double seconds = SecondsSince(self->_mrecLoadStart);
        self->_mrecLastLoadReason = MapAdMobErrorToReason(error ? error->Code : -1);
        const std::string unit = self->_mrecUnitId;
        self->Post([current, seconds, unit, error](KSAdmobAdsProvider& p) {
            // An answer dropped here also schedules no retry, so a failure that arrives after
            // DestroyMRec does not bring the rectangle back.
            if (!current(p)) return;
            KSLogHelper::Error(fmt::format("[Ads Admob][MRec] Load Failed | code:{} | msg:{}",
                                           error ? std::to_string(error->Code) : std::string(),
                                           error ? error->Message : std::string()));
            p.LogAdRequest(unit, "mrec", p._lastMRecPlacement, false, p._mrecLastLoadReason, seconds, 0);
            RaiseGuarded(Tag, KSPublicEvent::MRec::OnMRecFailedToLoadEvent, Public::Common::KSAdsInfo::None());
            p._mrecAdLoaded = false;
            std::weak_ptr<KSAdmobAdsProvider> again = p.weak_from_this();
            p.RetryView(
                p._mrecRetryCount,
                [again, unit] {
                    if (auto provider = again.lock()) provider->LoadMRec(unit);
                },
                "MRec");
        });
    });
    _mrecView->OnAdClicked.Add([weak, current] {
        if (auto self = weak.lock())
            self->Post([current](KSAdmobAdsProvider& p) {
                if (!current(p)) return;
                KSLogHelper::Log("[Ads Admob][MRec] Clicked");
                RaiseGuarded(Tag, KSPublicEvent::MRec::OnMRecClickedEvent,
                             p.ToKSAdsInfo(p._mrecUnitId, "mrec", p._lastMRecPlacement, 0));
            });
    });
    _mrecView->OnAdPaid.Add([weak](AdValue value) {
        if (auto self = weak.lock())
            self->Post([value](KSAdmobAdsProvider& p) {
                RaiseGuarded(Tag, KSPublicEvent::MRec::OnMRecRevenuePaidEvent,
                             p.ToKSAdsInfo(p._mrecUnitId, "mrec", p._lastMRecPlacement, Revenue(value)));
                p.LogRevenue(p._mrecUnitId, "mrec", value, p._mrecParams, p._lastMRecPlacement, "", "mrec");
            });
    });
}

bool KSAdmobAdsProvider::IsMRecReady(const std::string& adUnitId) {
    return !KSInternalData::IsRemoveAds() && _isInitialized && !adUnitId.empty() && _mrecAdLoaded &&
           _mrecUnitId == adUnitId;
}

// Shared first half of the three show methods: true means the caller may position and show the
// view. If the unit is not ready it starts a load and returns false; the show is not remembered,
// so the caller must ask again after the loaded event.
bool KSAdmobAdsProvider::PrepareShowMRec(const std::string& adUnitId, const std::string& placement,
                                         const std::string& playMode, double currentLevel,
                                         const KSParamsRef& parameters) {
    if (KSInternalData::IsRemoveAds()) return false;
    _lastPlayMode = playMode;
    _lastLevel = currentLevel;
    if (!_isInitialized) return false;
    if (!IsMRecReady(adUnitId)) {
        LoadMRec(adUnitId);
        return false;
    }
    _lastMRecPlacement = placement;
    _mrecParams = ShowParams(parameters, playMode, currentLevel);
    // Raised before the view appears. A listener may call DestroyMRec here, which is why the show
    // methods test _mrecView after this method returns.
    RaiseGuarded(Tag, KSPublicEvent::MRec::OnMRecShownEvent, Public::Common::KSAdsInfo::None());
    return true;
}

// Requires a view; both callers test for one first. Fractions are cut toward zero, so 12.9 becomes
// 12 and -12.9 becomes -12.
void KSAdmobAdsProvider::PlaceMRecAt(glm::vec2 screenPosition) {
    const glm::vec2 dp = Utils::KSUtils::ScreenToMRecPosAdmob(screenPosition);
    _mrecView->SetPosition(static_cast<int>(std::trunc(dp.x)), static_cast<int>(std::trunc(dp.y)));
}

void KSAdmobAdsProvider::ShowMRec(const std::string& adUnitId, const std::string& placement,
                                  const std::string& playMode, double currentLevel, const KSParamsRef& parameters) {
    // Sets no position, so the view appears where it was last put, or at the configured position
    // if it was never moved.
    if (PrepareShowMRec(adUnitId, placement, playMode, currentLevel, parameters) && _mrecView) _mrecView->Show();
}

void KSAdmobAdsProvider::ShowMRecAt(const std::string& adUnitId, const std::string& placement,
                                    const std::string& playMode, double currentLevel, glm::vec2 screenPosition,
                                    const KSParamsRef& parameters) {
    if (!PrepareShowMRec(adUnitId, placement, playMode, currentLevel, parameters) || !_mrecView) return;
    // Positioned while still hidden, so a first show does not flash at the old place.
    PlaceMRecAt(screenPosition);
    _mrecView->Show();
}

void KSAdmobAdsProvider::ShowMRecPreset(const std::string& adUnitId, const std::string& placement,
                                        const std::string& playMode, double currentLevel, int32_t adPosition,
                                        const KSParamsRef& parameters) {
    if (!PrepareShowMRec(adUnitId, placement, playMode, currentLevel, parameters) || !_mrecView) return;
    // The code is handed to the view unchanged.
    _mrecView->SetPosition(adPosition);
    _mrecView->Show();
}

void KSAdmobAdsProvider::UpdateMRecPosition(glm::vec2 screenPosition) {
    // Ignored until the view has filled, and not remembered: a move requested during a load has to
    // be repeated afterwards.
    if (_mrecView && _mrecAdLoaded) PlaceMRecAt(screenPosition);
}

void KSAdmobAdsProvider::UpdateMRecPosition(int32_t adPosition) {
    if (_mrecView && _mrecAdLoaded) _mrecView->SetPosition(adPosition);
}

// The rectangle has no showing flag, so the hidden event is raised on each call after start-up,
// even with no view. The fill is kept and can be shown again.
void KSAdmobAdsProvider::HideMRec() {
    if (!_isInitialized) return;
    KSLogHelper::Log("[AdMob] Hiding MRec Ad...");
    RaiseGuarded(Tag, KSPublicEvent::MRec::OnMRecHiddenEvent, Public::Common::KSAdsInfo::None());
    if (_mrecView) _mrecView->Hide();
}

void KSAdmobAdsProvider::DestroyMRec() {
    if (!_mrecView) return;
    KSLogHelper::Log("[AdMob] Destroying MRec Ad...");
    _mrecView->Destroy();
    // View and loaded flag are cleared together, because IsMRecReady looks at the flag and not at
    // the view. No hidden event is raised here.
    _mrecView.reset();
    _mrecAdLoaded = false;
}

} // namespace KestrelSDK::Ads::Providers::Admob
