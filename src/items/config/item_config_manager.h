// The registry of item definitions by code (exact, case-sensitive), rebuilt from the two item documents, with the
// random picks over it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "items/config/item_config.h"
#include "items/gear/gear_skill_buff.h"
#include "items/item_data.h"

namespace marlow {

class ItemConfigManager {
public:
    // The recipe size of a merge of identical copies: the upgraded item and two more.
    static constexpr int CountMaterialMerge = 3;

    static ItemConfigManager& Instance();

    // Rebuilds the registry from the loaded documents: every resource entry (type Resource), then every entry of the
    // equipment document's Items (type Equipment, never stackable), which replaces a resource entry of the same code.
    // Null entries are skipped.
    static void Init(const ResourceItemsConfig& resourceItems, const GearItemsConfig& gearItems);
    // Empties the registry, as before the first load.
    static void Clear();

    // Null for an empty or unknown code and before Init.
    static const ItemConfig* GetConfig(std::string_view codeItem);
    // The gear form of a definition, or null.
    static const ItemEquipmentConfig* GetEquipmentConfig(std::string_view codeItem);
    // A definition at a uniformly drawn position, or null when the registry is empty.
    static const ItemConfig* GetRandomConfig();
    // One equipment code from the shared random source, or empty when the registry holds no gear.
    static std::string GetRandomEquipmentCode();
    // The definition's base rarity, Common without a definition.
    static Rarity GetRarityBase(std::string_view codeItem);
    // Every registered code in registry order.
    static std::vector<std::string> Codes();

    // Upgrade costs of the slot of a gear item's type at the slot's current level; 0 for anything else.
    static int GetCostGoldUpgrade(const ItemData* item);
    static int GetCostCoinUpgrade(const ItemData* item) { return GetCostGoldUpgrade(item); }
    static int GetCostBlueprintUpgrade(const ItemData* item);
    static int GetCostShardUpgrade(const ItemData* item) { return GetCostBlueprintUpgrade(item); }
    // The length of the slot's coin list, 0 for non-gear.
    static int GetMaxLevel(const ItemData* item);
    static bool IsMaxLevel(const ItemData* item);

    // ---- upgrading a worn item's slot by one level, for coins and that slot's blueprints
    // False unless the item is worn, its slot has a next level and the player can pay (amounts truncated).
    static bool CanUpgradeItem(const ItemData* item);
    // Re-checks CanUpgradeItem itself. The caller takes the item's modifiers off before and puts them back after.
    static void UpgradeItem(const ItemData* item);

    // ---- gear stats; "rarity" is the item's effective rarity
    using RarityTable = tsl::ordered_map<Rarity, EquipmentRarityStatModifiers>;
    // Entry level-1 of each stat's array (the first below 1, the last past the end, 0 for an empty array); empty
    // for no definition or a level below 1.
    static StatValues GetBaseStatModifiersAtLevel(const ItemEquipmentConfig* config, int level);
    // Each value times the tier's multiplier, rounded up (the product taken in single precision); a multiplier of
    // 1 leaves the fractions.
    static void ApplyTierMultiplierToBaseStats(StatValues& stats, Rarity rarity);
    // The base stats at that level and tier (the tooltip shows them); empty for a code that is not gear.
    static StatValues GetMultipleStatByLevel(std::string_view codeItem, int level, Rarity rarity);
    // What a worn item adds to the player's stats: scaled base stats and every tier's Buff_Player up to its own,
    // skill stats left out.
    static StatValues GetPlayerStatModifiersItem(const ItemData* item);
    // What a worn item adds to every weapon's stats: every tier's Buff_Weapon up to its own.
    static StatValues GetWeaponStatModifiersItem(const ItemData* item);
    static void AccumulatePlayerRarityBuffs(const RarityTable& table, Rarity rarity, StatValues& into);
    static void AccumulateGlobalWeaponRarityBuffs(const RarityTable& table, Rarity rarity, StatValues& into);
    // What a worn item adds to one weapon (Buff_WeaponTarget under the weapon's inventory id).
    static StatValues GetWeaponTargetStatModifiersItem(const ItemData* item, std::string_view weaponInventoryId);
    // Summed over the worn items.
    static StatValues GetEquippedWeaponTargetStatModifiers(std::string_view weaponInventoryId);
    // The item's share of one skill, or none when no tier up to its own names it.
    static std::optional<GearSkillBuffEntry> GetSkillBuffEntry(const ItemData* item, GearSkillBuffType buffType);
};

} // namespace marlow
