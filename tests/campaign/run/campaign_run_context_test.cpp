// The run context of a campaign level and of a special level, and the boss's first turn drawn from the room count.
#include <gtest/gtest.h>

#include "../../support/expect_log.h"
#include "../campaign_fixture.h"
#include "campaign/model/map_info.h"
#include "campaign/run/campaign_run_context.h"
#include "campaign/session/campaign_session_system.h"
#include "foundation/core/seeded_random.h"
#include "layoutgen/model/building_layout.h"

using namespace marlow;

namespace {

// The low bound is 80 percent rounded up and the high bound 95 percent rounded down: 30 rooms give
// 24 to 28 (28.5 cut). For few rooms the high bound is lifted to the low one: 2 rooms give 1.6, so
// 2, against 1.9, so 1, and the turn is 2. No rooms at all still gives turn 1.
TEST(BossFirstAppearTurn, TheTurnFallsBetween80And95PercentOfTheRooms) {
    struct Case {
        int rooms;
        int lo;
        int hi;
    };
    for (const Case& c : {Case{0, 1, 1}, Case{1, 1, 1}, Case{2, 2, 2}, Case{5, 4, 4}, Case{10, 8, 9}, Case{20, 16, 19},
                          Case{30, 24, 28}}) {
        for (int seed = 0; seed < 40; ++seed) {
            SeededRandom rng(seed);
            const int turn = BossFirstAppearTurnCalculator::RollFromRoomCount(c.rooms, &rng);
            EXPECT_GE(turn, c.lo) << c.rooms;
            EXPECT_LE(turn, c.hi) << c.rooms;
        }
    }
}

TEST(BossFirstAppearTurn, TheSameSeedAndRoomCountGiveTheSameTurnAndNoRoomsLeaveIt) {
    MapInfo a;
    MapInfo b;
    BossFirstAppearTurnCalculator::ApplyToMapInfo(&a, 12, 0);
    BossFirstAppearTurnCalculator::ApplyToMapInfo(&b, 12, 0);
    // Map seed 0 leaves the salt alone as the generator's seed, so the draw can be repeated here.
    // For 12 rooms the low bound is 9.6 rounded up to 10, and the 12 passed to Next is one above
    // 11.4 rounded down.
    SeededRandom salted(BossFirstAppearTurnCalculator::RngSalt);
    EXPECT_EQ(a.BossFirstAppearTurn, salted.Next(10, 12)) << "the salted generator's first draw";
    EXPECT_EQ(a.BossFirstAppearTurn, b.BossFirstAppearTurn);
    MapInfo kept;
    kept.BossFirstAppearTurn = 33;
    BossFirstAppearTurnCalculator::ApplyToMapInfo(&kept, 0, 7);
    EXPECT_EQ(kept.BossFirstAppearTurn, 33);
    // Disabling writes 0, which the roll doesn't use as a turn: even a building without rooms gets
    // 1.
    BossFirstAppearTurnCalculator::DisableBossForMap(&kept);
    EXPECT_EQ(kept.BossFirstAppearTurn, 0);
    // No check follows: a null map has to be accepted without a crash.
    BossFirstAppearTurnCalculator::ApplyToMapInfo(nullptr, 12, 0);
}

TEST(CampaignRunContext, ACampaignLevelCarriesItsChapterLayoutSeedAndBossTurn) {
    marlow::testing::SmallCampaign game;
    const auto rolled = CampaignSessionSystem::Instance().GetRolledLayout("Chapter_Apartment");
    // The layout has to be fetched before this. The local copy still holds the building once the
    // session is gone, and the context is made from that copy.
    CampaignSessionSystem::Instance().ClearLobbySession();
    ASSERT_TRUE(rolled.BuildingLayout);
    auto context =
        CampaignRunContext::CreateFromLevel(&game.Level("Chapter_Apartment", 2), "Chapter_Apartment", rolled, 777);
    ASSERT_TRUE(context);
    EXPECT_EQ(context->ChapterId, "Chapter_Apartment");
    EXPECT_EQ(context->ZoneId(), context->ChapterId);
    EXPECT_EQ(context->LevelInChapter, 2);
    EXPECT_EQ(context->MapSeed, 777);
    EXPECT_EQ(context->RolledLayout.BuildingLayout, rolled.BuildingLayout);
    ASSERT_TRUE(context->ResolvedMapInfo);
    MapInfo expected;
    // The roll depends on room count and seed, so repeating it on a blank map gives the turn the
    // context must carry.
    BossFirstAppearTurnCalculator::ApplyToMapInfo(&expected, rolled.RoomCount(), 777);
    EXPECT_EQ(context->ResolvedMapInfo->BossFirstAppearTurn, expected.BossFirstAppearTurn);

    // The short spelling, which the lobby session accepts, is refused here: no context comes back
    // and an error is logged.
    EXPECT_FALSE(CampaignRunContext::CreateFromLevel(&game.Level("Chapter_Apartment", 2), "Apartment", rolled, 1));
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "[CampaignRunContext] Unknown chapter: Apartment"));
    EXPECT_FALSE(CampaignRunContext::CreateFromLevel(nullptr, "Chapter_Apartment", rolled, 1));
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "[CampaignRunContext] Level is null."));
}

TEST(CampaignRunContext, SpecialLevelsKeepTheirMapSettingsAndTheTutorialGetsNoBossTurn) {
    marlow::testing::SmallCampaign game;
    const auto rolled = CampaignSessionSystem::Instance().GetRolledLayout("Chapter_Apartment");
    CampaignSessionSystem::Instance().ClearLobbySession();
    CampaignLevel stage;
    // Level 0 lies below the first level; the context lifts it to 1, as checked further down.
    stage.LevelInChapter = 0;
    auto tutorialMap = std::make_shared<MapInfo>();
    tutorialMap->BossFirstAppearTurn = 19;
    auto tutorial = CampaignRunContext::CreateForSpecialLevel("Chapter_Tutorial", &stage, tutorialMap, rolled, 5);
    ASSERT_TRUE(tutorial);
    // Pointer equality: the tutorial runs on the very map object passed in, with its turn of 19
    // left alone.
    EXPECT_EQ(tutorial->ResolvedMapInfo, tutorialMap);
    EXPECT_EQ(tutorial->ResolvedMapInfo->BossFirstAppearTurn, 19);
    EXPECT_EQ(tutorial->LevelInChapter, 1);
    auto stageMap = std::make_shared<MapInfo>();
    auto sideStage = CampaignRunContext::CreateForSpecialLevel("SideMode_FarmGold", &stage, stageMap, rolled, 5);
    ASSERT_TRUE(sideStage);
    EXPECT_NE(sideStage->ResolvedMapInfo->BossFirstAppearTurn, 19);
    // Without map settings there is nothing to run a special level on, so the result is empty and
    // the error names the level.
    EXPECT_FALSE(CampaignRunContext::CreateForSpecialLevel("SideMode_FarmGold", &stage, nullptr, rolled, 5));
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error,
                                    "[CampaignRunContext] MapInfo null for special level SideMode_FarmGold"));
}

} // namespace
