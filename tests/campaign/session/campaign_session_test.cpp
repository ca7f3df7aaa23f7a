// The lobby session and the chapter records: chapter keys, map seeds, one roll per chapter and session, run-end
// booking, the unlock pass with its popup queue, the load-time migration and the unlock condition texts.
#include <gtest/gtest.h>

#include <limits>

#include "../../support/expect_log.h"
#include "../campaign_fixture.h"
#include "campaign/session/campaign_session_system.h"
#include "campaign/session/chapter_player_statistics.h"
#include "layoutgen/model/building_layout.h"
#include "progression/stats/player_statistics.h"

using namespace marlow;

namespace {

// The session system is a singleton, while campaign and profile belong to each test. Without the
// clearing in TearDown, the next test could start with a session whose seed and layouts came from
// this one.
class CampaignSession : public ::testing::Test {
protected:
    void TearDown() override { Sessions().ClearLobbySession(); }
    static CampaignSessionSystem& Sessions() { return CampaignSessionSystem::Instance(); }
    marlow::testing::SmallCampaign game;
};

TEST_F(CampaignSession, ThreeSpellingsOfAChapterShareItsLayoutSeedAndRecord) {
    auto session = std::make_shared<CampaignLobbySession>();
    Sessions().BeginLobbySession(session);
    // Rolled under the Zone_ spelling and read back under all three. Equal layout pointers show
    // that there is one stored roll, not three that happen to match.
    ASSERT_TRUE(Sessions().EnsureChapterLayoutRolled("Zone_Apartment"));
    CampaignLobbySession::RolledLayout a, b, c;
    ASSERT_TRUE(session->TryGetRolledLayout("Apartment", a));
    ASSERT_TRUE(session->TryGetRolledLayout("Chapter_Apartment", b));
    ASSERT_TRUE(session->TryGetRolledLayout("Zone_Apartment", c));
    EXPECT_EQ(a.BuildingLayout, b.BuildingLayout);
    EXPECT_EQ(a.BuildingLayout, c.BuildingLayout);
    EXPECT_GT(a.RoomCount(), 0);
    EXPECT_EQ(session->GetMapSeedForChapter("Apartment"), session->GetMapSeedForChapter("Zone_Apartment"));
    // The same record object must come back, or a chapter's wins would be split between two
    // records.
    EXPECT_EQ(Sessions().GetOrCreateProgress("Apartment"), Sessions().GetOrCreateProgress("Chapter_Apartment"));
}

TEST_F(CampaignSession, AFixedLayoutSeedHoldsInEverySessionAndOtherwiseTheSessionSeedIsMixedWithTheKey) {
    // With 42 on both levels, the result is the same whichever of the two supplies it.
    game.Level("Chapter_Hospital", 1).LayoutSeed = 42;
    game.Level("Chapter_Hospital", 2).LayoutSeed = 42;
    CampaignLobbySession first;
    CampaignLobbySession second;
    EXPECT_EQ(first.GetMapSeedForChapter("Chapter_Hospital"), 42);
    EXPECT_EQ(second.GetMapSeedForChapter("Zone_Hospital"), 42);
    first.SessionSeed = 1000;
    // The seed is combined with the key's hash by exclusive or in unsigned arithmetic and then
    // cast, so a result with its top bit set becomes a negative map seed.
    const auto mixed = static_cast<int32_t>(1000u ^ CampaignLobbySession::HashChapterKey("Chapter_Apartment"));
    EXPECT_EQ(first.GetMapSeedForChapter("Chapter_Apartment"), mixed);
    EXPECT_EQ(first.GetMapSeedForChapter("Chapter_Apartment"), mixed) << "the same on every call";
    // This session was never given a seed; the one it starts with has to be at least 1.
    EXPECT_GE(second.SessionSeed, 1);
}

TEST_F(CampaignSession, AChapterIsRolledOncePerSessionEvenWhenTheLevelMovesOn) {
    auto session = CampaignLobbySession::CreateAndRollAll();
    Sessions().BeginLobbySession(session);
    const auto rolled = Sessions().GetRolledLayout("Chapter_Apartment");
    ASSERT_TRUE(rolled.BuildingLayout);
    // Level 3 could call for another building, but the stored roll wins: the layout pointer stays
    // the same.
    game.StandOn("Chapter_Apartment", 3);
    EXPECT_EQ(Sessions().GetRolledLayout("Chapter_Apartment").BuildingLayout, rolled.BuildingLayout);
    // A session of the same seed rolls the same building again.
    CampaignLobbySession again;
    again.SessionSeed = session->SessionSeed;
    // Back to level 1 before the second session rolls, so that a difference between levels can't
    // change the building.
    game.StandOn("Chapter_Apartment", 1);
    ASSERT_TRUE(again.EnsureRolledForChapter("Chapter_Apartment"));
    CampaignLobbySession::RolledLayout copy;
    ASSERT_TRUE(again.TryGetRolledLayout("Chapter_Apartment", copy));
    // The two sessions hold separate layout objects, so the rooms are compared by value and not by
    // pointer.
    EXPECT_EQ(copy.BuildingLayout->Rooms(), rolled.BuildingLayout->Rooms());
}

TEST_F(CampaignSession, UnknownChaptersAreLoggedAndGiveNoLayout) {
    EXPECT_FALSE(Sessions().EnsureChapterLayoutRolled(""));
    // The caller gets a result with a null layout. Two errors are logged: the session can't roll a
    // chapter the campaign lacks, and the system then finds no layout stored.
    EXPECT_FALSE(Sessions().GetRolledLayout("Chapter_Garage").BuildingLayout);
    EXPECT_TRUE(
        testsupport::Logged(engine::LogLevel::Error, "[CampaignLobbySession] Unknown chapter 'Chapter_Garage'."));
    EXPECT_TRUE(
        testsupport::Logged(engine::LogLevel::Error, "[CampaignSessionSystem] No rolled layout for 'Chapter_Garage'."));
}

TEST_F(CampaignSession, AnOlderZoneRecordIsFoundUnderTheChapterKeyAndKept) {
    auto old = std::make_shared<ChapterRunStatsData>();
    old->WinCount = 4;
    game.profile.Data().ChapterRunStats["Zone_Apartment"] = old;
    // Finds the Zone_ entry and enters the same shared record under the Chapter_ key. A blank
    // record here would hide the 4 wins.
    ChapterRunStatsData* record = Sessions().GetOrCreateProgress("Chapter_Apartment");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->WinCount, 4);
    ASSERT_TRUE(game.profile.Data().ChapterRunStats.contains("Chapter_Apartment"));
    EXPECT_EQ(game.profile.Data().ChapterRunStats.at("Zone_Apartment"), old) << "the older entry stays";
    // One record under both keys: a win booked under the chapter key shows under the older one too.
    record->WinCount = 5;
    EXPECT_EQ(old->WinCount, 5);
    EXPECT_EQ(game.profile.Data().ChapterRunStats.at("Chapter_Apartment"), old);
}

TEST_F(CampaignSession, ARunEndBooksOnlyWhatHappened) {
    Sessions().BeginLobbySession(std::make_shared<CampaignLobbySession>());
    // A win with no boss kill and 0 coins. The single statistic that results is the win counter; a
    // zero amount adds no entry.
    Sessions().OnRunEnd("Chapter_Apartment", true, false, 0, false);
    const ChapterRunStatsData* record = Sessions().GetOrCreateProgress("Chapter_Apartment");
    EXPECT_EQ(record->WinCount, 1);
    EXPECT_EQ(record->ChapterStatistics.size(), 1u);
    EXPECT_EQ(ChapterPlayerStatistics::GetStatistic("Chapter_Apartment", "Win_Times"), 1);
    EXPECT_EQ(Sessions().CurrentLobbySession, nullptr) << "a run's end drops the session";

    // The Zone_ spelling books into the same record, and no session is open by now. A lost run
    // leaves WinCount at 1 but still books the boss kill and the coins.
    Sessions().OnRunEnd("Zone_Apartment", false, true, 120, false);
    record = Sessions().GetOrCreateProgress("Chapter_Apartment");
    EXPECT_EQ(record->WinCount, 1);
    EXPECT_TRUE(record->HasKilledBoss);
    EXPECT_EQ(ChapterPlayerStatistics::GetStatistic("Chapter_Apartment", "Earn_Coins"), 120);
    EXPECT_EQ(PlayerStatistics::GetStatistic("Earn_Coins"), 0) << "the lifetime counter is the run controller's";

    // 120 coins are already booked, so adding the largest int32 would overflow; the sum stops at
    // that maximum.
    ChapterPlayerStatistics::AddStatistic("Chapter_Apartment", "Earn_Coins", std::numeric_limits<int32_t>::max());
    EXPECT_EQ(ChapterPlayerStatistics::GetStatistic("Chapter_Apartment", "Earn_Coins"),
              std::numeric_limits<int32_t>::max())
        << "saturated, not wrapped";
}

TEST_F(CampaignSession, TheMigrationUnlocksANewPlayersFirstChapterAndEveryChapterGetsARecord) {
    Sessions().MigrateSaveData();
    EXPECT_TRUE(Sessions().GetOrCreateProgress("Chapter_Apartment")->IsUnlocked);
    EXPECT_TRUE(game.profile.Data().ChapterRunStats.contains("Chapter_Hospital"));
    EXPECT_EQ(Sessions().EvaluateChapterUnlockState("Chapter_Apartment"), ChapterUnlockState::Unlocked);
    // Hospital comes next after the unlocked chapter and shows as NextLocked. Garage isn't in the
    // campaign and is reported as Hidden.
    EXPECT_EQ(Sessions().EvaluateChapterUnlockState("Chapter_Hospital"), ChapterUnlockState::NextLocked);
    EXPECT_EQ(Sessions().EvaluateChapterUnlockState("Chapter_Garage"), ChapterUnlockState::Hidden);
}

TEST_F(CampaignSession, ReachingAChapterUnlocksItOnceDropsTheSessionAndQueuesItsItemsOnce) {
    game.campaign->Chapters.at("Chapter_Hospital").UnlockItems.push_back({"Shotgun", "A new weapon"});
    Sessions().MigrateSaveData();
    Sessions().BeginLobbySession(std::make_shared<CampaignLobbySession>());
    // The migration ran while the player was still in the first chapter, so it is this move that
    // lets the unlock pass see Hospital as reached.
    game.StandOn("Chapter_Hospital", 1);
    Sessions().OnRunEnd("Chapter_Apartment", true, true, 10, true);
    // A further pass after the run's end must change nothing: the queue below still holds the
    // chapter once.
    Sessions().TryUnlockChapters();
    EXPECT_TRUE(Sessions().GetOrCreateProgress("Chapter_Hospital")->IsUnlocked);
    EXPECT_EQ(Sessions().CurrentLobbySession, nullptr);
    EXPECT_EQ(Sessions().PendingChapterUnlockItemPopups(), std::vector<std::string>{"Chapter_Hospital"});
    // Takes the chapter out of the queue and sets the flag in its record, so both have to agree
    // afterwards.
    Sessions().MarkChapterUnlockItemsPopupShown("Chapter_Hospital");
    EXPECT_TRUE(Sessions().PendingChapterUnlockItemPopups().empty());
    EXPECT_TRUE(Sessions().GetOrCreateProgress("Chapter_Hospital")->HasShownUnlockItemsPopup);
}

TEST_F(CampaignSession, AChapterPopupStillToShowStaysOverAReloadOfItsProfileButNotIntoAnother) {
    game.campaign->Chapters.at("Chapter_Hospital").UnlockItems.push_back({"Shotgun", "A new weapon"});
    Sessions().MigrateSaveData();
    game.StandOn("Chapter_Hospital", 1);
    Sessions().TryUnlockChapters();
    ASSERT_EQ(Sessions().PendingChapterUnlockItemPopups(), std::vector<std::string>{"Chapter_Hospital"});
    // Loading runs the migration again. Hospital is already unlocked, so no new unlock can bring
    // the popup back; it has to last because its record doesn't yet say it was shown.
    Sessions().MigrateSaveData();
    EXPECT_EQ(Sessions().PendingChapterUnlockItemPopups(), std::vector<std::string>{"Chapter_Hospital"});
    // Another player, still in the first chapter, is loaded in the same process.
    game.profile.manager.SetPlayerModel(std::make_unique<PlayerModel>(game.profile.saving));
    // The system outlives the change of player, so the migration must drop the earlier profile's
    // queue. A leftover entry would announce items of a chapter this player still has locked.
    Sessions().MigrateSaveData();
    EXPECT_TRUE(Sessions().PendingChapterUnlockItemPopups().empty());
    EXPECT_FALSE(Sessions().GetOrCreateProgress("Chapter_Hospital")->IsUnlocked);
}

TEST_F(CampaignSession, UnlockConditionsReadTheirProgress) {
    // These three wins are the 3 in the (3/5) progress text below.
    for (int i = 0; i < 3; ++i)
        Sessions().OnRunEnd("Chapter_Apartment", true, false, 0, false);
    // Supplies the Lv.2 in the progress texts, short of both the level 3 and the level 5 asked
    // for.
    game.StandOn("Chapter_Apartment", 2);
    auto make = [](ZoneUnlockConditionType type, int minLevel, const char* zone, int count) {
        ZoneUnlockCondition c;
        c.Type = type;
        c.MinLevel = minLevel;
        c.ZoneId = zone;
        c.Count = count;
        return c;
    };
    ZoneUnlockCondition byRank = make(ZoneUnlockConditionType::MinRank, 0, "", 1);
    // A tier is the rank point minus one, so Rank_4 asks for level 5 and is worded like a level
    // condition.
    byRank.Rank = RankingType::Rank_4;
    // A chapter goes by the name the campaign gives it: its id here, or its translation once a game in this process
    // has loaded the texts.
    const std::string apartment = game.campaign->Chapters.at("Chapter_Apartment").GetDisplayName();
    const std::string hospital = game.campaign->Chapters.at("Chapter_Hospital").GetDisplayName();
    struct Case {
        ZoneUnlockCondition condition;
        std::string text;
        std::string progress;
        bool met;
    };
    // A count of 0 is treated as 1, and progress is capped at the need: three wins read (1/1), not
    // (3/1). The number appears in the plain text when more than one win is asked for, as in "Win
    // 5 in"; the progress text moves it into the brackets.
    const Case cases[] = {
        {make(ZoneUnlockConditionType::MinCampaignLevel, 3, "", 1), "Lv.3", "Lv.2/3", false},
        {byRank, "Lv.5", "Lv.2/5", false},
        {make(ZoneUnlockConditionType::WinZone, 0, "Chapter_Apartment", 0), "Win in " + apartment,
         "Win in " + apartment + " (1/1)", true},
        {make(ZoneUnlockConditionType::WinZone, 0, "Chapter_Apartment", 5), "Win 5 in " + apartment,
         "Win in " + apartment + " (3/5)", false},
        {make(ZoneUnlockConditionType::KillBossInZone, 0, "Chapter_Hospital", 1), "Kill Boss in " + hospital,
         "Kill Boss in " + hospital + " (0/1)", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sessions().FormatUnlockCondition(&c.condition), c.text);
        EXPECT_EQ(Sessions().FormatUnlockConditionWithProgress(&c.condition), c.progress);
        EXPECT_EQ(Sessions().IsConditionCurrentlyMet(&c.condition), c.met) << c.text;
    }
    // No condition at all counts as met.
    EXPECT_TRUE(Sessions().IsConditionCurrentlyMet(nullptr));
}

} // namespace
