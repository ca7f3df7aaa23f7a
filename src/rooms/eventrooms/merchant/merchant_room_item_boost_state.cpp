/*
 * Boosts are stored as percents and only turned into fractions on reading.
 */
#include "rooms/eventrooms/merchant/merchant_room_item_boost_state.h"

namespace marlow {

// Two boosts of 20 for one id are stored as 40 and read as 0.4; they add, not multiply.
void MerchantRoomItemBoostState::ApplyBoost(std::string_view itemId, float percent) {
    if (itemId.empty() || percent <= 0) return;
    auto it = percents_.find(itemId);
    if (it == percents_.end())
        percents_.emplace(std::string(itemId), percent);
    else
        it->second += percent;
}

float MerchantRoomItemBoostState::GetBoostFraction(std::string_view itemId) const {
    if (itemId.empty()) return 0;
    auto it = percents_.find(itemId);
    return it == percents_.end() ? 0 : it->second / 100.0f;
}

} // namespace marlow
