/*
 * Checks how opponents are made up and when a search is shown before a run. The module keeps its
 * document, its replay mark and the pending chapter in static state, so the fixture resets them
 * before and after each test. Most tests install a document through Configure and then change it
 * in place, which works because the module reads the same shared object. Order matters with
 * replays: MarkReplayRequest leaves a mark that the next ShouldShowMatching may use up. Random
 * results are drawn many times so that their whole range can be checked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "../model/campaign_fixture.h"
#include "campaign/matching/matching_player_config.h"
#include "campaign/matching/matching_player_module.h"
#include "engine/core/random.h"
#include "support/expect_log.h"
#include "support/temp_resources.h"

namespace marlow {
namespace {

// The player's campaign, and a matching document of the test's own that goes again at the end.
class Matching : public testing::CampaignFixture {
protected:
    Matching() {
        // Two chapters of ten levels let a test stand in the second one, where a chapter mix-up
        // would show and the ten earlier levels count towards the rank point.
        Use(testing::SmallCampaign({{"Chapter_Apartment", 10}, {"Chapter_Hospital", 10}}));
        MatchingPlayerModule::ResetState();
    }
    ~Matching() override {
        MatchingPlayerModule::SetConfig(nullptr);
        MatchingPlayerModule::ResetState();
    }
    // The reference stays good after the local pointer is gone because the module shares ownership
    // of the document. Calling this again or setting another document replaces it, and the earlier
    // reference must not be used after that.
    MatchingPlayerConfig& Configure() {
        auto config = std::make_shared<MatchingPlayerConfig>();
        MatchingPlayerModule::SetConfig(config);
        return *config;
    }
};

TEST_F(Matching, OpponentTiersStayWithinTheSpreadAndTheTwelveTiers) {
    struct Case {
        RankingType player;
        int offset;
        std::set<RankingType> allowed;
    };
    // The spread is cut off at the ends of the table: one step around Rank_0 would reach below it,
    // so only 0 and 1 remain, and Rank_11 likewise gives 10 and 11. A spread of 0 gives the
    // player's own tier.
    const Case cases[] = {
        {RankingType::Rank_0, 1, {RankingType::Rank_0, RankingType::Rank_1}},
        {RankingType::Rank_11, 1, {RankingType::Rank_10, RankingType::Rank_11}},
        {RankingType::Rank_5, 0, {RankingType::Rank_5}},
        {RankingType::Rank_5,
         2,
         {RankingType::Rank_3, RankingType::Rank_4, RankingType::Rank_5, RankingType::Rank_6, RankingType::Rank_7}},
    };
    for (const Case& c : cases) {
        std::set<RankingType> seen;
        // The sets are compared for equality, so every allowed tier must turn up as well as no
        // other. With 400 draws over at most five tiers, missing one by chance is practically
        // impossible if they are about equally likely.
        for (int i = 0; i < 400; ++i)
            seen.insert(MatchingPlayerModule::PickOpponentRank(c.player, c.offset));
        EXPECT_EQ(seen, c.allowed) << int(c.player) << " +-" << c.offset;
    }
}

TEST_F(Matching, StarPointsSpreadAroundTheRankPointAndNeverGoNegative) {
    MatchingPlayerConfig& config = Configure();
    config.decoyStarPointMaxOffset = 40;
    config.matchedStarPointMaxOffset = 0;
    bool sawZero = false;
    for (int i = 0; i < 2000; ++i) {
        // 3 give or take 40 would span -37 to 43, but only 0 to 43 may come out. Zero must also be
        // seen at least once, which shows that the low end is really reached.
        const int decoy = MatchingPlayerModule::GenerateDecoyStarPoint(3);
        ASSERT_GE(decoy, 0);
        ASSERT_LE(decoy, 43);
        sawZero = sawZero || decoy == 0;
    }
    EXPECT_TRUE(sawZero);
    EXPECT_EQ(MatchingPlayerModule::GenerateMatchedStarPoint(7), 7);
}

TEST_F(Matching, NamesFollowTheWeightAndFallBackToGeneratedOnes) {
    MatchingPlayerConfig& config = Configure();
    // A generated name is "User" and six digits, ten characters in all. The search for a non-digit
    // starts at index 4, just past the prefix, and must find none.
    auto generated = [](const std::string& name) {
        return name.size() == 10 && name.starts_with("User") && name.find_first_not_of("0123456789", 4) == name.npos;
    };
    config.generatedUserStyleNameWeight = 1;
    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE(generated(MatchingPlayerModule::PickRandomOpponentName()));
    // At weight 0 the list is always used, and with a single entry the result is certain. Once the
    // list is emptied, a generated name comes back even though the weight is still 0.
    config.generatedUserStyleNameWeight = 0;
    config.opponentNames = {"IronWolf"};
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(MatchingPlayerModule::PickRandomOpponentName(), "IronWolf");
    config.opponentNames.clear();
    EXPECT_TRUE(generated(MatchingPlayerModule::PickRandomOpponentName()));
    // Without names there is nobody to pretend to find: no search.
    EXPECT_FALSE(MatchingPlayerModule::ShouldShowMatching());
}

TEST_F(Matching, AvatarsClampTheirIndexAndOpponentsWithoutAvatarsWearTheirRankIcon) {
    MatchingPlayerConfig& config = Configure();
    config.opponentAvatars = {"a.svg", "b.svg", "c.svg"};
    // Three avatars have the indices 0 to 2, so a start index of 7 becomes 2, -5 gives the first
    // and 99 the last. An empty list gives an empty path and index 0, never -1.
    config.initialAvatarIndex = 7;
    EXPECT_EQ(MatchingPlayerModule::GetOpponentAvatar(-5), "a.svg");
    EXPECT_EQ(MatchingPlayerModule::GetOpponentAvatar(99), "c.svg");
    EXPECT_EQ(MatchingPlayerModule::GetInitialAvatarIndex(), 2);
    config.opponentAvatars.clear();
    EXPECT_EQ(MatchingPlayerModule::GetOpponentAvatar(0), "");
    EXPECT_EQ(MatchingPlayerModule::GetInitialAvatarIndex(), 0);
    const MatchedOpponentProfile opponent = MatchingPlayerModule::GenerateOpponent(RankingType::Rank_3);
    // The opponent's tier is drawn around the one passed in and may differ from Rank_3, so the
    // icon is checked against the rank that the profile really got.
    EXPECT_EQ(opponent.Avatar, "ui/ranks/rank_" + std::to_string(int(opponent.Rank)) + ".svg");
}

TEST_F(Matching, TheSearchShowsUnlessOffOrAReplayThatSkipsIt) {
    // The default document is relied on here: it is enabled, has names and skips the search on a
    // replay. Changing one of those defaults breaks this test.
    MatchingPlayerConfig& config = Configure();
    EXPECT_TRUE(MatchingPlayerModule::ShouldShowMatching());
    // A skipped replay starts the run directly and spends the flag: the next play searches again.
    MatchingPlayerModule::MarkReplayRequest();
    EXPECT_FALSE(MatchingPlayerModule::ShouldShowMatching());
    EXPECT_TRUE(MatchingPlayerModule::ShouldShowMatching());
    // Switched off, the flag is left for later.
    config.enabled = false;
    MatchingPlayerModule::MarkReplayRequest();
    EXPECT_FALSE(MatchingPlayerModule::ShouldShowMatching());
    config.enabled = true;
    // The mark set while the search was off is still there, so the first question after switching
    // it on is answered as a skipped replay.
    EXPECT_FALSE(MatchingPlayerModule::ShouldShowMatching());
}

TEST_F(Matching, AReplayThatShowsTheSearchReplaysTheCurrentChapter) {
    Place("Chapter_Hospital", 4);
    Configure().skipOnReplay = false;
    ASSERT_TRUE(MatchingPlayerModule::PendingZoneId().empty());
    MatchingPlayerModule::MarkReplayRequest();
    // No chapter was requested, so it is this question that fills in the pending chapter, taking
    // the one the player stands in. Taking it afterwards empties it again.
    EXPECT_TRUE(MatchingPlayerModule::ShouldShowMatching());
    EXPECT_EQ(MatchingPlayerModule::TakePendingZoneId(), "Chapter_Hospital");
    EXPECT_TRUE(MatchingPlayerModule::PendingZoneId().empty());
}

TEST_F(Matching, APlayRequestKeepsItsChapterForTheSearchOrClearsItWhenTheRunStartsDirectly) {
    Place("Chapter_Hospital", 2);
    MatchingPlayerConfig& config = Configure();
    MatchingPlayerModule::RequestBattleFromMainMenu();
    EXPECT_EQ(MatchingPlayerModule::PendingZoneId(), "Chapter_Hospital");
    config.enabled = false;
    // The first request left Chapter_Hospital pending, so the empty result shows that a direct
    // start clears the old chapter and does not merely leave out the new one.
    MatchingPlayerModule::RequestBattleForZone("Chapter_Apartment");
    EXPECT_TRUE(MatchingPlayerModule::PendingZoneId().empty());
    MatchingPlayerModule::RequestBattleForZone("");
    EXPECT_TRUE(MatchingPlayerModule::PendingZoneId().empty());
}

TEST_F(Matching, AMissingDocumentGivesTheDefaultsQuietly) {
    MatchingPlayerModule::SetConfig(nullptr);
    // With no document set and an empty resource folder, Config has only its defaults to give, and
    // it must do so without a warning in the log.
    testsupport::TempResources empty;
    const MatchingPlayerConfig& config = MatchingPlayerModule::Config();
    EXPECT_EQ(config.decoyStarPointMaxOffset, MatchingPlayerConfig{}.decoyStarPointMaxOffset);
    EXPECT_EQ(config.opponentNames, MatchingPlayerConfig{}.opponentNames);
    EXPECT_FALSE(testsupport::Logged(engine::LogLevel::Warning, "[MatchingPlayerModule]"));
}

TEST_F(Matching, PlayWithoutACurrentLevelIsRefused) {
    // A campaign without chapters has no current level, so the request is refused with an error
    // and no chapter is left pending.
    Use(std::make_shared<CampaignConfig>());
    MatchingPlayerModule::RequestBattleFromMainMenu();
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "[MatchingPlayerModule] No current campaign level."));
    EXPECT_TRUE(MatchingPlayerModule::PendingZoneId().empty());
}

TEST_F(Matching, ThePlayersCardShowsTheProfileAndTheRankPoint) {
    Place("Chapter_Hospital", 3);
    Configure().opponentAvatars = {"a.svg", "b.svg"};
    data->userProfile.userName = "  Marlo  ";
    data->userProfile.idAvatar = 1;
    const PlayerInfoDisplayData card = MatchingPlayerModule::GetLocalPlayerDisplayData();
    EXPECT_EQ(card.DisplayName, "Marlo");
    EXPECT_EQ(card.Avatar, "b.svg");
    // The ten levels of the first chapter and level 3 of the second make 13.
    EXPECT_EQ(card.StarPoint, 13);
    EXPECT_EQ(card.Rank, RankingType::Rank_11);
    // A missing profile is accepted and gives the lowest tier, so a card can be built before there
    // is a player.
    EXPECT_EQ(PlayerInfoDisplayData::FromProfile(nullptr).Rank, RankingType::Rank_0);
}

} // namespace
} // namespace marlow
