// A throw-away view of which gear is ready to merge, taken once per refresh of the merge tab so that sorting and
// every card's badge answer from maps and sets instead of rescanning the bag. Stale after any change.
#pragma once

#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "items/equipment_type.h"
#include "items/item_data.h"
#include "items/merge/item_merge_rules.h"

namespace marlow {

class Inventory;

class MergeReadinessSnapshot {
public:
    using Key = ItemMergeRules::MergeGroupKey;
    using KeyCounts = std::unordered_map<Key, int, Key::Hash>;

    explicit MergeReadinessSnapshot(Inventory& inventory);

    bool IsMergeReady(const ItemData* item) const;
    // Whether the item lies in the bag's slots (by instance id, else by display id).
    bool IsInBag(const ItemData* item) const;
    // Unworn plain Epic or Legendary pieces of the target's slot, the target itself left out.
    int CountTierMaterialsFor(const ItemData* target) const;
    // Eligible bag copies of the key, the target itself left out.
    int CountMaterialsFor(const ItemData* target, const Key& key) const;

    static void Increment(KeyCounts& map, const Key& key) { ++map[key]; }

private:
    bool IsEquipped(const ItemData* item) const;

    Inventory* _inventory;
    int _need = 0;
    KeyCounts _autoCountByGroup;
    std::map<std::pair<Rarity, EquipmentType>, std::set<int>> _unequippedTierMaterialIds;
    KeyCounts _bagCountByGroup;
    std::set<int> _bagEligibleInstanceIds;
    std::unordered_map<Key, std::vector<ItemDataPtr>, Key::Hash> _equippedByGroup;
    std::set<int> _bagInstanceIds;
    std::set<std::string> _bagGuiIds;
};

} // namespace marlow
