// The chests a bag item or a battle chest slot can name.
#pragma once

#include "engine/json/record.h"

namespace marlow {

enum class ChestType : int32_t {
    SILVER = 0,
    GOLD = 1,
    CHEST_BANER_1 = 2,
    CHEST_1 = 3,
    CHEST_2 = 4,
    CHEST_3 = 5,
    CHEST_4 = 6,
    CHEST_5 = 7,
};
ENUM_NAMES(ChestType, SILVER, GOLD, CHEST_BANER_1, CHEST_1, CHEST_2, CHEST_3, CHEST_4, CHEST_5)

} // namespace marlow
