// Item definitions and item records: the id scheme, the registry and the record operations.
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "bag_fixture.h"
#include "battlebag/battle_bag_item_data.h"
#include "battlebag/battle_bag_item_so.h"
#include "battlebag/battle_bag_settings.h"
#include "support/expect_log.h"

using namespace marlow;

namespace {

// Checks item definitions, item records and bag layouts without building a grid. Most tests hand a
// small catalogue to BattleBagItemSO::UseDefinitions, then create records whose id and level form
// the key that looks a definition up in it. From there the tests follow what hangs on that lookup:
// footprint, recycle value and whether a reward can become an offer. The catalogue is shared
// static state, so a test that depends on particular definitions installs its own first. The last
// tests cover layout cloning and colour tags, which need no catalogue.
TEST(BattleBagItemIds, TierSuffixesAreReadAndStripped) {
    struct Case {
        const char* Id;
        int32_t Tier;         // ParseTierSuffix
        const char* Stripped; // StripTierSuffix
        const char* SplitBase;
        int32_t SplitLevel; // TrySplitConfigKey
    };
    // The two parsers disagree on purpose-built odd ids. "Handgun_0" strips to "Handgun" and sorts
    // last as INT32_MAX, yet splits as the whole id at level 1, because zero is no valid level. A
    // leading or trailing underscore is no suffix, so "_5" and "Shield_" count as tier 1.
    // "Big_Box_12" splits at its last underscore.
    const Case cases[] = {
        {"Handgun_3", 3, "Handgun", "Handgun", 3},
        {"Handgun_0", INT32_MAX, "Handgun", "Handgun_0", 1},
        {"Gear", 1, "Gear", "Gear", 1},
        {"_5", 1, "_5", "_5", 1},
        {"Shield_", 1, "Shield_", "Shield_", 1},
        {"Chest_Gold", INT32_MAX, "Chest_Gold", "Chest_Gold", 1},
        {"Big_Box_12", 12, "Big_Box", "Big_Box", 12},
        {"Rifle_0004", 4, "Rifle", "Rifle", 4},
    };
    for (const Case& c : cases) {
        BattleBagItemSO definition;
        definition.itemId = c.Id;
        EXPECT_EQ(BattleBagItemSO::ParseTierSuffix(&definition), c.Tier) << c.Id;
        EXPECT_EQ(BattleBagItemSO::StripTierSuffix(c.Id), c.Stripped) << c.Id;
        std::string base;
        int32_t level = 0;
        BattleBagItemData::TrySplitConfigKey(c.Id, base, level);
        EXPECT_EQ(base, c.SplitBase) << c.Id;
        EXPECT_EQ(level, c.SplitLevel) << c.Id;
    }
    // A definition with neither id nor name gets INT32_MAX rather than the 1 of an id without a
    // suffix, so it loses any lowest-tier choice.
    BattleBagItemSO unnamed;
    EXPECT_EQ(BattleBagItemSO::ParseTierSuffix(&unnamed), INT32_MAX);
}

TEST(BattleBagItemRegistry, RegistersByIdOrNameAndKeepsTheFirstOfADuplicate) {
    // An empty itemId makes the registry fall back to the object's name, and BaseId then strips
    // the suffix from that name too.
    auto named = bagtest::Def("");
    named->SetName("Bottle_2");
    auto nameless = bagtest::Def("");
    auto first = bagtest::Def("Dot_1", {{0, 0}}, 10);
    auto second = bagtest::Def("Dot_1", {{0, 0}}, 99);
    // List order matters: the first Dot_1, worth 10 coins, keeps the id and the one worth 99 is
    // refused with an error.
    BattleBagItemSO::UseDefinitions({named, nameless, first, second});
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "[BattleBag] Duplicate BattleBagItemSO id: Dot_1"));
    EXPECT_EQ(BattleBagItemSO::GetFromID("Bottle_2"), named.get());
    EXPECT_EQ(named->BaseId(), "Bottle");
    EXPECT_EQ(BattleBagItemSO::GetFromID("Dot_1")->coinValue, 10);
    // Lookups are case-sensitive, unlike the chest type and mission lookups of the next test.
    EXPECT_EQ(BattleBagItemSO::GetFromID("dot_1"), nullptr);
    EXPECT_EQ(BattleBagItemSO::GetFromID(""), nullptr);
    // Four definitions went in. The one without id or name and the second Dot_1 are left out.
    EXPECT_EQ(BattleBagItemSO::All().size(), 2u);
}

TEST(BattleBagItemRegistry, ChestsAndMissionItemsAreFoundByTheirRules) {
    auto silver = bagtest::Def("Chest_1");
    silver->chest = true;
    auto gold = bagtest::Def("Chest_2");
    gold->chest = true;
    gold->battleChestType = ChestType::GOLD;
    auto goldLater = bagtest::Def("Chest_3");
    goldLater->chest = true;
    goldLater->battleChestType = ChestType::GOLD;
    // A later silver chest whose id is taken already: the registry refuses it, the chest pictures take it.
    auto silverTwin = bagtest::Def("Chest_1");
    silverTwin->chest = true;
    auto medkit3 = bagtest::Def("Medkit_3");
    medkit3->displayName = "Kit";
    auto medkit2 = bagtest::Def("Medkit_2");
    medkit2->displayName = "kit";
    BattleBagItemSO::UseDefinitions({silver, gold, goldLater, silverTwin, medkit3, medkit2, bagtest::Def("Fuse_1")});
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "[BattleBag] Duplicate BattleBagItemSO id: Chest_1"));

    // Among chests of one type the later definition wins, the reverse of the id registry. The type
    // name is matched without regard to case, and a number such as "1" is not accepted as a type.
    EXPECT_EQ(BattleBagItemSO::GetPresentationForChestTypeId("gold"), goldLater.get());
    EXPECT_EQ(BattleBagItemSO::GetPresentationForChestTypeId("SILVER"), silverTwin.get());
    EXPECT_EQ(BattleBagItemSO::GetFromID("Chest_1"), silver.get());
    EXPECT_EQ(BattleBagItemSO::GetPresentationForChestTypeId("CHEST_5"), nullptr);
    EXPECT_EQ(BattleBagItemSO::GetPresentationForChestTypeId("1"), nullptr);

    EXPECT_EQ(BattleBagItemSO::GetMissionRelatedItem("OpenChest_Times"), silver.get());
    // The text after "EarnItem_" can match a base id, as Fuse does for Fuse_1, or a display name,
    // as KIT does below. An empty remainder matches nothing.
    EXPECT_EQ(BattleBagItemSO::GetMissionRelatedItem("EarnItem_Fuse")->ConfigId(), "Fuse_1");
    EXPECT_EQ(BattleBagItemSO::GetMissionRelatedItem("EarnItem_KIT"), medkit2.get()); // the lowest tier wins
    EXPECT_EQ(BattleBagItemSO::GetMissionRelatedItem("EarnItem_"), nullptr);
    EXPECT_EQ(BattleBagItemSO::GetMissionRelatedItem("KillBoss"), nullptr);
}

TEST(BattleBagItemData, KeysAndDefinitionsOfTieredItemsAndRewardGear) {
    BattleBagItemSO::UseDefinitions(
        {bagtest::Def("Dot_1"), bagtest::Def("Dot_2"), bagtest::Def("Gear"), bagtest::Def("Plain")});
    auto dot = bagtest::Item("Dot", 2);
    EXPECT_EQ(dot->itemKeyConfig(), "Dot_2");
    EXPECT_EQ(dot->Config()->ConfigId(), "Dot_2");
    // A reward item ignores its own id and level: this one would be "Dot_1", but isReward turns
    // its key into "Gear".
    auto gear = bagtest::Item("Dot", 1);
    gear->isReward = true;
    EXPECT_EQ(gear->itemKeyConfig(), "Gear");
    EXPECT_EQ(gear->Config()->ConfigId(), "Gear");
    EXPECT_EQ(bagtest::Item("Plain", 4)->Config()->ConfigId(), "Plain"); // untiered falls back to the bare id
    // Neither "Dot_9" nor a bare "Dot" is registered, so the fallback used for Plain fails as
    // well. Callers must expect a null definition, for which the footprint is empty.
    EXPECT_EQ(bagtest::Item("Dot", 9)->Config(), nullptr);
    EXPECT_TRUE(bagtest::Item("Dot", 9)->GetOccupiedCells().empty());
    // 36 characters is the length of a UUID written with its hyphens.
    EXPECT_EQ(dot->uid.size(), 36u);
    EXPECT_NE(dot->uid, bagtest::Item("Dot")->uid);
}

TEST(BattleBagItemData, ClonesShareTheRewardAndMergesPreferTheLiftedOne) {
    auto source = bagtest::Item("Dot", 2, {3, 1}, 1);
    source->rewardData = std::make_shared<RewardData>();
    source->isReward = true;
    // An offer clone gets a fresh uid and goes back to cell (0,0), but it holds the same
    // RewardData object as its source. Writing Level 7 through the clone therefore changes the
    // source too.
    auto clone = BattleBagItemData::CloneForPickListOffer(source);
    EXPECT_NE(clone->uid, source->uid);
    EXPECT_EQ(clone->gridPosition, (BagCell{0, 0}));
    EXPECT_EQ(clone->level, 2);
    clone->rewardData->Level = 7;
    EXPECT_EQ(source->rewardData->Level, 7);
    EXPECT_EQ(BattleBagItemData::CloneWithLevel(source, 5)->level, 5);

    auto plain = bagtest::Item("Dot", 2);
    // The first argument is the lifted item and the second the target. Level becomes 2 + 1 = 3,
    // while the rotation is the one passed in, not the source's 1. The reward comes from the
    // lifted item if it has one, otherwise from the target.
    auto merged = BattleBagItemData::CloneMergedFrom(plain, source, {4, 0}, 3);
    EXPECT_EQ(merged->level, 3);
    EXPECT_EQ(merged->rotation, 3);
    EXPECT_EQ(merged->rewardData, source->rewardData); // the lifted one had none
    EXPECT_TRUE(merged->isReward);
    auto other = std::make_shared<RewardData>();
    plain->rewardData = other;
    EXPECT_EQ(BattleBagItemData::CloneMergedFrom(plain, source, {0, 0}, 0)->rewardData, other);
    EXPECT_EQ(BattleBagItemData::CloneMergedFrom(nullptr, source, {0, 0}, 0), nullptr);
}

TEST(BattleBagItemData, RecycleValuesFollowTheTierUnlessConfigured) {
    auto configured = bagtest::Def("Box_3");
    configured->recycleResourceValue = 3;
    BattleBagItemSO::UseDefinitions({bagtest::Def("Dot_1"), bagtest::Def("Dot_4"), configured});
    // Without a configured value the worth doubles per tier, so tier 1 gives 1 and tier 4 gives 2
    // * 2 * 2 = 8. Box_3 would give 4 but its configured 3 wins. An item without a definition is
    // worth 0.
    EXPECT_EQ(bagtest::Item("Dot", 1)->GetRecycleResourceValue(), 1);
    EXPECT_EQ(bagtest::Item("Dot", 4)->GetRecycleResourceValue(), 8);
    EXPECT_EQ(bagtest::Item("Box", 3)->GetRecycleResourceValue(), 3);
    EXPECT_EQ(bagtest::Item("None", 3)->GetRecycleResourceValue(), 0);
    // Configured values of 0 and below mean "follow the tier". Tier 0 still yields 1, and tier 40
    // would need 2 to the power 39, so the result is capped at INT32_MAX instead of overflowing.
    EXPECT_EQ(BattleBagItemSO::ResolveRecycleResourceValue(0, 0), 1);
    EXPECT_EQ(BattleBagItemSO::ResolveRecycleResourceValue(-1, 40), INT32_MAX);
}

TEST(BattleBagItemData, PickableRewardsBecomeOffersOnlyWithADefinition) {
    BattleBagItemSO::UseDefinitions({bagtest::Def("Dot_2"), bagtest::Def("Gear")});
    RewardData reward;
    reward.RewardType = RewardType::Pickable;
    reward.CodeReward = "Dot";
    reward.Level = 2;
    auto offer = BattleBagItemData::ConvertBattleBagItem(&reward);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->itemKeyConfig(), "Dot_2");
    // The same reward object is reused from here on, so Level stays 3 to the end. "Dot_3" has no
    // definition and gives no offer; the later Gear offer turns that 3 into its rarity.
    reward.Level = 3;
    EXPECT_EQ(BattleBagItemData::ConvertBattleBagItem(&reward), nullptr);
    reward.CodeReward = "  ";
    EXPECT_EQ(BattleBagItemData::ConvertBattleBagItem(&reward), nullptr);
    reward.CodeReward = "Gear";
    auto gear = BattleBagItemData::ConvertBattleBagItem(&reward);
    ASSERT_NE(gear, nullptr);
    EXPECT_TRUE(gear->isReward);
    ASSERT_NE(gear->rewardData, nullptr);
    // The gear's own reward record is of type Item although the reward it came from is Pickable.
    EXPECT_EQ(gear->rewardData->RewardType, RewardType::Item);
    EXPECT_EQ(gear->rewardData->Rarity, Rarity(3));
    EXPECT_EQ(gear->GetCollectRarityForStatistics(), 3);
}

TEST(BattleBagData, NewBagsAreFullRectanglesAndLayoutClonesDropTheItems) {
    // A height of 0 is raised to 1, so the bag is 3 by 1. Cells are listed row by row with x
    // running fastest.
    BattleBagData bag(3, 0);
    EXPECT_EQ(bag.gridWidth, 3);
    EXPECT_EQ(bag.gridHeight, 1);
    EXPECT_EQ(bag.enabledCells, (std::vector<BagCell>{{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_EQ(BattleBagData::CreateFilledRectangle(2, 2), (std::vector<BagCell>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));

    // Cell (5,5) lies outside the 3 by 1 rectangle and shows that the clone copies the cell lists
    // as they are, without filtering them. Items and skill cells are filled in so that their
    // absence from the clone means something.
    bag.enabledCells.push_back({5, 5});
    bag.bonusCells.push_back({5, 5});
    bag.baseOrigin = {1, 0};
    bag.upgradeLevel = 2;
    bag.items.push_back(bagtest::Item("Dot"));
    bag.skillCellBuffs.push_back({{0, 0}, SkillCellBuffType::Gold, 2});
    auto clone = bag.CloneLayout();
    EXPECT_EQ(clone->enabledCells, bag.enabledCells);
    EXPECT_EQ(clone->bonusCells, bag.bonusCells);
    EXPECT_EQ(clone->baseOrigin, bag.baseOrigin);
    EXPECT_EQ(clone->upgradeLevel, 2);
    EXPECT_TRUE(clone->items.empty());
    EXPECT_TRUE(clone->skillCellBuffs.empty());
}

TEST(BattleBagColors, HexTagsOfTheDefaults) {
    const BattleBagColors& colors = BattleBagColors::Fallback();
    // A tag holds two uppercase hex digits each for red, green and blue, with no alpha: 3D, DC, 84
    // stand for 61, 220, 132.
    EXPECT_EQ(colors.ValuePreviewUpHex(), "#3DDC84");
    EXPECT_EQ(colors.ValuePreviewDownHex(), "#FF5252");
    EXPECT_EQ(colors.ValuePreviewNeutralHex(), "#FFFFFF");
    EXPECT_EQ(colors.GetSkillCellBorder(SkillCellBuffType::None), glm::vec4(0, 0, 0, 0));
    EXPECT_EQ(colors.GetSkillCellBorder(SkillCellBuffType::Gold), colors.SkillGoldBorder());
}

} // namespace
