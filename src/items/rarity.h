// The tier of an item, a reward, a power-up card or a bag weapon. Saved and compared by number; 4, 5 and 6 are
// an older numbering that item records translate when read.
#pragma once

#include "engine/json/record.h"

namespace marlow {

enum class Rarity : int32_t {
    None = -1,
    Common = 0,
    Uncommon = 1,
    Rare = 2,
    Epic = 3,
    EpicPlus1 = 7,
    EpicPlus2 = 8,
    Legendary = 9,
    LegendaryPlus1 = 10,
    LegendaryPlus2 = 11,
    LegendaryPlus3 = 12,
    Mythical = 13,
};
ENUM_NAMES(Rarity, None, Common, Uncommon, Rare, Epic, EpicPlus1, EpicPlus2, Legendary, LegendaryPlus1, LegendaryPlus2,
           LegendaryPlus3, Mythical)

} // namespace marlow
