// The gear tier ladder and everything derived from a rarity: the next tier, the plus number, the visual tier, tier
// names, the tier-level and frame-colour mappings, and the colours and frames the screens draw.
#pragma once

#include <glm/glm.hpp>

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "items/rarity.h"

namespace marlow {

class RaritySetUp {
public:
    static constexpr std::array<Rarity, 10> GearTierLadder = {
        Rarity::Common,    Rarity::Uncommon,  Rarity::Rare,           Rarity::Epic,           Rarity::EpicPlus1,
        Rarity::EpicPlus2, Rarity::Legendary, Rarity::LegendaryPlus1, Rarity::LegendaryPlus2, Rarity::LegendaryPlus3};
    // Index = tier level 0 to 5.
    static constexpr std::array<Rarity, 6> TierRarities = {Rarity::Common, Rarity::Uncommon,  Rarity::Rare,
                                                           Rarity::Epic,   Rarity::Legendary, Rarity::Mythical};

    static std::span<const Rarity> GearTiers() { return GearTierLadder; }

    // The ladder entry after the rarity; None off the ladder and after its last entry.
    static Rarity NextGearTier(Rarity rarity);
    static int GetPlusTier(Rarity rarity);
    // Epic for the Epic plus tiers, Legendary for the Legendary plus tiers, the rarity itself otherwise.
    static Rarity GetVisualRarity(Rarity rarity);
    // "Great" for Uncommon, "Epic +1" and the like for plus tiers, otherwise the member's name.
    static std::string GetGearDisplayName(Rarity rarity);
    static std::string GetGearLocalizedName(Rarity rarity);
    // The text key of a visual tier ("rarity_great" for Uncommon), or empty.
    static std::string_view RarityLocKey(Rarity rarity);
    // Clamped to 0..5.
    static Rarity FromTierLevel(int level);
    // "gray", "green", "blue", "purple", "yellow" (trimmed, any case); None otherwise.
    static Rarity FromFrameColorKey(std::string_view key);
    // ---- what the screens draw, from the sprite store's record of the rarity (or of its visual tier).
    // Pictures are resource paths, empty for none; colours are white without a record.
    // Six hexadecimal digits for rich-text colour tags; "FFFFFF" for None and without a record.
    static std::string GetRarityHexColor(Rarity rarity);
    static glm::vec4 GetRarityColor(Rarity rarity);
    static std::string GetRarityFrame(Rarity rarity);
    static std::string GetRarityBG(Rarity rarity);
    static std::string GetInventoryLevelFrame(Rarity rarity);
    static std::string GetInventoryTypeFrame(Rarity rarity);
    // The empty-slot box for None.
    static std::string GetInventoryGearBox(Rarity rarity);
    static std::string GetAfkRewardFrame(Rarity rarity);
    // Gear: its inventory box, else the Common box; anything else: the general tier frame.
    static std::string GetRewardItemFrame(Rarity rarity, bool isEquipment);

    // Whether the code's definition is gear.
    static bool IsEquipmentItem(std::string_view itemCode);
};

} // namespace marlow
