/*
 * Keeps one level per equipment type in the profile and copies it onto the gear items of that
 * type. The stored slot level is the source and an item's own level a copy, so a new level is
 * written to the slot first and then spread over worn and carried items. The overloads without a
 * profile use the current player's. An older save is converted once by taking slot levels from its
 * items.
 */
#include "items/gear/gear_slot_upgrade_service.h"

#include <algorithm>

#include "foundation/player/player_data.h"
#include "items/config/item_config_manager.h"
#include "items/profile_access.h"

namespace marlow {

namespace {
// Returns the gear's config when the item is of this type, else null; empty item entries and items
// without a code are passed over.
const ItemEquipmentConfig* GearOfType(const ItemDataPtr& item, EquipmentType type) {
    if (!item || item->codeItem.empty()) return nullptr;
    const ItemEquipmentConfig* gear = ItemConfigManager::GetEquipmentConfig(item->codeItem);
    return gear && gear->EquipmentType == type ? gear : nullptr;
}
} // namespace

engine::Event<EquipmentType, int>& GearSlotUpgradeService::OnSlotLevelChanged() {
    static engine::Event<EquipmentType, int> event;
    return event;
}

int GearSlotUpgradeService::GetSlotLevel(EquipmentType type) { return GetSlotLevel(CurrentPlayerData(), type); }

int GearSlotUpgradeService::GetSlotLevel(PlayerData* playerData, EquipmentType type) {
    if (!playerData) return 1;
    auto found = playerData->GearSlotLevels.find(type);
    if (found == playerData->GearSlotLevels.end() || found->second < 2) return 1;
    return found->second;
}

void GearSlotUpgradeService::SetSlotLevel(EquipmentType type, int level) {
    SetSlotLevel(CurrentPlayerData(), type, level);
}

void GearSlotUpgradeService::SetSlotLevel(PlayerData* playerData, EquipmentType type, int level) {
    if (!playerData) return;
    int stored = std::max(1, level);
    // The slot is stored and the items re-levelled before the event is raised, so a listener sees
    // the profile, the items and the event agree.
    playerData->GearSlotLevels.insert_or_assign(type, stored);
    SyncAllItemsOfTypeWithoutGameManager(playerData, type, stored);
    OnSlotLevelChanged().Raise(type, stored);
}

void GearSlotUpgradeService::ApplySlotLevelToItem(ItemData* item) { ApplySlotLevelToItem(item, CurrentPlayerData()); }

void GearSlotUpgradeService::ApplySlotLevelToItem(ItemData* item, PlayerData* playerData) {
    if (!item) return;
    const ItemEquipmentConfig* gear = ItemConfigManager::GetEquipmentConfig(item->codeItem);
    // Items without an equipment config are not gear and keep their level.
    if (!gear) return;
    item->level = GetSlotLevel(playerData, gear->EquipmentType);
}

void GearSlotUpgradeService::SyncAllItemsOfType(EquipmentType type, int level) {
    SyncAllItemsOfTypeWithoutGameManager(CurrentPlayerData(), type, level);
}

// Writes item levels only: the stored slot level stays as it is and no event is raised, so a
// caller that wants both uses SetSlotLevel.
void GearSlotUpgradeService::SyncAllItemsOfTypeWithoutGameManager(PlayerData* playerData, EquipmentType type,
                                                                  int level) {
    if (!playerData) return;
    level = std::max(1, level);
    // Worn items and the bag are separate collections, and both must be walked or part of the gear
    // would keep its old level.
    for (const auto& [slot, item] : playerData->EquippedItems)
        if (GearOfType(item, type)) item->level = level;
    for (const auto& item : playerData->itemInventory)
        if (GearOfType(item, type)) item->level = level;
}

void GearSlotUpgradeService::MigrateFromLegacyItemLevels(PlayerData* playerData) {
    if (!playerData || playerData->GearSlotUpgradeSystemMigrated) return;
    for (const auto& entry : engine::EnumEntries<EquipmentType>()) {
        // Items of one type at levels 3, 7 and 5 give the slot 7; a type without items gets 1.
        int highest = 1;
        for (const auto& [slot, item] : playerData->EquippedItems)
            if (GearOfType(item, entry.Value)) highest = std::max(highest, item->level);
        for (const auto& item : playerData->itemInventory)
            if (GearOfType(item, entry.Value)) highest = std::max(highest, item->level);
        playerData->GearSlotLevels.insert_or_assign(entry.Value, highest);
    }
    // Raises the lower items to their slot's new level. This goes through the sync and not
    // SetSlotLevel, so the conversion raises no level change event.
    for (const auto& entry : engine::EnumEntries<EquipmentType>()) {
        auto found = playerData->GearSlotLevels.find(entry.Value);
        SyncAllItemsOfTypeWithoutGameManager(playerData, entry.Value,
                                             found == playerData->GearSlotLevels.end() ? 1 : found->second);
    }
    // Set last, once slots and items agree; from then on the early return keeps slot levels from
    // being derived from items again.
    playerData->GearSlotUpgradeSystemMigrated = true;
}

} // namespace marlow
