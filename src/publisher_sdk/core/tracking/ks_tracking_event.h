// What travels through the SDK's tracking: one analytics event or one user-property update, and the interface that
// every analytics provider implements. A provider reports readiness by raising KSEvent::Tracking::OnProviderReady.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "publisher_sdk/core/ks_event.h"

namespace KestrelSDK::Analytics::Tracking::Models {

using ProviderType = Public::Common::KSProviderType;
using ProviderList = std::vector<ProviderType>;

class KSTrackingEvent {
public:
    // The name alone: no parameters, no provider list, stamped now.
    explicit KSTrackingEvent(std::string name);
    // Keeps the given map and list as they are; stamped now.
    KSTrackingEvent(std::string name, std::optional<ProviderList> providers, KSParams parameters);
    // Filled from the pairs in order, skipping an empty key or a missing value; a later key replaces an earlier one.
    // The time stamp stays 0.
    KSTrackingEvent(std::string name, std::optional<ProviderList> providers,
                    const std::vector<std::pair<std::string, KSValue>>& pairs);

    std::string EventName;
    KSParams Parameters;
    // None only from the name-only constructor: the event then has no targets.
    std::optional<ProviderList> Providers;
    int64_t Timestamp = 0; // milliseconds since the Unix epoch (UTC)
};

struct KSSetUserPropertiesEvent {
    KSSetUserPropertiesEvent() = default;
    explicit KSSetUserPropertiesEvent(KSParams properties) : UserProperties(std::move(properties)) {}
    KSParams UserProperties;
};

} // namespace KestrelSDK::Analytics::Tracking::Models

namespace KestrelSDK::Analytics::Tracking::Providers::Base {

class IKSTrackingService {
public:
    virtual ~IKSTrackingService() = default;
    virtual void Initialize(bool isConsent, bool isATTAuthorized) = 0;
    virtual void LogEvent(const Models::KSTrackingEvent& trackingEvent) = 0;
    virtual void SetConsent(bool consent, bool isATTAuthorized) = 0;
    virtual void SetUserProperties(const KSParams& userpropertiesParam) = 0;
    virtual void SaveUserId(const std::string& userId) = 0;
    // The class's own unqualified name, by which the router tells the providers apart.
    virtual std::string ClassName() const = 0;
};

} // namespace KestrelSDK::Analytics::Tracking::Providers::Base
