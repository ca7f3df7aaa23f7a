// The next-run settings of each chapter: the current chapter follows its level, other chapters get theirs on
// demand, and stale or foreign entries are repaired at load.
#include <gtest/gtest.h>

#include "../campaign_fixture.h"
#include "campaign/model/campaign_map_pool_save_data.h"
#include "campaign/pools/campaign_map_pool_system.h"
#include "engine/core/random.h"

#include <algorithm>

using namespace marlow;

namespace {

// Each test gets a new campaign and profile through game, while the pool system is a singleton
// shared by all of them. Its stored results are read back from the profile's save data.
class MapPool : public ::testing::Test {
protected:
    static CampaignMapPoolSystem& Pool() { return CampaignMapPoolSystem::Instance(); }
    CampaignMapPoolSaveData& Data() { return game.profile.Data().CampaignMapPoolData; }
    marlow::testing::SmallCampaign game;
};

TEST_F(MapPool, TheCurrentChapterTakesItsLevelsBagAndGoesStaleWhenTheDocumentChanges) {
    CampaignLevel& level = game.Level("Chapter_Apartment", 1);
    level.BagWidth = 7;
    level.BagHeight = 5;
    // Copies level 1's 7 x 5 bag into the chapter's entry, so the level has to be edited before
    // this call.
    Pool().ApplyCurrentChapterAssignment();
    EXPECT_EQ(Data().ChapterNextRunBagSizes.at("Chapter_Apartment").Width, 7);
    EXPECT_EQ(Data().ChapterNextRunBossConfigs.at("Chapter_Apartment").BossFirstAppearTurn, 1);
    EXPECT_EQ(Data().LastRolledVisibleZoneCount, 1);
    EXPECT_TRUE(Pool().IsRollFreshForCurrentState());
    // Nothing is rolled here: the edit alone makes the stored entry differ from the level, and
    // that is enough to count as stale.
    level.BagWidth = 6;
    EXPECT_FALSE(Pool().IsRollFreshForCurrentState());
    std::optional<RolledBossConfig> boss;
    // Asking for the boss refreshes the chapter's stale bag as well, which is why the width below
    // is 6. The Zone_ spelling reaches the same chapter.
    EXPECT_TRUE(Pool().TryGetChapterNextRunBossConfig("Zone_Apartment", boss));
    EXPECT_EQ(Data().ChapterNextRunBagSizes.at("Chapter_Apartment").Width, 6) << "the stale entry was rewritten";
    EXPECT_EQ(Pool().GetChapterNextRunBuildingSizeId("Chapter_Apartment"), level.GetMapSizeLabel());
}

TEST_F(MapPool, BossesAreDrawnByWeightFromTheLevelPreset) {
    // The last number is the weight: 3 to 1 gives Enemy_A three quarters of the draws.
    game.Level("Chapter_Apartment", 1).MapPreset->BossConfigs = {{"Enemy_A", 19, 3, 3}, {"Enemy_B", 19, 3, 1}};
    int first = 0;
    for (int i = 0; i < 400; ++i) {
        // Each call draws the boss again; if it kept the earlier one, the count would end at 0 or
        // 400.
        Pool().ApplyCurrentChapterAssignment();
        first += Data().ChapterNextRunBossConfigs.at("Chapter_Apartment").BossUnitId == "Enemy_A";
    }
    // 400 x 3/4 = 300 is expected. One standard deviation is about 8.7, so 45 allows more than
    // five of them on either side.
    EXPECT_NEAR(first, 300, 45);
}

TEST_F(MapPool, AnotherChapterGetsItsBossOnDemandAndStaleEntriesGoAtLoad) {
    std::optional<RolledBossConfig> boss;
    EXPECT_TRUE(Pool().TryGetChapterNextRunBossConfig("Chapter_Hospital", boss));
    ASSERT_TRUE(boss);
    EXPECT_EQ(boss->BossUnitId, "Enemy_Boss");
    EXPECT_FALSE(Pool().TryGetChapterNextRunBossConfig("Chapter_Garage", boss));

    Data().ChapterNextRunBuildingSizeTiers["Zone_Office"] = "Medium";
    Data().ChapterNextRunBuildingSizeTiers["Chapter_Office"] = "9x9";
    Data().ChapterNextRunBuildingSizeTiers["Chapter_Hospital"] = "7x7";
    // Enemy_Gone isn't in the preset set on the next line, so the load repair removes the entry,
    // and the next request draws from the preset, which then holds just Enemy_Here.
    Data().ChapterNextRunBossConfigs["Chapter_Hospital"] = {"Enemy_Gone", 1, 3};
    game.Level("Chapter_Hospital", 1).MapPreset->BossConfigs = {{"Enemy_Here", 19, 3, 1}};
    Pool().MigrateSaveData();
    EXPECT_FALSE(Data().ChapterNextRunBuildingSizeTiers.contains("Zone_Office"));
    EXPECT_EQ(Data().ChapterNextRunBuildingSizeTiers.at("Chapter_Office"), "9x9") << "the chapter key wins";
    EXPECT_FALSE(Data().ChapterNextRunBossConfigs.contains("Chapter_Hospital"));
    EXPECT_TRUE(Pool().TryGetChapterNextRunBossConfig("Chapter_Hospital", boss));
    EXPECT_EQ(boss->BossUnitId, "Enemy_Here");
    // The current chapter's roll matches its level although this test never calls the assignment
    // itself.
    EXPECT_TRUE(Pool().IsRollFreshForCurrentState());
}

TEST_F(MapPool, WithoutACurrentLevelAnUnknownChapterShowsTheFallbackSize) {
    game.campaign->Chapters.clear();
    EXPECT_EQ(Pool().GetChapterNextRunBuildingSizeId("Chapter_Office"), "7x7");
}

// The older spread over all chapters: every size id is used before any repeats, and the chapters behind the
// unlocked ones prefer the sizes those did not get.
TEST_F(MapPool, SizeSpreadsUseEveryIdBeforeRepeatingOne) {
    const std::vector<std::string> ids{"6x6", "7x7", "9x9"};
    for (int seed = 1; seed <= 20; ++seed) {
        engine::Random::Seed(static_cast<uint64_t>(seed));
        // Five slots over three ids: each id appears once before two of the slots take repeats.
        const auto five = CampaignMapPoolSystem::BuildSizeAssignments(ids, 5);
        ASSERT_EQ(five.size(), 5u);
        for (const std::string& id : ids)
            EXPECT_NE(std::ranges::find(five, id), five.end()) << id << " missing at seed " << seed;
        auto two = CampaignMapPoolSystem::BuildSizeAssignments(ids, 2);
        ASSERT_EQ(two.size(), 2u);
        EXPECT_NE(two[0], two[1]);
        // 6x6 is already taken by the unlocked chapters, and the two ids left are enough for two
        // slots. Their order isn't fixed, hence the sort before comparing.
        auto locked = CampaignMapPoolSystem::BuildNextLockedSizeAssignments(ids, 2, {"6x6"});
        std::ranges::sort(locked);
        EXPECT_EQ(locked, (std::vector<std::string>{"7x7", "9x9"}));
    }
    // No ids or no slots gives an empty list.
    EXPECT_TRUE(CampaignMapPoolSystem::BuildSizeAssignments({}, 3).empty());
    EXPECT_TRUE(CampaignMapPoolSystem::BuildNextLockedSizeAssignments(ids, 0, {}).empty());
}

} // namespace
