/*
 * Keeps the player's bag: finds slots, stacks, stores and removes items, and builds filtered lists
 * of what is held. An added item goes through FindSlotAdd (a matching stack, else a hole), else to
 * a new slot at the end, gets an instance id if it has none, and is then stored or merged before
 * OnUpdate is raised. Removal first resolves the item to a slot and then empties or reduces that
 * slot. The lists hand out pointers to the held records, so a change made through a list shows in
 * the bag.
 */
#include "items/inventory/inventory.h"

#include "engine/core/log.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/player_data.h"
#include "items/config/item_config_manager.h"
#include "items/equipment/equipment.h"
#include "items/gear/gear_slot_upgrade_service.h"
#include "items/inventory/item_instance_id_service.h"
#include "items/profile_access.h"

namespace marlow {

namespace {
std::vector<ItemDataPtr>& NoSlots() {
    // One shared array stands in when there is no profile. It is cleared on each call, so a slot
    // appended to it is gone at the next call.
    static std::vector<ItemDataPtr> none;
    none.clear();
    return none;
}
} // namespace

Inventory::Inventory(std::function<PlayerData*()> profile) : profile_(std::move(profile)) {}

PlayerData* Inventory::Profile() const { return profile_ ? profile_() : CurrentPlayerData(); }

std::vector<ItemDataPtr>& Inventory::slots() {
    PlayerData* profile = Profile();
    return profile ? profile->itemInventory : NoSlots();
}

bool Inventory::AddItemToInventory(const ItemDataPtr& item) {
    if (!Profile()) {
        // Without a profile there is no bag to keep the item in; say so rather than report a grant that is lost.
        engine::Log::Error("[Inventory] Add {} failed: no player data", item ? item->codeItem : std::string());
        return false;
    }
    // This refers to the vector, not to an element, so it stays valid when AppendEmptySlot grows
    // the array. The element reference further down is taken only after that, as growth may move
    // the elements.
    auto& array = slots();
    int slot = FindSlotAdd(*item);
    if (slot == -1) slot = AppendEmptySlot();
    // Before the stack decision: an item merged into a stack still consumes an id.
    if (item->itemInstanceId <= 0) ItemInstanceIdService::AssignOnCreate(item.get(), Profile());
    engine::Log::Info("Add {} Item {} to Inventory", item->quantity, item->codeItem);
    auto& target = array[static_cast<size_t>(slot)];
    if (IsEmptySlot(target))
        target = item;
    else
        target->quantity += item->quantity;
    // Works on the record that ends up in the slot: after a merge that is the stack already held,
    // since the bag does not keep the incoming record.
    GearSlotUpgradeService::ApplySlotLevelToItem(target.get(), Profile());
    OnUpdate.Raise();
    return true;
}

int Inventory::FindSlotAdd(const ItemData& itemData) {
    int stack = FindStack(itemData);
    return stack != -1 ? stack : FindEmptySlot();
}

// Code and effective rarity must both match. With slots [A Common x3, empty, A Rare x2], adding an
// A Rare returns 2, so the stack wins over the hole at 1; an A Epic returns -1 here, and
// FindSlotAdd then picks 1.
int Inventory::FindStack(const ItemData& itemData) {
    const ItemConfig* config = itemData.ConfigItem();
    if (config && !config->Stackable) return -1;
    if (!Profile()) return -1;
    auto& array = slots();
    Rarity rarity = itemData.Rarity();
    for (size_t i = 0; i < array.size(); ++i) {
        const auto& held = array[i];
        if (!IsEmptySlot(held) && held->codeItem == itemData.codeItem && held->Rarity() == rarity)
            return static_cast<int>(i);
    }
    return -1;
}

int Inventory::FindEmptySlot() {
    if (!Profile()) return -1;
    auto& array = slots();
    for (size_t i = 0; i < array.size(); ++i)
        if (IsEmptySlot(array[i])) return static_cast<int>(i);
    return -1;
}

int Inventory::AppendEmptySlot() {
    auto& array = slots();
    array.emplace_back();
    return static_cast<int>(array.size()) - 1;
}

int Inventory::FindSlotForItem(const ItemData* item) {
    if (!item) return -1;
    if (item->itemInstanceId > 0) {
        auto& array = slots();
        for (size_t i = 0; i < array.size(); ++i)
            if (!IsEmptySlot(array[i]) && array[i]->itemInstanceId == item->itemInstanceId) return static_cast<int>(i);
    }
    // Also reached when the item has an instance id that no slot holds, so the search can still
    // succeed on the display id. HasItem makes no such second try.
    return FindSlotByGuiId(item->guiID);
}

int Inventory::FindSlotByGuiId(std::string_view guiId) {
    auto& array = slots();
    for (size_t i = 0; i < array.size(); ++i)
        if (!IsEmptySlot(array[i]) && array[i]->guiID == guiId) return static_cast<int>(i);
    return -1;
}

// True means that a slot was found, not that it held as many as asked for.
bool Inventory::RemoveItem(const ItemData* item, int number, bool notify) {
    int slot = FindSlotForItem(item);
    if (slot == -1) return false;
    RemoveFromSlot(slot, number, notify);
    return true;
}

void Inventory::RemoveFromSlot(int slot, int number, bool notify) {
    auto& held = slots()[static_cast<size_t>(slot)];
    const ItemConfig* config = held->ConfigItem();
    if (!config || !config->Stackable) {
        held.reset();
    } else {
        // Asking for more than the stack has is accepted: 3 minus 5 gives -2, which is below 1, so
        // the slot just empties.
        held->quantity -= number;
        if (held->quantity < 1) held.reset();
    }
    if (notify) OnUpdate.Raise();
}

// Unlike the searches, this makes no check: the index must be in range and the slot must hold a
// record.
int Inventory::GetNumberInSlot(int slot) { return slots()[static_cast<size_t>(slot)]->quantity; }

int Inventory::GetNumberItem(std::string_view codeName) {
    int total = 0;
    for (const auto& held : slots())
        if (!IsEmptySlot(held) && held->codeItem == codeName) total += held->quantity;
    return total;
}

bool Inventory::HasItem(const ItemData* item) {
    if (!item) return false;
    for (const auto& held : slots()) {
        if (IsEmptySlot(held)) continue;
        if (item->itemInstanceId >= 1 ? held->itemInstanceId == item->itemInstanceId : held->guiID == item->guiID)
            return true;
    }
    return false;
}

bool Inventory::HasItem(std::string_view codeName) {
    for (const auto& held : slots())
        if (!IsEmptySlot(held) && held->codeItem == codeName) return true;
    return false;
}

bool Inventory::HasItem(std::string_view codeName, int number) { return GetNumberItem(codeName) >= number; }

std::vector<ItemDataPtr> Inventory::GetListEquipment() {
    std::vector<ItemDataPtr> list;
    for (const auto& held : slots())
        if (!IsEmptySlot(held))
            if (const ItemConfig* config = held->ConfigItem(); config && config->ItemType == ItemType::Equipment)
                list.push_back(held);
    return list;
}

std::vector<ItemDataPtr> Inventory::GetListEquipmentNotEquipped() {
    // Without a game manager the equipment is null, nothing counts as worn, and the whole gear
    // list comes back.
    GameManager* game = GameManager::Instance();
    const Equipment* equipment = game ? game->EquipmentPlayer() : nullptr;
    std::vector<ItemDataPtr> list;
    for (const ItemDataPtr& item : GetListEquipment())
        if (!IsEquippedGearInstance(item.get(), equipment)) list.push_back(item);
    return list;
}

bool Inventory::IsEquippedGearInstance(const ItemData* slotItem, const Equipment* equipment) {
    if (!slotItem || !equipment) return false;
    for (const ItemDataPtr& worn : equipment->GetListEquipped())
        if (worn && (worn.get() == slotItem || ItemData::AreSameItem(worn.get(), slotItem))) return true;
    return false;
}

void Inventory::RemoveEquippedGearDuplicatesFromBag() {
    GameManager* game = GameManager::Instance();
    const Equipment* equipment = game ? game->EquipmentPlayer() : nullptr;
    if (!equipment) return;
    bool emptied = false;
    for (const ItemDataPtr& worn : equipment->GetListEquipped()) {
        if (!worn) continue;
        // Slots are reset in place, so the array keeps its size while it is walked. The event
        // waits until both loops are done, so a listener cannot change the array under them.
        for (auto& held : slots())
            if (!IsEmptySlot(held) && ItemData::AreSameItem(held.get(), worn.get())) {
                held.reset();
                emptied = true;
            }
    }
    if (emptied) OnUpdate.Raise();
}

// Undefined items land neither here nor in GetListEquipment, as both need a definition to read the
// type from.
std::vector<ItemDataPtr> Inventory::GetListItemNotEquipment() {
    std::vector<ItemDataPtr> list;
    for (const auto& held : slots())
        if (!IsEmptySlot(held))
            if (const ItemConfig* config = held->ConfigItem(); config && config->ItemType != ItemType::Equipment)
                list.push_back(held);
    return list;
}

std::vector<ItemDataPtr> Inventory::GetListAllItem() {
    std::vector<ItemDataPtr> list;
    for (const auto& held : slots())
        if (!IsEmptySlot(held) && held->ConfigItem()) list.push_back(held);
    return list;
}

void Inventory::PurgeBagSlotsForItem(const ItemData* item) {
    if (!item) return;
    bool emptied = false;
    // Goes on after the first match, unlike RemoveItem, and ignores quantities: a matching stack
    // leaves whole.
    for (auto& held : slots()) {
        if (IsEmptySlot(held)) continue;
        if (held.get() == item || ItemData::AreSameItem(held.get(), item)) {
            held.reset();
            emptied = true;
        }
    }
    if (emptied) OnUpdate.Raise();
}

// Clears the mark on every held item and raises no event.
void Inventory::CheckNewItem() {
    for (const auto& held : slots())
        if (!IsEmptySlot(held)) held->isNewItem = false;
}

bool Inventory::HasNewItem() {
    for (const auto& held : slots())
        if (!IsEmptySlot(held) && held->isNewItem) return true;
    return false;
}

} // namespace marlow
