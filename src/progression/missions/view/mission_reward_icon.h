// Which of a mission's rewards its card shows, and that reward's picture: a chest before gold, gold before the rest.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "items/reward_data.h"

namespace marlow::mission_reward_icon {

// A Resource reward of "Gold", "Coin" or "Shard".
bool IsGoldReward(const RewardData& reward);
// The first chest, else the first gold reward, else the first reward; null for none.
const RewardData* SelectDisplayReward(const std::vector<RewardData>& rewards);
// A picture path; empty when there is none.
std::string GetRewardIconSprite(const RewardData& reward);
// The picture of the bag item presenting the chest type (ignoring case); empty for an unknown type.
std::string ResolveChestIcon(std::string_view chestTypeId);

} // namespace marlow::mission_reward_icon
