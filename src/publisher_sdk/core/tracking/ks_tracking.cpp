/*
 * Connects the SDK's tracking bus to the orchestrator. Once InitializeEvent has stored the
 * orchestrator and subscribed, each bus call lands in a LogEvent overload that builds a tracking
 * event, or in SetUserProperties. Both paths pass the same usability check before reaching the
 * orchestrator, which decides whether to queue or deliver. DestroyEvent has to mirror the
 * subscriptions exactly.
 */
#include "publisher_sdk/core/tracking/ks_tracking.h"

#include "engine/core/format.h"
#include "publisher_sdk/core/ks_log_helper.h"

namespace KestrelSDK::Analytics::Tracking::Public {
namespace {

using KestrelSDK::Public::Common::KSEvent;
using Models::KSTrackingEvent;
using Models::ProviderList;
using Models::ProviderType;
using Bus = KSEvent::Tracking;

using WithParams = void (KSTracking::*)(const std::string&, const KSParams&);
using WithProvider = void (KSTracking::*)(const std::string&, const KSParams&, ProviderType);
using WithProviders = void (KSTracking::*)(const std::string&, const KSParams&, const ProviderList&);
using NameOnly = void (KSTracking::*)(const std::string&);
using NameProvider = void (KSTracking::*)(const std::string&, ProviderType);
using NameProviders = void (KSTracking::*)(const std::string&, const ProviderList&);

} // namespace

// Shares ownership of the orchestrator, so it lives at least as long as this object holds it.
// LogEvent is overloaded, so each cast picks the signature that its bus entry carries.
void KSTracking::InitializeEvent(std::shared_ptr<Core::KSTrackingOrchestrator> orchestrator) {
    _orchestrator = std::move(orchestrator);
    Bus::LogEvent.Add(*this, static_cast<NameOnly>(&KSTracking::LogEvent));
    Bus::LogEventWithParams.Add(*this, static_cast<WithParams>(&KSTracking::LogEvent));
    Bus::LogEventWithProvider.Add(*this, static_cast<WithProvider>(&KSTracking::LogEvent));
    Bus::LogEventWithProviders.Add(*this, static_cast<WithProviders>(&KSTracking::LogEvent));
    Bus::LogEventProvider.Add(*this, static_cast<NameProvider>(&KSTracking::LogEvent));
    Bus::LogEventProviders.Add(*this, static_cast<NameProviders>(&KSTracking::LogEvent));
    Bus::SetUserProperties.Add(*this, &KSTracking::SetUserProperties);
    _isInitialized = true;
}

void KSTracking::DestroyEvent() {
    // Each removal names the same overload that was added; a new subscription in InitializeEvent
    // needs its counterpart here.
    Bus::LogEvent.Remove(*this, static_cast<NameOnly>(&KSTracking::LogEvent));
    Bus::LogEventWithParams.Remove(*this, static_cast<WithParams>(&KSTracking::LogEvent));
    Bus::LogEventWithProvider.Remove(*this, static_cast<WithProvider>(&KSTracking::LogEvent));
    Bus::LogEventWithProviders.Remove(*this, static_cast<WithProviders>(&KSTracking::LogEvent));
    Bus::LogEventProvider.Remove(*this, static_cast<NameProvider>(&KSTracking::LogEvent));
    Bus::LogEventProviders.Remove(*this, static_cast<NameProviders>(&KSTracking::LogEvent));
    Bus::SetUserProperties.Remove(*this, &KSTracking::SetUserProperties);
}

// Needs both the flag and an orchestrator. Otherwise it logs which one is lacking and the caller
// drops its request; the text says LogEvent even when SetUserProperties asked.
bool KSTracking::Usable() const {
    if (_isInitialized && _orchestrator) return true;
    Utils::KSLogHelper::Error(
        engine::Format("[KS Tracking] LogEvent failed: KSTracking is isInitialized = {0} or ", _isInitialized) +
        engine::Format("orchestrator is null = {0}.", _orchestrator == nullptr));
    return false;
}

void KSTracking::Send(const KSTrackingEvent& trackingEvent) {
    if (Usable()) _orchestrator->LogEvent(trackingEvent);
}

// Passing a parameter map selects the constructor that keeps the map as given and stamps the event
// with the current time.
void KSTracking::LogEvent(const std::string& eventName, const KSParams& parameters) {
    Send(KSTrackingEvent(eventName, ProviderList{ProviderType::Firebase}, parameters));
}
void KSTracking::LogEvent(const std::string& eventName, const KSParams& parameters, ProviderType provider) {
    Send(KSTrackingEvent(eventName, ProviderList{provider}, parameters));
}
// The list is used as given: an empty one matches none of the providers that the router recognizes
// by type.
void KSTracking::LogEvent(const std::string& eventName, const KSParams& parameters, const ProviderList& providers) {
    Send(KSTrackingEvent(eventName, providers, parameters));
}
// The empty vector is spelled out with its type to select the constructor taking pairs. Events
// from the three overloads without parameters therefore carry Timestamp 0, unlike those built from
// a map.
void KSTracking::LogEvent(const std::string& eventName) {
    Send(KSTrackingEvent(eventName, ProviderList{ProviderType::Firebase},
                         std::vector<std::pair<std::string, KSValue>>{}));
}
void KSTracking::LogEvent(const std::string& eventName, ProviderType provider) {
    Send(KSTrackingEvent(eventName, ProviderList{provider}, std::vector<std::pair<std::string, KSValue>>{}));
}
void KSTracking::LogEvent(const std::string& eventName, const ProviderList& providers) {
    Send(KSTrackingEvent(eventName, providers, std::vector<std::pair<std::string, KSValue>>{}));
}

// Takes no provider choice: the orchestrator hands properties to each of its providers.
void KSTracking::SetUserProperties(const KSParams& userpropertiesParam) {
    if (Usable()) _orchestrator->SetUserProperties(userpropertiesParam);
}

} // namespace KestrelSDK::Analytics::Tracking::Public
