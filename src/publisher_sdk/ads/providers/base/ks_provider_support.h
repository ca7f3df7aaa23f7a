// What the ad providers share beyond the contract: raising a game-facing notification so that a listener that
// throws cannot stop the show that is ending, and the lower-case reason texts of their analytics events.
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "publisher_sdk/core/ks_log_helper.h"

namespace KestrelSDK::Ads::Providers {

// A listener that throws is logged under the provider's tag and the handler goes on, so the caller still hears back.
template <class Delegate, class... Args>
void RaiseGuarded(const char* tag, const Delegate& event, Args&&... args) {
    if (!event) return;
    try {
        event(std::forward<Args>(args)...);
    } catch (const std::exception& error) {
        Utils::KSLogHelper::Error(std::string(tag) + " A listener failed: " + error.what());
    }
}

// The reason as analytics carries it: lower case, "unknown" when there is none.
inline std::string ReasonText(const std::optional<std::string>& reason) {
    if (!reason || reason->empty()) return "unknown";
    std::string lower = *reason;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

} // namespace KestrelSDK::Ads::Providers
