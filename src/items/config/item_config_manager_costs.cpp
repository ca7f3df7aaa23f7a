/*
 * Finds an item's upgrade price and slot cap by going from its code to its gear definition and
 * from there to the equipment type. The level comes from the slot and not from the item record, so
 * two items of one type cost the same to upgrade. A null or non-gear item gets 0 from the number
 * queries and false from the maximum check.
 */
#include "items/config/item_config_manager.h"
#include "items/gear/gear_slot_upgrade_config_table.h"
#include "items/gear/gear_slot_upgrade_service.h"

namespace marlow {

namespace {
const ItemEquipmentConfig* GearOf(const ItemData* item) {
    return item ? ItemConfigManager::GetEquipmentConfig(item->codeItem) : nullptr;
}
} // namespace

int ItemConfigManager::GetCostGoldUpgrade(const ItemData* item) {
    const ItemEquipmentConfig* gear = GearOf(item);
    if (!gear) return 0;
    return GearSlotUpgradeConfigTable::GetCostCoin(gear->EquipmentType,
                                                   GearSlotUpgradeService::GetSlotLevel(gear->EquipmentType));
}

int ItemConfigManager::GetCostBlueprintUpgrade(const ItemData* item) {
    const ItemEquipmentConfig* gear = GearOf(item);
    if (!gear) return 0;
    return GearSlotUpgradeConfigTable::GetCostBlueprint(gear->EquipmentType,
                                                        GearSlotUpgradeService::GetSlotLevel(gear->EquipmentType));
}

int ItemConfigManager::GetMaxLevel(const ItemData* item) {
    const ItemEquipmentConfig* gear = GearOf(item);
    return gear ? GearSlotUpgradeConfigTable::GetMaxSlotLevel(gear->EquipmentType) : 0;
}

bool ItemConfigManager::IsMaxLevel(const ItemData* item) {
    const ItemEquipmentConfig* gear = GearOf(item);
    if (!gear) return false;
    int max = GearSlotUpgradeConfigTable::GetMaxSlotLevel(gear->EquipmentType);
    // With a maximum of 0, level 0 would already satisfy the comparison, so such a slot is
    // reported as not maxed.
    return max > 0 && GearSlotUpgradeService::GetSlotLevel(gear->EquipmentType) >= max;
}

} // namespace marlow
