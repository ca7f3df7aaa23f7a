// The bag: a slot array kept in the profile (PlayerData.itemInventory), where an empty slot holds nothing or an item
// without a code. Slot indices are stable: removing empties a slot in place, adding reuses the first empty slot, and
// the array grows by one slot only when none is empty. The inventory keeps no state of its own: it reads the array
// from the profile on every call.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "items/item_data.h"

namespace marlow {

class Equipment;
class PlayerData;

class Inventory {
public:
    // The profile whose bag this is; by default the current one.
    explicit Inventory(std::function<PlayerData*()> profile = {});

    // The current profile's slot array (empty without a profile).
    std::vector<ItemDataPtr>& slots();

    static bool IsEmptySlot(const ItemDataPtr& item) { return !item || item->codeItem.empty(); }

    // Stacks the item onto an equal stack or stores it in a free slot (the array grows when full); false only
    // without a profile.
    bool AddItemToInventory(const ItemDataPtr& item);
    int FindSlotAdd(const ItemData& itemData);
    // The first stack of the same code and effective rarity, for stackable (or undefined) items.
    int FindStack(const ItemData& itemData);
    int FindEmptySlot();
    int AppendEmptySlot();
    // By instance id, else by display id.
    int FindSlotForItem(const ItemData* item);
    int FindSlotByGuiId(std::string_view guiId);
    bool RemoveItem(const ItemData* item, int number = 1, bool notify = true);
    // Subtracts from a stack (the slot empties below 1); gear and undefined items leave whole. The slot must hold
    // an item.
    void RemoveFromSlot(int slot, int number, bool notify = true);
    int GetNumberInSlot(int slot);
    int GetNumberItem(std::string_view codeName);
    bool HasItem(const ItemData* item);
    bool HasItem(std::string_view codeName);
    bool HasItem(std::string_view codeName, int number);
    // The array grows on demand, so any item fits.
    bool HasSpaceFor(const ItemData* item) const { return item != nullptr; }
    std::vector<ItemDataPtr> GetListEquipment();
    // GetListEquipment without what the game manager's equipment wears.
    std::vector<ItemDataPtr> GetListEquipmentNotEquipped();
    // Whether some worn item is this record or the same item.
    static bool IsEquippedGearInstance(const ItemData* slotItem, const Equipment* equipment);
    // Empties every bag slot that duplicates a worn item (the equipment screen does this whenever it shows).
    void RemoveEquippedGearDuplicatesFromBag();
    std::vector<ItemDataPtr> GetListItemNotEquipment();
    std::vector<ItemDataPtr> GetListAllItem();
    // Empties every slot holding this item or the same item under another record.
    void PurgeBagSlotsForItem(const ItemData* item);
    void CheckNewItem();
    bool HasNewItem();
    void NotifyUpdated() { OnUpdate.Raise(); }

    // Raised after every change (removals may be silent when asked).
    engine::Event<> OnUpdate;

private:
    PlayerData* Profile() const;
    std::function<PlayerData*()> profile_;
};

} // namespace marlow
