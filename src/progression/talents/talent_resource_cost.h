// One resource price of a talent upgrade: which resource and how much.
#pragma once

#include <cstdint>

#include "engine/json/record.h"
#include "items/game_resource_type.h"

namespace marlow {

struct TalentResourceCost {
    GameResourceType ResourceType = GameResourceType::Coin;
    int32_t Amount = 0;
    RECORD(ResourceType, Amount)
};

} // namespace marlow
