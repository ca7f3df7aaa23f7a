// One chest opening that was granted but not yet presented; kept in the profile so that it is shown after a restart.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/json/record.h"
#include "items/reward_data.h"

namespace marlow {

class RewardFlyHold;

struct PendingChestOpenData {
    std::string ChestId;
    // Multiplier of the opening, at least 1.
    int32_t Mult = 1;
    // The rolled rewards, already granted.
    std::vector<RewardData> Rewards;
    RECORD(ChestId, Mult, Rewards)
    // The resource-bar amounts held back while the opening is presented; in memory only, never saved.
    std::shared_ptr<RewardFlyHold> Hold;
};

} // namespace marlow
