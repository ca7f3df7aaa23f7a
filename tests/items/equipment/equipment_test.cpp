// Wearing gear: equipping takes the item out of the bag and the old one back, the worn items' stats sit on the
// player's and the weapons' stats exactly while worn, a slot upgrade spends coins and that slot's blueprints only
// when the player can pay, and what is worn comes back after a restart.
#include <gtest/gtest.h>

#include "../../foundation/player/profile_fixture.h"
#include "../../progression/current_profile.h"
#include "items/config/item_config_manager.h"
#include "items/equipment/equipment.h"
#include "items/gear/gear_slot_upgrade_config_table.h"
#include "items/gear/gear_slot_upgrade_service.h"
#include "items/gear/gear_tier_stat_multiplier_table.h"

namespace marlow {
namespace {

// A definition with three Health levels and one tier bonus. Items made without a rarity count as
// the base rarity, Common, so they reach neither the Uncommon multiplier nor the Uncommon crit
// buff.
std::shared_ptr<ItemWeaponConfig> Vest() {
    auto vest = std::make_shared<ItemWeaponConfig>();
    vest->EquipmentType = EquipmentType::Armor;
    vest->RarityBase = Rarity::Common;
    vest->StatModifiers[StatType::Health] = {20, 30, 40};
    vest->StatModifiersByRarity[Rarity::Uncommon].BuffWeapon[StatType::CritChance] = 0.05f;
    return vest;
}

// The item definitions and tables are set up before the model loads its data, and the bare health
// is read last. Each test can then state health as baseHealth plus what the worn item adds,
// whatever the default profile gives.
class Wearing : public ::testing::Test {
protected:
    Wearing() {
        gear.insert_or_assign("Vest", Vest());
        gear.insert_or_assign("Jacket", Vest());
        auto gun = std::make_shared<ItemWeaponConfig>();
        gun->EquipmentType = EquipmentType::Weapon;
        gun->StatModifiers[StatType::Damage] = {5};
        gear.insert_or_assign("Gun", gun);
        ItemConfigManager::Init({}, gear);
        // Two coin entries and one blueprint entry: going from level 1 to 2 costs 100 coins and 3
        // blueprints. The 200 is there to show that it is not charged.
        slotCosts["Armor"] = {{100, 200}, {3}};
        GearSlotUpgradeConfigTable::Init(&slotCosts);
        // An empty document selects the built-in multipliers, among them the 1.4 for Uncommon that
        // the 28 health below relies on.
        GearTierStatMultiplierTable::Init({});
        Model().LoadData();
        baseHealth = Health();
    }
    ~Wearing() override {
        // The table was given the address of slotCosts, a member that dies with this fixture, so
        // it is handed nullptr while the map still exists.
        GearSlotUpgradeConfigTable::Init(nullptr);
        ItemConfigManager::Clear();
    }
    PlayerModel& Model() { return profile.Model(); }
    Equipment& Worn() { return Model().EquipmentPlayer; }
    // The live slot vector by reference. A test can plant a record in a chosen slot without going
    // through AddItemToInventory, and an empty slot reads as a null pointer.
    std::vector<ItemDataPtr>& Bag() { return Model().playerData.itemInventory; }
    float Health() { return Model().PlayerStats().Health.GetMaxValue(); }
    float WeaponCrit() { return Model().WeaponStats().CritChance.GetMaxValue(); }
    // Returns the same shared pointer the bag was given, so later checks can compare bag slots and
    // worn items by identity. The first item owned lands in slot 0, the second in slot 1.
    ItemDataPtr Owned(std::string code, Rarity rarity = Rarity::None) {
        auto item = ItemData::Create(std::move(code), 1, rarity);
        Model().InventoryPlayer.AddItemToInventory(item);
        return item;
    }

    testing::CurrentProfile profile;
    GearItemsConfig gear;
    tsl::ordered_map<std::string, GearSlotUpgradeSlotCosts> slotCosts;
    float baseHealth = 0;
};

TEST_F(Wearing, EquippingSwapsWithTheBagAndTheStatsFollowTheWornItem) {
    ItemDataPtr vest = Owned("Vest", Rarity::Uncommon);
    // A second record of the same item in another slot, as an older save could hold.
    Bag()[5] = std::make_shared<ItemData>(*vest);
    ItemDataPtr jacket = Owned("Jacket");
    std::vector<EquipmentType> changed;
    int updates = 0;
    Worn().OnUpdate.Add([&] { ++updates; });
    // The second event also names the slot, so the types are collected to check which slot was
    // reported and how often.
    Worn().OnUpdateEquipped.Add([&](EquipmentType type) { changed.push_back(type); });

    Worn().Equip(EquipmentType::Armor, vest);
    EXPECT_EQ(Worn().GetEquipped(EquipmentType::Armor), vest);
    EXPECT_FALSE(Bag()[0]) << "the worn item leaves the bag";
    EXPECT_FALSE(Bag()[5]) << "and so does its duplicate";
    EXPECT_FLOAT_EQ(Health(), baseHealth + 28) << "20 x 1.4 for the Uncommon tier";
    EXPECT_FLOAT_EQ(WeaponCrit(), 0.05f) << "the Uncommon tier's weapon buff";

    // A swap: the vest has to come off, stats included, before the jacket counts. If its modifiers
    // stayed, health would be baseHealth + 48 instead of + 20.
    Worn().Equip(EquipmentType::Armor, jacket);
    EXPECT_EQ(Bag()[0], vest) << "the old item goes back to the first empty slot";
    EXPECT_FALSE(Bag()[1]) << "the new one left its slot";
    EXPECT_FLOAT_EQ(Health(), baseHealth + 20) << "a Common item keeps its base value";
    // The jacket has the same definition as the vest, but its Common tier lies below the Uncommon
    // row that holds the crit buff.
    EXPECT_FLOAT_EQ(WeaponCrit(), 0);

    Worn().UnEquip(EquipmentType::Armor);
    EXPECT_EQ(Worn().GetEquipped(EquipmentType::Armor), nullptr);
    // A slot that was used once stays in the list with a null item, so code that walks the list
    // must check each entry.
    ASSERT_EQ(Worn().GetListEquipped().size(), 1u) << "the emptied slot keeps its key";
    EXPECT_EQ(Worn().GetListEquipped()[0], nullptr);
    EXPECT_FLOAT_EQ(Health(), baseHealth);
    Worn().UnEquip(EquipmentType::Armor); // nothing to take off
    // Counted over all four calls, two equips and two take-offs. Both events must arrive equally
    // often, and each time for Armor.
    EXPECT_EQ(updates, 4);
    EXPECT_EQ(changed, std::vector<EquipmentType>(4, EquipmentType::Armor));
}

TEST_F(Wearing, TheBagListsLeaveOutWhatIsWornAndTheScreenClearsDuplicates) {
    ItemDataPtr vest = Owned("Vest");
    ItemDataPtr gun = Owned("Gun");
    Worn().Equip(EquipmentType::Armor, vest);
    // A separate object with the same ids as the worn vest, so it can only be recognised by its
    // ids and not by its address.
    Bag()[7] = std::make_shared<ItemData>(*vest);
    EXPECT_TRUE(Inventory::IsEquippedGearInstance(Bag()[7].get(), &Worn()));
    EXPECT_FALSE(Inventory::IsEquippedGearInstance(gun.get(), &Worn()));
    EXPECT_FALSE(Inventory::IsEquippedGearInstance(nullptr, &Worn()));
    // The duplicate is still in slot 7 at this point. The list filters it out while reading and
    // does not clean the bag.
    EXPECT_EQ(Model().InventoryPlayer.GetListEquipmentNotEquipped(), std::vector<ItemDataPtr>{gun});

    // This call does change the bag: slot 7 is emptied, and even the unfiltered list then holds
    // the gun alone.
    Model().InventoryPlayer.RemoveEquippedGearDuplicatesFromBag();
    EXPECT_FALSE(Bag()[7]);
    EXPECT_EQ(Model().InventoryPlayer.GetListEquipment(), std::vector<ItemDataPtr>{gun});
}

TEST_F(Wearing, AWornItemIsRecognisedByItsIdsAndCanBeConsumedByAMerge) {
    ItemDataPtr vest = Owned("Vest");
    Worn().Equip(EquipmentType::Armor, vest);
    // A copy that keeps the positive itemInstanceId and differs only in guiID. The instance id
    // alone is enough for a match.
    ItemData sameId = *vest;
    sameId.guiID = "other";
    EXPECT_TRUE(Worn().HasItem(&sameId)) << "positive ids decide";
    ItemData otherId = *vest;
    // The reverse case: guiID still agrees, but two positive instance ids that differ rule the
    // match out.
    otherId.itemInstanceId = vest->itemInstanceId + 1;
    EXPECT_FALSE(Worn().HasItem(&otherId));
    ItemData noId = *vest;
    // An instance id of 0 means none was given, and the comparison falls back on the display ids,
    // which the copy still shares.
    noId.itemInstanceId = 0;
    EXPECT_TRUE(Worn().HasItem(&noId)) << "without an id the display ids decide";
    ItemDataPtr jacket = Owned("Jacket");
    EXPECT_FALSE(Worn().HasItem(jacket.get()));
    EXPECT_FALSE(Worn().ConsumeEquippedAsMergeMaterial(jacket.get()));

    // Consuming empties the slot and takes the stats off as a swap would, but the item is gone for
    // good and does not return to the bag.
    EXPECT_TRUE(Worn().ConsumeEquippedAsMergeMaterial(vest.get()));
    EXPECT_EQ(Worn().GetEquipped(EquipmentType::Armor), nullptr);
    EXPECT_FLOAT_EQ(Health(), baseHealth);
    EXPECT_EQ(Model().InventoryPlayer.GetListEquipment(), std::vector<ItemDataPtr>{jacket}) << "not back in the bag";
}

TEST_F(Wearing, AnUpgradeIsRefusedUnlessTheWornItemsSlotCanBePaidForAndHasALevelLeft) {
    ItemDataPtr vest = Owned("Vest");
    // ChangeResource adds an amount, so the current balance is subtracted to arrive at 99.9, just
    // under the price of 100.
    Model().ChangeResource(GameResourceType::Coin, 99.9f - Model().GetResourceValue(GameResourceType::Coin));
    Model().ChangeBlueprint(EquipmentType::Armor, 5);
    EXPECT_FALSE(ItemConfigManager::CanUpgradeItem(vest.get())) << "not worn";
    Worn().Equip(EquipmentType::Armor, vest);
    EXPECT_FALSE(ItemConfigManager::CanUpgradeItem(vest.get())) << "99.9 coins do not pay 100";
    EXPECT_FALSE(Worn().CanUpgradeItem());
    // Called although the check has just refused: UpgradeItem has to test the conditions again
    // itself, and the slot stays at level 1.
    ItemConfigManager::UpgradeItem(vest.get());
    EXPECT_EQ(GearSlotUpgradeService::GetSlotLevel(EquipmentType::Armor), 1) << "a stale button spends nothing";

    // Brings the balance to 250. After the price of 100 the test expects 150 coins, and 2 of the 5
    // blueprints.
    Model().ChangeResource(GameResourceType::Coin, 150.1f);
    // Left in the bag on purpose: the level belongs to the slot, so an item that is not worn must
    // follow it too.
    ItemDataPtr spare = Owned("Jacket");
    int updates = 0;
    Worn().OnUpdate.Add([&] { ++updates; });
    ASSERT_TRUE(Worn().CanUpgradeItem());
    // The caller takes the modifiers off and puts them back at the new level.
    Worn().RemoveStatModifier(*vest);
    // The level changes between the two modifier calls. Taken off at level 1 and put on at level
    // 2, health goes from baseHealth + 20 to + 30. With the old modifiers still on, it would end
    // at + 50.
    ItemConfigManager::UpgradeItem(vest.get());
    Worn().AddStatModifier(*vest);
    EXPECT_EQ(GearSlotUpgradeService::GetSlotLevel(EquipmentType::Armor), 2);
    EXPECT_FLOAT_EQ(Model().GetResourceValue(GameResourceType::Coin), 150);
    EXPECT_FLOAT_EQ(Model().GetBlueprintAmount(EquipmentType::Armor), 2);
    EXPECT_EQ(vest->level, 2);
    EXPECT_EQ(spare->level, 2) << "every item of the slot takes its level";
    EXPECT_FLOAT_EQ(Health(), baseHealth + 30);
    EXPECT_EQ(updates, 1);

    // Funds are ample now, so only the level limit can refuse. Two coin entries allow a single
    // upgrade, from level 1 to 2.
    Model().ChangeResource(GameResourceType::Coin, 10000);
    Model().ChangeBlueprint(EquipmentType::Armor, 100);
    EXPECT_FALSE(ItemConfigManager::CanUpgradeItem(vest.get())) << "the last coin entry is never charged";
}

// Does without the fixture because it needs two launches over the same documents, which are
// declared first and outlive both.
TEST(WornGear, WhatIsWornAndItsStatsComeBackAfterARestart) {
    testing::Documents documents;
    GearItemsConfig gear;
    gear.insert_or_assign("Vest", Vest());
    ItemConfigManager::Init({}, gear);
    float baseHealth = 0;
    {
        // Lives in its own block, so the first launch is fully gone before the second one starts
        // and only what was saved can carry over.
        testing::Launch first;
        baseHealth = first.model.PlayerStats().Health.GetMaxValue();
        auto vest = ItemData::Create("Vest", 1, Rarity::Uncommon);
        first.model.InventoryPlayer.AddItemToInventory(vest);
        first.model.EquipmentPlayer.Equip(EquipmentType::Armor, vest);
        first.saving.Save();
    }
    testing::Launch second;
    ItemDataPtr worn = second.model.EquipmentPlayer.GetEquipped(EquipmentType::Armor);
    ASSERT_TRUE(worn);
    EXPECT_EQ(worn->codeItem, "Vest");
    EXPECT_EQ(worn->rarity, Rarity::Uncommon);
    // Exactly one helping of the vest's stats: baseHealth alone would mean they were lost, + 56
    // that they were added twice.
    EXPECT_FLOAT_EQ(second.model.PlayerStats().Health.GetMaxValue(), baseHealth + 28);
    EXPECT_FLOAT_EQ(second.model.GetEffectivePlayerStats().Health.GetMaxValue(), baseHealth + 28);
    EXPECT_TRUE(second.model.InventoryPlayer.GetListEquipment().empty());
    ItemConfigManager::Clear();
}

} // namespace
} // namespace marlow
