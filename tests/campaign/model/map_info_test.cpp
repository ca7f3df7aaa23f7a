/*
 * Checks the rescue milestones, run weapon lists and chest draws of MapInfo. These need only the
 * values given to them and the random generator, so no game manager or fixture is set up.
 */
#include <gtest/gtest.h>

#include <set>

#include "campaign/model/map_info.h"
#include "engine/core/random.h"

namespace marlow {
namespace {

// Collects the first count milestones; an index without a threshold is skipped, so an empty
// setting gives an empty list.
std::vector<int> Milestones(std::vector<int32_t> thresholds, int count) {
    MapInfo info;
    info.RequiredTurnsBeforeRescue = std::move(thresholds);
    std::vector<int> turns;
    for (int k = 0; k < count; ++k) {
        int turn = 0;
        if (info.TryGetRescueMilestoneTurnThreshold(k, turn)) turns.push_back(turn);
    }
    return turns;
}

TEST(MapInfo, RescueMilestonesGoOnWithTheLastSpacing) {
    // 26 - 21 = 5 is added from the fourth on. Below, {21, 14} is put in ascending order first,
    // and a lone 10 serves as its own spacing.
    EXPECT_EQ(Milestones({14, 21, 26}, 6), (std::vector<int>{14, 21, 26, 31, 36, 41}));
    EXPECT_EQ(Milestones({21, 14}, 4), (std::vector<int>{14, 21, 28, 35}));
    EXPECT_EQ(Milestones({10}, 3), (std::vector<int>{10, 20, 30}));
    EXPECT_TRUE(Milestones({}, 3).empty());

    MapInfo info;
    info.RequiredTurnsBeforeRescue = {14, 21};
    int threshold = 0, ordinal = 0;
    EXPECT_FALSE(info.IsRescueTurnThresholdReached(13, 0, threshold));
    EXPECT_TRUE(info.IsRescueTurnThresholdReached(14, 0, threshold));
    ASSERT_TRUE(info.TryGetNextRescueMilestone(0, ordinal, threshold));
    // Index 0 is the 14; the next milestone is 21, reported with the 1-based ordinal 2.
    EXPECT_EQ(ordinal, 2);
    EXPECT_EQ(threshold, 21);
    int far = 0;
    EXPECT_TRUE(info.TryGetRescueMilestoneTurnThreshold(2000000000, far));
    EXPECT_GT(far, 21); // saturates instead of wrapping
}

TEST(MapInfo, RunWeaponsAreCutToTheLimitAndDropEmptyEntries) {
    MapInfo info;
    info.LevelWeaponIds = {"A", "", "B", "C"};
    info.RunWeaponCountLimit = 2;
    // The cut comes before empty entries are dropped: the first two are A and an empty one,
    // leaving only A. A limit of 0 acts as 3, not as unlimited, so C is still cut.
    EXPECT_EQ(info.GetResolvedLevelWeaponIds(), (std::vector<std::string>{"A"}));
    info.RunWeaponCountLimit = 0;
    EXPECT_EQ(info.GetResolvedLevelWeaponIds(), (std::vector<std::string>{"A", "B"}));

    MapInfo tutorial;
    tutorial.TutorialWeaponIds = {"X", "Y", "Z", "W"};
    EXPECT_EQ(tutorial.ResolveRunWeaponPool("Chapter_Tutorial"), (std::vector<std::string>{"X", "Y", "Z"}));
    EXPECT_TRUE(tutorial.ResolveRunWeaponPool("Chapter_Apartment").empty());
}

TEST(MapInfo, ChestsAreDrawnByWeightAndNoneWhenTheWeightsAreNotPositive) {
    engine::Random::Seed(7);
    EXPECT_TRUE(MapInfo::GetRandomChestRewardIdFromWeights({{"CHEST_1", 0}, {"CHEST_2", 0}}).empty());
    EXPECT_TRUE(MapInfo::GetRandomChestRewardIdFromWeights({}).empty());
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(MapInfo::GetRandomChestRewardIdFromWeights({{"CHEST_1", 0}, {"CHEST_2", 5}}), "CHEST_2");
    std::set<std::string> seen;
    // With equal weights, 200 draws make missing either chest practically impossible.
    for (int i = 0; i < 200; ++i)
        seen.insert(MapInfo::GetRandomChestRewardIdFromWeights({{"CHEST_1", 1}, {"CHEST_3", 1}}));
    EXPECT_EQ(seen, (std::set<std::string>{"CHEST_1", "CHEST_3"}));
}

} // namespace
} // namespace marlow
