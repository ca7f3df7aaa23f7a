// The two side modes that have runs of their own: the blueprint farm (mode code "VedidazuvUvuvi") and the gold farm
// (mode code "DivuRavi").
#pragma once

#include "engine/json/record.h"

namespace marlow {

enum class SideModeType : int32_t {
    FarmBP = 0,
    FarmGold = 1,
};
ENUM_NAMES(SideModeType, FarmBP, FarmGold)

} // namespace marlow
