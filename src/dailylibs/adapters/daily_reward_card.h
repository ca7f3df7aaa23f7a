// The reward cards of the daily tasks, the daily reward and the seven-day challenge: the game's gear card with the
// amount written on it, so that a day of 30 gems reads "x30" and not just a gem.
#pragma once

#include <string_view>

namespace engine {
class Node;
}

namespace marlow {

struct RewardData;

namespace DailyRewardCard {
// Fills the gear card inside the view; false when the view holds none or there is no reward. An amount above one
// is shown for every kind of reward; the card itself writes it only for gold.
bool Bind(engine::Node* view, const RewardData* reward, double quantity, std::string_view frameKey,
          std::string_view iconId);
} // namespace DailyRewardCard

} // namespace marlow
