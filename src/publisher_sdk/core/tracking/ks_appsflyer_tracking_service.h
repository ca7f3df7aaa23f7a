// The attribution provider: starts the attribution service, receives conversion data and deep links, hands
// attribution to KSAttribution, completes the funnel's attribution step and sends the events that list it.
// One instance per process, kept across scene changes.
#pragma once

#include <string>

#include "platform/vendors/attribution/attribution_service.h"
#include "publisher_sdk/core/ks_singleton.h"
#include "publisher_sdk/core/tracking/ks_tracking_event.h"

namespace KestrelSDK::Analytics::Tracking::Providers::AppsFlyer {

class KSAppsFlyerTrackingService : public Utils::KSMonoAutoSingleton<KSAppsFlyerTrackingService>,
                                   public Base::IKSTrackingService {
public:
    // The start-up hook, right after the first scene has loaded.
    static void AutoInit();

    void Initialize(bool isConsent, bool isATTAuthorized) override;
    void LogEvent(const Models::KSTrackingEvent& trackingEvent) override;
    void SetConsent(bool consent, bool isATTAuthorized) override;
    void SetUserProperties(const KSParams& userpropertiesParam) override;
    void SaveUserId(const std::string& userId) override;
    std::string ClassName() const override { return "KSAppsFlyerTrackingService"; }

    void onConversionDataSuccess(const std::string& conversionData);
    void onConversionDataFail(const std::string& error);
    void onAppOpenAttribution(const std::string& attributionData);
    void onAppOpenAttributionFailure(const std::string& error);
    void OnDeepLink(platform::vendors::AttributionDeepLink args);
    void OnFirebaseReadyForFCM();
    void OnFCMTokenReceived(std::string token);

    bool IsInitialized() const { return _isInitialized; }

    inline static std::string devKey;
    inline static std::string appId;
    inline static KSParams ConversionData;

protected:
    void OnDestroy() override;

private:
    bool _isInitialized = false;
    bool _hasSignalledReady = false;
    bool _firebaseSubscribed = false;
};

} // namespace KestrelSDK::Analytics::Tracking::Providers::AppsFlyer
