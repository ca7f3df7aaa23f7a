/*
 * Scans the bag and the worn gear once, then answers readiness from the counts. The constructor
 * fills per-group counts and id sets; IsMergeReady picks a path by the item's tier and by whether
 * it is worn. Counting relies on positive instance ids, so targets without one are passed on to
 * the live inventory.
 */
#include "items/merge/merge_readiness_snapshot.h"

#include "items/equipment/equipment.h"
#include "items/inventory/inventory.h"

namespace marlow {

using Rules = ItemMergeRules;

MergeReadinessSnapshot::MergeReadinessSnapshot(Inventory& inventory) : _inventory(&inventory) {
    _need = Inventory::ItemsPerRarityMerge();
    std::set<int> unequippedSeen;
    for (const ItemDataPtr& slot : inventory.slots()) {
        if (!slot) continue;
        const ItemData* item = slot.get();
        const int id = item->itemInstanceId;
        if (id > 0) _bagInstanceIds.insert(id);
        if (!item->guiID.empty()) _bagGuiIds.insert(item->guiID);
        // The sets below tell items apart by id, so an item without one is recorded for IsInBag
        // only.
        if (id <= 0) continue;
        const bool equipped = IsEquipped(item);
        // Ids are kept rather than a number, so that a repeated id counts once and a target can
        // later be recognised among its own materials.
        if (!equipped && (Rules::IsTierMaterial(item, Rarity::Epic) || Rules::IsTierMaterial(item, Rarity::Legendary)))
            if (auto type = Rules::GetGearType(item)) _unequippedTierMaterialIds[{item->Rarity(), *type}].insert(id);
        if (Rules::IsEligibleForMerge(item)) {
            const Key key = Rules::GetMergeGroupKey(item);
            // This count takes in worn pieces that also lie in the slots; the next one leaves them
            // out.
            if (_bagEligibleInstanceIds.insert(id).second) Increment(_bagCountByGroup, key);
            if (!equipped && unequippedSeen.insert(id).second) Increment(_autoCountByGroup, key);
        }
    }
    if (const Equipment* equipment = inventory.EquipmentHolder())
        for (const ItemDataPtr& worn : equipment->GetListEquipped())
            if (worn && Rules::IsEligibleForMerge(worn.get()))
                _equippedByGroup[Rules::GetMergeGroupKey(worn.get())].push_back(worn);
}

// Asks the live inventory, unlike the stored counts, so the inventory must outlive the snapshot.
bool MergeReadinessSnapshot::IsEquipped(const ItemData* item) const { return _inventory->IsEquipped(item); }

bool MergeReadinessSnapshot::IsInBag(const ItemData* item) const {
    if (!item) return false;
    if (item->itemInstanceId > 0) return _bagInstanceIds.contains(item->itemInstanceId);
    return !item->guiID.empty() && _bagGuiIds.contains(item->guiID);
}

int MergeReadinessSnapshot::CountTierMaterialsFor(const ItemData* target) const {
    if (!target) return 0;
    if (target->itemInstanceId < 1) return _inventory->CountManualMergeMaterialsFor(target);
    const auto type = Rules::GetGearType(target);
    if (!type) return 0;
    auto found = _unequippedTierMaterialIds.find({Rules::GetMaterialTier(target->Rarity()), *type});
    if (found == _unequippedTierMaterialIds.end()) return 0;
    const int count = static_cast<int>(found->second.size());
    // With three unworn plain Epic weapons, one of them as target has 2 materials, while an Epic
    // +1 weapon, not being in the set, has 3.
    return found->second.contains(target->itemInstanceId) ? count - 1 : count;
}

// The key must be the target's own group key: the target is subtracted on the strength of its id
// alone, and another group's count would come out one short.
int MergeReadinessSnapshot::CountMaterialsFor(const ItemData* target, const Key& key) const {
    if (!target) return 0;
    if (target->itemInstanceId < 1) return _inventory->CountManualMergeMaterialsFor(target);
    auto found = _bagCountByGroup.find(key);
    const int count = found == _bagCountByGroup.end() ? 0 : found->second;
    return _bagEligibleInstanceIds.contains(target->itemInstanceId) ? count - 1 : count;
}

bool MergeReadinessSnapshot::IsMergeReady(const ItemData* item) const {
    if (!Rules::IsEligibleForMerge(item) || _need <= 0) return false;
    const Rarity tier = item->Rarity();
    if (Rules::UsesTierMaterial(tier)) return CountTierMaterialsFor(item) >= Rules::GetMaterialCount(tier);

    const bool hasHolder = _inventory->EquipmentHolder() != nullptr;
    const bool equipped = IsEquipped(item);
    const Key key = Rules::GetMergeGroupKey(item);
    if (auto found = _autoCountByGroup.find(key);
        !equipped && Rules::IsEligibleForAutoMerge(item) && found != _autoCountByGroup.end()) {
        // The unworn count includes the item itself, hence the extra one: 2 materials need 3
        // copies.
        if (found->second >= Rules::GetMaterialCount(tier) + 1) return true;
        // Without an equipment holder there is no worn copy to upgrade, so the bag's copies were
        // the only chance.
        if (!hasHolder) return false;
    } else if (!hasHolder) {
        return false;
    }

    const int count = Rules::GetMaterialCount(tier);
    // A count of zero would let the comparisons below pass with no copies at all.
    if (count <= 0) return false;
    if (equipped) return CountMaterialsFor(item, key) >= count;
    auto worn = _equippedByGroup.find(key);
    if (worn == _equippedByGroup.end()) return false;
    // An unworn item is also ready when it can feed a worn copy: with 2 materials needed, two bag
    // copies fall short of 3 but suffice for a worn piece outside the slots.
    for (const ItemDataPtr& equippedItem : worn->second)
        if (CountMaterialsFor(equippedItem.get(), key) >= count) return true;
    return false;
}

} // namespace marlow
