// The collection's catalogue: the bag items of each category, in display order, each with the gems its five tiers
// pay when claimed and how its icon sits on the collection screen.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/json/record.h"

namespace marlow {

enum class CollectionItemCategory : int32_t { None = 0, Weapon = 1, Valuable = 2, PassiveGear = 3 };
ENUM_NAMES(CollectionItemCategory, None, Weapon, Valuable, PassiveGear)

enum class CollectionTierState : int32_t { Locked = 0, Claimable = 1, Claimed = 2 };
ENUM_NAMES(CollectionTierState, Locked, Claimable, Claimed)

struct CollectionConfig {
    static constexpr int TierCount = 5;

    struct ItemEntry {
        // The bag item id without its tier: tier t is the bag item CodeName + "_" + t.
        std::string CodeName;
        // Gems for claiming tiers 1 to 5; exactly five once the document is normalised.
        std::vector<int32_t> GemRewards = std::vector<int32_t>(TierCount);
        float IconScale = 1;
        // Degrees; without it each tier's own icon rotation is used.
        std::optional<float> IconRotation;
        RECORD(CodeName, GemRewards, IconScale, IconRotation)

        // 0 or less counts as 1.
        float GetIconScale() const { return IconScale > 0 ? IconScale : 1; }
        // The tier's gems (negative as 0); 0 outside 1..the reward count.
        int GetGemReward(int tier) const;
    };

    std::vector<ItemEntry> Weapons;
    std::vector<ItemEntry> Valuables;
    std::vector<ItemEntry> PassiveGears;
    RECORD(Weapons, Valuables, PassiveGears)

    // Five gem rewards for every entry, and the lookup by code name; a duplicate code is logged and the first kept.
    void NormalizeAfterLoad();
    // The category's list; empty for None or any other value.
    const std::vector<ItemEntry>& GetItems(CollectionItemCategory category) const;
    bool TryGetItem(std::string_view codeName, const ItemEntry*& entry, CollectionItemCategory& category) const;

private:
    void BuildLookup() const;
    // By position, so that a copied catalogue never points into another one's lists.
    struct Found {
        CollectionItemCategory Category;
        size_t Index;
    };
    mutable std::optional<tsl::ordered_map<std::string, Found>> lookup_;
};

} // namespace marlow
