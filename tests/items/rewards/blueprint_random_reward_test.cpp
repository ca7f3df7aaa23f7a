/*
 * Checks how reward lists are merged and how random blueprint rewards become concrete ones.
 * Merging adds a copy of one record to a list or raises the value of an equal entry. Expanding
 * replaces each random entry with rolled blueprint resources whose values add up to its amount.
 * The rounding helper tested last explains the total expected for a fractional amount.
 */
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "items/blueprints/gear_blueprint_catalog.h"
#include "items/rewards/blueprint_random_reward.h"

using namespace marlow;

namespace {
RewardData Make(RewardType type, std::string code, float value, Rarity rarity = Rarity::None) {
    RewardData reward;
    reward.RewardType = type;
    reward.CodeReward = std::move(code);
    reward.RewardValue = value;
    reward.Rarity = rarity;
    return reward;
}
} // namespace

TEST(BlueprintRandomReward, MergesEqualResourcesAndItemsOfTheSameRarity) {
    std::vector<RewardData> list{Make(RewardType::Resource, "Gem", 5)};
    // The Epic tag differs from the listed gem's None, yet the two merge: for resources the code
    // alone decides, 5 + 10 = 15.
    RewardData gems = Make(RewardType::Resource, "Gem", 10, Rarity::Epic);
    BlueprintRandomReward::MergeIntoList(&list, &gems);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_FLOAT_EQ(list[0].RewardValue, 15);

    RewardData rare = Make(RewardType::Item, "Axe", 1, Rarity::Rare);
    RewardData epic = Make(RewardType::Item, "Axe", 1, Rarity::Epic);
    BlueprintRandomReward::MergeIntoList(&list, &rare);
    // Items must match in rarity too, so Epic gets its own entry, and the second Epic raises that
    // entry to 2.
    BlueprintRandomReward::MergeIntoList(&list, &epic);
    BlueprintRandomReward::MergeIntoList(&list, &epic);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_FLOAT_EQ(list[2].RewardValue, 2);
    EXPECT_FLOAT_EQ(epic.RewardValue, 1); // the caller's record is copied, never changed

    // A chest, a record with no code and a null pointer are all ignored, so the list stays at
    // three.
    RewardData chest = Make(RewardType::Chest, "Gear_Epic", 1);
    RewardData nameless = Make(RewardType::Resource, "", 3);
    BlueprintRandomReward::MergeIntoList(&list, &chest);
    BlueprintRandomReward::MergeIntoList(&list, &nameless);
    BlueprintRandomReward::MergeIntoList(&list, nullptr);
    EXPECT_EQ(list.size(), 3u);
}

TEST(BlueprintRandomReward, ExpandingRollsUnitsThatAddUpToTheValue) {
    // A fixed seed makes the rolls repeat from run to run.
    engine::Random::Seed(7);
    std::vector<RewardData> rewards{Make(RewardType::BlueprintRandom, "", 4, Rarity::Epic),
                                    Make(RewardType::Chest, "Gear_Epic", 1), Make(RewardType::Resource, "Coin", 30),
                                    Make(RewardType::BlueprintRandom, "", 2.5f, Rarity::Epic)};
    // The chest adds nothing: each result must be a Resource, and the blueprint total has no room
    // for extra units.
    auto concrete = BlueprintRandomReward::ExpandToConcreteRewards(&rewards);
    float blueprints = 0;
    bool coins = false;
    for (const auto& reward : concrete) {
        EXPECT_EQ(reward.RewardType, RewardType::Resource);
        if (reward.CodeReward == "Coin") {
            coins = true;
            continue;
        }
        EXPECT_TRUE(GearBlueprintCatalog::EquipmentTypeOf(reward.CodeReward)) << reward.CodeReward;
        EXPECT_EQ(reward.Rarity, Rarity::Epic);
        blueprints += reward.RewardValue;
    }
    EXPECT_TRUE(coins);
    EXPECT_FLOAT_EQ(blueprints, 6); // 4, and 2.5 made whole with ties to even
    EXPECT_TRUE(BlueprintRandomReward::ExpandToConcreteRewards(nullptr).empty());

    // Six types over 600 rolls average 100 each, so the bound of 50 leaves wide room for chance.
    // The cast needs type values from 0 to 5.
    std::vector<int> seen(6, 0);
    for (int i = 0; i < 600; ++i)
        ++seen[static_cast<size_t>(BlueprintRandomReward::RollEquipmentType())];
    for (int count : seen)
        EXPECT_GT(count, 50); // every slot comes up
}

TEST(BlueprintRandomReward, RoundHalfEven) {
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(0.4), 0);
    // A result too large for the integer type is held at its maximum instead of wrapping.
    EXPECT_EQ(RoundHalfEven(1e12), INT32_MAX);
}
