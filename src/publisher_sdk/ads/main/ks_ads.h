// The ads facade: one instance for the whole run that answers the SDK's internal ads bus by forwarding each request
// to the orchestrator, and each native-ad request to the native router. The game never calls it; it calls the SDK
// facade, whose ads methods only invoke the bus. Without an orchestrator (ads off, or only native ads configured)
// requests do nothing and questions answer false, but a show still answers its caller: a rewarded show fails with
// "sdk_not_ready" and an interstitial show calls its completion at once.
#pragma once

#include <glm/vec2.hpp>

#include <memory>
#include <string>

#include "publisher_sdk/core/ks_event.h"

namespace KestrelSDK::Ads::Core {
class KSAdsOrchestrator;
}

namespace KestrelSDK::Ads::Main {

using KestrelSDK::KSParams;
using KestrelSDK::KSParamsRef;
using Public::Common::KSAction;
using Public::Common::KSFailAction;

class KSAds {
public:
    static KSAds& Instance();

    // Keeps the orchestrator and wires the bus.
    void Initialize(std::shared_ptr<Core::KSAdsOrchestrator> orchestrator);
    void SetOrchestrator(std::shared_ptr<Core::KSAdsOrchestrator> orchestrator) {
        _orchestrator = std::move(orchestrator);
    }
    const std::shared_ptr<Core::KSAdsOrchestrator>& Orchestrator() const { return _orchestrator; }

    // Adds one handler of this facade to each ads request of the bus; RemoveEvent takes them off again.
    void AddEvent();
    void RemoveEvent();
    void DestroyEvent() { RemoveEvent(); }

    // ---- the handlers, one a bus member
    void RemoveAds();
    void LoadInterstitial(const std::string& group);
    void LoadRewarded();
    void LoadAppOpen(const std::string& group);
    void LoadBanner();
    void ShowInterstitial(const std::string& placement, const std::string& playMode, double currentLevel,
                          const std::string& group, const KSParamsRef& parameters, KSAction onInterstitialComplete);
    void ShowRewarded(const std::string& placement, const std::string& playMode, double currentLevel,
                      KSAction onRewarded, const KSParamsRef& parameters, KSFailAction onFailed);
    bool IsRewardedReady();
    bool IsInterstitialReady(const std::string& group);
    bool IsAppOpenReady(const std::string& group);
    void ShowBanner(const std::string& placement, const std::string& playMode, double currentLevel,
                    const KSParamsRef& parameters);
    void HideBanner();
    void ShowAppOpen(const std::string& placement, const std::string& playMode, double currentLevel,
                     const std::string& group, const KSParamsRef& parameters);
    void LoadMRec();
    void ShowMRec(const std::string& placement, const std::string& playMode, double currentLevel,
                  const KSParamsRef& parameters);
    void ShowMRecAt(const std::string& placement, const std::string& playMode, double currentLevel,
                    glm::vec2 screenPosition, const KSParamsRef& parameters);
    void ShowMRecPreset(const std::string& placement, const std::string& playMode, double currentLevel,
                        int32_t adPosition, const KSParamsRef& parameters);
    void UpdateMRecPosition(glm::vec2 screenPosition);
    void UpdateMRecPositionPreset(int32_t adPosition);
    void HideMRec();
    void DestroyMRec();
    bool IsMRecReady();
    bool IsNativeAdsAvailable();
    void LoadNativeAd(const std::string& group);
    bool IsNativeAdReady(const std::string& group);
    void ShowNativeInter(const std::string& group, const std::string& playMode, double level,
                         const std::string& placement, KSAction onClosed);
    void ShowNativeInline(const std::string& group, const std::string& playMode, double level,
                          const std::string& placement);
    void HideNativeAd(const std::string& group);
    void SetNativeExpanded(const std::string& group, bool expanded);
    bool IsNativeExpanded(const std::string& group);

private:
    std::shared_ptr<Core::KSAdsOrchestrator> _orchestrator;
};

} // namespace KestrelSDK::Ads::Main
