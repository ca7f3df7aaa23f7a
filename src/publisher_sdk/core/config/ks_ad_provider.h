// The SDK's ad provider kinds. A provider name in the ads document maps to one of these
// (KSAdsRuntimeConfig::ParseProvider); a name it does not know is Unknown and is dropped from the provider list.
#pragma once

#include <cstdint>

#include "engine/json/record.h"

namespace KestrelSDK::Config {

enum class KSAdProvider : int32_t {
    Unknown = 0,
    Max = 1,
    AdMob = 2,
    Native = 3,
};
ENUM_NAMES(KSAdProvider, Unknown, Max, AdMob, Native)

} // namespace KestrelSDK::Config
