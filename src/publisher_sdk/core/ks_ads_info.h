// What the SDK knows of one ad: built by the ad providers and passed with every game-facing ad event.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace KestrelSDK::Public::Common {

class KSAdsInfo {
public:
    // No ad: the record of an event that has none to describe (a failed load, a banner's show or hide).
    static const KSAdsInfo& None() {
        static const KSAdsInfo none({}, {}, {}, std::nullopt, {}, std::nullopt, 0, std::nullopt, 0, std::nullopt);
        return none;
    }

    KSAdsInfo(std::string adId, std::string adFormat, std::string networkName,
              std::optional<std::string> networkPlacement, std::string placement,
              std::optional<std::string> creativeIdentifier, double revenue,
              std::optional<std::string> revenuePrecision, int64_t latencyMillis, std::optional<std::string> dspName)
        : AdID(std::move(adId)), AdFormat(std::move(adFormat)), NetworkName(std::move(networkName)),
          NetworkPlacement(std::move(networkPlacement)), Placement(std::move(placement)),
          CreativeIdentifier(std::move(creativeIdentifier)), Revenue(revenue),
          RevenuePrecision(std::move(revenuePrecision)), LatencyMillis(latencyMillis), DspName(std::move(dspName)) {}

    // The ad unit id.
    const std::string AdID;
    // The ad format as the network names it.
    const std::string AdFormat;
    // The network that served the ad ("google_admob" for the AdMob provider).
    const std::string NetworkName;
    const std::optional<std::string> NetworkPlacement;
    // The game's placement name given to the show call.
    const std::string Placement;
    const std::optional<std::string> CreativeIdentifier;
    // The impression's revenue in US dollars as the network reports it; 0 when not reported.
    const double Revenue;
    const std::optional<std::string> RevenuePrecision;
    // Load latency, milliseconds.
    const int64_t LatencyMillis;
    const std::optional<std::string> DspName;
};

} // namespace KestrelSDK::Public::Common
