/*
 * Copies a tracking map into the SDK's, wrapping whichever alternative each variant holds,
 * std::monostate included, in a KSValue; a null pointer gives an empty map.
 */
#include "telemetry/analytics/sdk_values.h"

namespace marlow {

KestrelSDK::KSParams ToSdkParams(const TrackingParameters& parameters) {
    KestrelSDK::KSParams result;
    for (const auto& [key, value] : parameters)
        result[key] = std::visit([](const auto& v) { return KestrelSDK::KSValue(v); }, value);
    return result;
}

KestrelSDK::KSParams ToSdkParams(const TrackingParameters* parameters) {
    return parameters ? ToSdkParams(*parameters) : KestrelSDK::KSParams();
}

} // namespace marlow
