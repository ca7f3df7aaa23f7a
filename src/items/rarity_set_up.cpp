/*
 * Derives tier order, plus numbers, names and mappings from a rarity. Plus tiers are split in two,
 * the visual rarity and the plus number, and the display name joins them again. Order comes from
 * the ladder and level tables, not from the enum's numbers.
 */
#include "items/rarity_set_up.h"

#include <algorithm>
#include <cctype>

#include "items/config/item_config_manager.h"

namespace marlow {

Rarity RaritySetUp::NextGearTier(Rarity rarity) {
    auto found = std::find(GearTierLadder.begin(), GearTierLadder.end(), rarity);
    // The first test must come first, since stepping past end() is invalid. Epic (3) leads to Epic
    // +1 (7); Legendary +3 has no successor.
    if (found == GearTierLadder.end() || found + 1 == GearTierLadder.end()) return Rarity::None;
    return *(found + 1);
}

int RaritySetUp::GetPlusTier(Rarity rarity) {
    switch (rarity) {
    case Rarity::EpicPlus1:
    case Rarity::LegendaryPlus1:
        return 1;
    case Rarity::EpicPlus2:
    case Rarity::LegendaryPlus2:
        return 2;
    case Rarity::LegendaryPlus3:
        return 3;
    default:
        return 0;
    }
}

Rarity RaritySetUp::GetVisualRarity(Rarity rarity) {
    switch (rarity) {
    case Rarity::EpicPlus1:
    case Rarity::EpicPlus2:
        return Rarity::Epic;
    case Rarity::LegendaryPlus1:
    case Rarity::LegendaryPlus2:
    case Rarity::LegendaryPlus3:
        return Rarity::Legendary;
    default:
        return rarity;
    }
}

std::string RaritySetUp::GetGearDisplayName(Rarity rarity) {
    // A plus tier reads as its base rarity and the tier: "Epic +1".
    const Rarity visual = GetVisualRarity(rarity);
    std::string name = visual == Rarity::Uncommon ? std::string("Great") : std::string(engine::EnumName(visual));
    if (const int tier = GetPlusTier(rarity); tier > 0) name += " +" + std::to_string(tier);
    return name;
}

// Plus tiers have no key of their own and give an empty one, so reduce them with GetVisualRarity
// first.
std::string_view RaritySetUp::RarityLocKey(Rarity rarity) {
    switch (rarity) {
    case Rarity::Common:
        return "rarity_common";
    case Rarity::Uncommon:
        return "rarity_great";
    case Rarity::Rare:
        return "rarity_rare";
    case Rarity::Epic:
        return "rarity_epic";
    case Rarity::Legendary:
        return "rarity_legendary";
    case Rarity::Mythical:
        return "rarity_mythical";
    default:
        return {};
    }
}

Rarity RaritySetUp::FromTierLevel(int level) {
    // The size is made signed before the subtraction so that negative levels clamp properly: -1
    // gives Common, 4 gives Legendary and 9 gives Mythical.
    return TierRarities[static_cast<size_t>(std::clamp(level, 0, static_cast<int>(TierRarities.size()) - 1))];
}

Rarity RaritySetUp::FromFrameColorKey(std::string_view key) {
    // Trimming only narrows the view, and a blank key ends up empty and matches nothing. The cast
    // matters because isspace is undefined for negative char values.
    while (!key.empty() && std::isspace(static_cast<unsigned char>(key.front())))
        key.remove_prefix(1);
    while (!key.empty() && std::isspace(static_cast<unsigned char>(key.back())))
        key.remove_suffix(1);
    using engine::detail::EqualsIgnoringCase;
    if (EqualsIgnoringCase(key, "gray")) return Rarity::Common;
    if (EqualsIgnoringCase(key, "green")) return Rarity::Uncommon;
    if (EqualsIgnoringCase(key, "blue")) return Rarity::Rare;
    if (EqualsIgnoringCase(key, "purple")) return Rarity::Epic;
    if (EqualsIgnoringCase(key, "yellow")) return Rarity::Legendary;
    return Rarity::None;
}

bool RaritySetUp::IsEquipmentItem(std::string_view itemCode) {
    return !itemCode.empty() && ItemConfigManager::GetEquipmentConfig(itemCode) != nullptr;
}

} // namespace marlow
