// The two premium cards a player can take.
#pragma once

#include <array>

#include "engine/json/record.h"

namespace marlow {

enum class PremiumCardType : int32_t { Weekly = 0, Monthly = 1 };
ENUM_NAMES(PremiumCardType, Weekly, Monthly)

// Every walk over the cards goes in this order.
inline constexpr std::array<PremiumCardType, 2> AllPremiumCards{PremiumCardType::Weekly, PremiumCardType::Monthly};

} // namespace marlow
