/*
 * Gives the stat multiplier of a gear rarity, from a loaded table or the built-in defaults.
 */
#include "items/gear/gear_tier_stat_multiplier_table.h"

namespace marlow {

GearTierStatMultiplierTable::Map& GearTierStatMultiplierTable::ByRarity() {
    // Starts with the defaults, so lookups work before Init is called.
    static Map byRarity = CreateDefaultMap();
    return byRarity;
}

void GearTierStatMultiplierTable::Init(const Map& byRarity) {
    // A non-empty map replaces the defaults whole and is not merged: a rarity it leaves out gets
    // 1, not its default.
    ByRarity() = byRarity.empty() ? CreateDefaultMap() : byRarity;
}

float GearTierStatMultiplierTable::GetMultiplier(Rarity rarity) {
    if (rarity == Rarity::None) return 1;
    const Map& table = ByRarity();
    auto found = table.find(rarity);
    // An entry of 0 or below counts as 1, so it cannot wipe out or invert a stat.
    return found != table.end() && found->second > 0 ? found->second : 1;
}

GearTierStatMultiplierTable::Map GearTierStatMultiplierTable::CreateDefaultMap() {
    return {{Rarity::Common, 1.0f},
            {Rarity::Uncommon, 1.4f},
            {Rarity::Rare, 1.5f},
            {Rarity::Epic, 2.0f},
            {Rarity::EpicPlus1, 2.4f},
            {Rarity::EpicPlus2, 2.8f},
            {Rarity::Legendary, 3.36f},
            {Rarity::LegendaryPlus1, 4.03f},
            {Rarity::LegendaryPlus2, 4.84f},
            {Rarity::LegendaryPlus3, 5.81f},
            {Rarity::Mythical, 2.0f}};
}

} // namespace marlow
