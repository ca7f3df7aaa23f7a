// The resources a profile holds as counters.
#pragma once

#include "engine/json/record.h"

namespace marlow {

enum class GameResourceType : int32_t {
    Gold = 0,
    Coin = 1,
    Gem = 2,
    SkipAdsTicket = 3,
    Shard = 4,
    Energy = 5,
    Hammer = 6
};
ENUM_NAMES(GameResourceType, Gold, Coin, Gem, SkipAdsTicket, Shard, Energy, Hammer)

} // namespace marlow
