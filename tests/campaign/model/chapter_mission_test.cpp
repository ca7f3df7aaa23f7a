/*
 * Checks a chapter's missions from filling the slots to claiming the reward and saving the result.
 * The fixture gives the chapter five missions that ask for 1 to 5 wins. Wins are written straight
 * into the chapter's statistics, and the mission manager normally measures them from the value at
 * which a mission was activated, so it matters whether a test assigns the slots before or after
 * adding wins. One test works on the saved text alone and needs no game manager.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "campaign/model/campaign_system.h"
#include "campaign/model/chapter_mission_manager.h"
#include "campaign/model/chapter_progress_data.h"
#include "campaign/model/chapter_run_stats_data.h"
#include "campaign/session/campaign_session_system.h"
#include "campaign_fixture.h"
#include "engine/json/json.h"
#include "foundation/save/saving_system.h"
#include "platform/atomic_file.h"
#include "progression/missions/mission_config.h"

namespace marlow {
namespace {

constexpr int Slots = ChapterMissionManager::DefaultMaxActiveSlots;
constexpr const char* Chapter = "Chapter_Apartment";

class ChapterMissions : public testing::CampaignFixture {
protected:
    ChapterMissions() {
        CampaignConfig& config = Use(testing::SmallCampaign({{Chapter, 3}}));
        CampaignChapter& chapter = config.Chapters[Chapter];
        for (int i = 1; i <= 5; ++i) {
            ZoneMissionDef mission;
            mission.MissionCode = "M" + std::to_string(i);
            mission.TriggerID = "Win_Times";
            mission.RequireValue = i;
            RewardData coins;
            coins.RewardType = RewardType::Resource;
            coins.CodeReward = "Coin";
            coins.RewardValue = 100;
            mission.Rewards = {coins};
            chapter.Missions[mission.MissionCode] = mission;
            // The code goes into both the map, which finds the mission, and the order list, which
            // decides what fills a free slot next.
            chapter.MissionOrder.push_back(mission.MissionCode);
        }
        Place(Chapter, 1);
    }
    ChapterProgressData& Progress() { return CampaignSystem::Instance().GetOrCreateChapterProgress(Chapter); }
    // Writes the counter without calling OnChapterStatisticChanged, so the manager is not notified
    // and sees the new total when it is next asked.
    void AddWins(int wins) {
        CampaignSessionSystem::Instance().GetOrCreateProgress(Chapter)->ChapterStatistics["Win_Times"] += wins;
    }

    // Initialized after the base constructor has loaded the scene, so the game manager is in place
    // when the instance is fetched here.
    ChapterMissionManager& missions = ChapterMissionManager::Instance();
};

TEST_F(ChapterMissions, ANewPlayerSeesTheFirstThreeAndAClaimPullsInTheNextInOrder) {
    missions.EnsureCurrentChapterMissionsInitialized(Slots);
    EXPECT_EQ(Progress().ActiveMissionCodeNames, (std::vector<std::string>{"M1", "M2", "M3"}));
    AddWins(2);
    const float coins = data->Coin.Value;
    // Both M1 and M2 are done at 2 wins, but claiming M2 leaves M1 in place; M3 moves up and M4
    // takes the last slot.
    ASSERT_TRUE(missions.ClaimMission(Chapter, "M2", Slots));
    EXPECT_EQ(Progress().ActiveMissionCodeNames, (std::vector<std::string>{"M1", "M3", "M4"}));
    EXPECT_EQ(Progress().MissionData["M2"].State, MissionState::Completed);
    EXPECT_EQ(Progress().ClaimedMissionCodes, (std::vector<std::string>{"M2"}));
    // Granted at the claim, before any popup: a save now keeps the coins.
    EXPECT_FLOAT_EQ(data->Coin.Value, coins + 100);
}

// A chest opens with a save of its own: that save must hold the claim, or the app killed during the chest offers the
// mission, and its chest, again at the next start.
TEST_F(ChapterMissions, TheSaveAChestRewardMakesAlreadyHoldsTheClaim) {
    RewardData chest;
    chest.RewardType = RewardType::Chest;
    chest.CodeReward = "CHEST_1";
    chest.RewardValue = 1;
    ConfigManager::CampaignConfig()->Chapters[Chapter].Missions["M2"].Rewards = {chest};
    missions.EnsureCurrentChapterMissionsInitialized(Slots);
    AddWins(2);
    std::error_code ignored;
    // An earlier save is deleted first, so text found afterwards can only come from the claim. The
    // error code keeps a missing file from mattering.
    std::filesystem::remove(SavingSystem::GetGameSavePath(), ignored);
    ASSERT_TRUE(missions.ClaimMission(Chapter, "M2", Slots));
    const std::optional<std::string> text = platform::ReadFile(SavingSystem::GetGameSavePath());
    ASSERT_TRUE(text) << "the chest's opening saved the profile";
    engine::json::Value saved;
    ASSERT_TRUE(engine::json::Parse(*text, saved));
    const engine::json::View progress =
        saved.Read().Find("PlayerData").Find("Obj").Find("ChapterProgress").Find(Chapter);
    ASSERT_TRUE(progress.IsObject());
    ASSERT_EQ(progress.Find("ClaimedMissionCodes").Size(), 1u);
    EXPECT_EQ(progress.Find("ClaimedMissionCodes").At(0).String(), "M2");
    EXPECT_EQ(progress.Find("ActiveMissionCodeNames").At(2).String(), "M4");
}

TEST_F(ChapterMissions, AClaimIsRefusedUnlessTheMissionIsInASlotAndDone) {
    missions.EnsureCurrentChapterMissionsInitialized(Slots);
    AddWins(1);
    const float coins = data->Coin.Value;
    EXPECT_FALSE(missions.ClaimMission(Chapter, "M3", Slots)); // in a slot, not done
    EXPECT_FALSE(missions.ClaimMission(Chapter, "M5", Slots)); // not in a slot
    EXPECT_FALSE(missions.ClaimMission(Chapter, "Unknown", Slots));
    EXPECT_TRUE(missions.ClaimMission(Chapter, "M1", Slots));
    EXPECT_FALSE(missions.ClaimMission(Chapter, "M1", Slots)); // claimed already
    EXPECT_FLOAT_EQ(data->Coin.Value, coins + 100);
}

TEST_F(ChapterMissions, ProgressCountsFromActivationUnlessTheMissionCountsTheWholeCounter) {
    // The load set the chapter's missions up already; start from a chapter whose missions were never assigned.
    Progress() = {};
    // The 10 wins come before the slots are assigned, so M1 starts at 10 and shows 0, while M2,
    // with IsRestValue off, shows all 10.
    AddWins(10);
    CampaignChapter& chapter = ConfigManager::CampaignConfig()->Chapters[Chapter];
    chapter.Missions["M2"].IsRestValue = false;
    missions.EnsureCurrentChapterMissionsInitialized(Slots);
    EXPECT_EQ(missions.GetProgressMission(Chapter, "M1"), 0);
    EXPECT_EQ(missions.GetProgressMission(Chapter, "M2"), 10);
    AddWins(5);
    // Progress is not capped at the target: M1 asks for 1 and reports 5. The normalized value is
    // capped, as M3 has 5 of 3 and reports 1.
    EXPECT_EQ(missions.GetProgressMission(Chapter, "M1"), 5);
    EXPECT_FLOAT_EQ(missions.GetProgressNormalized(Chapter, "M3"), 1);
    EXPECT_TRUE(missions.HasAnyClaimableMission(Slots));
    // A start value from an older, wrapped counter saturates instead of wrapping.
    Progress().MissionData["M1"].StartValue = std::numeric_limits<int32_t>::min();
    // 15 minus the lowest 32-bit value is 2147483663, which is 16 above the largest one.
    EXPECT_EQ(missions.GetProgressMission(Chapter, "M1"), std::numeric_limits<int32_t>::max());
}

TEST_F(ChapterMissions, AStoredSlotListIsCompactedToTheSlotCountBeforeTheFill) {
    // M5 lies past the third position and is given no record here, and it does not survive. The
    // slot left free goes to M2, the first mission in order that is not in a slot already.
    Progress().ActiveMissionCodeNames = {"M1", "", "M3", "", "M5"};
    Progress().MissionData["M1"] = {"M1", 0, 0, MissionState::Active};
    Progress().MissionData["M3"] = {"M3", 0, 0, MissionState::Active};
    missions.FillActiveSlots(Chapter, Slots);
    EXPECT_EQ(Progress().ActiveMissionCodeNames, (std::vector<std::string>{"M1", "M3", "M2"}));
}

TEST(ChapterMissionSave, EmptySlotsAndTheUnsetOlderSlotAreSavedAsNullAndReadBackEmpty) {
    ChapterProgressData progress;
    // Empty slots keep their place in the array, so the saved size stays 3 rather than shrinking
    // to 1.
    progress.ActiveMissionCodeNames = {"M1", "", ""};
    engine::json::Value saved;
    ASSERT_TRUE(engine::json::Parse(engine::json::ToText(progress), saved));
    const engine::json::View slots = saved.Read().Find("ActiveMissionCodeNames");
    ASSERT_EQ(slots.Size(), 3u);
    EXPECT_EQ(slots.At(0).String(), "M1");
    EXPECT_TRUE(slots.At(1).IsNull());
    EXPECT_TRUE(slots.At(2).IsNull());
    ChapterRunStatsData stats;
    ASSERT_TRUE(engine::json::Parse(engine::json::ToText(stats), saved));
    EXPECT_TRUE(saved.Read().Find("ActiveMissionCodeName").IsNull());

    ChapterProgressData read; // older saves wrote empty texts
    ASSERT_TRUE(engine::json::Populate(read, R"({"ActiveMissionCodeNames": ["M1", null, ""]})"));
    EXPECT_EQ(read.ActiveMissionCodeNames, (std::vector<std::string>{"M1", "", ""}));
}

TEST_F(ChapterMissions, NamesShowTheTargetAndStatisticsOfOtherChaptersRaiseNothing) {
    ConfigManager::CampaignConfig()->Chapters[Chapter].Missions["M4"].MissionName = "Win {0} runs";
    EXPECT_EQ(missions.GetMissionDisplayName(Chapter, "M4"), "Win 4 runs");
    // The name is the text itself, never a key into the translations.
    ConfigManager::CampaignConfig()->Chapters[Chapter].Missions["M3"].MissionName = "common_claim";
    EXPECT_EQ(missions.GetMissionDisplayName(Chapter, "M3"), "common_claim");
    // An unknown code serves as its own name, and its info below comes back with no rewards and a
    // target of 0 instead of failing.
    EXPECT_EQ(missions.GetMissionDisplayName(Chapter, "Nope"), "Nope");
    const MissionInfo info = missions.GetMissionInfoForCode(Chapter, "M4");
    EXPECT_EQ(info.RequireValue, 4);
    ASSERT_EQ(info.Rewards.size(), 1u);
    EXPECT_EQ(info.Rewards[0].CodeReward, "Coin");
    const MissionInfo unknown = missions.GetMissionInfoForCode(Chapter, "Nope");
    EXPECT_EQ(unknown.RequireValue, 0);
    EXPECT_TRUE(unknown.Rewards.empty());

    missions.EnsureCurrentChapterMissionsInitialized(Slots);
    int updates = 0;
    const auto token = missions.OnUpdate.Add([&updates] { ++updates; });
    // Neither of these two calls may raise an update: the first names another chapter, the second
    // a statistic that no mission here uses as TriggerID. Zone_Apartment does count for
    // Chapter_Apartment.
    missions.OnChapterStatisticChanged("Zone_Hospital", "Win_Times");
    missions.OnChapterStatisticChanged("Zone_Apartment", "Play_Times");
    EXPECT_EQ(updates, 0);
    missions.OnChapterStatisticChanged("Zone_Apartment", "Win_Times");
    EXPECT_EQ(updates, 1);
    // The callback holds a reference to the local counter, so it must be removed before the
    // counter goes out of scope.
    missions.OnUpdate.Remove(token);
}

} // namespace
} // namespace marlow
