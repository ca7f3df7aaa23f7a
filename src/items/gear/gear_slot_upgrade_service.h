// Gear levels belong to the six equipment slots, not to the items: every gear item of a slot's type, worn or in the
// bag, carries the slot's level. Slot levels live in the profile (PlayerData.GearSlotLevels).
#pragma once

#include "engine/core/event.h"
#include "items/equipment_type.h"
#include "items/item_data.h"

namespace marlow {

class PlayerData;

class GearSlotUpgradeService {
public:
    // At least 1: a missing key or a stored value below 2 reads as 1 (also without a profile).
    static int GetSlotLevel(EquipmentType type);
    static int GetSlotLevel(PlayerData* playerData, EquipmentType type);
    // Stores max(1, level), re-levels every item of the type and raises OnSlotLevelChanged.
    static void SetSlotLevel(EquipmentType type, int level);
    static void SetSlotLevel(PlayerData* playerData, EquipmentType type, int level);
    // Gives a gear item its slot's level; other items are unchanged.
    static void ApplySlotLevelToItem(ItemData* item);
    static void ApplySlotLevelToItem(ItemData* item, PlayerData* playerData);
    static void SyncAllItemsOfType(EquipmentType type, int level);
    static void SyncAllItemsOfTypeWithoutGameManager(PlayerData* playerData, EquipmentType type, int level);
    // Once per save (GearSlotUpgradeSystemMigrated): each slot takes the highest level among the items of its type.
    static void MigrateFromLegacyItemLevels(PlayerData* playerData);

    // (type, new level); the seven-day challenge listens.
    static engine::Event<EquipmentType, int>& OnSlotLevelChanged();
};

} // namespace marlow
