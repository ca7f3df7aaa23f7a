/*
 * Checks how a rank point becomes a tier with its display texts, and how a reward's title is
 * worded. The tier depends on the campaign in force: the fixture puts a small one in place, and
 * replacing it with null moves the point where tiers fall back to Rank_0. The title cases need no
 * campaign and build each reward by hand.
 */
#include <gtest/gtest.h>

#include "campaign/model/ranking_system.h"
#include "campaign/ui/rank_reward_item_preview.h"
#include "campaign_fixture.h"
#include "items/reward_data.h"

namespace marlow {
namespace {

using RankTiers = testing::CampaignFixture;

// With 5 + 40 levels the campaign ends at point 45. Point 7 gives tier 6, point 12 gives 11, and
// 40 and 45 stay at 11; 46 drops to Rank_0, as do zero and negative points.
TEST_F(RankTiers, ATierIsTheRankPointMinusOneCappedAtTheTopAndZeroPastTheCampaignsEnd) {
    Use(testing::SmallCampaign({{"Chapter_A", 5}, {"Chapter_B", 40}}));
    const RankingSystem& ranks = RankingSystem::Instance();
    struct Case {
        int point;
        RankingType tier;
    };
    for (const Case& c : {Case{1, RankingType::Rank_0}, Case{12, RankingType::Rank_11}, Case{40, RankingType::Rank_11},
                          Case{45, RankingType::Rank_11}, Case{46, RankingType::Rank_0}, Case{0, RankingType::Rank_0},
                          Case{-3, RankingType::Rank_0}, Case{7, RankingType::Rank_6}})
        EXPECT_EQ(ranks.GetRankingType(c.point), c.tier) << c.point;
    EXPECT_EQ(ranks.GetRankRomanNumeral(RankingType::Rank_11), "XI");
    EXPECT_EQ(ranks.GetRankRomanNumeral(RankingType::Rank_0), "0");
    EXPECT_EQ(ranks.GetRankLevelLabel(RankingType::Rank_3), "Rank III");
    // Rank_6 stands for point 7. Chapter_A takes the first 5, which leaves level 2 of Chapter_B.
    EXPECT_EQ(ranks.GetRankTierDisplayText(RankingType::Rank_6, " - "), "Chapter_B - Lv 2");
    EXPECT_EQ(ranks.GetRankName(RankingType::Rank_11), "Monster Slayer");

    ConfigManager::SetCampaignConfig(nullptr); // measured against fifty levels
    EXPECT_EQ(ranks.GetRankingType(50), RankingType::Rank_11);
    EXPECT_EQ(ranks.GetRankingType(51), RankingType::Rank_0);
}

TEST(RankRewardItemPreview, TitlesRoundTheAmountAndNameItems) {
    auto reward = [](RewardType type, const char* code, float value) {
        RewardData data;
        data.RewardType = type;
        data.CodeReward = code;
        data.RewardValue = value;
        return data;
    };
    // Halves go to the even neighbour: 2.5 becomes 2 here, while 3.5 below becomes 4.
    EXPECT_EQ(RankRewardItemPreview::GetRewardTitle(reward(RewardType::Resource, "Coin", 2.5f)), "x2");
    EXPECT_EQ(RankRewardItemPreview::GetRewardTitle(reward(RewardType::Resource, "Coin", 15000)), "x15K");
    EXPECT_EQ(RankRewardItemPreview::GetRewardTitle(reward(RewardType::Resource, "Gem", 3.5f)), "x4");
    EXPECT_EQ(RankRewardItemPreview::GetRewardTitle(reward(RewardType::Chest, "CHEST_2", 1)), "x1");
    // An unknown item code is used as the name, and an amount of 1 is left out.
    EXPECT_EQ(RankRewardItemPreview::GetRewardTitle(reward(RewardType::Item, "NoSuchItem", 1)), "NoSuchItem");
    EXPECT_EQ(RankRewardItemPreview::GetRewardTitle(reward(RewardType::Item, "NoSuchItem", 2)), "NoSuchItem x2");
    EXPECT_EQ(RankRewardItemPreview::GetRewardTitle(reward(RewardType::BuffStat, "Damage", 1)), "Damage");
}

} // namespace
} // namespace marlow
