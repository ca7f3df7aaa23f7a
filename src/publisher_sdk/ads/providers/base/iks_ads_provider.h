// The one interface through which the ads orchestrator drives an ad network. Every operation that names a unit takes
// the unit's id as the network knows it; the provider loads, shows, retries, reports analytics and raises the
// game-facing notifications itself.
//
// What a provider promises: Initialize runs once; OnInitialized is raised once, on the main thread, when its network
// has started; before that it loads and shows nothing and answers false, a rewarded show fails with "sdk_not_ready"
// and an interstitial show calls its close callback at once. ShowInterstitial ends in exactly one call of its close
// callback; ShowRewarded in exactly one call of onRewarded or onFailed. While remove-ads is on, only rewarded ads
// load and show.
#pragma once

#include <glm/vec2.hpp>

#include <memory>
#include <string>

#include "publisher_sdk/ads/providers/base/ks_provider_event.h"
#include "publisher_sdk/core/ks_event.h"

namespace KestrelSDK::Ads::Core {
class KSAdsOrchestrator;
}

namespace KestrelSDK::Ads::Providers {

using KestrelSDK::KSParams;
using KestrelSDK::KSParamsRef;
using Public::Common::KSAction;
using Public::Common::KSFailAction;

class IKSAdsProvider {
public:
    virtual ~IKSAdsProvider() = default;

    // Raised on the main thread: the network has started; start-up failed (with a reason); a banner loaded.
    KSProviderEvent<> OnInitialized;
    KSProviderEvent<const std::string&> OnInitializationFailed;
    KSProviderEvent<> OnBannerLoaded;

    // Starts the network once; the provider keeps the orchestrator but calls nothing on it.
    virtual void Initialize(std::weak_ptr<Core::KSAdsOrchestrator> orchestrator) = 0;

    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual void ShowInterstitial(const std::string& adUnitId, const std::string& placement,
                                  const std::string& playMode, double currentLevel, const KSParamsRef& parameters,
                                  KSAction onInterstitialClosed) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) = 0;

    virtual void LoadRewarded(const std::string& adUnitId) = 0;
    virtual void ShowRewarded(const std::string& adUnitId, const std::string& placement, const std::string& playMode,
                              double currentLevel, KSAction onRewarded, const KSParamsRef& parameters,
                              KSFailAction onFailed) = 0;
    virtual bool IsRewardedReady(const std::string& adUnitId) = 0;

    virtual void LoadBanner(const std::string& adUnitId) = 0;
    virtual void ShowBanner(const std::string& adUnitId, const std::string& placement, const std::string& playMode,
                            double currentLevel, const KSParamsRef& parameters) = 0;
    virtual bool IsBannerReady(const std::string& adUnitId) = 0;
    // An empty id: the provider has no banner unit.
    virtual void HideBanner(const std::string& adUnitId) = 0;

    virtual void LoadAppOpen(const std::string& adUnitId) = 0;
    virtual void ShowAppOpen(const std::string& adUnitId, const std::string& placement, const std::string& playMode,
                             double currentLevel, const KSParamsRef& parameters) = 0;
    virtual bool IsAppOpenReady(const std::string& adUnitId) = 0;

    // A provider has at most one medium rectangle (300 by 250) at a time.
    virtual void LoadMRec(const std::string& adUnitId) = 0;
    virtual void ShowMRec(const std::string& adUnitId, const std::string& placement, const std::string& playMode,
                          double currentLevel, const KSParamsRef& parameters) = 0;
    // The screen position is in pixels, as the engine's screen coordinates give it.
    virtual void ShowMRecAt(const std::string& adUnitId, const std::string& placement, const std::string& playMode,
                            double currentLevel, glm::vec2 screenPosition, const KSParamsRef& parameters) = 0;
    // A preset position code that the provider maps to its network's presets.
    virtual void ShowMRecPreset(const std::string& adUnitId, const std::string& placement, const std::string& playMode,
                                double currentLevel, int32_t adPosition, const KSParamsRef& parameters) = 0;
    virtual void UpdateMRecPosition(glm::vec2 screenPosition) = 0;
    virtual void UpdateMRecPosition(int32_t adPosition) = 0;
    virtual void DestroyMRec() = 0;
    virtual void HideMRec() = 0;
    virtual bool IsMRecReady(const std::string& adUnitId) = 0;
};

} // namespace KestrelSDK::Ads::Providers
