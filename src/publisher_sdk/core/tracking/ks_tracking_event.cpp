/*
 * Builds tracking events, either from a finished parameter map or by filtering a list of pairs.
 */
#include "publisher_sdk/core/tracking/ks_tracking_event.h"

#include <chrono>

#include "engine/core/clock.h"

namespace KestrelSDK::Analytics::Tracking::Models {
namespace {

int64_t NowUnixMs() {
    // A wall-clock stamp for the publisher's records; nothing in the game's timing reads it.
    return std::chrono::duration_cast<std::chrono::milliseconds>(engine::Clock::Main().UtcNow().time_since_epoch())
        .count();
}

} // namespace

// Providers stays unset, which the router treats as matching no typed provider.
KSTrackingEvent::KSTrackingEvent(std::string name) : EventName(std::move(name)), Timestamp(NowUnixMs()) {}

KSTrackingEvent::KSTrackingEvent(std::string name, std::optional<ProviderList> providers, KSParams parameters)
    : EventName(std::move(name)), Parameters(std::move(parameters)), Providers(std::move(providers)),
      Timestamp(NowUnixMs()) {}

KSTrackingEvent::KSTrackingEvent(std::string name, std::optional<ProviderList> providers,
                                 const std::vector<std::pair<std::string, KSValue>>& pairs)
    : EventName(std::move(name)), Providers(std::move(providers)) {
    for (const auto& [key, value] : pairs) {
        // Skipped pairs leave earlier entries alone. The pairs a=1, ""=2, b=missing, a=3 give just
        // a=3, while a=1 followed by a=missing keeps a=1.
        if (key.empty() || std::holds_alternative<std::monostate>(value)) continue;
        Parameters[key] = value;
    }
}

} // namespace KestrelSDK::Analytics::Tracking::Models
