// Instance ids of owned items: handed out from the profile's counter (nextItemInstanceId, the highest id given so
// far), mirrored into the display id guiID, and given to older saves' items when the profile is restored.
#pragma once

#include "items/item_data.h"

namespace marlow {

class PlayerData;

class ItemInstanceIdService {
public:
    // guiID becomes the id's text when the id is positive.
    static void SyncGuiId(ItemData* item);
    // A new item gets the next id of the current profile (one it already has is kept); without a profile only a
    // display id.
    static void AssignOnCreate(ItemData* item);
    static void AssignOnCreate(ItemData* item, PlayerData* playerData);
    // An item without an id takes its numeric display id, else the next id; the counter never falls behind.
    static void EnsureInstanceId(ItemData* item, PlayerData* playerData);
    // The restore-time migration: every bag and worn item without an id gets one above the highest in use.
    static void MigratePlayerItems(PlayerData* playerData);
};

} // namespace marlow
