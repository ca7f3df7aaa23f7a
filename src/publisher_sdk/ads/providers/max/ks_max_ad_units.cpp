/*
 * Looks up price floors by ladder position or by ad unit id, stepping through the floors in try
 * order.
 */
#include "publisher_sdk/ads/providers/max/ks_max_ad_units.h"

namespace KestrelSDK::Ads::Providers::Max {

const KSMaxFloor* KSMaxAdUnit::FloorAt(int index) const {
    if (index < 0 || index >= FloorCount()) return nullptr;
    return &Floors[static_cast<size_t>(index)];
}

std::optional<std::string> KSMaxAdUnit::FloorNameOf(std::string_view adUnitId) const {
    // An empty id would otherwise match a floor whose Id was left empty.
    if (adUnitId.empty()) return std::nullopt;
    for (const KSMaxFloor& floor : Floors)
        if (floor.Id == adUnitId) return floor.Name;
    return std::nullopt;
}

std::string KSMaxAdUnits::FloorOf(std::string_view adUnitId) const {
    if (auto name = Interstitial.FloorNameOf(adUnitId)) return *name;
    if (auto name = Rewarded.FloorNameOf(adUnitId)) return *name;
    return "all";
}

} // namespace KestrelSDK::Ads::Providers::Max
