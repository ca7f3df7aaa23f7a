// The profile's inventory, gear and next item id as they were before the use-equipment lesson granted its gear.
// While a token lives the profile holds that baseline, so a save writes the player's gear as if the lesson had not
// begun; disposing it (or its end) puts the live values back. An empty token changes nothing.
#pragma once

#include <cstdint>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/core/object.h"
#include "items/equipment_type.h"
#include "items/item_data.h"

namespace marlow {

class PlayerData;

struct InventorySaveBaseline {
    std::vector<ItemDataPtr> Inventory;
    tsl::ordered_map<EquipmentType, ItemDataPtr> Equipped;
    int32_t NextItemInstanceId = 0;

    // Deep copies of the profile's values.
    static InventorySaveBaseline Capture(const PlayerData& profile);
    // Deep copies made through JSON, so that nothing is shared with the live items.
    static std::vector<ItemDataPtr> CloneItemArray(const std::vector<ItemDataPtr>& source);
    static tsl::ordered_map<EquipmentType, ItemDataPtr>
    CloneEquippedItems(const tsl::ordered_map<EquipmentType, ItemDataPtr>& source);
};

class InventorySaveBaselineToken {
public:
    InventorySaveBaselineToken() = default;
    // Swaps a fresh copy of the baseline into the profile and keeps the live values; the owner is the lesson that
    // captured it: once it is gone, disposing does nothing.
    InventorySaveBaselineToken(const engine::Object& owner, PlayerData& profile, const InventorySaveBaseline& baseline);
    InventorySaveBaselineToken(InventorySaveBaselineToken&& other) noexcept;
    InventorySaveBaselineToken& operator=(InventorySaveBaselineToken&& other) noexcept;
    InventorySaveBaselineToken(const InventorySaveBaselineToken&) = delete;
    InventorySaveBaselineToken& operator=(const InventorySaveBaselineToken&) = delete;
    ~InventorySaveBaselineToken() { Dispose(); }

    bool Empty() const { return !holdsLive_; }
    // Puts the live inventory, gear and next id back into the profile (once).
    void Dispose();

private:
    engine::Ref<const engine::Object> owner_;
    bool holdsLive_ = false;
    std::vector<ItemDataPtr> _liveInventory;
    tsl::ordered_map<EquipmentType, ItemDataPtr> _liveEquipped;
    int32_t _liveNextItemInstanceId = 0;
};

} // namespace marlow
