// Where in the game a pack offer was shown or bought (the home icon, the shop, a popup on the home screen, in a run),
// remembered for the purchase's analytics, and the offer impression event.
#pragma once

#include <string>
#include <string_view>

#include <tsl/ordered_map.h>

namespace marlow {

// A pack's product key as the offers name it: the key's name ("NONE", or empty, for no pack) and the product id the
// store sells it under.
struct IapProductKey {
    static constexpr std::string_view NoneName = "NONE";
    std::string Name;
    std::string StoreProductId;
    bool IsNone() const { return Name.empty() || Name == NoneName; }
    // The game's offers are named by one id, which is also what the store would sell them under.
    static IapProductKey Of(std::string_view offerId) { return {std::string(offerId), std::string(offerId)}; }
};

class IapLocationTracker {
public:
    static constexpr std::string_view HomeIcon = "home_icon";
    static constexpr std::string_view HomeShop = "home_shop";
    static constexpr std::string_view HomePopup = "home_popup";
    static constexpr std::string_view IngameBooster = "ingame_booster";
    static constexpr std::string_view IngamePopup = "ingame_popup";

    // A popup's opening source as a location: "AutoShow" a home popup, "Shop" the shop, anything else the home icon.
    static std::string FromSource(std::string_view source);
    // Remembers the location for the product and as the last one; nothing for no product.
    static void SetLocation(const IapProductKey& product, std::string_view location);
    // An offer is on screen: remembers its location and sends "iap_offer_show".
    static void OfferShown(const IapProductKey& product, std::string_view location);
    // The location remembered for the product, else the last one.
    static std::string GetLocation(const IapProductKey& product);
    // Forgets every location (a new profile, a test).
    static void Reset();

private:
    static inline tsl::ordered_map<std::string, std::string> LocationByPack;
    static inline std::string _lastLocation;
};

} // namespace marlow
