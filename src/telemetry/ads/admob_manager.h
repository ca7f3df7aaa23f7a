// The small facade that start-up and the settings popup use for the app-open ad (at start and on every return from
// the background), the banner, and the consent platform's privacy-options form. Its three controllers forward to the
// ad manager and to the SDK's consent manager; none talks to an ad network.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "foundation/core/singleton.h"

namespace KestrelSDK::Public::Common {
class KSAdsInfo;
}

namespace marlow {

class AppOpenAdController : public engine::Component {
public:
    static constexpr std::string_view ResumePlacement = "resume";

    // ---- scene settings
    bool _isDisableInEditor = false;
    // An app-open group of the ads configuration; empty selects the first enabled one.
    std::string _group;

    // Told once when the next app-open ad is shown.
    std::function<void()> EventActionLoadingScreen;

    void Init();
    void LoadAppOpenAd();
    bool IsAdAvailable() const;
    bool IsLoadingAd() const { return false; }
    void ShowAppOpenAd();
    void OnAppOpenShown(const KestrelSDK::Public::Common::KSAdsInfo& info);
    void InvokeEventShowOpenAd();

protected:
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    bool _isInit = false;
};

class BannerAdController : public engine::Component {
public:
    void InitBannerView();
    void StopListening();
    void ShowBanner();
    void DestroyBannerView();
    bool IsBannerLoaded() const { return _isBannerLoaded; }

protected:
    void OnDestroy() override;

private:
    void OnBannerLoaded(const KestrelSDK::Public::Common::KSAdsInfo& info);
    void OnBannerLoadFailed(const KestrelSDK::Public::Common::KSAdsInfo& info);
    bool _isBannerLoaded = false;
    bool _isListening = false;
};

class GoogleAdsConsentManager : public engine::Component {
public:
    bool IsCanRequestAds() const;
    bool IsShowButtonPrivacyRequirement() const;
    bool IsGetConsentDone() const;
    // Tells the action "Privacy options form was not shown" when the form did not show.
    void ShowPrivacyOptionsForm(std::function<void(std::string)> action);
    void OpenPrivacyOptions(std::function<void(std::string)> onError);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnConsentDone();
    bool _isGetConsentDone = false;
};

class AdmobManager : public Singleton<AdmobManager> {
public:
    // ---- scene settings (taken from the same object when not set)
    engine::Ref<GoogleAdsConsentManager> _googleAdsConsentManager;
    engine::Ref<AppOpenAdController> _appOpenAdController;
    engine::Ref<BannerAdController> _bannerAdController;

    void Init();
    bool IsInitialized() const { return _isInitialized; }
    bool IsInitAlready() const { return _isInitAlready; }
    void SetIsInitAlready(bool value) { _isInitAlready = value; }

    void ShowBanner();
    void DestroyBanner();
    bool IsAppOpenAdReady() const;
    void ShowAppOpenAd();
    void LoadAppOpenAd();
    bool IsLoadingAOA() const { return false; }
    void RegisterEventActionLoadScreen(std::function<void()> action);
    bool IsCanRequestAds() const;
    void OpenPrivacy(std::function<void(std::string)> onError);
    bool IsShowButtonPrivacyRequirement() const;
    GoogleAdsConsentManager* ConsentManager() const { return _googleAdsConsentManager.Get(); }
    void Log(std::string_view) const {}

private:
    bool _isInitialized = false;
    bool _isInitAlready = false;
};

} // namespace marlow
