/*
 * Decides which gear can rise a tier and what it consumes. The checks build on each other:
 * mergeable gear, then eligible (a next tier exists), then a material test that splits by the
 * target's tier into identical copies or plain pieces of one slot. The functions hold no state and
 * judge by effective rarity, so a record without its own rarity counts at its definition's base
 * tier.
 */
#include "items/merge/item_merge_rules.h"

#include <functional>

#include "items/config/item_config.h"
#include "items/config/item_config_manager.h"
#include "items/rarity_set_up.h"

namespace marlow {

size_t ItemMergeRules::MergeGroupKey::Hash::operator()(const MergeGroupKey& key) const {
    // 32-bit wrapping arithmetic, so that the value is the same on every device.
    uint32_t hash = static_cast<uint32_t>(std::hash<std::string>{}(key.VariantCode));
    hash = (hash * 397u) ^ static_cast<uint32_t>(key.Tier);
    hash = (hash * 397u) ^ static_cast<uint32_t>(key.GearType);
    return hash;
}

bool ItemMergeRules::IsMergeableGear(const ItemData* item) {
    if (!item || item->codeItem.empty()) return false;
    const ItemConfig* config = item->ConfigItem();
    if (!config || config->Stackable || config->ItemType != ItemType::Equipment) return false;
    return item->Rarity() != Rarity::None;
}

bool ItemMergeRules::IsEligibleForMerge(const ItemData* item) {
    return IsMergeableGear(item) && !IsAtMaxMergeTier(item->Rarity());
}

// The second test drops Epic, Epic +1 and the Legendary steps, whose materials are chosen by tier
// and slot.
bool ItemMergeRules::IsEligibleForAutoMerge(const ItemData* item) {
    return IsEligibleForMerge(item) && CanUseEquippedAsMaterial(item->Rarity());
}

bool ItemMergeRules::IsAtMaxMergeTier(Rarity rarity) { return RaritySetUp::NextGearTier(rarity) == Rarity::None; }

// Counts what is consumed, without the upgraded item. Legendary +2 needs 2 pieces, a recipe of 3
// in all.
int ItemMergeRules::GetMaterialCount(Rarity tier) {
    switch (tier) {
    case Rarity::Epic:
    case Rarity::EpicPlus2:
    case Rarity::Legendary:
    case Rarity::LegendaryPlus1:
        return 1;
    case Rarity::LegendaryPlus2:
        return 2;
    default:
        // Common, Uncommon, Rare and Epic +1: the upgraded item and the rest of a recipe of identical size.
        return ItemConfigManager::CountMaterialMerge - 1;
    }
}

Rarity ItemMergeRules::GetMaterialTier(Rarity tier) {
    switch (tier) {
    case Rarity::Epic:
    case Rarity::EpicPlus1:
        return Rarity::Epic;
    case Rarity::Legendary:
    case Rarity::LegendaryPlus1:
    case Rarity::LegendaryPlus2:
        return Rarity::Legendary;
    default:
        return Rarity::None;
    }
}

bool ItemMergeRules::UsesTierMaterial(Rarity tier) { return GetMaterialTier(tier) != Rarity::None; }

std::optional<EquipmentType> ItemMergeRules::GetGearType(const ItemData* item) {
    if (!item) return std::nullopt;
    // The cast of a null definition is null too, so an unknown code gives no type.
    if (const auto* gear = dynamic_cast<const ItemEquipmentConfig*>(item->ConfigItem())) return gear->EquipmentType;
    return std::nullopt;
}

ItemMergeRules::MergeGroupKey ItemMergeRules::GetMergeGroupKey(const ItemData* item) {
    if (!item || item->codeItem.empty()) return {};
    // Anything without a gear type is keyed as Weapon, so equal keys alone do not prove that two
    // items can merge; ShareMergeGroup checks eligibility first.
    return {item->codeItem, item->Rarity(), GetGearType(item).value_or(EquipmentType::Weapon)};
}

bool ItemMergeRules::ShareMergeGroup(const ItemData* a, const ItemData* b) {
    return a && b && IsEligibleForMerge(a) && IsEligibleForMerge(b) && GetMergeGroupKey(a) == GetMergeGroupKey(b);
}

bool ItemMergeRules::IsTierMaterial(const ItemData* item, Rarity materialTier) {
    return IsMergeableGear(item) && item->Rarity() == materialTier;
}

// Neither worn state nor identity is looked at: a plain Epic target passes as its own material, so
// a caller that counts or picks materials must leave the target out.
bool ItemMergeRules::CanBeMaterialFor(const ItemData* material, const ItemData* target) {
    if (!material || !target || !IsEligibleForMerge(target)) return false;
    const Rarity tier = target->Rarity();
    // An Epic +1 weapon takes a plain Epic weapon of any code, but not another Epic +1.
    if (UsesTierMaterial(tier))
        return IsTierMaterial(material, GetMaterialTier(tier)) && GetGearType(material) == GetGearType(target);
    return ShareMergeGroup(material, target);
}

} // namespace marlow
