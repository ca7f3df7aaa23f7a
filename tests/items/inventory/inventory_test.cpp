/*
 * Drives a bag over a PlayerData owned by the test, so a step can act through Inventory and then
 * read or plant records in data.itemInventory directly. The item registry set up by the base
 * fixture decides what stacks, what counts as gear and which rarity an item falls back to. The id
 * and slot-level services work on that same PlayerData, through its id counter and its level
 * table. Ids and levels therefore carry over from one step of a test to the next, and the expected
 * numbers depend on the order of the calls.
 */
#include <gtest/gtest.h>

#include "foundation/player/player_data.h"
#include "items/gear/gear_slot_upgrade_service.h"
#include "items/inventory/inventory.h"
#include "items/inventory/item_instance_id_service.h"
#include "items/item_registry_fixture.h"
#include "support/expect_log.h"

using namespace marlow;

namespace {

class InventoryTest : public testsupport::ItemRegistryTest {
protected:
    // Leaves the record without an instance id, so numbering it is up to the call under test.
    // Rarity::None means the item has no rarity of its own, and Rarity() then answers with the
    // definition's base rarity.
    ItemDataPtr Item(std::string code, int quantity = 1, Rarity rarity = Rarity::None) {
        return std::make_shared<ItemData>(std::move(code), quantity, rarity);
    }
    PlayerData data;
    // The bag reaches the profile through this callback. data is declared first, so it exists
    // before the bag and is destroyed after it.
    Inventory inventory{[this] { return &data; }};
};

} // namespace

TEST_F(InventoryTest, ANewProfileGivesTheFirstItemIdOneAndStacksEqualResources) {
    ASSERT_EQ(inventory.slots().size(), 100u);
    int updates = 0;
    inventory.OnUpdate.Add([&] { ++updates; });

    EXPECT_TRUE(inventory.AddItemToInventory(Item("Gem", 3)));
    EXPECT_EQ(inventory.slots()[0]->itemInstanceId, 1);
    EXPECT_EQ(inventory.slots()[0]->guiID, "1");
    // The counter holds the last id given out, not the next free one: after id 1 it reads 1.
    EXPECT_EQ(data.nextItemInstanceId, 1);

    inventory.AddItemToInventory(Item("Gem", 2));               // same code, same effective rarity: one stack
    // Gem has the base rarity Epic, so the two plain gems count as Epic and a Rare one cannot join
    // them.
    inventory.AddItemToInventory(Item("Gem", 1, Rarity::Rare)); // another rarity: its own slot
    EXPECT_EQ(inventory.slots()[0]->quantity, 5);
    EXPECT_EQ(inventory.slots()[1]->Rarity(), Rarity::Rare);
    EXPECT_EQ(data.nextItemInstanceId, 3); // the stacked record still consumed an id
    // The count runs over all stacks of the code whatever their rarity: 5 + 1 = 6.
    EXPECT_EQ(inventory.GetNumberItem("Gem"), 6);
    EXPECT_TRUE(inventory.HasItem("Gem", 6));
    EXPECT_FALSE(inventory.HasItem("Gem", 7));
    EXPECT_EQ(updates, 3);
}

TEST_F(InventoryTest, GearNeverStacksAndTheArrayGrowsByOneWhenFull) {
    // With the last id at 40, the three helmets get 41, 42 and 43.
    data.nextItemInstanceId = 40;
    for (int i = 0; i < 3; ++i)
        inventory.AddItemToInventory(Item("Helmet_Cap"));
    EXPECT_EQ(inventory.slots()[0]->itemInstanceId, 41);
    EXPECT_EQ(inventory.slots()[2]->itemInstanceId, 43);

    // The helmets hold slots 0 to 2, so these 97 shotguns fill slots 3 to 99 exactly and the next
    // add has to grow the array.
    for (int i = 3; i < 100; ++i)
        inventory.AddItemToInventory(Item("Weapon_2_Shotgun"));
    ASSERT_EQ(inventory.slots().size(), 100u);
    inventory.AddItemToInventory(Item("Weapon_2_Shotgun"));
    ASSERT_EQ(inventory.slots().size(), 101u);
    EXPECT_EQ(inventory.slots()[100]->codeItem, "Weapon_2_Shotgun");

    // Removing empties a slot in place; the next item goes there, not at the end.
    ItemDataPtr second = inventory.slots()[1];
    // Asking for more than the slot holds still succeeds and empties it. The local pointer keeps
    // the record alive, so it can be passed again below, where the item is no longer found and the
    // answer is false.
    EXPECT_TRUE(inventory.RemoveItem(second.get(), 5));
    EXPECT_FALSE(inventory.slots()[1]);
    inventory.AddItemToInventory(Item("Potion"));
    EXPECT_EQ(inventory.slots()[1]->codeItem, "Potion");
    EXPECT_EQ(inventory.slots().size(), 101u);
    EXPECT_FALSE(inventory.RemoveItem(second.get()));
    // The potion in slot 1 is counted too: the registry defines that code both as a resource and
    // as gear, and the gear definition wins.
    EXPECT_EQ(inventory.GetListEquipment().size(), 101u);
}

TEST_F(InventoryTest, RemovingFromStacksAndItemsWithoutDefinitions) {
    inventory.AddItemToInventory(Item("Potion", 1));
    inventory.AddItemToInventory(Item("Coin", 10));
    inventory.AddItemToInventory(Item("Mystery", 2));
    inventory.AddItemToInventory(Item("Mystery", 1)); // an undefined item stacks like a stackable one
    EXPECT_EQ(inventory.slots()[2]->quantity, 3);
    EXPECT_EQ(inventory.GetListAllItem().size(), 2u); // but is listed nowhere
    // This one is the coin, since Potion counts as gear.
    EXPECT_EQ(inventory.GetListItemNotEquipment().size(), 1u);

    // 10 - 4 leaves 6. The next call asks for 60, which empties the slot instead of going below
    // zero.
    inventory.RemoveFromSlot(1, 4);
    EXPECT_EQ(inventory.GetNumberInSlot(1), 6);
    inventory.RemoveFromSlot(1, 60);
    EXPECT_FALSE(inventory.slots()[1]);
    inventory.RemoveFromSlot(2, 1); // no definition: leaves whole
    EXPECT_FALSE(inventory.slots()[2]);
}

TEST_F(InventoryTest, FindsByDisplayIdAndPurgesEveryCopyOfAnItem) {
    auto legacy = Item("Helmet_Cap");
    // Put straight into the array, because adding it through the bag would give it a number. It
    // has just a display id, like a record from an old save.
    legacy->guiID = "57";
    data.itemInventory[4] = legacy;
    auto probe = Item("Helmet_Cap");
    probe->guiID = "57";
    // The probe is a different object, so the match comes from the display id and not from the
    // pointer.
    EXPECT_EQ(inventory.FindSlotForItem(probe.get()), 4);
    EXPECT_TRUE(inventory.HasItem(probe.get()));

    // The number is read from the display id "57", and the counter is raised to at least that so
    // later ids cannot collide with it.
    ItemInstanceIdService::EnsureInstanceId(legacy.get(), &data);
    EXPECT_EQ(legacy->itemInstanceId, 57);
    EXPECT_GE(data.nextItemInstanceId, 57);

    // The copy carries the same id, so one purge clears slots 4 and 9 and raises a single event. A
    // purge that finds nothing raises none.
    auto copy = std::make_shared<ItemData>(*legacy);
    data.itemInventory[9] = copy;
    int updates = 0;
    inventory.OnUpdate.Add([&] { ++updates; });
    inventory.PurgeBagSlotsForItem(legacy.get());
    EXPECT_FALSE(data.itemInventory[4]);
    EXPECT_FALSE(data.itemInventory[9]);
    EXPECT_EQ(updates, 1);
    inventory.PurgeBagSlotsForItem(legacy.get());
    EXPECT_EQ(updates, 1);
}

TEST_F(InventoryTest, NewItemFlags) {
    auto item = Item("Gem");
    item->isNewItem = true;
    inventory.AddItemToInventory(item);
    EXPECT_TRUE(inventory.HasNewItem());
    inventory.CheckNewItem();
    EXPECT_FALSE(inventory.HasNewItem());
}

TEST_F(InventoryTest, WithoutAProfileAnItemIsRefusedLoudlyAndGetsOnlyADisplayId) {
    Inventory orphan{[] { return static_cast<PlayerData*>(nullptr); }};
    EXPECT_FALSE(orphan.AddItemToInventory(Item("Gem")));
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "[Inventory] Add Gem failed: no player data"));
    // -1 stands for no slot, here because there is no array to search.
    EXPECT_EQ(orphan.FindEmptySlot(), -1);

    auto created = ItemData::Create("Gem");
    EXPECT_EQ(created->itemInstanceId, 0);
    EXPECT_EQ(created->guiID.size(), 36u);
}

TEST_F(InventoryTest, TheRestoreMigrationNumbersItemsAfterTheHighestInUse) {
    data.itemInventory[0] = Item("Gem");
    data.itemInventory[3] = Item("Helmet_Cap");
    // The worn item's display id 12 is the highest in use, so it becomes 12 and the bag items
    // follow in slot order as 13 and 14.
    auto worn = Item("Weapon_2_Shotgun");
    worn->guiID = "12";
    data.EquippedItems[EquipmentType::Weapon] = worn;
    ItemInstanceIdService::MigratePlayerItems(&data);
    EXPECT_EQ(worn->itemInstanceId, 12);
    EXPECT_EQ(data.itemInventory[0]->itemInstanceId, 13);
    EXPECT_EQ(data.itemInventory[3]->itemInstanceId, 14);
    EXPECT_EQ(data.nextItemInstanceId, 14);

    PlayerData fresh;
    fresh.itemInventory[0] = Item("Gem");
    fresh.itemInventory[1] = Item("Coin");
    ItemInstanceIdService::MigratePlayerItems(&fresh);
    // With no id in use at all, the migration starts at 2, whereas adding to a new profile starts
    // at 1.
    EXPECT_EQ(fresh.itemInventory[0]->itemInstanceId, 2);
    EXPECT_EQ(fresh.itemInventory[1]->itemInstanceId, 3);
    EXPECT_EQ(fresh.nextItemInstanceId, 3);
}

TEST_F(InventoryTest, AnOlderSavesRarityNumbersAreTranslated) {
    ItemData item;
    auto status = engine::json::Populate(item, R"({"codeItem":"Helmet_Cap","rarity":5})", "save");
    ASSERT_TRUE(status.Ok());
    EXPECT_EQ(item.rarity, Rarity::Legendary);
    ItemData plain;
    ASSERT_TRUE(engine::json::Populate(plain, R"({"codeItem":"Helmet_Cap"})", "save").Ok());
    EXPECT_EQ(plain.Rarity(), Rarity::Common); // the definition's base rarity
}

TEST_F(InventoryTest, SlotLevelsBelongToTheSlots) {
    auto worn = Item("Weapon_2_Shotgun");
    worn->level = 3;
    data.EquippedItems[EquipmentType::Weapon] = worn;
    data.itemInventory[0] = Item("Weapon_2_Shotgun");
    data.itemInventory[0]->level = 7;
    data.itemInventory[1] = Item("Gem");
    data.itemInventory[1]->level = 9;
    // The slot takes the highest level among its worn and bag items, max(3, 7) = 7, and the worn
    // item is raised to match. Boots has no items and starts at 1.
    GearSlotUpgradeService::MigrateFromLegacyItemLevels(&data);
    EXPECT_TRUE(data.GearSlotUpgradeSystemMigrated);
    EXPECT_EQ(GearSlotUpgradeService::GetSlotLevel(&data, EquipmentType::Weapon), 7);
    EXPECT_EQ(worn->level, 7);
    EXPECT_EQ(data.GearSlotLevels.at(EquipmentType::Boots), 1);
    EXPECT_EQ(data.itemInventory[1]->level, 9); // not gear

    std::vector<std::pair<EquipmentType, int>> heard;
    auto token = GearSlotUpgradeService::OnSlotLevelChanged().Add(
        [&](EquipmentType type, int level) { heard.emplace_back(type, level); });
    // Levels below 1 are raised to 1, and listeners hear the corrected value, not the 0 passed in.
    GearSlotUpgradeService::SetSlotLevel(&data, EquipmentType::Weapon, 0);
    EXPECT_EQ(GearSlotUpgradeService::GetSlotLevel(&data, EquipmentType::Weapon), 1);
    EXPECT_EQ(data.itemInventory[0]->level, 1); // a bag item of the slot is re-levelled too
    GearSlotUpgradeService::SetSlotLevel(&data, EquipmentType::Weapon, 4);
    // The event belongs to the service, not to this test, and the handler refers to a local
    // vector, so it must be removed before that vector is gone.
    GearSlotUpgradeService::OnSlotLevelChanged().Remove(token);
    EXPECT_EQ(heard,
              (std::vector<std::pair<EquipmentType, int>>{{EquipmentType::Weapon, 1}, {EquipmentType::Weapon, 4}}));

    Inventory bag{[this] { return &data; }};
    bag.AddItemToInventory(Item("Weapon_2_Shotgun"));
    EXPECT_EQ(data.itemInventory[2]->level, 4); // an item entering the bag takes its slot's level

    data.GearSlotLevels[EquipmentType::Armor] = 0;
    // Reading applies the same minimum to a stored 0, and a null profile also answers 1.
    EXPECT_EQ(GearSlotUpgradeService::GetSlotLevel(&data, EquipmentType::Armor), 1);
    EXPECT_EQ(GearSlotUpgradeService::GetSlotLevel(nullptr, EquipmentType::Armor), 1);
}
