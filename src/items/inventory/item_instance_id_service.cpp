/*
 * Gives items their instance ids and keeps the display id in step with them. The profile's
 * nextItemInstanceId holds the highest id given out or met so far, not the next free one: it is
 * incremented before an id is taken from it, and raised to any larger id found on an item. With
 * the counter at 10, an item bringing id 15 moves it to 15, and the next new item gets 16.
 */
#include "items/inventory/item_instance_id_service.h"

#include <algorithm>
#include <charconv>

#include "foundation/player/player_data.h"
#include "items/profile_access.h"

namespace marlow {

namespace {
// A decimal integer in the display id, or 0.
int32_t ParsePositiveId(const std::string& text) {
    // The whole text must be a number in range: "12" gives 12, while "12a", "-3" and a value too
    // large for 32 bits give 0.
    int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < 1) return 0;
    return value;
}
} // namespace

void ItemInstanceIdService::SyncGuiId(ItemData* item) {
    if (item && item->itemInstanceId > 0) item->guiID = std::to_string(item->itemInstanceId);
}

void ItemInstanceIdService::AssignOnCreate(ItemData* item) { AssignOnCreate(item, CurrentPlayerData()); }

// Unlike EnsureInstanceId, this does not try to read an id from the display id: a newly assigned
// id overwrites it.
void ItemInstanceIdService::AssignOnCreate(ItemData* item, PlayerData* playerData) {
    if (!item) return;
    if (!playerData) {
        item->EnsureLegacyGuiIdFallback();
        return;
    }
    if (item->itemInstanceId > 0) {
        playerData->nextItemInstanceId = std::max(playerData->nextItemInstanceId, item->itemInstanceId);
    } else {
        item->itemInstanceId = ++playerData->nextItemInstanceId;
    }
    SyncGuiId(item);
}

void ItemInstanceIdService::EnsureInstanceId(ItemData* item, PlayerData* playerData) {
    if (!item) return;
    if (item->itemInstanceId >= 1) {
        SyncGuiId(item);
        if (playerData) playerData->nextItemInstanceId = std::max(playerData->nextItemInstanceId, item->itemInstanceId);
        return;
    }
    if (!playerData) {
        item->EnsureLegacyGuiIdFallback();
        return;
    }
    // An item that has only a numeric display id keeps that number as its instance id.
    if (int32_t fromDisplay = ParsePositiveId(item->guiID); fromDisplay > 0) {
        item->itemInstanceId = fromDisplay;
        playerData->nextItemInstanceId = std::max(playerData->nextItemInstanceId, fromDisplay);
    } else {
        item->itemInstanceId = ++playerData->nextItemInstanceId;
    }
    SyncGuiId(item);
}

void ItemInstanceIdService::MigratePlayerItems(PlayerData* playerData) {
    if (!playerData) return;
    int32_t maxId = std::max(1, playerData->nextItemInstanceId);
    auto adopt = [&](const ItemDataPtr& item) {
        if (!item || item->codeItem.empty()) return;
        if (item->itemInstanceId < 1) {
            int32_t fromDisplay = ParsePositiveId(item->guiID);
            if (fromDisplay < 1) return;
            item->itemInstanceId = fromDisplay;
        }
        maxId = std::max(maxId, item->itemInstanceId);
        SyncGuiId(item.get());
    };
    for (const auto& item : playerData->itemInventory)
        adopt(item);
    for (const auto& [slot, item] : playerData->EquippedItems)
        adopt(item);

    // Runs only after bag and equipment have both been adopted. With the counter at 1, a first
    // item without any id and a later one with id 2, a single pass would give out 2 twice; here
    // maxId is already 2, so the first item gets 3.
    auto assign = [&](const ItemDataPtr& item) {
        if (!item || item->codeItem.empty() || item->itemInstanceId >= 1) return;
        item->itemInstanceId = ++maxId;
        SyncGuiId(item.get());
    };
    for (const auto& item : playerData->itemInventory)
        assign(item);
    for (const auto& [slot, item] : playerData->EquippedItems)
        assign(item);
    playerData->nextItemInstanceId = std::max(playerData->nextItemInstanceId, maxId);
}

} // namespace marlow
