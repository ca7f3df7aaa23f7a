// Raising gear a tier by merging: which items are materials for which target, the merge-all batches, when an item
// counts as ready to merge (with and without the snapshot, which must agree), and the merge tab's list and order.
#include <gtest/gtest.h>

#include "../../progression/current_profile.h"
#include "items/config/item_config_manager.h"
#include "items/equipment/equipment.h"
#include "items/gear/gear_slot_upgrade_service.h"
#include "items/gear/gear_tier_stat_multiplier_table.h"
#include "items/inventory/inventory.h"
#include "items/item_registry_fixture.h"
#include "items/merge/item_merge_rules.h"
#include "items/merge/merge_readiness_snapshot.h"

namespace marlow {
namespace {

using Rules = ItemMergeRules;

// Gives both the weapon and the armour slot two different codes, which lets a test tell the rule
// "same code" from the rule "same slot". Bag and worn gear belong to one player model, so merge
// checks started from the bag also see what is worn.
class Merging : public ::testing::Test {
protected:
    Merging() {
        for (const char* code : {"Bat", "Pipe"})
            gear.insert_or_assign(code, testsupport::Gear(EquipmentType::Weapon, Rarity::Common));
        for (const char* code : {"Vest", "Coat"})
            gear.insert_or_assign(code, testsupport::Gear(EquipmentType::Armor, Rarity::Common));
        gear["Pipe"]->DisplayName = "A Pipe"; // sorts before "Bat" by name
        resources.insert_or_assign("Coin", testsupport::Resource(Rarity::Common));
        // The definitions are registered before LoadData, so they are in place for whatever the
        // load does with items.
        ItemConfigManager::Init(resources, gear);
        GearTierStatMultiplierTable::Init({});
        Model().LoadData();
    }
    ~Merging() override { ItemConfigManager::Clear(); }

    PlayerModel& Model() { return profile.Model(); }
    Inventory& Bag() { return Model().InventoryPlayer; }
    Equipment& Worn() { return Model().EquipmentPlayer; }
    // Returns the very object stored in the bag. Gear does not stack, so tests can follow a merge
    // through this pointer and compare lists by identity.
    ItemDataPtr Owned(std::string code, Rarity rarity, int level = 0) {
        auto item = ItemData::Create(std::move(code), 1, rarity);
        Bag().AddItemToInventory(item);
        // Set after the add, because an item entering the bag takes the level of its slot and
        // would lose a level given earlier.
        if (level > 0) item->level = level;
        return item;
    }
    // The item goes through the bag first, so it gets an id like any other, and equipping then
    // takes it out of there. The gear type is dereferenced unchecked: the code must be registered
    // as gear.
    ItemDataPtr Wearing(std::string code, Rarity rarity) {
        ItemDataPtr item = Owned(code, rarity);
        Worn().Equip(*Rules::GetGearType(item.get()), item);
        return item;
    }
    // Counts occupied slots, not quantities, and leaves out worn items.
    int BagCount(std::string_view code, Rarity rarity) {
        int count = 0;
        for (const ItemDataPtr& slot : Bag().slots())
            if (slot && slot->codeItem == code && slot->Rarity() == rarity) ++count;
        return count;
    }

    testing::CurrentProfile profile;
    GearItemsConfig gear;
    ResourceItemsConfig resources;
};

TEST_F(Merging, TheLadderSaysHowManyMaterialsOfWhichKindEachTierNeeds) {
    // A materialTier of None means the materials must match the target's own code and tier. A
    // named tier means plain items of that tier from the same gear slot.
    struct Row {
        Rarity tier;
        int materials;
        Rarity materialTier;
        bool autoMerge;
    };
    const Row rows[] = {
        {Rarity::Common, 2, Rarity::None, true},
        {Rarity::Uncommon, 2, Rarity::None, true},
        {Rarity::Rare, 2, Rarity::None, true},
        {Rarity::Epic, 1, Rarity::Epic, false},
        {Rarity::EpicPlus1, 2, Rarity::Epic, false},
        {Rarity::EpicPlus2, 1, Rarity::None, true},
        {Rarity::Legendary, 1, Rarity::Legendary, false},
        {Rarity::LegendaryPlus1, 1, Rarity::Legendary, false},
        {Rarity::LegendaryPlus2, 2, Rarity::Legendary, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(engine::EnumName(row.tier));
        EXPECT_EQ(Rules::GetMaterialCount(row.tier), row.materials);
        // The recipe includes the target itself: a Common needs 2 materials + 1 target = 3 items,
        // an Epic 1 + 1 = 2.
        EXPECT_EQ(Rules::GetRecipeItemCount(row.tier), row.materials + 1);
        EXPECT_EQ(Rules::GetMaterialTier(row.tier), row.materialTier);
        // One column covers two rules: the tiers that may use up a worn copy are also the ones
        // merge-all handles, and both are those whose materials are identical copies.
        EXPECT_EQ(Rules::CanUseEquippedAsMaterial(row.tier), row.autoMerge);
        EXPECT_FALSE(Rules::IsAtMaxMergeTier(row.tier));
        ItemData item("Bat", 1, row.tier);
        EXPECT_TRUE(Rules::IsEligibleForMerge(&item));
        EXPECT_EQ(Rules::IsEligibleForAutoMerge(&item), row.autoMerge);
    }
    for (Rarity top : {Rarity::LegendaryPlus3, Rarity::Mythical}) {
        ItemData item("Bat", 1, top);
        EXPECT_TRUE(Rules::IsAtMaxMergeTier(top));
        EXPECT_FALSE(Rules::IsEligibleForMerge(&item)) << engine::EnumName(top);
    }
    // The unknown item has a tier from the ladder, so it is refused for its missing definition and
    // not for its rarity.
    ItemData coin("Coin", 5), unknown("Nothing", 1, Rarity::Common);
    EXPECT_FALSE(Rules::IsEligibleForMerge(&coin)) << "resources never merge";
    EXPECT_FALSE(Rules::IsEligibleForMerge(&unknown)) << "nor items without a definition";
}

TEST_F(Merging, ACopyMustBeIdenticalButAnEpicStepTakesAnyPlainEpicOfItsSlot) {
    ItemData bat("Bat", 1, Rarity::Rare), batCopy("Bat", 1, Rarity::Rare), pipe("Pipe", 1, Rarity::Rare),
        greatBat("Bat", 1, Rarity::Uncommon);
    // The material comes first and the target second. The order matters, since the Epic and Epic
    // +1 rows below are not symmetrical.
    EXPECT_TRUE(Rules::CanBeMaterialFor(&batCopy, &bat));
    EXPECT_FALSE(Rules::CanBeMaterialFor(&pipe, &bat)) << "another code";
    EXPECT_FALSE(Rules::CanBeMaterialFor(&greatBat, &bat)) << "another tier";

    ItemData epicBat("Bat", 1, Rarity::Epic), epicPipe("Pipe", 1, Rarity::Epic), epicVest("Vest", 1, Rarity::Epic),
        plusPipe("Pipe", 1, Rarity::EpicPlus1), legendPipe("Pipe", 1, Rarity::Legendary);
    EXPECT_TRUE(Rules::CanBeMaterialFor(&epicPipe, &epicBat)) << "any Epic weapon";
    EXPECT_FALSE(Rules::CanBeMaterialFor(&epicVest, &epicBat)) << "but of the same slot";
    EXPECT_FALSE(Rules::CanBeMaterialFor(&plusPipe, &epicBat)) << "a plus tier is no material";
    EXPECT_TRUE(Rules::CanBeMaterialFor(&epicPipe, &plusPipe)) << "Epic +1 also eats plain Epics";
    // A Legendary target asks for Legendary material, so an Epic is refused even though both are
    // pipes.
    EXPECT_FALSE(Rules::CanBeMaterialFor(&epicPipe, &legendPipe));
}

TEST_F(Merging, MergeAllRunsBatchesOfThreeKeepingTheHighestLevelAndTheLowestId) {
    GearSlotUpgradeService::SetSlotLevel(EquipmentType::Armor, 5);
    std::vector<ItemDataPtr> vests;
    // In the order they are added, the levels split into the batches 1, 4, 4 and 2, 1, 1, with the
    // last 1 left over. Within a batch the highest level stays, and of the two 4s the one with the
    // lower id.
    for (int level : {1, 4, 4, 2, 1, 1, 1})
        vests.push_back(Owned("Vest", Rarity::Common, level));
    std::vector<ItemDataPtr> epicBats;
    // This tier needs one material, so five bats make two pairs and leave one over.
    for (int i = 0; i < 5; ++i)
        epicBats.push_back(Owned("Bat", Rarity::EpicPlus2));
    Owned("Pipe", Rarity::Common);
    Owned("Pipe", Rarity::Common); // two are not a recipe
    // With the two bag coats below this would make three, a full Common recipe, so the test shows
    // that merge-all does not count worn gear even where a single merge may use it.
    ItemDataPtr worn = Wearing("Coat", Rarity::Common);
    Owned("Coat", Rarity::Common);
    Owned("Coat", Rarity::Common); // the worn coat never joins the merge-all
    int updates = 0;
    // Subscribed after the items are in place, so the events raised by adding them are not
    // counted.
    Bag().OnUpdate.Add([&] { ++updates; });

    const std::vector<RewardData> results = Bag().MergeItemsAuto();

    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(results[0], (RewardData{RewardType::Item, "Bat", Rarity::Legendary, 1, 1})) << "highest tier first";
    EXPECT_EQ(results[1], results[0]);
    // The last field is the level. It comes from the armour slot, set to 5 above, and not from the
    // kept copies, which were at 4 and 2.
    EXPECT_EQ(results[2], (RewardData{RewardType::Item, "Vest", Rarity::Uncommon, 1, 5})) << "at the slot level";
    EXPECT_EQ(results[3], results[2]);

    EXPECT_EQ(vests[1]->Rarity(), Rarity::Uncommon) << "the first level-4 copy keeps the first batch";
    EXPECT_EQ(vests[3]->Rarity(), Rarity::Uncommon) << "the level-2 copy keeps the second";
    EXPECT_EQ(vests[6]->Rarity(), Rarity::Common) << "the seventh is left over";
    EXPECT_EQ(BagCount("Vest", Rarity::Uncommon), 2);
    EXPECT_EQ(BagCount("Vest", Rarity::Common), 1);
    EXPECT_EQ(BagCount("Bat", Rarity::Legendary), 2);
    EXPECT_EQ(BagCount("Bat", Rarity::EpicPlus2), 1);
    EXPECT_EQ(BagCount("Pipe", Rarity::Common), 2);
    EXPECT_EQ(BagCount("Coat", Rarity::Common), 2);
    EXPECT_EQ(Worn().GetEquipped(EquipmentType::Armor), worn);
    EXPECT_EQ(worn->Rarity(), Rarity::Common);
    EXPECT_EQ(updates, 1) << "one event for the whole merge";

    EXPECT_TRUE(Bag().MergeItemsAuto().empty()) << "nothing left to merge";
    EXPECT_EQ(updates, 1);
}

TEST_F(Merging, ReadinessIsTheSameWithAndWithoutTheSnapshot) {
    struct Case {
        const char* name;
        // Stored as a function and run inside the loop, because the items may be created only
        // after the previous case has been cleared away.
        std::function<ItemDataPtr()> setUp; // the item asked about
        bool ready;
    };
    const Case cases[] = {
        {"an Epic with another Epic weapon",
         [this] {
             Owned("Pipe", Rarity::Epic);
             return Owned("Bat", Rarity::Epic);
         },
         true},
        {"an Epic with only an Epic +1 weapon",
         [this] {
             Owned("Pipe", Rarity::EpicPlus1);
             return Owned("Bat", Rarity::Epic);
         },
         false},
        {"an Epic whose only candidate is worn",
         [this] {
             // A plain Epic of the right slot, but the Epic step does not accept worn gear as
             // material, so it does not count.
             Wearing("Pipe", Rarity::Epic);
             return Owned("Bat", Rarity::Epic);
         },
         false},
        {"an Epic +1 armour with one Epic armour",
         [this] {
             // Epic +1 needs two plain Epics of its slot and there is one. The next case adds the
             // second, under another code.
             Owned("Coat", Rarity::Epic);
             return Owned("Vest", Rarity::EpicPlus1);
         },
         false},
        {"an Epic +1 armour with two Epic armours",
         [this] {
             Owned("Coat", Rarity::Epic);
             Owned("Vest", Rarity::Epic);
             return Owned("Vest", Rarity::EpicPlus1);
         },
         true},
        {"a worn Common with two copies in the bag",
         [this] {
             // A worn item can itself be the target, and the two bag copies are then its
             // materials.
             Owned("Bat", Rarity::Common);
             Owned("Bat", Rarity::Common);
             return Wearing("Bat", Rarity::Common);
         },
         true},
        {"a bag copy of that worn Common",
         [this] {
             // A Common may use a worn copy, so the worn bat, the other bag copy and the item
             // asked about make the three needed.
             Wearing("Bat", Rarity::Common);
             Owned("Bat", Rarity::Common);
             return Owned("Bat", Rarity::Common);
         },
         true},
        {"two bag Commons and nothing worn",
         [this] {
             Owned("Bat", Rarity::Common);
             return Owned("Bat", Rarity::Common);
         },
         false},
        {"three bag Commons",
         [this] {
             // The same set as the case before plus one copy: the target and two materials.
             Owned("Bat", Rarity::Common);
             Owned("Bat", Rarity::Common);
             return Owned("Bat", Rarity::Common);
         },
         true},
        {"the top of the ladder",
         [this] {
             // The copy would be an identical material, but this tier has no next step.
             Owned("Bat", Rarity::LegendaryPlus3);
             return Owned("Bat", Rarity::LegendaryPlus3);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Unequipping comes before the bag is wiped, so anything it puts back into the bag is
        // cleared as well.
        for (EquipmentType type : {EquipmentType::Weapon, EquipmentType::Armor})
            Worn().UnEquip(type);
        Bag().slots().assign(100, nullptr);
        const ItemDataPtr item = c.setUp();
        // Taken after the case's items are in place, since it has to describe the same bag and
        // worn gear as the direct check below.
        const MergeReadinessSnapshot snapshot = Bag().BuildMergeReadinessSnapshot();
        EXPECT_EQ(Bag().CanPerformRarityMergeInvolvingItem(item.get()), c.ready);
        EXPECT_EQ(snapshot.IsMergeReady(item.get()), c.ready);
    }
}

TEST_F(Merging, TheTabListsBagGearThenWornGearOnceEachInTheMergeTabOrder) {
    ItemDataPtr epicVest = Owned("Vest", Rarity::Epic); // alone: not ready
    ItemDataPtr bat1 = Owned("Bat", Rarity::Common);
    // A resource in the middle of the bag, which must not show up in the list.
    ItemDataPtr coin = ItemData::Create("Coin", 50);
    Bag().AddItemToInventory(coin);
    ItemDataPtr pipe = Owned("Pipe", Rarity::Rare);
    ItemDataPtr bat2 = Owned("Bat", Rarity::Common);
    ItemDataPtr wornBat = Wearing("Bat", Rarity::Common); // with bat1 and bat2: all three ready
    ItemDataPtr coat = Owned("Coat", Rarity::Rare);
    // The copy has the coat's id, so the list must keep the first record and skip this one.
    Bag().slots()[20] = std::make_shared<ItemData>(*coat); // an old save's duplicate record of the coat

    std::vector<ItemDataPtr> list = Bag().GetListEquipmentForMergeDisplay();
    // Shared pointers compare by address, so this also proves that the original coat was listed
    // and not its copy. Bag gear comes in slot order: the coat took the slot the worn bat had
    // left, and the worn bat comes last.
    EXPECT_EQ(list, (std::vector<ItemDataPtr>{epicVest, bat1, pipe, bat2, coat, wornBat}));

    // Readiness outranks tier, so the three Common bats go ahead of the Epic vest, which has no
    // partner. The Rare pipe and coat tie on tier and are split by slot type.
    Bag().SortEquipmentForMergeTab(list);
    // Ready first (the worn copy before the bag copies, then by id), then the tiers high to low, weapons before
    // armour.
    EXPECT_EQ(list, (std::vector<ItemDataPtr>{wornBat, bat1, bat2, epicVest, pipe, coat}));

    // Items with a lower key sort first. The gear type is dereferenced unchecked, so the list may
    // hold nothing but gear.
    const auto armourFirst = [](const ItemData& item) {
        return *Rules::GetGearType(&item) == EquipmentType::Armor ? 0 : 1;
    };
    Bag().SortEquipmentForMergeTab(list, nullptr, armourFirst);
    // The key outranks readiness: both armours precede the bats although neither is ready. Within
    // each key the usual order still holds.
    EXPECT_EQ(list, (std::vector<ItemDataPtr>{epicVest, coat, wornBat, bat1, bat2, pipe}));
}

TEST_F(Merging, AWornMaterialLeavesItsSlotWithoutComingBackToTheBag) {
    ItemDataPtr worn = Wearing("Bat", Rarity::Common);
    // The second copy makes the count below meaningful: it stays at 1, and would be 2 if the worn
    // bat had gone back to the bag.
    ItemDataPtr inBag = Owned("Bat", Rarity::Common);

    EXPECT_TRUE(Bag().ConsumeMergeMaterial(worn.get()));
    EXPECT_FALSE(Worn().GetEquipped(EquipmentType::Weapon));
    EXPECT_EQ(BagCount("Bat", Rarity::Common), 1);

    EXPECT_TRUE(Bag().ConsumeMergeMaterial(inBag.get()));
    EXPECT_EQ(BagCount("Bat", Rarity::Common), 0);
    // A null material is refused with false.
    EXPECT_FALSE(Bag().ConsumeMergeMaterial(nullptr));
}

} // namespace
} // namespace marlow
