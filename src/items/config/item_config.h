// The static definition of an item, in its three forms (any item, gear, and the weapon form every gear entry is read
// as), and the two documents they come from: "Configs/ItemConfig/ResourceItems" and
// "Configs/ItemConfig/EquipmentItems".
#pragma once

#include <tsl/ordered_map.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/stats/stat.h"
#include "engine/json/record.h"
#include "items/equipment_type.h"
#include "items/rarity.h"

namespace marlow {

enum class ItemType : int32_t { Resource = 0, Equipment = 1, Consumable = 2 };
ENUM_NAMES(ItemType, Resource, Equipment, Consumable)

enum class WeaponType : int32_t { Melee = 0, Ranged = 1 };
ENUM_NAMES(WeaponType, Melee, Ranged)

// The attack animation of a weapon; None lets combat choose by WeaponType.
enum class SpineWeaponType : int32_t { None = 0, ShotGun_1 = 1, ShotGun_2 = 2, HandGun = 3, Knife = 4 };
ENUM_NAMES(SpineWeaponType, None, ShotGun_1, ShotGun_2, HandGun, Knife)

// Bag skills that rarity tiers of gear grant at run start.
enum class GearBagSkillType : int32_t { BagSlot = 0, BagCellAttack = 1, BagCellGold = 2 };
ENUM_NAMES(GearBagSkillType, BagSlot, BagCellAttack, BagCellGold)

// Any item: resources, blueprints, keys, tickets and (through the derived forms) gear.
struct ItemConfig {
    // Set from the registry key at load, whatever the document says.
    std::string CodeItem;
    std::string DisplayName;
    std::string Description;
    // Set at load: Resource for the resource document, Equipment for the equipment document.
    marlow::ItemType ItemType = ItemType::Resource;
    // The rarity that rewards of this item get when none is given.
    Rarity RarityBase = Rarity::Common;
    bool SpecialItem = false;
    // Owned units stack in one inventory slot; always false for gear.
    bool Stackable = true;
    // Sprite store key; for blueprints also the inline sprite name of rich text.
    std::string IconId;
    RECORD(CodeItem, DisplayName, Description, ItemType, RarityBase, SpecialItem, Stackable, IconId)

    virtual ~ItemConfig() = default;
};

using StatValues = tsl::ordered_map<StatType, float>;

// One rarity tier's extra buffs of a gear definition.
struct EquipmentRarityStatModifiers {
    StatValues BuffPlayer;
    StatValues BuffWeapon;
    // Keyed by the inventory id of the weapon whose stats get the values.
    tsl::ordered_map<std::string, StatValues> BuffWeaponTarget;
    tsl::ordered_map<GearBagSkillType, float> BuffBag;
    RECORD((BuffPlayer, "Buff_Player"), (BuffWeapon, "Buff_Weapon"), (BuffWeaponTarget, "Buff_WeaponTarget"),
           (BuffBag, "Buff_Bag"))
};

struct ItemEquipmentConfig : ItemConfig {
    marlow::EquipmentType EquipmentType = EquipmentType::Weapon;
    // Kept in the document; the gear stat rules do not read it.
    float multipleStatByLevel = 0;
    // Base stat values by level: entry level-1 holds the value at that level.
    tsl::ordered_map<StatType, std::vector<float>> StatModifiers;
    tsl::ordered_map<Rarity, EquipmentRarityStatModifiers> StatModifiersByRarity;
    RECORD(CodeItem, DisplayName, Description, ItemType, RarityBase, SpecialItem, Stackable, IconId, EquipmentType,
           multipleStatByLevel, StatModifiers, StatModifiersByRarity)
};

// Every entry of the equipment document is read as this form, weapons and other gear alike.
struct ItemWeaponConfig : ItemEquipmentConfig {
    marlow::WeaponType WeaponType = WeaponType::Melee;
    std::string CombatProfileId;
    std::string SkillId;
    SpineWeaponType SpineAttackAnim = SpineWeaponType::None;
    RECORD(CodeItem, DisplayName, Description, ItemType, RarityBase, SpecialItem, Stackable, IconId, EquipmentType,
           multipleStatByLevel, StatModifiers, StatModifiersByRarity, WeaponType, CombatProfileId, SkillId,
           SpineAttackAnim)
};

// The upgrade costs of one equipment slot, by slot level (entry L-1 is the cost of upgrading from level L).
struct GearSlotUpgradeSlotCosts {
    std::vector<int32_t> CostCoinUpgrade;
    std::vector<int32_t> CostBlueprintUpgrade;
    RECORD(CostCoinUpgrade, CostBlueprintUpgrade)
};

// "Configs/ItemConfig/ResourceItems": item code to definition; a null entry is skipped.
using ResourceItemsConfig = tsl::ordered_map<std::string, std::shared_ptr<ItemConfig>>;

// The gear entries of the equipment document: item code to definition; a null entry is skipped.
using GearItemsConfig = tsl::ordered_map<std::string, std::shared_ptr<ItemWeaponConfig>>;

// "Configs/ItemConfig/EquipmentItems".
struct GearItemsFileConfig {
    // Keyed by EquipmentType member names.
    tsl::ordered_map<std::string, GearSlotUpgradeSlotCosts> SlotUpgrade;
    tsl::ordered_map<Rarity, float> TierStatMultipliers;
    GearItemsConfig Items;
    RECORD(SlotUpgrade, TierStatMultipliers, Items)
};

} // namespace marlow
