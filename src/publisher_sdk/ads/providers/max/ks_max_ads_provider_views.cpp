// The MAX provider's banner and medium rectangle: one unit each, no floors. Creating the view is the load; the
// network reports each fill, and the orchestrator decides when a loaded banner is shown.
#include <fmt/format.h>

#include "platform/vendors/attribution/attribution_service.h"
#include "publisher_sdk/ads/providers/base/ks_provider_support.h"
#include "publisher_sdk/ads/providers/max/ks_max_ads_provider.h"
#include "publisher_sdk/core/config/ks_ads_runtime_config.h"
#include "publisher_sdk/core/ks_event.h"
#include "publisher_sdk/core/ks_internal_data.h"
#include "publisher_sdk/core/ks_log_helper.h"
#include "publisher_sdk/core/ks_public_event.h"
#include "publisher_sdk/core/ks_utils.h"

namespace KestrelSDK::Ads::Providers::Max {
namespace {

using platform::ads::BannerPosition;
using platform::ads::ViewKind;
using Public::Common::KSEvent;
using Public::Common::KSInternalData;
using Public::Common::KSPublicEvent;
using Utils::KSLogHelper;

constexpr const char* Tag = "[Ads MAX]";

} // namespace

// ---- banner

BannerPosition KSMaxAdsProvider::ToMaxBannerPosition(const std::string& position) {
    // Case and surrounding blanks don't matter: " Top " becomes "top" and matches. An empty
    // setting falls through to the bottom without a message, while an unknown word such as "left"
    // also gives the bottom but logs a warning that quotes the text as configured.
    const std::string word = Config::ks_config_text::Lower(Config::ks_config_text::Trim(position));
    if (word == "top") return BannerPosition::TopCenter;
    if (!word.empty() && word != "bottom")
        KSLogHelper::Warning("[MAX] formats.banner.position = '" + position +
                             "' khong hop le (chi 'top'/'bottom') — dung bottom.");
    return BannerPosition::BottomCenter;
}

// Starts a banner request by creating the view, and serves as the retry target of
// OnBannerAdLoadFailedEvent. There is no check for a view that already exists, unlike in LoadMRec,
// because a retry has to create the banner again to get another request.
void KSMaxAdsProvider::LoadBanner() {
    if (KSInternalData::IsRemoveAds() || !_isInitialized || !adsConfig.Banner.Enabled) return;
    const std::string& unit = adsConfig.Banner.Id;
    KSLogHelper::Log("[MAX] Creating Banner Ad ID : " + unit + "...");
    RaiseGuarded(Tag, KSPublicEvent::Banner::OnBannerRequestEvent, unit);
    // Taken before the create call, so that the load callbacks measure the time of this request.
    // The flags below are cleared before it too: a fill reported from within CreateBanner would
    // otherwise be wiped out again.
    _bannerLoadStart = Now();
    // Creating again gives a new, empty and hidden view: the flags describe that view from now on, so that the
    // next fill can be shown again. Only the request is told.
    _isBannerLoaded = false;
    _isBannerShowing = false;
    _network->CreateBanner(unit, ToMaxBannerPosition(adsConfig.BannerPosition));
    const char* adaptive = adsConfig.AdaptiveBanner ? "true" : "false";
    // The network takes the setting as lower-case text and finds the banner by its unit id, so the
    // call follows CreateBanner. The capitalised form below goes to the log alone.
    _network->SetBannerExtraParameter(unit, "adaptive_banner", adaptive);
    KSLogHelper::Log(fmt::format("[MAX] SetBannerExtraParameter adaptive_banner = {} | banner:{}",
                                 adsConfig.AdaptiveBanner ? "True" : "False", unit));
    // HideBanner does nothing until this is set.
    _isBannerCreated = true;
}

// Ready means filled, not hidden: a banner that is already on screen still counts as ready. The
// removed-ads check comes first, so a purchase made after the fill turns the answer to false at
// once.
bool KSMaxAdsProvider::IsBannerReady() {
    return !KSInternalData::IsRemoveAds() && _isInitialized && _isBannerLoaded && !adsConfig.Banner.Id.empty();
}

// The unnamed first argument is ignored, since the provider has a single banner unit.
void KSMaxAdsProvider::ShowBanner(const std::string&, const std::string& placement, const std::string& playMode,
                                  double currentLevel, const KSParamsRef& parameters) {
    if (KSInternalData::IsRemoveAds()) return;
    // Mode and level are stored ahead of the remaining checks, so a call that ends up showing
    // nothing still updates them.
    _lastPlayMode = playMode;
    _lastLevel = currentLevel;
    // A banner without a fill is not requested from here; loading is left to LoadBanner and its
    // retries. A repeated call while the banner is showing changes nothing, so the shown event
    // comes once per showing and the placement stays that of the call that showed it.
    if (!_isInitialized || _isBannerShowing || !_isBannerLoaded) return;
    _isBannerShowing = true;
    // Kept because the network's callbacks bring no placement: later load and click events are
    // reported under this one until another show replaces it.
    lastBNPlacement = placement;
    BNParams = ShowParams(parameters, playMode, currentLevel);
    KSLogHelper::Log("[MAX] Showing Banner Ad... | id: " + adsConfig.Banner.Id);
    // Listeners hear of the showing before the network is asked for it. No fill details are at
    // hand in this method, hence the empty ad info.
    RaiseGuarded(Tag, KSPublicEvent::Banner::OnBannerShownEvent, KSAdsInfo::None());
    _network->ShowBanner(adsConfig.Banner.Id);
}

// The hidden event is raised just when the banner was showing, but the network is told to hide in
// either case. The loaded flag is left alone, so a later ShowBanner can bring the same view back
// without a new load.
void KSMaxAdsProvider::HideBanner() {
    if (!_isInitialized || !_isBannerCreated) return;
    if (_isBannerShowing) {
        _isBannerShowing = false;
        RaiseGuarded(Tag, KSPublicEvent::Banner::OnBannerHiddenEvent, KSAdsInfo::None());
    }
    _network->HideBanner(adsConfig.Banner.Id);
}

// A fill ends the current run of failures: the retry counter returns to zero and the last failure
// reason is dropped, so the next failure starts counting afresh.
void KSMaxAdsProvider::OnBannerAdLoadedEvent(const std::string& adUnitId, const AdInfo& info) {
    _bannerRetryCount = 0;
    _bannerLastLoadReason.reset();
    KSLogHelper::Log("[Ads MAX][Banner] Loaded | adUnit:" + adUnitId + " | network:" + info.NetworkName);
    LogAdRequest(adUnitId, BannerLabels.Analytics, info.NetworkName.empty() ? "unknown" : info.NetworkName,
                 lastBNPlacement, true, "success", SecondsSince(_bannerLoadStart), 0);
    // Set before the events, because a listener of OnBannerLoaded may call IsBannerReady or
    // ShowBanner right away, and both refuse while the flag is false.
    _isBannerLoaded = true;
    OnBannerLoaded.Raise();
    RaiseGuarded(Tag, KSEvent::InitEvent::OnBannerInitComplete, true);
    RaiseGuarded(Tag, KSPublicEvent::Banner::OnBannerLoadedEvent, ToKSAdsInfo(info, lastBNPlacement));
}

void KSMaxAdsProvider::OnBannerAdLoadFailedEvent(const std::string& adUnitId, const AdError& error) {
    // Worked out first, since the request log below reports it as the result where a fill reports
    // "success".
    _bannerLastLoadReason = ClassifyAdError(&error);
    KSLogHelper::Error(fmt::format("[Ads MAX][Banner] Load Failed | adUnit:{} | code:{} | msg:{}", adUnitId, error.Code,
                                   error.Message));
    LogAdRequest(adUnitId, BannerLabels.Analytics, "unknown", lastBNPlacement, false, _bannerLastLoadReason,
                 SecondsSince(_bannerLoadStart), 0);
    RaiseGuarded(Tag, KSEvent::InitEvent::OnBannerInitComplete, false);
    RaiseGuarded(Tag, KSPublicEvent::Banner::OnBannerFailedToLoadEvent, KSAdsInfo::None());
    // ShowBanner ignores calls while this flag is true, so it is cleared along with the loaded
    // flag; otherwise the banner of the next fill could not be shown.
    _isBannerShowing = false;
    _isBannerLoaded = false;
    // The counter goes up after the call, so the first failure after a fill hands over 0. It keeps
    // growing with further failures until OnBannerAdLoadedEvent sets it back.
    RetryLoadAd(_bannerRetryCount, &KSMaxAdsProvider::LoadBanner, BannerLabels.Retry);
    ++_bannerRetryCount;
}

void KSMaxAdsProvider::OnBannerAdClickedEvent(const std::string& adUnitId, const AdInfo& info) {
    KSLogHelper::Log("[Ads MAX][Banner] Clicked | adUnit:" + adUnitId + " | network:" + info.NetworkName);
    RaiseGuarded(Tag, KSPublicEvent::Banner::OnBannerClickedEvent, ToKSAdsInfo(info, lastBNPlacement));
}

// Banner and rectangle share one revenue handler; the view kind tells it which of the two has
// earned.
void KSMaxAdsProvider::OnBannerAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& info) {
    HandleViewRevenuePaid(ViewKind::Banner, adUnitId, info);
}

// ---- medium rectangle

void KSMaxAdsProvider::LoadMRec() {
    // The created flag makes this safe to call repeatedly: one view exists at a time, and until
    // DestroyMRec clears the flag, further calls neither raise the request event nor restart the
    // load timer.
    if (KSInternalData::IsRemoveAds() || !_isInitialized || !adsConfig.MRec.Enabled || adsConfig.MRec.Id.empty() ||
        _mrecCreated)
        return;
    KSLogHelper::Log("[MAX] Creating MRec Ad ID : " + adsConfig.MRec.Id + "...");
    RaiseGuarded(Tag, KSPublicEvent::MRec::OnMRecRequestEvent, adsConfig.MRec.Id);
    _mrecLoadStart = Now();
    _network->CreateMRec(adsConfig.MRec.Id);
    _mrecCreated = true;
}

// Being created is not enough: the view must also have reported a fill. Between LoadMRec and that
// callback the answer is false.
bool KSMaxAdsProvider::IsMRecReady() {
    return !KSInternalData::IsRemoveAds() && _isInitialized && !adsConfig.MRec.Id.empty() && mrecAdLoaded;
}

// Shared first half of the three ways to show a rectangle. It stores the context, makes sure that
// there is a fill and raises the shown event; true tells the caller to go on with its own
// positioning and the network's show call.
bool KSMaxAdsProvider::PrepareShowMRec(const std::string& placement, const std::string& playMode, double currentLevel,
                                       const KSParamsRef& parameters) {
    if (KSInternalData::IsRemoveAds()) return false;
    _lastPlayMode = playMode;
    _lastLevel = currentLevel;
    if (!_isInitialized) return false;
    if (!IsMRecReady()) {
        // A show without a fill turns into a load and is then given up. The later fill raises an
        // event but does not show the view, so the caller has to ask again. If the view exists and
        // is still waiting for its fill, LoadMRec returns at once.
        LoadMRec();
        return false;
    }
    // Written once the show is certain to go ahead, so a refused call leaves the placement of the
    // previous one for the callbacks to report.
    lastMRECPlacement = placement;
    MRECParams = ShowParams(parameters, playMode, currentLevel);
    // The rectangle has no showing flag like the banner's, so each call that gets this far raises
    // the event, also when the view is already visible.
    RaiseGuarded(Tag, KSPublicEvent::MRec::OnMRecShownEvent, KSAdsInfo::None());
    return true;
}

void KSMaxAdsProvider::ShowMRec(const std::string&, const std::string& placement, const std::string& playMode,
                                double currentLevel, const KSParamsRef& parameters) {
    // Sends no position, so the view appears wherever the network last had it.
    if (PrepareShowMRec(placement, playMode, currentLevel, parameters)) _network->ShowMRec(adsConfig.MRec.Id);
}

void KSMaxAdsProvider::ShowMRecAt(const std::string&, const std::string& placement, const std::string& playMode,
                                  double currentLevel, glm::vec2 screenPosition, const KSParamsRef& parameters) {
    if (!PrepareShowMRec(placement, playMode, currentLevel, parameters)) return;
    // The move comes before the show, so that the rectangle appears at its place instead of
    // jumping there. The helper turns the screen point into the coordinates that the network's
    // move call expects.
    _network->MoveMRec(adsConfig.MRec.Id, Utils::KSUtils::ScreenToMRecPosMax(screenPosition));
    _network->ShowMRec(adsConfig.MRec.Id);
}

void KSMaxAdsProvider::ShowMRecPreset(const std::string&, const std::string& placement, const std::string& playMode,
                                      double currentLevel, int32_t adPosition, const KSParamsRef& parameters) {
    if (!PrepareShowMRec(placement, playMode, currentLevel, parameters)) return;
    // The preset number is handed on as it came; as in ShowMRecAt, placing precedes showing.
    _network->MoveMRecPreset(adsConfig.MRec.Id, adPosition);
    _network->ShowMRec(adsConfig.MRec.Id);
}

// A position that arrives before the fill is dropped, not remembered. The caller gives it again
// when it shows the view, for example through ShowMRecAt.
void KSMaxAdsProvider::UpdateMRecPosition(glm::vec2 screenPosition) {
    if (_isInitialized && IsMRecReady())
        _network->MoveMRec(adsConfig.MRec.Id, Utils::KSUtils::ScreenToMRecPosMax(screenPosition));
}

void KSMaxAdsProvider::UpdateMRecPosition(int32_t adPosition) {
    if (_isInitialized && IsMRecReady()) _network->MoveMRecPreset(adsConfig.MRec.Id, adPosition);
}

// The created and loaded flags survive hiding, so the rectangle stays ready and can be shown again
// without a request. DestroyMRec is the call that gives the view up.
void KSMaxAdsProvider::HideMRec() {
    if (!_isInitialized) return;
    KSLogHelper::Log("[MAX] Hiding MRec Ad...");
    RaiseGuarded(Tag, KSPublicEvent::MRec::OnMRecHiddenEvent, KSAdsInfo::None());
    _network->HideMRec(adsConfig.MRec.Id);
}

// Clears both flags together: with the view gone its fill is gone as well, and LoadMRec may create
// a new one. A second call finds the created flag false and does nothing.
void KSMaxAdsProvider::DestroyMRec() {
    if (!_mrecCreated) return;
    KSLogHelper::Log("[MAX] Destroying MRec Ad...");
    _network->DestroyMRec(adsConfig.MRec.Id);
    mrecAdLoaded = false;
    _mrecCreated = false;
}

void KSMaxAdsProvider::OnMRecAdLoadedEvent(const std::string& adUnitId, const AdInfo& info) {
    _mrecRetryCount = 0;
    _mrecLastLoadReason.reset();
    KSLogHelper::Log("[Ads MAX][MRec] Loaded | adUnit:" + adUnitId + " | network:" + info.NetworkName);
    LogAdRequest(adUnitId, MRecLabels.Analytics, info.NetworkName.empty() ? "unknown" : info.NetworkName,
                 lastMRECPlacement, true, "success", SecondsSince(_mrecLoadStart), 0);
    // Set ahead of the event, so that a listener can show the rectangle from within its handler;
    // PrepareShowMRec would otherwise refuse it.
    mrecAdLoaded = true;
    RaiseGuarded(Tag, KSPublicEvent::MRec::OnMRecLoadedEvent, ToKSAdsInfo(info, lastMRECPlacement));
}

void KSMaxAdsProvider::OnMRecAdLoadFailedEvent(const std::string& adUnitId, const AdError& error) {
    _mrecLastLoadReason = ClassifyAdError(&error);
    KSLogHelper::Error(
        fmt::format("[Ads MAX][MRec] Load Failed | adUnit:{} | code:{} | msg:{}", adUnitId, error.Code, error.Message));
    LogAdRequest(adUnitId, MRecLabels.Analytics, "unknown", lastMRECPlacement, false, _mrecLastLoadReason,
                 SecondsSince(_mrecLoadStart), 0);
    RaiseGuarded(Tag, KSPublicEvent::MRec::OnMRecFailedToLoadEvent, KSAdsInfo::None());
    // From here on PrepareShowMRec turns shows down until OnMRecAdLoadedEvent reports the next
    // fill.
    mrecAdLoaded = false;
    // While the view stays created the retried load returns at once; the view refills by itself.
    RetryLoadAd(_mrecRetryCount, &KSMaxAdsProvider::LoadMRec, MRecLabels.Retry);
    // Raised after the retry was scheduled with the old value, as for the banner, and reset by the
    // next fill.
    ++_mrecRetryCount;
}

void KSMaxAdsProvider::OnMRecAdClickedEvent(const std::string& adUnitId, const AdInfo& info) {
    KSLogHelper::Log("[Ads MAX][MRec] Clicked | adUnit:" + adUnitId + " | network:" + info.NetworkName);
    RaiseGuarded(Tag, KSPublicEvent::MRec::OnMRecClickedEvent, ToKSAdsInfo(info, lastMRECPlacement));
}

void KSMaxAdsProvider::OnMRecAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& info) {
    HandleViewRevenuePaid(ViewKind::MRec, adUnitId, info);
}

} // namespace KestrelSDK::Ads::Providers::Max
