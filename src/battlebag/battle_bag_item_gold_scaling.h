// How the player's gold-value stats raise the price of bag items. Results are fractions (0.1 is +10 %).
#pragma once

#include <cstdint>

namespace engine {
class Component;
}

namespace marlow {

enum class StatType : int32_t;

// The run player whose bag holds items (the run controller's PlayerInstance).
using BagOwner = engine::Component;

class BattleBagItemGoldScaling {
public:
    // The leader's value of the stat (its maximum value); 0 without a leader unless the player is the main player,
    // who then reads the profile's effective stats.
    static float GetStatFraction(const BagOwner* player, StatType statType);
    static float GetAllItemsGoldValueFraction(const BagOwner* player);
    static float GetMergedItemsGoldValueFraction(const BagOwner* player);
    // GoldValueItemBag, plus GoldValueMergedItems for tier 2 and above.
    static float GetExtraGoldValueFraction(const BagOwner* player, int itemLevel);
};

} // namespace marlow
