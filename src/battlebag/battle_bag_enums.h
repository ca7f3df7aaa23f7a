// The three enumerations of the bag, stored as 32-bit integers.
#pragma once

#include "engine/json/record.h"

namespace marlow {

// What a skill cell does to the item lying on it.
enum class SkillCellBuffType : int32_t { None = 0, Attack = 1, Gold = 2 };
ENUM_NAMES(SkillCellBuffType, None, Attack, Gold)

// What kind of booster an item is.
enum class BoostItemType : int32_t { None = 0, CoinValue = 1, RoomMoveHeal = 2, BattleStartHeal = 3 };
ENUM_NAMES(BoostItemType, None, CoinValue, RoomMoveHeal, BattleStartHeal)

// The distance rule of a coin booster.
enum class CoinBoostRangeMode : int32_t { Chebyshev = 0, Manhattan = 1, Orthogonal = 2 };
ENUM_NAMES(CoinBoostRangeMode, Chebyshev, Manhattan, Orthogonal)

} // namespace marlow
