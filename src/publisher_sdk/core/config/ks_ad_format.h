// The SDK's ad formats, shared by its configuration and the ads layer; log lines print the names.
#pragma once

#include <cstdint>

#include "engine/json/record.h"

namespace KestrelSDK::Config {

enum class KSAdFormat : int32_t {
    Interstitial = 0,
    Rewarded = 1,
    Banner = 2,
    AppOpen = 3,
    MRec = 4,
    NativeFullscreen = 5,
    NativeInline = 6,
};
ENUM_NAMES(KSAdFormat, Interstitial, Rewarded, Banner, AppOpen, MRec, NativeFullscreen, NativeInline)

} // namespace KestrelSDK::Config
