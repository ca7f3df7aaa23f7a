// One chest of the chest table "Configs/ChestConfigs", as far as the profile reads it: the resource code of its keys.
#pragma once

#include <string>

#include "engine/json/record.h"

namespace marlow {

struct ChestConfig {
    // The resource code of this chest's keys ("ChestKey" or "ChestKey_" + a name); empty for a chest without keys.
    std::string KeyResourceCode;
    // TODO(offers): the chest's reward tiers, rates, guaranteed tiers, prices and daily limits.
    RECORD(KeyResourceCode)
};

} // namespace marlow
