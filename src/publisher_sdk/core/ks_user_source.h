// Where the install came from, as attribution resolved it.
#pragma once

#include <cstdint>

#include "engine/json/record.h"

namespace KestrelSDK::Public::Common {

enum class KSUserSource : int32_t { Unknown = 0, Organic = 1, Campaign = 2 };
ENUM_NAMES(KSUserSource, Unknown, Organic, Campaign)

} // namespace KestrelSDK::Public::Common
