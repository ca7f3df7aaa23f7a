// The SDK's own switches kept in the preferences.
#pragma once

namespace KestrelSDK::Public::Common {

class KSInternalData {
public:
    static constexpr const char* RemoveAdsKey = "KSRemoveAds";

    // The remove-ads switch: on when the preference "KSRemoveAds" is exactly 1; read from the store on every query.
    static bool IsRemoveAds();
    // Writes the switch and saves the store.
    static void SetIsRemoveAds(bool value);
};

} // namespace KestrelSDK::Public::Common
