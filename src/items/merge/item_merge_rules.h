// The rules of raising gear one tier by merging: which items take part, which items are materials for which target,
// how many a target needs, and whether worn gear may be used up. A target of Common, Uncommon, Rare or Epic +2 eats
// identical copies (same code, tier and slot); one of the Epic and Legendary steps eats any plain Epic or Legendary
// piece of its own slot, never a worn one.
//
//     if (ItemMergeRules::CanBeMaterialFor(candidate.get(), target.get())) ...
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "items/equipment_type.h"
#include "items/item_data.h"
#include "items/rarity.h"

namespace marlow {

class ItemMergeRules {
public:
    static constexpr Rarity MaxMergeTier = Rarity::LegendaryPlus3;

    // Equal keys mean identical copies; the key of a missing item or an item without a code is all default.
    struct MergeGroupKey {
        std::string VariantCode;
        Rarity Tier = Rarity::Common;
        EquipmentType GearType = EquipmentType::Weapon;

        bool operator==(const MergeGroupKey&) const = default;
        struct Hash {
            size_t operator()(const MergeGroupKey& key) const;
        };
    };

    // Present, with a code, a gear definition that does not stack, and an effective tier.
    static bool IsMergeableGear(const ItemData* item);
    static bool IsEligibleForMerge(const ItemData* item);
    // The tiers that merge identical copies and may use worn ones: Common, Uncommon, Rare and Epic +2.
    static bool IsEligibleForAutoMerge(const ItemData* item);
    // No next tier: the ladder's top, Mythical, None and anything off the ladder.
    static bool IsAtMaxMergeTier(Rarity rarity);

    // ---- by the target's current tier
    static int GetMaterialCount(Rarity tier);
    static int GetRecipeItemCount(Rarity tier) { return GetMaterialCount(tier) + 1; }
    // Epic for the Epic steps, Legendary for the Legendary steps, None otherwise.
    static Rarity GetMaterialTier(Rarity tier);
    static bool UsesTierMaterial(Rarity tier);
    static bool CanUseEquippedAsMaterial(Rarity tier) { return !UsesTierMaterial(tier); }

    static std::optional<EquipmentType> GetGearType(const ItemData* item);
    static MergeGroupKey GetMergeGroupKey(const ItemData* item);
    static bool ShareMergeGroup(const ItemData* a, const ItemData* b);
    // Mergeable gear of exactly that tier (a plus tier is not material).
    static bool IsTierMaterial(const ItemData* item, Rarity materialTier);
    static bool CanBeMaterialFor(const ItemData* material, const ItemData* target);
};

} // namespace marlow
