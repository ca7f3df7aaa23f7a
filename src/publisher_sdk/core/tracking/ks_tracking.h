// The tracking facade: turns the calls of the SDK's tracking bus into tracking events for the orchestrator. An
// event sent without a provider goes to Firebase only.
#pragma once

#include <memory>
#include <string>

#include "publisher_sdk/core/ks_singleton.h"
#include "publisher_sdk/core/tracking/ks_tracking_orchestrator.h"

namespace KestrelSDK::Analytics::Tracking::Public {

class KSTracking {
public:
    static KSTracking& Instance() { return Utils::KSSingleton<KSTracking>::sharedInstance(); }

    // Subscribes the seven bus entries (beside any existing subscribers).
    void InitializeEvent(std::shared_ptr<Core::KSTrackingOrchestrator> orchestrator);
    // Unsubscribes them; the flag and the orchestrator stay.
    void DestroyEvent();

    void LogEvent(const std::string& eventName, const KSParams& parameters);
    void LogEvent(const std::string& eventName, const KSParams& parameters, Models::ProviderType provider);
    void LogEvent(const std::string& eventName, const KSParams& parameters, const Models::ProviderList& providers);
    void LogEvent(const std::string& eventName);
    void LogEvent(const std::string& eventName, Models::ProviderType provider);
    void LogEvent(const std::string& eventName, const Models::ProviderList& providers);
    void SetUserProperties(const KSParams& userpropertiesParam);

    bool IsInitialized() const { return _isInitialized; }

private:
    bool Usable() const;
    void Send(const Models::KSTrackingEvent& trackingEvent);

    std::shared_ptr<Core::KSTrackingOrchestrator> _orchestrator;
    bool _isInitialized = false;
};

} // namespace KestrelSDK::Analytics::Tracking::Public
