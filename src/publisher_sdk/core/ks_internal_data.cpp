#include "publisher_sdk/core/ks_internal_data.h"

#include "platform/preferences.h"

namespace KestrelSDK::Public::Common {

bool KSInternalData::IsRemoveAds() { return platform::Preferences::GetInt(RemoveAdsKey, 0) == 1; }

void KSInternalData::SetIsRemoveAds(bool value) {
    platform::Preferences::SetInt(RemoveAdsKey, value ? 1 : 0);
    // A purchase of ad removal must survive a crash right after it.
    platform::Preferences::Save();
}

} // namespace KestrelSDK::Public::Common
