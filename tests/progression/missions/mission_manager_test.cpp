// Rank missions: the pool that the campaign position allows, the draw that never offers a claimed code and skips bad
// ones, progress from assignment or over a lifetime, and a claim that pays once, only for a finished active mission.
#include <gtest/gtest.h>

#include <memory>

#include "../../support/small_campaign.h"
#include "../current_profile.h"
#include "engine/core/random.h"
#include "foundation/config/config_manager.h"
#include "progression/missions/mission_config.h"
#include "progression/missions/mission_data.h"
#include "progression/missions/mission_manager.h"
#include "progression/missions/mission_rank_config.h"
#include "progression/stats/player_statistics.h"

using namespace marlow;

namespace {

RewardData Coins(float amount) {
    RewardData reward;
    reward.RewardType = RewardType::Resource;
    reward.CodeReward = "Coin";
    reward.RewardValue = amount;
    return reward;
}

// Makes one tier for each required value. The number in a code counts tiers from 1, so with {5,
// 10} the code "KillEnemy_2" asks for 10. With rest set, progress counts from the assignment;
// without it, the lifetime total counts.
std::shared_ptr<MissionConfig> Mission(std::string id, std::string trigger, bool rest, std::vector<int> required) {
    auto mission = std::make_shared<MissionConfig>();
    mission->MissionID = id;
    mission->MissionName = "Defeat {0}";
    mission->TriggerID = std::move(trigger);
    mission->IsRestValue = rest;
    for (int value : required) {
        MissionInfo tier;
        tier.RequireValue = value;
        // Each tier pays 100 coins, the sum the claim test expects on top of its starting balance.
        tier.Rewards = {Coins(100)};
        mission->MissionInfors.push_back(tier);
    }
    return mission;
}

// A profile on a one-chapter campaign of 25 levels, with missions and pools of the test's own.
struct RankMissions {
    // Declared first, so it is built before the other members and still alive while the destructor
    // puts the configs back.
    marlow::testing::CurrentProfile profile;
    // Member initialisers run before the constructor's body, so these three hold the configs as
    // they were before the body replaces them.
    std::shared_ptr<CampaignConfig> previousCampaign = ConfigManager::CampaignConfig();
    std::shared_ptr<ConfigDict<MissionConfig>> previousMissions = ConfigManager::MissionConfigs();
    std::shared_ptr<MissionRankConfig> previousPools = ConfigManager::MissionRankConfig();
    // The manager works on these same two objects, so a test can add a mission or a pool after the
    // constructor and the next call sees it.
    std::shared_ptr<ConfigDict<MissionConfig>> missions = std::make_shared<ConfigDict<MissionConfig>>();
    std::shared_ptr<MissionRankConfig> pools = std::make_shared<MissionRankConfig>();

    RankMissions() {
        ConfigManager::SetCampaignConfig(marlow::testing::SmallCampaign({{"Chapter_Apartment", 25}}));
        (*missions)["KillEnemy"] = Mission("KillEnemy", "KillEnemy", false, {5, 10});
        (*missions)["Kill_Rest"] = Mission("Kill_Rest", "KillEnemy", true, {3});
        (*missions)["WinRuns"] = Mission("WinRuns", "Win_Times", true, {1, 2});
        ConfigManager::SetMissionConfigs(missions);
        ConfigManager::SetMissionRankConfig(pools);
        // Drops a feature switch cached by an earlier test, so it is read anew for this one.
        MissionRankFeatureConfig::ResetCache();
        profile.Data().CurrentChapterId = "Chapter_Apartment";
        // Level 1 stands on tier Rank_0, level 2 on Rank_1 and so on, which is how the tests
        // choose a pool.
        StandOn(1);
        // A fixed seed makes the draws repeat from run to run.
        engine::Random::Seed(7);
    }
    ~RankMissions() {
        ConfigManager::SetCampaignConfig(previousCampaign);
        ConfigManager::SetMissionConfigs(previousMissions);
        ConfigManager::SetMissionRankConfig(previousPools);
    }
    // The chapter is the only one, so the level within it and the level of the whole campaign are
    // the same number and have to be moved together.
    void StandOn(int level) {
        profile.Data().CurrentLevelInChapter = level;
        profile.Data().CurrentCampaignLevel = level;
    }
    // A reference into the live profile: assigning to it changes the slots the manager works on.
    std::vector<std::optional<std::string>>& Slots() { return profile.Data().MissionIDActives; }
    // The slots as texts, a null one as "null".
    std::vector<std::string> Codes() {
        std::vector<std::string> codes;
        // An empty text stays "" while a null slot reads "null", so the tests can tell the two
        // kinds of free slot apart.
        for (const auto& slot : Slots())
            codes.push_back(slot.value_or("null"));
        return codes;
    }
    MissionManager& Manager() { return MissionManager::Instance(); }
};

TEST(MissionManager, ThePoolFollowsTheCampaignLevelCappedAtTheTopTier) {
    RankMissions fixture;
    // The repeated code has to come out once, at its first place in the list.
    fixture.pools->PoolMissionRanks[RankingType::Rank_0] = {"KillEnemy_1", "KillEnemy_1", "WinRuns_1"};
    fixture.pools->PoolMissionRanks[RankingType::Rank_11] = {"WinRuns_2"};
    EXPECT_EQ(fixture.Manager().GetMissionPoolForPlayerRank(), (std::vector<std::string>{"KillEnemy_1", "WinRuns_1"}))
        << "duplicates are dropped";
    // Level 20 would be tier 19, past the last one, so Rank_11 answers for it.
    fixture.StandOn(20);
    EXPECT_EQ(fixture.Manager().GetMissionPoolForPlayerRank(), (std::vector<std::string>{"WinRuns_2"}));
    // Level 5 is tier Rank_4, which has no entry; no neighbouring tier's list is taken instead.
    fixture.StandOn(5);
    EXPECT_TRUE(fixture.Manager().GetMissionPoolForPlayerRank().empty()) << "a tier without a list offers nothing";
}

TEST(MissionManager, TheDrawSkipsClaimedAndBadCodesUntilNoCandidateIsLeft) {
    RankMissions fixture;
    // Four codes that cannot be assigned before the one good code: a draw that gave up after as many attempts as the
    // shrinking list had left would leave the slot empty.
    fixture.pools->PoolMissionRanks[RankingType::Rank_0] = {"bad", "_1", "WinRuns_x", "KillEnemy_", "WinRuns_1"};
    // Twenty seeds put the one good code at different points of the draw; a single seed might pick
    // it early and prove nothing.
    for (int seed = 0; seed < 20; ++seed) {
        engine::Random::Seed(static_cast<uint64_t>(seed));
        // The round before left a state for "WinRuns_1", which would bar it from this round's
        // draw.
        fixture.profile.Data().MissionData.clear();
        // Empty texts count as free slots, just as null ones do, and those that find no candidate
        // stay "" afterwards.
        fixture.Slots() = {"", "", ""};
        fixture.Manager().EnsureActiveMissionsFromRankPool();
        ASSERT_EQ(fixture.Codes(), (std::vector<std::string>{"WinRuns_1", "", ""})) << "seed " << seed;
    }
    // A claimed code keeps its saved state and is never drawn again.
    fixture.Slots() = {"", "", ""};
    // The state saved by the loop's last round is still there and only the slots were emptied,
    // which is how a claimed mission looks to the draw.
    fixture.Manager().EnsureActiveMissionsFromRankPool();
    EXPECT_EQ(fixture.Codes(), (std::vector<std::string>{"", "", ""}));
}

TEST(MissionManager, ProgressCountsFromAssignmentOrOverTheLifetime) {
    RankMissions fixture;
    // The kills have to come before the assignments: a lifetime mission sees all 40 at once, while
    // one counting from its assignment starts at 0.
    PlayerStatistics::AddStatistic(PlayerStatistics::KillEnemy, 40);
    ASSERT_TRUE(fixture.Manager().AssignMission("KillEnemy_2", 0));
    ASSERT_TRUE(fixture.Manager().AssignMission("Kill_Rest_1", 1));
    // Splitting at the first underscore would give "Kill", which is no mission here.
    EXPECT_EQ(fixture.profile.Data().MissionData.at("Kill_Rest_1").MissionID, "Kill_Rest") << "id before the last _";
    EXPECT_EQ(fixture.Manager().GetProgressMission("KillEnemy_2"), 40);
    EXPECT_FLOAT_EQ(fixture.Manager().GetProgressNormalized("KillEnemy_2"), 1) << "40/10 shows full";
    EXPECT_EQ(fixture.Manager().GetProgressMission("Kill_Rest_1"), 0);
    PlayerStatistics::AddStatistic(PlayerStatistics::KillEnemy, 2);
    // 42 kills in total, of which 2 came after the assignment; the tier asks for 3, so it is not
    // done yet.
    EXPECT_EQ(fixture.Manager().GetProgressMission("Kill_Rest_1"), 2);
    EXPECT_FALSE(fixture.Manager().CheckDoneMission("Kill_Rest_1"));
    // Each of these three refusals has a single cause: a fresh code for a taken slot, a code
    // already held for the free slot 2, and a fresh code for an index beyond 0 to 2.
    EXPECT_FALSE(fixture.Manager().AssignMission("WinRuns_1", 1)) << "the slot is taken";
    EXPECT_FALSE(fixture.Manager().AssignMission("KillEnemy_2", 2)) << "already assigned";
    EXPECT_FALSE(fixture.Manager().AssignMission("WinRuns_1", 3)) << "no fourth slot";
}

TEST(MissionManager, ATierAskingForNothingIsDoneWithAFullBar) {
    RankMissions fixture;
    (*fixture.missions)["Free"] = Mission("Free", "KillEnemy", false, {0});
    ASSERT_TRUE(fixture.Manager().AssignMission("Free_1", 0));
    EXPECT_TRUE(fixture.Manager().CheckDoneMission("Free_1"));
    // A plain division would be 0/0 here and 3/0 after the kills below, which in floating point
    // give NaN and infinity; neither may reach the bar.
    EXPECT_FLOAT_EQ(fixture.Manager().GetProgressNormalized("Free_1"), 1) << "nothing done of nothing asked";
    PlayerStatistics::AddStatistic(PlayerStatistics::KillEnemy, 3);
    EXPECT_FLOAT_EQ(fixture.Manager().GetProgressNormalized("Free_1"), 1);
}

TEST(MissionManager, AClaimPaysOnceOnlyForAFinishedActiveMissionAndRefillsTheSlot) {
    RankMissions fixture;
    // Once "WinRuns_1" is claimed it cannot be drawn again, so "Kill_Rest_1" is the only candidate
    // and the refill does not depend on the seed.
    fixture.pools->PoolMissionRanks[RankingType::Rank_0] = {"WinRuns_1", "Kill_Rest_1"};
    fixture.Slots() = {"", "", ""};
    ASSERT_TRUE(fixture.Manager().AssignMission("WinRuns_1", 0));
    int updates = 0;
    // Counts announcements over the whole test: the three refused claims stay silent and only the
    // paid one adds to it. The handle is kept because the manager outlives the local counter that
    // the lambda refers to.
    const auto listener = fixture.Manager().OnUpdate.Add([&] { ++updates; });
    const float coins = fixture.profile.Model().GetResourceValue(GameResourceType::Coin);

    EXPECT_FALSE(fixture.Manager().ClaimMission("WinRuns_1")) << "not finished";
    EXPECT_FALSE(fixture.Manager().ClaimMission("KillEnemy_1")) << "not in a slot";
    // Must follow the assignment, since this mission counts from there; one win then meets the
    // tier's 1.
    PlayerStatistics::AddStatistic(PlayerStatistics::Win_Times, 1);
    // A chest among the rewards saves the profile as it opens: by the time anything is paid the claim is recorded.
    std::optional<std::string> slotWhenPaid;
    // Records what slot 0 holds at the moment the coins arrive. Finding the refill there shows
    // that the claim was booked before it was paid; had nothing been paid, the value would stay
    // null and the check would fail as well.
    const auto paid = fixture.profile.Model().OnResourceChanged.Add(
        [&](GameResourceType, float) { slotWhenPaid = fixture.Slots()[0]; });
    EXPECT_TRUE(fixture.Manager().ClaimMission("WinRuns_1"));
    fixture.profile.Model().OnResourceChanged.Remove(paid);
    EXPECT_EQ(slotWhenPaid, "Kill_Rest_1");
    EXPECT_FALSE(fixture.Manager().ClaimMission("WinRuns_1")) << "a second press pays nothing";
    EXPECT_FLOAT_EQ(fixture.profile.Model().GetResourceValue(GameResourceType::Coin), coins + 100);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(fixture.Slots()[0], "Kill_Rest_1") << "the slot is refilled from the pool";
    EXPECT_TRUE(fixture.profile.Data().MissionData.contains("WinRuns_1")) << "a claimed code keeps its state";
    fixture.Manager().OnUpdate.Remove(listener);
}

TEST(MissionManager, ValidationDropsMissionsThePositionNoLongerListsSoTheyCanComeBack) {
    RankMissions fixture;
    fixture.pools->PoolMissionRanks[RankingType::Rank_0] = {"WinRuns_1"};
    fixture.pools->PoolMissionRanks[RankingType::Rank_1] = {"KillEnemy_1"};
    fixture.Slots() = {"", "", ""};
    fixture.Manager().EnsureActiveMissionsFromRankPool();
    ASSERT_EQ(fixture.Slots()[0], "WinRuns_1");
    fixture.StandOn(2);
    fixture.Manager().ValidateMissionRank();
    // One call both drops the mission that tier Rank_1 does not list and fills the slot from that
    // tier's own pool.
    EXPECT_EQ(fixture.Codes(), (std::vector<std::string>{"KillEnemy_1", "", ""}));
    // Unlike a claim, which keeps the state and so bars the code for good, a drop erases it, and
    // the code can be drawn again on a later visit to the tier.
    EXPECT_FALSE(fixture.profile.Data().MissionData.contains("WinRuns_1"));
    // A position with no missions of its own empties the slot: null, as a new record's slots are.
    fixture.StandOn(3);
    fixture.Manager().ValidateMissionRank();
    EXPECT_EQ(fixture.Codes(), (std::vector<std::string>{"null", "", ""}));
}

TEST(MissionManager, CodeNamesParseAsIdAndTierNumber) {
    struct Case {
        const char* code;
        bool ok;
        const char* id;
        int level;
    };
    // The id is all before the last underscore and the number becomes a zero-based index, so
    // "Kill_Rest_10" gives "Kill_Rest" and 9. Refused are a missing underscore, an empty id, an
    // empty number and a number with letters after it.
    for (const Case& c : {Case{"KillEnemy_2", true, "KillEnemy", 1}, Case{"Kill_Rest_10", true, "Kill_Rest", 9},
                          Case{"KillEnemy", false, "", 0}, Case{"_2", false, "", 0}, Case{"KillEnemy_", false, "", 0},
                          Case{"KillEnemy_2b", false, "", 0}, Case{"", false, "", 0}}) {
        MissionData data;
        EXPECT_EQ(MissionManager::CreatMissionData(c.code, data), c.ok) << c.code;
        // After a refusal only the return value counts; what data then holds is left open.
        if (!c.ok) continue;
        EXPECT_EQ(data.MissionID, c.id);
        EXPECT_EQ(data.CurrentLevel, c.level);
        EXPECT_EQ(data.State, MissionState::Active);
    }
}

} // namespace
