// The MAX provider's units, as the ads controller builds them from the ads document: one unit a format, and for
// interstitial and rewarded ads a ladder of price floors tried in order. A format with a single unit still has one
// floor named "all", so the ladder needs no special case.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace KestrelSDK::Ads::Providers::Max {

struct KSMaxFloor {
    std::string Name = "all"; // the floor's label, reported as the "floor" analytics parameter
    std::string Id;           // the MAX unit of this floor
};

struct KSMaxAdUnit {
    std::string Id; // for a laddered format, the first floor's id
    bool Enabled = false;
    std::vector<KSMaxFloor> Floors; // in try order

    int FloorCount() const { return static_cast<int>(Floors.size()); }
    bool IsTiered() const { return Floors.size() > 1; }
    // None when out of range.
    const KSMaxFloor* FloorAt(int index) const;
    // The name of the first floor with exactly this id; none for an empty or unknown id.
    std::optional<std::string> FloorNameOf(std::string_view adUnitId) const;
};

struct KSMaxAdUnits {
    // Carried for the record; the network finds its key in its own settings.
    std::string SdkKey;
    bool AdaptiveBanner = true;
    std::string BannerPosition = "bottom";
    KSMaxAdUnit Interstitial;
    KSMaxAdUnit Rewarded;
    KSMaxAdUnit Banner;
    KSMaxAdUnit AppOpen;
    KSMaxAdUnit MRec;

    // The floor name of a unit among the interstitial floors, then the rewarded ones; "all" when neither has it.
    std::string FloorOf(std::string_view adUnitId) const;
};

} // namespace KestrelSDK::Ads::Providers::Max
