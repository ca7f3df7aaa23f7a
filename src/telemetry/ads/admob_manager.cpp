/*
 * Gives the game one entry to app-open ads, the banner and ad consent. AdmobManager passes each
 * call to one of three components, and does nothing or answers false when that component is
 * missing. The two ad controllers pass loading and showing on to MAXManager, if there is one, and
 * hear of results through SDK events; consent questions go to the SDK's consent manager. Listeners
 * are taken off again in OnDestroy, so no event reaches a destroyed component.
 */
#include "telemetry/ads/admob_manager.h"

#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "publisher_sdk/core/consent/ks_consent_manager.h"
#include "publisher_sdk/core/ks_event.h"
#include "publisher_sdk/core/ks_public_event.h"
#include "publisher_sdk/core/ks_sdk.h"
#include "telemetry/ads/max_manager.h"

namespace marlow {

using KestrelSDK::Public::KSSDK;
using KestrelSDK::Public::Common::KSEvent;
using KestrelSDK::Public::Common::KSPublicEvent;
using KestrelSDK::Public::Consent::KSConsentManager;

// ---- AdmobManager

void AdmobManager::Init() {
    // This flag is set before any work, so a repeated or nested call returns at once;
    // _isInitialized turns true only at the end.
    if (_isInitAlready) return;
    _isInitAlready = true;
    // References that are already set are kept; only empty ones are looked up on this node.
    if (!_googleAdsConsentManager) _googleAdsConsentManager = GetNode().Get<GoogleAdsConsentManager>();
    if (!_appOpenAdController) _appOpenAdController = GetNode().Get<AppOpenAdController>();
    if (!_bannerAdController) _bannerAdController = GetNode().Get<BannerAdController>();
    if (_appOpenAdController) _appOpenAdController->Init();
    if (_bannerAdController) _bannerAdController->InitBannerView();
    _isInitialized = true;
}

void AdmobManager::ShowBanner() {
    if (_bannerAdController) _bannerAdController->ShowBanner();
}

void AdmobManager::DestroyBanner() {
    if (_bannerAdController) _bannerAdController->DestroyBannerView();
}

bool AdmobManager::IsAppOpenAdReady() const { return _appOpenAdController && _appOpenAdController->IsAdAvailable(); }

void AdmobManager::ShowAppOpenAd() {
    if (_appOpenAdController) _appOpenAdController->ShowAppOpenAd();
}

void AdmobManager::LoadAppOpenAd() {
    if (_appOpenAdController) _appOpenAdController->LoadAppOpenAd();
}

void AdmobManager::RegisterEventActionLoadScreen(std::function<void()> action) {
    // Holds a single action: a new one replaces an earlier one that has not run yet.
    if (_appOpenAdController) _appOpenAdController->EventActionLoadingScreen = std::move(action);
}

bool AdmobManager::IsCanRequestAds() const {
    return _googleAdsConsentManager && _googleAdsConsentManager->IsCanRequestAds();
}

void AdmobManager::OpenPrivacy(std::function<void(std::string)> onError) {
    if (_googleAdsConsentManager) _googleAdsConsentManager->OpenPrivacyOptions(std::move(onError));
}

bool AdmobManager::IsShowButtonPrivacyRequirement() const {
    return _googleAdsConsentManager && _googleAdsConsentManager->IsShowButtonPrivacyRequirement();
}

// ---- AppOpenAdController

void AppOpenAdController::Init() {
    // Keeps the listener from being added twice. The same flag keeps OnApplicationPause from
    // showing ads before Init.
    if (_isInit) return;
    _isInit = true;
    KSPublicEvent::AppOpen::OnAppOpenShownEvent.Add(*this, &AppOpenAdController::OnAppOpenShown);
    LoadAppOpenAd();
}

void AppOpenAdController::OnDestroy() {
    KSPublicEvent::AppOpen::OnAppOpenShownEvent.Remove(*this, &AppOpenAdController::OnAppOpenShown);
}

void AppOpenAdController::LoadAppOpenAd() {
    if (MAXManager* ads = MAXManager::Instance()) ads->LoadAppOpen(_group);
}

bool AppOpenAdController::IsAdAvailable() const {
    MAXManager* ads = MAXManager::Instance();
    return ads && ads->IsAppOpenReady(_group);
}

void AppOpenAdController::ShowAppOpenAd() {
    if (MAXManager* ads = MAXManager::Instance()) ads->ShowAppOpen(ResumePlacement, _group, nullptr);
}

void AppOpenAdController::OnApplicationPause(bool paused) {
    // Called for leaving and for returning; only a return goes on.
    if (paused || !_isInit) return;
    // Coming back from a full-screen ad is not a return to the game.
    if (MAXManager* ads = MAXManager::Instance(); ads && ads->IsShowingInterReward()) return;
    ShowAppOpenAd();
}

void AppOpenAdController::OnAppOpenShown(const KestrelSDK::Public::Common::KSAdsInfo&) { InvokeEventShowOpenAd(); }

void AppOpenAdController::InvokeEventShowOpenAd() {
    // The action runs once per registration. It is taken out and the field cleared before the
    // call, so an action that registers a new one doesn't have it wiped afterwards.
    std::function<void()> action = std::move(EventActionLoadingScreen);
    EventActionLoadingScreen = nullptr;
    if (action) action();
}

// ---- BannerAdController

void BannerAdController::InitBannerView() {
    // Guards only the listeners; InitBanner is called on each pass.
    if (!_isListening) {
        _isListening = true;
        KSPublicEvent::Banner::OnBannerLoadedEvent.Add(*this, &BannerAdController::OnBannerLoaded);
        KSPublicEvent::Banner::OnBannerFailedToLoadEvent.Add(*this, &BannerAdController::OnBannerLoadFailed);
    }
    if (MAXManager* ads = MAXManager::Instance()) ads->InitBanner();
}

void BannerAdController::StopListening() {
    if (!_isListening) return;
    _isListening = false;
    KSPublicEvent::Banner::OnBannerLoadedEvent.Remove(*this, &BannerAdController::OnBannerLoaded);
    KSPublicEvent::Banner::OnBannerFailedToLoadEvent.Remove(*this, &BannerAdController::OnBannerLoadFailed);
}

void BannerAdController::OnDestroy() { StopListening(); }

void BannerAdController::ShowBanner() {
    if (MAXManager* ads = MAXManager::Instance()) ads->ShowBanner();
}

void BannerAdController::DestroyBannerView() {
    // Only hides the banner: the listeners stay on and _isBannerLoaded keeps its value.
    if (MAXManager* ads = MAXManager::Instance()) ads->HideBanner();
}

// The flag follows the latest event, so a failed load after a good one clears it.
void BannerAdController::OnBannerLoaded(const KestrelSDK::Public::Common::KSAdsInfo&) { _isBannerLoaded = true; }
void BannerAdController::OnBannerLoadFailed(const KestrelSDK::Public::Common::KSAdsInfo&) { _isBannerLoaded = false; }

// ---- GoogleAdsConsentManager

bool GoogleAdsConsentManager::IsCanRequestAds() const { return KSConsentManager::Instance().CanRequestAds(); }

bool GoogleAdsConsentManager::IsShowButtonPrivacyRequirement() const {
    return KSConsentManager::Instance().IsConsentFormAvailable();
}

// An initialized SDK also counts as done, which covers a consent event that came before Start
// added the listeners.
bool GoogleAdsConsentManager::IsGetConsentDone() const { return _isGetConsentDone || KSSDK::IsInit(); }

void GoogleAdsConsentManager::Start() {
    // Success and failure share one handler: done means that the consent step has ended, not that
    // consent was given. IsCanRequestAds answers whether ads may be requested.
    KSEvent::Consent::OnConsentSuccess.Add(*this, &GoogleAdsConsentManager::OnConsentDone);
    KSEvent::Consent::OnConsentFailed.Add(*this, &GoogleAdsConsentManager::OnConsentDone);
}

void GoogleAdsConsentManager::OnDestroy() {
    KSEvent::Consent::OnConsentSuccess.Remove(*this, &GoogleAdsConsentManager::OnConsentDone);
    KSEvent::Consent::OnConsentFailed.Remove(*this, &GoogleAdsConsentManager::OnConsentDone);
}

void GoogleAdsConsentManager::OnConsentDone() { _isGetConsentDone = true; }

void GoogleAdsConsentManager::ShowPrivacyOptionsForm(std::function<void(std::string)> action) {
    // The SDK's consent manager is a process-wide instance: it always exists.
    KSConsentManager::Instance().ShowPrivacyOptionsForm([action](bool shown) {
        if (!shown && action) action("Privacy options form was not shown");
    });
}

void GoogleAdsConsentManager::OpenPrivacyOptions(std::function<void(std::string)> onError) {
    // This wrapper is never empty, so the failure is logged even when the caller passed no
    // onError.
    ShowPrivacyOptionsForm([onError](std::string e) {
        if (!onError) {
            engine::Log::Warning("Privacy options form: " + e);
            return;
        }
        engine::Log::Warning("Privacy options form unavailable: " + e);
        onError(e);
    });
}

} // namespace marlow
