// The registry of item definitions by code (exact, case-sensitive), rebuilt from the two item documents, with the
// random picks over it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "items/config/item_config.h"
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
};

} // namespace marlow
