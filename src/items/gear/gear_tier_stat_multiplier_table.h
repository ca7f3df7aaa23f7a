// How much stronger each rarity tier makes a gear item's base stats: the tier's multiplier, from the equipment
// document's "TierStatMultipliers" (a non-empty map replaces the defaults whole).
#pragma once

#include <tsl/ordered_map.h>

#include "items/rarity.h"

namespace marlow {

class GearTierStatMultiplierTable {
public:
    using Map = tsl::ordered_map<Rarity, float>;

    // A copy of a non-empty map, else the defaults.
    static void Init(const Map& byRarity);
    // 1 for None, and for a rarity that the table lacks or gives no positive value.
    static float GetMultiplier(Rarity rarity);
    // Common 1 up to LegendaryPlus3 5.81, and Mythical 2.
    static Map CreateDefaultMap();

private:
    static Map& ByRarity();
};

} // namespace marlow
