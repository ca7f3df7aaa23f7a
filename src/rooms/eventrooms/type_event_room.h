// The kinds of event room a building can hold. Saved by number in layouts and run checkpoints.
#pragma once

#include "engine/json/record.h"

namespace marlow {

enum class TypeEventRoom : int32_t {
    None = 0,
    MerchantRoom = 1,
    FreeSkillRoom = 2,
    TradeOffRoom = 3,
    WeaponStoreRoom = 4,
    GiftRoom = 5,
};
ENUM_NAMES(TypeEventRoom, None, MerchantRoom, FreeSkillRoom, TradeOffRoom, WeaponStoreRoom, GiftRoom)

} // namespace marlow
