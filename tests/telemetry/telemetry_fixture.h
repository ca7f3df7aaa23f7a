// A started publisher SDK (its two halves standing in as ready) with the game's analytics manager on top, and what
// each side received: the SDK's analytics bus, its user properties, and the secondary analytics service.
#pragma once

#include <string>
#include <vector>

#include "platform/vendors/game_analytics/game_analytics.h"
#include "publisher_sdk/core/sdk_test_support.h"
#include "telemetry/analytics/firebase_manager.h"

namespace testsupport {

// The event buses are static and the handlers added here capture this object, so it must stay at
// one address and only one such world should be alive at a time.
class TelemetryWorld : public SdkWorld {
public:
    TelemetryWorld() {
        platform::vendors::GameAnalytics::ClearRecent();
        // Failure mode is static as well. It is switched off at both ends, so a test that turns it
        // on does not affect its neighbours.
        platform::vendors::GameAnalytics::SetFailing(false);
        RecordAnalytics();
        // This bus carries a name only, so the event is stored with empty parameters alongside the
        // others in the same list.
        KSEvent::Tracking::LogEvent.Add([this](const std::string& name) { events.push_back({name, {}}); });
        KSEvent::Tracking::LogEventProvider.Add(
            [this](const std::string& name, KSProviderType provider) { providerEvents.push_back({name, provider}); });
        KSEvent::Tracking::LogEventWithProvider.Add(
            [this](const std::string& name, const KSParams& parameters, KSProviderType provider) {
                // Both provider buses add to providerEvents, but only this one adds parameters.
                // The two lists can differ in length, so an index into one does not fit the other.
                providerEvents.push_back({name, provider});
                providerParameters.push_back(parameters);
            });
        KSEvent::Tracking::SetUserProperties.Add(
            [this](const KSParams& properties) { userProperties.push_back(properties); });
    }
    ~TelemetryWorld() {
        // Clearing drops the handlers before the lists they write to are destroyed; a later event
        // would otherwise reach a dead object. It removes handlers that a test added to these
        // buses too.
        KSEvent::Tracking::LogEvent.Clear();
        KSEvent::Tracking::LogEventProvider.Clear();
        KSEvent::Tracking::LogEventWithProvider.Clear();
        KSEvent::Tracking::SetUserProperties.Clear();
        platform::vendors::GameAnalytics::SetFailing(false);
    }

    // The SDK object, ready after its first frames; Firebase available unless told otherwise.
    void StartSdk(bool firebaseReady = true) {
        ModulesReportReady();
        KSEvent::InitEvent::FirebaseReady = firebaseReady;
        world.ActiveScene().CreateNode("KSSDK").Add<KSSDK>();
        // As the SDK's analytics service announces an available Firebase (remote configuration fetches on it).
        if (firebaseReady) KSEvent::InitEvent::FirebaseInitComplete();
        Frames(3);
    }
    marlow::FirebaseManager& AddAnalyticsManager(bool remoteConfig = true) {
        auto& manager = world.ActiveScene().CreateNode("FirebaseManager").Add<marlow::FirebaseManager>();
        // Set before the component has run a frame. The manager is returned unstarted, leaving the
        // caller room to change other fields first.
        manager.FirebaseRemoteconfig = remoteConfig;
        return manager;
    }
    // StartSdk, then the manager started and its start finished.
    marlow::FirebaseManager& StartAnalytics(bool remoteConfig = true) {
        StartSdk();
        auto& manager = AddAnalyticsManager(remoteConfig);
        // One frame lets the new component come alive before Init, and the four after it let the
        // start finish.
        Frames(1);
        manager.Init();
        Frames(4);
        return manager;
    }

    std::vector<std::string> SdkNames() const {
        std::vector<std::string> names;
        for (const auto& e : events)
            names.push_back(e.Name);
        return names;
    }
    // Searches from the newest event back and gives null when the name was not logged. The pointer
    // leads into the recorded list, so use it before more events arrive.
    const LoggedEvent* LastSdk(const std::string& name) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->Name == name) return &*it;
        return nullptr;
    }
    static const platform::vendors::GameAnalytics::Event* LastMirror(const std::string& name) {
        const auto& recent = platform::vendors::GameAnalytics::Recent();
        for (auto it = recent.rbegin(); it != recent.rend(); ++it)
            if (it->Name == name) return &*it;
        return nullptr;
    }
    static std::string MirrorText(const platform::vendors::GameAnalytics::Event& e, const std::string& key) {
        for (const auto& [k, v] : e.Parameters)
            if (k == key) return v;
        // A marker instead of an empty string, so that a missing key can be told from an empty
        // value.
        return "<absent>";
    }
    // Keys come in the container's own iteration order, which matters when comparing with a fixed
    // list.
    static std::vector<std::string> Keys(const KSParams& parameters) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : parameters)
            keys.push_back(key);
        return keys;
    }

    struct ProviderEvent {
        std::string Name;
        KSProviderType Provider;
    };
    std::vector<ProviderEvent> providerEvents;
    std::vector<KSParams> providerParameters;
    std::vector<KSParams> userProperties;
};

} // namespace testsupport
