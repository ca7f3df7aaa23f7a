// The provider that delivers tracking events and user properties to the analytics service. Its process-wide part is
// the one-time dependency check, which also announces Firebase to the SDK and attaches the start-up funnel's sink.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/vendors/analytics/analytics_service.h"
#include "publisher_sdk/core/tracking/ks_tracking_event.h"

namespace KestrelSDK::Analytics::Tracking::Providers::Firebase {

class KSFirebaseTrackingService : public Base::IKSTrackingService {
public:
    static constexpr size_t MaxUserPropertyKeyLength = 24;
    static constexpr size_t MaxUserPropertyValueLength = 36;

    ~KSFirebaseTrackingService() override;

    // Starts the dependency check once per process.
    static void Prepare();
    // The funnel's sink: straight to the service, before consent and outside the tracking queue.
    static void LogFunnelEvent(const std::string& eventName, const KSParams& parameters);
    static std::vector<platform::vendors::AnalyticsParameter> ConvertParameters(const KSParams& parameters);
    static bool AppReady() { return _appReady; }
    // Back to a process that never checked (tests).
    static void ResetForTests();

    void Initialize(bool isConsent, bool isATTAuthorized) override;
    void LogEvent(const Models::KSTrackingEvent& trackingEvent) override;
    void SetConsent(bool isConsent, bool isATTAuthorized) override;
    void SetUserProperties(const KSParams& userpropertiesParam) override;
    void SaveUserId(const std::string& userId) override;
    std::string ClassName() const override { return "KSFirebaseTrackingService"; }

    void OnNetworkRestored();
    void OnNetworkLost();
    bool IsInitialized() const { return _isInitialized; }

private:
    void ApplyConsent(bool isConsent);
    void SignalReady();

    bool _isInitialized = false;
    bool _isATTAuthorized = false;
    bool _hasSignalledReady = false;
    bool _networkSubscribed = false;
    // Lapses with this instance: a check that finishes after the orchestrator is gone applies nothing.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

    inline static bool _appStarted = false;
    inline static bool _appReady = false;
    inline static bool _appDone = false;
    inline static std::vector<std::function<void()>> _onAppDone;
};

} // namespace KestrelSDK::Analytics::Tracking::Providers::Firebase
