// The twelve rank tiers; a tier is the global campaign level index minus one, capped at 11, and is shown to the
// player as its number plus one.
#pragma once

#include "engine/json/record.h"

namespace marlow {

enum class RankingType : int32_t {
    Rank_0 = 0,
    Rank_1 = 1,
    Rank_2 = 2,
    Rank_3 = 3,
    Rank_4 = 4,
    Rank_5 = 5,
    Rank_6 = 6,
    Rank_7 = 7,
    Rank_8 = 8,
    Rank_9 = 9,
    Rank_10 = 10,
    Rank_11 = 11,
};
ENUM_NAMES(RankingType, Rank_0, Rank_1, Rank_2, Rank_3, Rank_4, Rank_5, Rank_6, Rank_7, Rank_8, Rank_9, Rank_10,
           Rank_11)

} // namespace marlow
