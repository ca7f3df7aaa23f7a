// The offline leaderboard: drift in whole periods with the remainder carried over, points that never go below 0 or
// wrap, competition ranks, the top hundred, the player's own place and the badge colours.
#include <gtest/gtest.h>

#include <limits>

#include "../current_profile.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/json/json.h"
#include "foundation/config/config_manager.h"
#include "progression/leaderboard/leader_board_config.h"
#include "progression/leaderboard/leader_board_system.h"

using namespace marlow;
using namespace std::chrono_literals;

namespace {

// Runs the offline leaderboard against a config, a clock and a random seed that the fixture
// controls. Tests fill the default users, let the system turn them into virtual users, move the
// clock, and check the points and places that come out. The player takes part through the profile,
// whose model owns the system. Two groups do without the fixture: the static drift and rank
// helpers, and the config's styles and loading.
struct Board {
    marlow::testing::CurrentProfile profile;
    std::shared_ptr<LeaderBoardConfig> previous = ConfigManager::LeaderBoardConfig();
    std::shared_ptr<LeaderBoardConfig> config = std::make_shared<LeaderBoardConfig>();
    engine::Clock::UtcTime start = engine::Clock::UtcTime{} + 24h * 20000;

    Board() {
        ConfigManager::SetLeaderBoardConfig(config);
        engine::Clock::Main().SetUtcNow(start);
        // A fixed seed makes the random drift the same on every run.
        engine::Random::Seed(3);
    }
    ~Board() { ConfigManager::SetLeaderBoardConfig(previous); }
    LeaderBoardSystem& System() { return profile.Model().LeaderBoardSystem; }
    // Fills the config only. Tests call it before EnsureInitialized or PrepareDisplayData, which
    // create the system's VirtualUsers from these defaults.
    void Users(std::vector<int> points) {
        config->DefaultUsers.clear();
        for (size_t i = 0; i < points.size(); ++i)
            config->DefaultUsers.push_back({"User" + std::to_string(i), 0, RankingType::Rank_0, points[i]});
    }
    // The player's board points are the campaign level reached, so a score is set through the
    // profile.
    void PlayerPoints(int points) { profile.Data().CurrentCampaignLevel = points; }
};

TEST(LeaderBoardSystem, DriftAppliesWholePeriodsInOneDrawAndCarriesTheRemainder) {
    Board board;
    board.Users({500, 500, 500, 10});
    board.System().EnsureInitialized();
    const auto stamp = board.System().LastSimulationUtc;
    // A period lasts 30 s here: 29 s hold none, and 95 s hold three with 5 s left over.
    engine::Clock::Main().SetUtcNow(board.start + 29s);
    EXPECT_EQ(board.System().GetPendingPeriodCount(), 0);
    engine::Clock::Main().SetUtcNow(board.start + 95s);
    EXPECT_EQ(board.System().GetPendingPeriodCount(), 3);
    board.System().ApplyPendingSimulation();
    EXPECT_EQ(board.System().LastSimulationUtc, stamp + 90s) << "5 s wait for the next display";
    // Three periods allow 75 points in all, so users who began at 500 stay between 425 and 575.
    // The fourth began at 10 and could fall below zero, so it is checked against the floor
    // instead.
    for (int i = 0; i < 3; ++i)
        EXPECT_LE(std::abs(board.System().VirtualUsers[static_cast<size_t>(i)].RankPoint - 500), 75);
    EXPECT_GE(board.System().VirtualUsers[3].RankPoint, 0);
    // Many more periods: a user near 0 never drops below it.
    for (int day = 1; day <= 30; ++day) {
        // From the second day on, each step covers 86400 / 30 = 2880 periods at once.
        engine::Clock::Main().SetUtcNow(board.start + 24h * day);
        board.System().ApplyPendingSimulation();
        ASSERT_GE(board.System().VirtualUsers[3].RankPoint, 0);
    }
    // The clock going back applies nothing.
    engine::Clock::Main().SetUtcNow(board.start);
    // The last simulation now lies about 30 days ahead of the clock, and such a negative span
    // counts as no periods.
    EXPECT_EQ(board.System().GetPendingPeriodCount(), 0);
}

TEST(LeaderBoardSystem, ASwitchedOffDriftLeavesTheUsersAlone) {
    Board board;
    // An interval of 0 switches the drift off, so even a year's absence yields no periods to
    // apply.
    board.config->UpdateIntervalSeconds = 0;
    board.Users({40, 30});
    board.System().PrepareDisplayData();
    engine::Clock::Main().SetUtcNow(board.start + 24h * 365);
    board.System().PrepareDisplayData();
    EXPECT_EQ(board.System().VirtualUsers[0].RankPoint, 40);
    EXPECT_EQ(board.System().VirtualUsers[1].RankPoint, 30);
}

TEST(LeaderBoardSystem, ALongAbsenceNeitherOverflowsNorWraps) {
    // The spread is offset times periods, 25 * 3 = 75. A negative offset gives 0, and a product
    // too large for 32 bits is capped at one below the largest value.
    EXPECT_EQ(LeaderBoardSystem::DriftSpread(25, 3), 75);
    EXPECT_EQ(LeaderBoardSystem::DriftSpread(-5, 3), 0);
    EXPECT_EQ(LeaderBoardSystem::DriftSpread(std::numeric_limits<int32_t>::max(), std::numeric_limits<int>::max()),
              std::numeric_limits<int32_t>::max() - 1);
    Board board;
    board.config->RankPointRandomOffset = std::numeric_limits<int32_t>::max();
    board.config->UpdateIntervalSeconds = 1;
    // One user sits at each end of the range, so drifting past either end would show as a negative
    // number if it wrapped.
    board.Users({std::numeric_limits<int32_t>::max(), 0});
    board.System().EnsureInitialized();
    board.System().ApplySimulationPeriods(std::numeric_limits<int>::max());
    for (const LeaderBoardVirtualUserSave& user : board.System().VirtualUsers)
        EXPECT_GE(user.RankPoint, 0);
}

TEST(LeaderBoardSystem, TiesShareAPositionAndTheNextOneSkips) {
    std::vector<LeaderBoardEntry> entries(4);
    const int points[] = {90, 80, 80, 70};
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i].RankPoint = points[i];
    LeaderBoardSystem::AssignCompetitionRanks(entries);
    std::vector<int> positions;
    for (const LeaderBoardEntry& entry : entries)
        positions.push_back(entry.Position);
    // The two at 80 share place 2 and use up place 3 as well, so 70 comes fourth.
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 2, 4}));

    Board board;
    board.Users({50, 7, 3});
    board.PlayerPoints(7);
    // The clock has not moved since the board was made, so no drift disturbs the tie at 7 points.
    const LeaderBoardDisplayResult result = board.System().PrepareDisplayData();
    EXPECT_EQ(result.PlayerInfo.Position, 2) << "tied with a user, the player shares its place";
    EXPECT_EQ(result.PlayerInfo.Rank, RankingType::Rank_6);
    EXPECT_EQ(result.TopEntries.front().Rank, RankingType::Rank_11) << "the best users show the top tier";
}

TEST(LeaderBoardSystem, OnlyTheTopHundredAreListed) {
    Board board;
    // With the player, 99 users make exactly one hundred, and the player's single point takes the
    // last listed place.
    board.Users(std::vector<int>(99, 100));
    board.PlayerPoints(1);
    LeaderBoardDisplayResult result = board.System().PrepareDisplayData();
    EXPECT_EQ(result.PlayerInfo.Position, 100);
    EXPECT_TRUE(result.PlayerInfo.IsInTop100);
    EXPECT_EQ(result.TopEntries.size(), 100u);
    EXPECT_TRUE(result.TopEntries.back().IsPlayer);

    board.config->UpdateIntervalSeconds = 0;
    // Added straight to VirtualUsers because the system has already taken its users from the
    // config. Now 100 users stand ahead of the player, who drops to 101 and off the list.
    board.System().VirtualUsers.push_back({"One more", 0, 100});
    result = board.System().PrepareDisplayData();
    EXPECT_EQ(result.PlayerInfo.Position, 101);
    EXPECT_FALSE(result.PlayerInfo.IsInTop100);
    EXPECT_EQ(result.TopEntries.size(), 100u);
    EXPECT_TRUE(std::ranges::none_of(result.TopEntries, &LeaderBoardEntry::IsPlayer));
}

TEST(LeaderBoardConfig, DocumentStylesOverrideTheBuiltInColours) {
    LeaderBoardConfig config;
    // EffectiveStyles is asked again on each call, so the change to TopRankStyles further down is
    // seen by the same lambda.
    auto colour = [&](int position) {
        return LeaderBoardConfig::FindStyle(config.EffectiveStyles(), position)->PanelColorHex;
    };
    EXPECT_EQ(colour(1), "#FFD54F");
    EXPECT_EQ(colour(3), "#CD7F32");
    EXPECT_EQ(colour(57), "#BAB6B2");
    // Position 0 is the style for places without one of their own, so 57 takes it, while place 2
    // keeps its built-in colour.
    config.TopRankStyles = {{1, "#00FF00"}, {0, "#123456"}};
    EXPECT_EQ(colour(1), "#00FF00");
    EXPECT_EQ(colour(2), "#B0BEC5");
    EXPECT_EQ(colour(57), "#123456");
}

} // namespace

namespace {

TEST(LeaderBoardConfig, ANullUserInTheDocumentIsNoUser) {
    LeaderBoardConfig config;
    ASSERT_TRUE(engine::json::Populate(config,
                                       R"({ "DefaultUsers": [ null, { "Name": "Ann", "RankPoint": 7 }, null ] })",
                                       "LeaderBoardConfig.json")
                    .Ok());
    // Both nulls are dropped instead of becoming blank users, and loading still succeeds.
    ASSERT_EQ(config.DefaultUsers.size(), 1u);
    EXPECT_EQ(config.DefaultUsers[0].Name, "Ann");
}

} // namespace
