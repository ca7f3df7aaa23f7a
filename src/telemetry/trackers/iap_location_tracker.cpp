/*
 * Keeps the latest location per product name in a shared map, plus one last location that answers
 * for products never recorded.
 */
#include "telemetry/trackers/iap_location_tracker.h"

#include "telemetry/analytics/firebase_manager.h"
#include "telemetry/trackers/tracking_params.h"

namespace marlow {

std::string IapLocationTracker::FromSource(std::string_view source) {
    if (source == "AutoShow") return std::string(HomePopup);
    if (source == "Shop") return std::string(HomeShop);
    return std::string(HomeIcon);
}

void IapLocationTracker::SetLocation(const IapProductKey& product, std::string_view location) {
    if (product.IsNone()) return;
    LocationByPack[product.Name] = std::string(location);
    _lastLocation = std::string(location);
}

void IapLocationTracker::OfferShown(const IapProductKey& product, std::string_view location) {
    if (product.IsNone()) return;
    // Done before the manager check, so the location is remembered even when no event can be sent.
    SetLocation(product, location);
    if (FirebaseManager::Instance())
        FirebaseManager::IapOfferShowEvent(product.StoreProductId, location, TrackingParams::GetCurrentLevel());
}

std::string IapLocationTracker::GetLocation(const IapProductKey& product) {
    const auto it = LocationByPack.find(product.Name);
    // The fallback is empty until a location is set, and again after Reset.
    return it != LocationByPack.end() ? it->second : _lastLocation;
}

void IapLocationTracker::Reset() {
    LocationByPack.clear();
    _lastLocation.clear();
}

} // namespace marlow
