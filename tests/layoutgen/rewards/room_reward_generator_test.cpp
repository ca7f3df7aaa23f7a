/*
 * Checks how rooms get their loot: the depth of a room selects a count band, the band gives a
 * number of rolls, and each roll picks a weighted pool entry whose distance window holds that
 * depth. Around this path lie the fallbacks for unreachable rooms, unparsable entries and depths
 * without candidates. Many tests compare a used source with a second one of the same seed, because
 * the number of draws is part of what must stay the same. Reward levels are the exception: they
 * come from the shared random helper.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/json/json.h"
#include "foundation/core/random_helper.h"
#include "foundation/core/seeded_random.h"
#include "layoutgen/model/room_def.h"
#include "layoutgen/rewards/room_reward_generator.h"

namespace {

using namespace marlow;
using Gen = RoomRewardGenerator;

// The type stays text until an entry is rolled, so a misspelt one can sit in the pool. The level
// weights keep their default.
RoomRewardPoolEntryDto Entry(std::string type, std::string code, float weight, int minDistance, int maxDistance) {
    RoomRewardPoolEntryDto entry;
    entry.rewardType = std::move(type);
    entry.codeReward = std::move(code);
    entry.weight = weight;
    entry.minDistance = minDistance;
    entry.maxDistance = maxDistance;
    return entry;
}

// Distances come first, then counts; all four are plain integers, so a mix-up would still compile.
RoomRewardCountBandDto Band(int minDistance, int maxDistance, int minCount, int maxCount) {
    return {minDistance, maxDistance, minCount, maxCount};
}

TEST(RoomRewardGenerator, CountBands) {
    RoomRewardMergedConfig config;
    config.countBands = {Band(1, 3, 3, 1), Band(10, 12, 5, 5)};
    // Depth 2 lies inside the first band, so its distance counts as zero.
    EXPECT_EQ(Gen::NearestCountBand(config, 2), &config.countBands[0]);
    EXPECT_EQ(Gen::NearestCountBand(config, 7), &config.countBands[1]); // gaps 4 and 3
    // The gaps are now 7 - 3 = 4 and 11 - 7 = 4.
    config.countBands[1] = Band(11, 12, 5, 5);
    EXPECT_EQ(Gen::NearestCountBand(config, 7), &config.countBands[0]); // a tie goes to the earlier band
    // The fallback depth is the farthest distance that a band reaches, or 1 when there are no
    // bands.
    EXPECT_EQ(Gen::GetFallbackDistanceWhenUnreachableFromExit(config), 12);

    // Bounds in either order, both reachable, each count one draw.
    SeededRandom rng(3);
    std::set<int> seen;
    // The first band gives its counts as 3 to 1, and the roll must still cover 1, 2 and 3.
    for (int i = 0; i < 200; ++i)
        seen.insert(Gen::GetRollCount(config, 2, rng));
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));

    RoomRewardMergedConfig empty;
    EXPECT_EQ(Gen::GetFallbackDistanceWhenUnreachableFromExit(empty), 1);
    // Two sources with one seed stay in step as long as neither is drawn from, so equal next
    // values prove that the call took nothing.
    SeededRandom untouched(3), reference(3);
    EXPECT_EQ(Gen::GetRollCount(empty, 2, untouched), 0);
    EXPECT_EQ(untouched.NextDouble(), reference.NextDouble()); // no draw without bands
}

TEST(RoomRewardGenerator, CountMultiplier) {
    const struct {
        int Count;
        float Multiplier;
        int Expected;
    } cases[] = {{3, 1.5f, 5}, {2, 1.5f, 3}, {2, 1.00005f, 2}, {0, 4, 0}, {4, 0, 4}, {4, -1, 4}, {4, 0.5f, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(Gen::ApplyCountMultiplier(c.Count, c.Multiplier), c.Expected) << c.Count << " x " << c.Multiplier;
}

TEST(RoomRewardGenerator, DrawsFollowWeightsAndDepthWindows) {
    RoomRewardMergedConfig config;
    // At depth 3 the coin and the knife compete 3 to 1, and the gem's weight of 0 keeps it out
    // although its window fits. The lower-case type shows that case does not matter when types are
    // parsed.
    config.pool = {Entry("Resource", "Coin", 3, 0, 5), Entry("pickable", "Knife_1", 1, 2, 5),
                   Entry("Resource", "Gem", 0, 0, 9)};
    SeededRandom rng(11);
    int coins = 0, knives = 0;
    for (int i = 0; i < 4000; ++i) {
        auto reward = Gen::RollOnePoolEntry(config, 3, rng);
        ASSERT_TRUE(reward);
        (reward->CodeReward == "Coin" ? coins : knives)++;
        EXPECT_EQ(reward->Rarity, Rarity::None);
    }
    // The expected share is 3 / (3 + 1); the tolerance is more than four standard deviations for
    // 4000 draws.
    EXPECT_NEAR(coins / 4000.0, 0.75, 0.03);
    EXPECT_EQ(Gen::RollOnePoolEntry(config, 1, rng)->CodeReward, "Coin"); // the knife starts at depth 2
    EXPECT_EQ(Gen::RollOnePoolEntry(config, 1, rng)->RewardType, RewardType::Resource);
    SeededRandom untouched(5), reference(5);
    // The widest window ends at 9, so depth 20 has no candidate.
    EXPECT_FALSE(Gen::RollOnePoolEntry(config, 20, untouched)); // nothing eligible: no draw
    EXPECT_EQ(untouched.NextDouble(), reference.NextDouble());
}

TEST(RoomRewardGenerator, UnparsableEntriesCostOneExtraDrawThenTheFirstThatParses) {
    RoomRewardMergedConfig config;
    config.countBands = {Band(0, 9, 2, 2)};
    // The entry with the unknown type outweighs the coin a million to one, so with this seed both
    // regular rolls land on it and give nothing.
    config.pool = {Entry("Treasure", "X", 100, 0, 9), Entry("Resource", "Coin", 0.0001f, 0, 9)};
    SeededRandom rng(1);
    auto rewards = Gen::RollRewardsForRoomDepth(4, false, &config, &rng, 1);
    // One reward instead of the two rolled for: the extra draw is made once for the room, not once
    // for each failed roll.
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].CodeReward, "Coin");
    // One count draw, two pool draws, one extra draw.
    SeededRandom reference(1);
    // The count costs a draw even though the band allows only 2.
    for (int i = 0; i < 4; ++i)
        reference.NextDouble();
    EXPECT_EQ(rng.NextDouble(), reference.NextDouble());
}

TEST(RoomRewardGenerator, DepthFallsBackWhenNothingIsEligible) {
    RoomRewardMergedConfig config;
    config.countBands = {Band(0, 2, 1, 1), Band(6, 6, 1, 1)};
    config.pool = {Entry("Resource", "Gem", 1, 6, 6)};
    SeededRandom rng(2);
    // The negative depth is raised to 0, where the first band grants one roll. No entry fits
    // there, so the roll is repeated at the farthest band distance.
    auto rewards = Gen::RollRewardsForRoomDepth(-4, false, &config, &rng, 1); // depth 0, then the fallback 6
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].CodeReward, "Gem");
    EXPECT_TRUE(Gen::RollOneRewardForRoomDepth(0, false, &config, &rng));
}

TEST(RoomRewardGenerator, RewardLevels) {
    // The level is drawn from the process-wide helper and not from a passed source, so that helper
    // is seeded to make the test repeatable.
    RandomHelper::Seed(7);
    RoomRewardPoolEntryDto entry = Entry("Pickable", "Bat_1", 1, 0, 9);
    EXPECT_EQ(Gen::RewardDataFromPoolEntry(entry)->Level, 1); // the default [1]
    entry.weightlevel = std::vector<float>{0, 0};
    // With no weight above 0 there is no level to pick, and the result is 0.
    EXPECT_EQ(Gen::RewardDataFromPoolEntry(entry)->Level, 0);
    entry.weightlevel = std::vector<float>{0, 0, 2};
    // Levels are counted from 1: the only weight is at index 2, which means level 3.
    EXPECT_EQ(Gen::RewardDataFromPoolEntry(entry)->Level, 3);

    // A document that writes null for the level weights gets level 1, as if it had left the key out.
    RoomRewardPoolEntryDto fromNull;
    ASSERT_TRUE(engine::json::Populate(fromNull, R"({"rewardType":"Pickable","codeReward":"Bat_1","weight":1,
                                                     "weightlevel":null})"));
    EXPECT_EQ(Gen::RewardDataFromPoolEntry(fromNull)->Level, 1);
}

TEST(RoomRewardGenerator, PickablesRetryWithoutTheDepthAndHonourTheFilter) {
    RoomRewardMergedConfig config;
    config.pool = {Entry("Resource", "Coin", 5, 0, 9), Entry("Pickable", "Knife_1", 1, 5, 9),
                   Entry("Pickable", "", 9, 0, 9), Entry("Pickable", "Star_1", 1, 5, 9)};
    SeededRandom rng(4);
    // The coin fits depth 1 and has more weight than the knife, but a resource must never be
    // returned here.
    auto pick = Gen::RollOnePickableForRoomDepth(1, &config, &rng); // none at depth 1: any depth
    ASSERT_TRUE(pick);
    EXPECT_TRUE(pick->CodeReward == "Knife_1" || pick->CodeReward == "Star_1");
    // Knife and star weigh the same, so without the filter twenty stars in a row would be a chance
    // of about one in a million.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(
            Gen::RollOnePickableForRoomDepth(6, &config, &rng, [](std::string_view code) { return code == "Star_1"; })
                ->CodeReward,
            "Star_1");

    RoomRewardMergedConfig noPickables;
    noPickables.pool = {Entry("Resource", "Coin", 5, 0, 9)};
    SeededRandom untouched(5), reference(5);
    // Even the retry without the depth finds no pickable, so nothing is returned and nothing is
    // drawn.
    EXPECT_FALSE(Gen::RollOnePickableForRoomDepth(1, &noPickables, &untouched));
    EXPECT_EQ(untouched.NextDouble(), reference.NextDouble());
}

TEST(RoomRewardGenerator, BattleExperienceByHpLoss) {
    RoomRewardMergedConfig config;
    // Each band is start, end and experience. An end of 0 leaves the band open upwards, and a loss
    // of exactly 50 belongs to the band that starts there.
    config.battleExpByHpLoss = {{0, 50, 10}, {50, 0, 25}};
    EXPECT_EQ(config.GetBattleExpByHpLoss(49.9f), 10);
    EXPECT_EQ(config.GetBattleExpByHpLoss(50), 25);
    EXPECT_EQ(config.GetBattleExpByHpLoss(300), 25);
    config.battleExpByHpLoss = {{0, 30, 10}};
    // -1 says that no band covers the loss, which differs from a band that grants 0.
    EXPECT_EQ(config.GetBattleExpByHpLoss(50), -1);
}

TEST(RoomRewardGenerator, BuildingRollsEveryRoomAndRepeatsForASeed) {
    RoomRewardMergedConfig config;
    config.countBands = {Band(0, 1, 0, 1), Band(2, 9, 1, 3)};
    config.pool = {Entry("Resource", "Coin", 5, 0, 9), Entry("Pickable", "Knife_1", 2, 2, 9)};
    std::vector<RoomDef> rooms;
    RoomDepthById depths;
    for (int id = 0; id < 12; ++id) {
        // Three rooms of two cells to a row make the grid of 6 by 4 that is passed below.
        rooms.push_back({id, id / 3, (id % 3) * 2, 2, false});
        if (id != 7) depths[id] = id / 2; // room 7 cannot be reached
    }
    auto roll = [&](int32_t seed) {
        SeededRandom rng(seed);
        return Gen::RollRewards(rooms, {}, 6, 4, &config, &rng, &depths, nullptr, 1);
    };
    RoomRewardsById first = roll(99);
    EXPECT_EQ(first.size(), rooms.size());
    // The second band reaches distance 9 and grants at least one roll, so the list cannot be
    // empty.
    EXPECT_FALSE(first.at(7).empty()); // rolled at the fallback distance 9
    EXPECT_EQ(first, roll(99));
    EXPECT_NE(first, roll(100));

    // Rescue rooms are rolled again with their own generator; the others keep their loot.
    RoomRewardsById rewards = first;
    std::vector<int> rescue{4, 10};
    SeededRandom rescueRng(1234);
    // The rescue rooms draw from a source of their own, so the rolls of the other rooms cannot
    // shift.
    Gen::OverwriteRescueRoomRewards(&rewards, &rescue, rooms, {}, 6, 4, &config, 3, &rescueRng, &depths, nullptr);
    for (const auto& [id, list] : rewards)
        if (id != 4 && id != 10) EXPECT_EQ(list, first.at(id)) << id;
    // Room 10 has depth 5 and so rolls 1 to 3 rewards, which the multiplier 3 turns into 3 to 9.
    EXPECT_GE(rewards.at(10).size(), 3u); // 1..3 times 3
}

TEST(RoomRewardGenerator, FixedRewards) {
    RoomRewardsById rewards;
    std::vector<RewardData> two{{RewardType::Resource, "Coin"}, {RewardType::Pickable, "Bat_1"}};
    Gen::AppendFixedRewards(&rewards, 1, two);
    // Appending keeps what is there: 2 + 2 = 4.
    Gen::AppendFixedRewards(&rewards, 1, two);
    EXPECT_EQ(rewards[1].size(), 4u);
    // A null list empties the room but keeps its entry, since at() would throw on a missing key.
    Gen::SetFixedRewards(&rewards, 1, nullptr);
    EXPECT_TRUE(rewards.at(1).empty());

    RoomRewardMergedConfig config;
    config.pool = {Entry("Resource", "Coin", 1, 0, 0), Entry("Resource", "Gem", 0, 0, 0)};
    SeededRandom rng(1), reference(1);
    // The second argument is the index of a pool entry: 0 gives its reward, 1 has no weight, and 2
    // lies past the end.
    EXPECT_EQ(Gen::RollFixedPoolEntryRewards(&config, 0, &rng).size(), 1u);
    EXPECT_TRUE(Gen::RollFixedPoolEntryRewards(&config, 1, &rng).empty()); // weight 0
    EXPECT_TRUE(Gen::RollFixedPoolEntryRewards(&config, 2, &rng).empty());
    EXPECT_EQ(rng.NextDouble(), reference.NextDouble()); // no seeded draw
}

} // namespace

namespace {

TEST(RoomRewardGenerator, WithoutDepthsTheBuildingFindsItsOwn) {
    using namespace marlow;
    RoomRewardMergedConfig config;
    config.countBands = {{0, 0, 0, 0}, {1, 1, 1, 1}, {5, 5, 1, 1}};
    // Each item fits exactly one depth, so the reward a room gets reveals the depth that was
    // worked out for it.
    config.pool = {Entry("Resource", "Coin", 1, 1, 1), Entry("Resource", "Gem", 1, 5, 5)};
    // The spawn (an exit) and its neighbour through a doorway; the room above has no link.
    std::vector<RoomDef> rooms{{0, 0, 0, 2, true}, {1, 0, 2, 2, false}, {2, 1, 0, 2, false}};
    // The link joins column 1 to column 2 on row 0, the last cell of room 0 and the first of room
    // 1.
    std::vector<CellConnection> links{{1, 0, 2, 0}};
    SeededRandom rng(1);
    // Null in place of the depths makes the call derive them from the rooms and links.
    RoomRewardsById rewards = Gen::RollRewards(rooms, links, 4, 2, &config, &rng, nullptr, nullptr, 1);
    EXPECT_TRUE(rewards.at(0).empty());
    ASSERT_EQ(rewards.at(1).size(), 1u);
    EXPECT_EQ(rewards.at(1)[0].CodeReward, "Coin");
    ASSERT_EQ(rewards.at(2).size(), 1u); // unreachable: the fallback distance 5
    EXPECT_EQ(rewards.at(2)[0].CodeReward, "Gem");
}

} // namespace
