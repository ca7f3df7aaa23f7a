// Lifetime statistics: counting, the events, saturation at the 32-bit bounds, the copy into a chapter run's
// counters, item keys, and the keys that mission progress reads.
#include <gtest/gtest.h>

#include <limits>

#include "../current_profile.h"
#include "campaign/session/chapter_player_statistics.h"
#include "progression/missions/mission_config.h"
#include "progression/stats/player_statistics.h"

using namespace marlow;

namespace {

TEST(PlayerStatistics, CountsRaiseTheirEventsAndSaturateInsteadOfWrapping) {
    marlow::testing::CurrentProfile profile;
    std::vector<std::string> seen;
    PlayerStatistics& stats = PlayerStatistics::Instance();
    // Both handlers write to one list, so it records the order of the two events as well as their
    // arguments. They capture that local list by reference.
    const auto changed =
        stats.OnStatisticChanged.Add([&](const std::string& key) { seen.push_back("changed " + key); });
    const auto added = stats.OnStatisticAdded.Add(
        [&](const std::string& key, int32_t value) { seen.push_back("added " + key + " " + std::to_string(value)); });

    EXPECT_EQ(PlayerStatistics::GetStatistic("KillEnemy"), 0);
    EXPECT_TRUE(profile.Data().PlayerStatisticsData.contains("KillEnemy")) << "reading enters the key";
    // An empty key is ignored altogether: nothing is stored, and the list compared below holds no
    // event for it. Reading it gives 0 without entering it, unlike a read of a named key.
    PlayerStatistics::AddStatistic("", 5);
    EXPECT_EQ(PlayerStatistics::GetStatistic(""), 0);
    EXPECT_FALSE(profile.Data().PlayerStatisticsData.contains(""));
    PlayerStatistics::AddStatistic(PlayerStatistics::KillEnemy, 2);
    PlayerStatistics::AddStatistic(PlayerStatistics::KillEnemy, 3);
    EXPECT_EQ(PlayerStatistics::GetStatistic("KillEnemy"), 5);
    // Each call raises "changed" before "added", and "added" carries the amount of that call, so
    // the second one says 3 and not the total of 5.
    EXPECT_EQ(seen, (std::vector<std::string>{"changed KillEnemy", "added KillEnemy 2", "changed KillEnemy",
                                              "added KillEnemy 3"}));

    constexpr int32_t Max = std::numeric_limits<int32_t>::max();
    PlayerStatistics::AddStatistic("Earn_Coins", Max - 1);
    // Max - 1 + 10 exceeds the 32-bit range by 9, so the count stops at Max.
    PlayerStatistics::AddStatistic("Earn_Coins", 10);
    EXPECT_EQ(PlayerStatistics::GetStatistic("Earn_Coins"), Max) << "a 32-bit sum would have turned negative";
    // Negative amounts are accepted, and the lower bound holds in the same way: the minimum plus
    // -1 stays the minimum.
    PlayerStatistics::AddStatistic("Refund", std::numeric_limits<int32_t>::min());
    PlayerStatistics::AddStatistic("Refund", -1);
    EXPECT_EQ(PlayerStatistics::GetStatistic("Refund"), std::numeric_limits<int32_t>::min());
    // The statistics object is reached through Instance() and is not owned by this test, so the
    // handlers have to go before the list they refer to does.
    stats.OnStatisticChanged.Remove(changed);
    stats.OnStatisticAdded.Remove(added);
}

TEST(PlayerStatistics, ChapterCopiesSkipTheTutorialAndTheKeysTheRunEndBooksItself) {
    marlow::testing::CurrentProfile profile;
    // "Chapter_Office" and "Zone_Office" name the same chapter: 1 and 2 add up to 3 under
    // "Chapter_Office".
    PlayerStatistics::MirrorToZone("Chapter_Office", "KillEnemy", 1);
    PlayerStatistics::MirrorToZone("Zone_Office", "KillEnemy", 2);
    for (const char* key : {"Win_Times", "KillBoss", "Rescue", "Earn_Coins", "Loot_All"})
        PlayerStatistics::MirrorToZone("Chapter_Office", key, 1);
    PlayerStatistics::MirrorToZone("Chapter_Tutorial", "KillEnemy", 1);
    PlayerStatistics::MirrorToZone("", "KillEnemy", 1);
    EXPECT_EQ(ChapterPlayerStatistics::GetStatistic("Chapter_Office", "KillEnemy"), 3);
    // A size of 1 means that KillEnemy is the sole entry, so none of the five keys in the loop was
    // copied.
    EXPECT_EQ(profile.Data().ChapterRunStats.at("Chapter_Office")->ChapterStatistics.size(), 1u);
    EXPECT_FALSE(profile.Data().ChapterRunStats.contains("Chapter_Tutorial"));
}

TEST(PlayerStatistics, AnItemRewardCountsItsRoundedValueUnderItsKeyAndItsRarityKey) {
    marlow::testing::CurrentProfile profile;
    RewardData reward;
    reward.RewardType = RewardType::Item;
    reward.CodeReward = "Sword";
    reward.Rarity = Rarity::Rare;
    // A value halfway between two whole numbers shows the rounding: 2.5 counts as 2, not 3, and
    // both keys get the same amount.
    reward.RewardValue = 2.5f;
    profile.Model().AddRewardItem(reward);
    EXPECT_EQ(PlayerStatistics::GetStatistic("EarnItem_Sword"), 2);
    EXPECT_EQ(PlayerStatistics::GetStatistic("EarnItem_Sword_Rare"), 2);
}

TEST(MissionConfig, ProgressKeys) {
    struct Case {
        const char* trigger;
        std::optional<Rarity> rarity;
        const char* key;
    };
    // The rarity is appended when the trigger is an item key with an id after the prefix and the
    // rarity is given and not None. "KillEnemy" is no item key and "EarnItem_" has no id, so both
    // stay as they are despite Rare.
    for (const Case& c :
         {Case{"KillEnemy", Rarity::Rare, "KillEnemy"}, Case{"EarnItem_Sword", Rarity::None, "EarnItem_Sword"},
          Case{"EarnItem_Sword", std::nullopt, "EarnItem_Sword"},
          Case{"EarnItem_Sword", Rarity::Epic, "EarnItem_Sword_Epic"}, Case{"EarnItem_", Rarity::Rare, "EarnItem_"}})
        EXPECT_EQ(MissionConfig::GetMissionProgressStatisticKey(c.trigger, c.rarity), c.key) << c.trigger;
    std::string base;
    // The prefix alone has an empty id, which counts as a failure.
    EXPECT_FALSE(MissionConfig::TryGetEarnItemBaseId("EarnItem_", base));
    EXPECT_TRUE(MissionConfig::TryGetEarnItemBaseId("EarnItem_Bat", base));
    EXPECT_EQ(base, "Bat");
    // A rarity value outside the named ones is written as its number, so the key can still be
    // built.
    EXPECT_EQ(MissionConfig::GetEarnItemPickupRarityStatisticKey("Bat", static_cast<Rarity>(6)), "EarnItem_Bat_6");
}

} // namespace
