// The kinds of status effect a hit can leave on a unit.
#pragma once

#include <cstdint>

#include "engine/json/record.h"

namespace marlow {

enum class StatusEffectType : int32_t { None = 0, Blood = 1, Stun = 2 };
ENUM_NAMES(StatusEffectType, None, Blood, Stun)

} // namespace marlow
