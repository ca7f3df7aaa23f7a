/*
 * Answers catalogue queries by category and by code name. NormalizeAfterLoad evens out the gem
 * lists and builds the lookup, which stores category and position; TryGetItem turns these back
 * into an entry. Code that changes the lists afterwards must normalise again, or the stored
 * positions may no longer fit.
 */
#include "progression/collection/collection_config.h"

#include <algorithm>

#include "engine/core/log.h"

namespace marlow {

int CollectionConfig::ItemEntry::GetGemReward(int tier) const {
    if (tier < 1 || tier > static_cast<int>(GemRewards.size())) return 0;
    // Tiers count from 1 and the list from 0: tier 3 reads index 2.
    return std::max(GemRewards[static_cast<size_t>(tier - 1)], 0);
}

const std::vector<CollectionConfig::ItemEntry>& CollectionConfig::GetItems(CollectionItemCategory category) const {
    static const std::vector<ItemEntry> none;
    switch (category) {
    case CollectionItemCategory::Weapon:
        return Weapons;
    case CollectionItemCategory::Valuable:
        return Valuables;
    case CollectionItemCategory::PassiveGear:
        return PassiveGears;
    default:
        return none;
    }
}

void CollectionConfig::NormalizeAfterLoad() {
    // Pads short lists with 0 and cuts long ones: {10, 20} becomes {10, 20, 0, 0, 0}. Entries
    // without a code name are left as they are.
    for (auto* list : {&Weapons, &Valuables, &PassiveGears})
        for (ItemEntry& entry : *list)
            if (!entry.CodeName.empty()) entry.GemRewards.resize(TierCount, 0);
    lookup_.reset();
    BuildLookup();
}

void CollectionConfig::BuildLookup() const {
    lookup_.emplace();
    for (const CollectionItemCategory category :
         {CollectionItemCategory::Weapon, CollectionItemCategory::Valuable, CollectionItemCategory::PassiveGear}) {
        const std::vector<ItemEntry>& items = GetItems(category);
        for (size_t index = 0; index < items.size(); ++index) {
            const std::string& code = items[index].CodeName;
            if (code.empty()) continue;
            if (lookup_->contains(code)) {
                engine::Log::Error("[Collection] Duplicate code name in CollectionConfig: {}", code);
                continue;
            }
            lookup_->emplace(code, Found{category, index});
        }
    }
}

bool CollectionConfig::TryGetItem(std::string_view codeName, const ItemEntry*& entry,
                                  CollectionItemCategory& category) const {
    entry = nullptr;
    category = CollectionItemCategory::None;
    // Builds the lookup on first use for a catalogue that was never normalised.
    if (!lookup_) BuildLookup();
    const auto found = lookup_->find(std::string(codeName));
    if (found == lookup_->end()) return false;
    const std::vector<ItemEntry>& items = GetItems(found->second.Category);
    if (found->second.Index >= items.size()) return false;
    // Points into the catalogue's own list, so it holds only while that list stays unchanged.
    entry = &items[found->second.Index];
    category = found->second.Category;
    return true;
}

} // namespace marlow
