/*
 * Drives the side mode system and its ticket system against a test player profile and checks
 * return values, saved counters, profile resources and log entries. Both systems are called
 * through static functions and work on the profile's model, so Reset, Initialize and swapping the
 * model decide what they know. A play goes from TryStartStage, which takes tickets and counts the
 * play, to CompleteStage, which moves the stage on a win; a quick raid pays from records submitted
 * earlier. The numbers build on first refills of 3 BPTicket, 2 GoldTicket and 4 Ticket_Arena.
 */
#include <gtest/gtest.h>

#include "side_mode_fixture.h"
#include "sidemodes/run/side_mode_analytics.h"
#include "support/expect_log.h"

using namespace marlow;
using namespace std::chrono_literals;

namespace {

class SideModeSystemTest : public marlow::testing::SideModeFixture {};

} // namespace

// The 3 tickets left over plus the next day's refill stop at 5. A grant may pass that, 5 + 4 = 9,
// but the following day's refill brings the balance back to 5, so a surplus does not outlast the
// day change.
TEST_F(SideModeSystemTest, AFirstAccessRefillsTheDayAndTheNextDayCapsTheSum) {
    EXPECT_EQ(SideModeTicketSystem::GetTicket(BPTicket), 3);
    EXPECT_EQ(SideModeTicketSystem::GetMaxCap(BPTicket), 5);
    engine::Clock::Main().JumpUtc(24h);
    EXPECT_EQ(SideModeTicketSystem::GetTicket(BPTicket), 5);
    SideModeTicketSystem::AddTicket(BPTicket, 4);
    EXPECT_EQ(SideModeTicketSystem::GetTicket(BPTicket), 9) << "grants are not capped";
    engine::Clock::Main().JumpUtc(24h);
    EXPECT_EQ(SideModeTicketSystem::GetTicket(BPTicket), 5);
    EXPECT_EQ(SideModeTicketSystem::AddTicket("Nope", 2), 0);
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Warning, "AddTicket 'Nope'"));
}

TEST_F(SideModeSystemTest, AProfileThatGoesIsForgottenAndTheNextOneIsTakenAsLoaded) {
    // Both reads must find data first; otherwise the nulls after the swap would not show that the
    // old profile was dropped.
    ASSERT_NE(SideModeTicketSystem::GetCurrentData(BPTicket), nullptr);
    ASSERT_NE(SideModeSystem::GetProgress(BP, true), nullptr);
    // The new model is built on this local, so the closing SetPlayerModel(nullptr) takes the model
    // away while the local still exists.
    SavingSystem saving;
    profile.manager.SetPlayerModel(std::make_unique<PlayerModel>(saving));
    EXPECT_FALSE(SideModeSystem::IsInitialized());
    EXPECT_FALSE(SideModeTicketSystem::IsInitialized());
    EXPECT_EQ(SideModeTicketSystem::GetCurrentData(BPTicket), nullptr);
    EXPECT_EQ(SideModeSystem::GetProgress(BP, true), nullptr);

    // Written before Initialize, so that the record is already there under its older code when the
    // systems take up the new profile.
    profile.Model().SideModeSaveData.Progress["Meet"].HighestStageCleared = 2;
    SideModeTicketSystem::Initialize();
    SideModeSystem::Initialize();
    EXPECT_EQ(SideModeSystem::GetHighestStageCleared(BP), 2) << "the new record, its older code moved";
    EXPECT_EQ(SideModeTicketSystem::GetTicket(BPTicket), 3) << "the new profile's first refill";
    profile.manager.SetPlayerModel(nullptr);
    EXPECT_FALSE(SideModeSystem::IsInitialized());
}

TEST_F(SideModeSystemTest, TicketsAndRecordsOfOlderSavesMoveToTheCurrentCodes) {
    PlayerModel& model = profile.Model();
    model.SideModeSaveData.Progress.clear();
    model.SideModeSaveData.Progress["Meet"].HighestStageCleared = 4;
    // Here both the older and the current code have a record: 70 is kept, neither replaced by 9
    // nor added to it, and the older key is removed.
    model.SideModeSaveData.Progress["Mit"].BestCoin = 9;
    model.SideModeSaveData.Progress["DivuRavi"].BestCoin = 70;
    model.SideModeSaveData.RestoreState();
    EXPECT_EQ(model.SideModeSaveData.Progress.at("VedidazuvUvuvi").HighestStageCleared, 4);
    EXPECT_EQ(model.SideModeSaveData.Progress.at("DivuRavi").BestCoin, 70) << "the current record wins";
    EXPECT_FALSE(model.SideModeSaveData.Progress.contains("Mit"));
    model.SideModeTicketSaveData.Tickets.clear();
    model.SideModeTicketSaveData.Tickets["SideModeTicket_Mit"].Amount = 6;
    model.SideModeTicketSaveData.RestoreState();
    EXPECT_EQ(model.SideModeTicketSaveData.Tickets.at(GoldTicket).Amount, 6);
}

TEST_F(SideModeSystemTest, AStartSpendsATicketCountsThePlayAndAnUnfinishedStageIsLostAtTheNextStart) {
    int stage = 0;
    ASSERT_EQ(SideModeSystem::TryStartStage(BP, stage), SideModeStartResult::Success);
    EXPECT_EQ(stage, 1);
    EXPECT_EQ(SideModeTicketSystem::GetTicket(BPTicket), 2);
    EXPECT_EQ(SideModeSystem::GetPlayingStage(BP), 1);
    EXPECT_EQ(SideModeSystem::GetPlayCount(BP), 1);

    // Reset and Initialize act as a restart with stage 1 still open: the playing stage goes back
    // to 0, the play stays counted and no win is added.
    SideModeSystem::Reset();
    SideModeSystem::Initialize();
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Info, "'VedidazuvUvuvi' stage 1 was not finished"));
    EXPECT_EQ(SideModeSystem::GetPlayingStage(BP), 0);
    EXPECT_EQ(SideModeSystem::GetPlayCount(BP), 1);
    EXPECT_EQ(SideModeSystem::GetWinCount(BP), 0);
    // With no stage being played, a late win pays nothing and leaves the highest cleared stage at
    // 0.
    EXPECT_TRUE(SideModeSystem::CompleteStage(BP, true, false).empty());
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Warning, "Complete 'VedidazuvUvuvi' skipped"));
    EXPECT_EQ(SideModeSystem::GetHighestStageCleared(BP), 0);
}

TEST_F(SideModeSystemTest, WinsMoveTheStageAndLoopPastTheLastOne) {
    for (int expected = 1; expected <= 4; ++expected) {
        int stage = 0;
        // Four starts need four tickets and the first refill gives 3, so each round brings its
        // own.
        SideModeTicketSystem::AddTicket(BPTicket, 1);
        ASSERT_EQ(SideModeSystem::TryStartStage(BP, stage), SideModeStartResult::Success);
        EXPECT_EQ(stage, expected);
        SideModeSystem::CompleteStage(BP, true, false);
    }
    EXPECT_EQ(SideModeSystem::GetHighestStageCleared(BP), 4);
    EXPECT_EQ(SideModeSystem::GetCurrentStage(BP), 5);
    const SideModeConfig* config = nullptr;
    ASSERT_TRUE(SideModeSystem::TryGetConfig(BP, config));
    // Stage numbers keep growing while the configs repeat: with 3 stages, stage 5 plays (5 - 1) %
    // 3 + 1 = 2. Such a mode does not count as all cleared, even at 4 wins.
    EXPECT_EQ(SideModeSystem::GetCurrentStageConfig(BP), config->GetStage(2)) << "stage 5 of 3 plays stage 2";
    EXPECT_FALSE(SideModeSystem::IsAllCleared(BP));
}

TEST_F(SideModeSystemTest, StartChecksRefuseInOrder) {
    EXPECT_EQ(SideModeSystem::CanStart("Unknown"), SideModeStartResult::NotFound);
    // Takes the whole first refill of 2, so Gold is known and unlocked but cannot be paid for; the
    // refused start must not count as a play.
    SideModeTicketSystem::TryUseTicket(GoldTicket, 2);
    EXPECT_EQ(SideModeSystem::CanStart(Gold), SideModeStartResult::NotEnoughTicket);
    int stage = 0;
    EXPECT_EQ(SideModeSystem::TryStartStage(Gold, stage), SideModeStartResult::NotEnoughTicket);
    EXPECT_EQ(SideModeSystem::GetPlayCount(Gold), 0);
    EXPECT_TRUE(SideModeSystem::HasPlayableSideMode());
    SideModeTicketSystem::TryUseTicket(BPTicket, 3);
    // BP and Gold are at 0 by now. Arena had 4 tickets and needs 2 for a start, so the 1 left is
    // not enough: a balance above zero alone does not make a mode playable.
    SideModeTicketSystem::TryUseTicket("Ticket_Arena", 3);
    EXPECT_FALSE(SideModeSystem::HasPlayableSideMode()) << "one ticket left for a mode that costs two";

    // BP has neither tickets nor a raid record at this point, so the result also shows that the
    // lock is checked ahead of both.
    profile.Data().UnlockedFeatures.clear();
    std::vector<RewardData> rewards;
    EXPECT_EQ(SideModeSystem::TryQuickRaid(BP, rewards), SideModeStartResult::Locked)
        << "a locked mode is refused as locked before the raid is looked at";
    // The features are still locked, so NotFound shows that the mode is looked up before its lock
    // is checked.
    SideModeSystem::Reset();
    EXPECT_EQ(SideModeSystem::CanStart(BP), SideModeStartResult::NotFound);
}

TEST_F(SideModeSystemTest, QuickRaidsPayTheBestEarlierRecordOrTheBestCoins) {
    std::vector<RewardData> rewards;
    EXPECT_EQ(SideModeSystem::TryQuickRaid(Gold, rewards), SideModeStartResult::NotCleared);
    SideModeSystem::SubmitRunCoin(Gold, 120);
    // The same result twice still pays 120, not 240: the raid goes by the best run and not by a
    // sum.
    SideModeSystem::SubmitRunCoin(Gold, 120);
    ASSERT_EQ(SideModeSystem::TryQuickRaid(Gold, rewards), SideModeStartResult::Success);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].CodeReward, "Coin");
    EXPECT_FLOAT_EQ(rewards[0].RewardValue, 120);
    EXPECT_FLOAT_EQ(profile.Data().Coin.Value, 120);
    EXPECT_EQ(SideModeSystem::GetPlayCount(Gold), 1);
    EXPECT_EQ(SideModeSystem::GetWinCount(Gold), 1);

    // With stage 2 cleared the current stage is 3, so the raid looks at stages 1 and 2. The vector
    // still holds Gold's coins from the raid above, and the refusal has to empty it.
    SideModeSystem::SetHighestStageCleared(BP, 2);
    const int plays = SideModeSystem::GetPlayCount(BP);
    EXPECT_EQ(SideModeSystem::TryQuickRaid(BP, rewards), SideModeStartResult::NotCleared);
    EXPECT_TRUE(rewards.empty());
    EXPECT_EQ(SideModeTicketSystem::GetTicket(BPTicket), 3) << "no record before stage 3 yet: the raid pays nothing "
                                                               "and takes no ticket";
    EXPECT_EQ(SideModeSystem::GetPlayCount(BP), plays);
    SideModeSystem::SubmitRunBlueprints(BP, 1, 5);
    SideModeSystem::SubmitRunBlueprints(BP, 2, 5);
    int bestStage = 0;
    EXPECT_EQ(SideModeSystem::GetQuickRaidBestBlueprint(BP, bestStage), 5);
    EXPECT_EQ(bestStage, 1) << "the earliest stage wins ties";
    ASSERT_EQ(SideModeSystem::TryQuickRaid(BP, rewards), SideModeStartResult::Success);
    // The blueprints may be spread over several rewards, so their values are added up before the
    // comparison.
    int blueprints = 0;
    for (const RewardData& reward : rewards)
        blueprints += static_cast<int>(reward.RewardValue);
    EXPECT_EQ(blueprints, 5);
    EXPECT_EQ(SideModeSystem::GetHighestStageCleared(BP), 2) << "a raid never moves the stage";
}

TEST_F(SideModeSystemTest, AModeWithoutARunGrantsItsStageRewardsOnAWin) {
    int stage = 0;
    ASSERT_EQ(SideModeSystem::TryStartStage("Arena", stage), SideModeStartResult::Success);
    EXPECT_EQ(SideModeTicketSystem::GetTicket("Ticket_Arena"), 2);
    // No run is submitted here: CompleteStage itself pays the stage's reward, and the list it
    // returns matches what reaches the profile, 5 gems.
    const auto granted = SideModeSystem::CompleteStage("Arena", true, true);
    ASSERT_EQ(granted.size(), 1u);
    EXPECT_EQ(granted[0].CodeReward, "Gem");
    EXPECT_FLOAT_EQ(profile.Data().Gem.Value, 5);
    EXPECT_EQ(SideModeSystem::GetCurrentStage("Arena"), 2);
}

TEST_F(SideModeSystemTest, AdRefillsSpendASkipTicketAndStopAtTheDailyLimit) {
    profile.Model().ChangeResource(GameResourceType::SkipAdsTicket, 5);
    std::vector<SideModeRefillResult> results;
    // Three refills add one ticket each, 3 to 6, and so pass the daily cap of 5. They take the
    // skip tickets from 5 to 2; the fourth is refused and costs none. The results are compared
    // right after the loop, so the callback has to run before RefillByAds returns.
    for (int i = 0; i < 4; ++i)
        SideModeTicketSystem::RefillByAds(BPTicket, [&](SideModeRefillResult result) { results.push_back(result); });
    EXPECT_EQ(results,
              (std::vector<SideModeRefillResult>{SideModeRefillResult::Success, SideModeRefillResult::Success,
                                                 SideModeRefillResult::Success, SideModeRefillResult::NoChanceLeft}));
    EXPECT_EQ(SideModeTicketSystem::GetTicket(BPTicket), 6);
    EXPECT_FLOAT_EQ(profile.Model().CurSkipAdsTicket(), 2);
    EXPECT_EQ(SideModeTicketSystem::GetRemainingAdsRefills(BPTicket), 0);
    EXPECT_EQ(SideModeTicketSystem::GetRemainingAdsRefills(GoldTicket), -1);
    engine::Clock::Main().JumpUtc(24h);
    EXPECT_EQ(SideModeTicketSystem::GetRemainingAdsRefills(BPTicket), 3);
    // An unknown ticket still reaches the callback, so a caller waiting for a result gets one.
    SideModeTicketSystem::RefillByAds("Nope", [&](SideModeRefillResult result) { results.push_back(result); });
    EXPECT_EQ(results.back(), SideModeRefillResult::NotFound);
}

TEST_F(SideModeSystemTest, TicketRewardsGoToTheTicketsAndTheRefillPlacementNamesTheMode) {
    // A resource reward whose code is a ticket's goes to the ticket balance: 2 from the first
    // refill plus 2 makes 4, the half being dropped.
    RewardData reward{RewardType::Resource, GoldTicket, Rarity::None, 2.5f, 1};
    profile.Model().AddRewardItem(reward);
    EXPECT_EQ(SideModeTicketSystem::GetTicket(GoldTicket), 4) << "2.5 tickets round to 2";
    EXPECT_EQ(SideModeAnalytics::GetRefillPlacement(GoldTicket), "sidemode_refill_farm_gold");
    EXPECT_EQ(SideModeAnalytics::GetRefillPlacement("Ticket_Arena"), "sidemode_refill");
}
