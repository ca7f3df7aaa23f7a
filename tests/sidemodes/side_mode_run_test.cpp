/*
 * Takes side-mode runs from start to settlement and checks what remains in the records, the
 * tickets and the profile. A started stage counts as playing until its run reports back. The run
 * state keeps the callback given at the start, and completing the run or returning to the main
 * menu passes the result through it to the play flow, which settles the stage. Some tests put
 * these steps together by hand, others go through SideModePlayFlow::TryStart to see that a failed
 * start leaves no trace. Everything is shared static state, which the fixture resets after each
 * test.
 */
#include <gtest/gtest.h>

#include "campaign/model/campaign_config.h"
#include "campaign/model/map_info.h"
#include "engine/scene/scene.h"
#include "rooms/roguelike/power_up_config.h"
#include "run/game_play_manager.h"
#include "side_mode_fixture.h"
#include "sidemodes/farm_bp/farm_bp_run.h"
#include "sidemodes/farm_gold/farm_gold_run.h"
#include "sidemodes/run/side_mode_play_flow.h"
#include "sidemodes/run/side_mode_run_launcher.h"
#include "support/expect_log.h"

using namespace marlow;

namespace {

class SideModeRunTest : public marlow::testing::SideModeFixture {
protected:
    // A started blueprint-farm stage whose run reports back to the play flow, as the start button wires it.
    int BeginBlueprintRun() {
        // TryStartStage writes the number of the stage to play, which is 1 on a fresh record. An
        // EXPECT is used because an ASSERT cannot stand in a function that returns a value.
        int stage = 0;
        EXPECT_EQ(SideModeSystem::TryStartStage(BP, stage), SideModeStartResult::Success);
        // The stage is captured by value since the callback is called long after this function has
        // returned.
        SideModeRunState::Begin({SideModeType::FarmBP, stage}, [stage](std::shared_ptr<SideModeRunResult> result) {
            SideModePlayFlow::OnRunFinished(BP, stage, result);
        });
        return stage;
    }
};

} // namespace

TEST_F(SideModeRunTest, AFinishedRunIsSettledWhenItCompletesNotWhenThePlayerLeaves) {
    BeginBlueprintRun();
    FarmBPSettlementTotals totals;
    totals.ByType[BlueprintFragmentType::Weapon] = 4;
    totals.ByType[BlueprintFragmentType::Random] = 7;
    // The grant comes before the completion because it fills the result that MarkRunCompleted then
    // reports. The other way round, the win and the 4 + 7 = 11 blueprints would be missing from
    // the record.
    FarmBPRun::GrantSettlementNow(&totals, true);
    SideModeRunState::MarkRunCompleted();
    // The player may quit on the result screen: the win and the record are already kept.
    EXPECT_EQ(SideModeSystem::GetWinCount(BP), 1);
    EXPECT_EQ(SideModeSystem::GetHighestStageCleared(BP), 1);
    EXPECT_EQ(SideModeSystem::GetBestBlueprint(BP, 1), 11);
    EXPECT_EQ(SideModeSystem::GetPlayingStage(BP), 0);
    // The stage is no longer playing by now, so the return home may only clear the run state. A
    // second settlement would show as another win or as the warning checked below.
    SideModeRunLauncher::OnReturnedToMainMenu();
    EXPECT_EQ(SideModeSystem::GetWinCount(BP), 1) << "the way home settles nothing again";
    EXPECT_FALSE(SideModeRunState::IsActive());
    EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Warning, "skipped: no stage is playing"));
}

TEST_F(SideModeRunTest, ARunLeftBeforeItsSettlementCountsAsALoss) {
    BeginBlueprintRun();
    // Nothing was granted and the run was not completed, so it is the return home that reports it
    // as aborted. The play still counts, because the stage had started.
    SideModeRunLauncher::OnReturnedToMainMenu();
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Info, "stage 1 aborted, counted as lose"));
    EXPECT_EQ(SideModeSystem::GetPlayCount(BP), 1);
    EXPECT_EQ(SideModeSystem::GetWinCount(BP), 0);
    EXPECT_EQ(SideModeSystem::GetPlayingStage(BP), 0);
}

TEST_F(SideModeRunTest, TheSettlementTurnsFragmentsIntoBlueprintsAndOnlyAWinPaysTheExit) {
    auto config = std::make_shared<SideModeFarmBPConfig>();
    auto stage = std::make_shared<FarmBPStageConfig>();
    stage->GemAtExit = 12;
    stage->HammerAtExit = 2;
    config->Stages.push_back(stage);
    FarmBPSettlementTotals totals;
    totals.ByType[BlueprintFragmentType::Weapon] = 4;
    totals.ByType[BlueprintFragmentType::Random] = 7;
    // The profile is not reset between the two passes, so every amount is compared with its value
    // at the start of the pass.
    for (bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        PlayerData& data = profile.Data();
        const float gems = data.Gem.Value;
        float blueprintsBefore = 0;
        // The 7 random blueprints land in types that are not known beforehand. Only the sum over
        // all six types is exact, 4 + 7 = 11; for weapons alone, 4 is the least that can be
        // expected.
        for (int type = 0; type < 6; ++type)
            blueprintsBefore += profile.Model().GetBlueprintAmount(static_cast<EquipmentType>(type));
        const float weaponBefore = profile.Model().GetBlueprintAmount(EquipmentType::Weapon);
        // Each pass begins a run of its own, so the result of the won pass cannot carry over into
        // the lost one.
        SideModeRunState::Begin({SideModeType::FarmBP, 1}, nullptr);
        FarmBPResolvedStage resolved;
        std::string error;
        FarmBPStageResolver::TryResolve(config.get(), 1, resolved, error);
        FarmBPRun::Prepare(*config, resolved, 3, error);
        FarmBPRun::GrantSettlementNow(&totals, won);
        const SideModeRunResult& result = *SideModeRunState::Result();
        float blueprintsAfter = 0;
        for (int type = 0; type < 6; ++type)
            blueprintsAfter += profile.Model().GetBlueprintAmount(static_cast<EquipmentType>(type));
        EXPECT_FLOAT_EQ(blueprintsAfter - blueprintsBefore, 11);
        EXPECT_GE(profile.Model().GetBlueprintAmount(EquipmentType::Weapon) - weaponBefore, 4);
        EXPECT_EQ(result.BlueprintRandom, 7);
        // The map already holds the random ones, so the count is 11 and not 18.
        EXPECT_EQ(SideModePlayFlow::CountBlueprints(&result), 11);
        EXPECT_EQ(result.IsWin, won);
        // Blueprints are paid whether the run is won or lost; the 12 gems and 2 hammers of the
        // exit depend on the win.
        EXPECT_EQ(result.Gem, won ? 12 : 0);
        EXPECT_EQ(result.Hammer, won ? 2 : 0);
        EXPECT_FLOAT_EQ(data.Gem.Value - gems, won ? 12 : 0);
        SideModeRunState::Clear();
    }
}

TEST_F(SideModeRunTest, ALaunchThatCannotBuildItsRunReportsItAborted) {
    // No run controller exists here: the launch is refused before the run state is touched.
    int stage = BeginBlueprintRun();
    // This drops the run state only: the stage is still playing in SideModeSystem, so the report
    // of the failed launch has something to settle.
    SideModeRunState::Clear();
    SideModeRunRequest request{SideModeType::FarmBP, stage};
    std::shared_ptr<SideModeRunResult> reported;
    // The callback is called even though Start returns false. Whoever starts a run can therefore
    // leave the settlement to the callback and must not do it again on false.
    EXPECT_FALSE(SideModeRunLauncher::Start(&request, [&](std::shared_ptr<SideModeRunResult> result) {
        reported = result;
        SideModePlayFlow::OnRunFinished(BP, stage, result);
    }));
    EXPECT_TRUE(testsupport::LoggedExactly(
        engine::LogLevel::Error, "[SideMode] Start: GamePlayManager is missing or a run is already playing."));
    ASSERT_TRUE(reported);
    EXPECT_TRUE(reported->IsAborted);
    EXPECT_EQ(SideModeSystem::GetWinCount(BP), 0);
    EXPECT_FALSE(SideModeSystem::IsAllCleared(BP));

    std::string error;
    // A config with an empty stage list is not the same as no config at all: the context cannot be
    // built, and the reason comes back in error.
    ConfigManager::SetSideModeFarmBPConfig(std::make_shared<SideModeFarmBPConfig>());
    EXPECT_EQ(SideModeRunLauncher::BuildFarmBPContext(1, 5, error), nullptr);
    EXPECT_EQ(error, "SideModeFarmBPConfig has no Stages.");
}

// The start button's way: a stage whose run cannot be built (here a farm without stages) keeps the ticket, plays
// nothing and counts no play, as if the button had not been pressed.
TEST_F(SideModeRunTest, AStartWhoseRunCannotBeBuiltCostsNothingAndCountsNothing) {
    // With a GamePlayManager in the scene the launch gets past the check that stops it in the test
    // above and fails later, when the stage is looked up.
    engine::World world;
    world.ActiveScene().CreateNode("GamePlayManager").Add<GamePlayManager>();
    ConfigManager::SetSideModeFarmBPConfig(std::make_shared<SideModeFarmBPConfig>());
    const int tickets = SideModeTicketSystem::GetTicket(BPTicket);
    // Only the lack of success matters here, not which other result is given.
    EXPECT_NE(SideModePlayFlow::TryStart(BP), SideModeStartResult::Success);
    EXPECT_TRUE(
        testsupport::Logged(engine::LogLevel::Error, "[SideMode] Start FarmBP: SideModeFarmBPConfig has no Stages."));
    EXPECT_EQ(SideModeTicketSystem::GetTicket(BPTicket), tickets);
    EXPECT_EQ(SideModeSystem::GetPlayCount(BP), 0);
    EXPECT_EQ(SideModeSystem::GetPlayingStage(BP), 0);
    EXPECT_FALSE(SideModeRunState::IsActive());

    // A start the check refuses says why.
    SideModeTicketSystem::TryUseTicket(BPTicket, SideModeTicketSystem::GetTicket(BPTicket));
    // With every ticket used up the start is refused before any run is built. That is an ordinary
    // answer to the player, so it is logged as Info and not as an error.
    EXPECT_EQ(SideModePlayFlow::TryStart(BP), SideModeStartResult::NotEnoughTicket);
    EXPECT_TRUE(testsupport::LoggedExactly(engine::LogLevel::Info,
                                           "[SideMode] Start 'VedidazuvUvuvi' failed: NotEnoughTicket"));
}

// A run that is built but does not begin (here no map stands ready, so the squad has no room to start in) went home
// inside its own start: the ticket comes back, no play is counted and no loss is settled.
TEST_F(SideModeRunTest, AStartWhoseRunDoesNotBeginGivesTheTicketBackAndCountsNothing) {
    engine::World world;
    world.ActiveScene().CreateNode("GamePlayManager").Add<GamePlayManager>();
    // The fixture does not look after the campaign config, so it is kept here and put back below.
    // Only EXPECTs stand in between, so a failed check cannot skip that step.
    const std::shared_ptr<CampaignConfig> previous = ConfigManager::CampaignConfig();
    auto campaign = std::make_shared<CampaignConfig>();
    CampaignChapter chapter;
    // One chapter with a single default level is enough for the farm's theme chapter to be found,
    // so the run can be built and the failure comes only when it should begin.
    chapter.Levels["1"] = CampaignLevel{};
    campaign->Chapters["Chapter_Apartment"] = chapter;
    campaign->InitialChapterId = "Chapter_Apartment";
    campaign->NormalizeAfterLoad();
    ConfigManager::SetCampaignConfig(campaign);
    auto farm = std::make_shared<SideModeFarmBPConfig>();
    farm->ThemeChapterId = "Chapter_Apartment";
    farm->Stages.push_back(std::make_shared<FarmBPStageConfig>(FarmBPStageConfig{.LayoutId = "SideMode_FarmGold"}));
    ConfigManager::SetSideModeFarmBPConfig(farm);
    // Both errors belong to this path and have to be allowed before the start that logs them.
    testsupport::AllowLoggedError("the run did not start");
    testsupport::AllowLoggedError("no spawn room");
    int started = 0;
    // The listener refers to the local counter, and the event is static. It is removed right after
    // the start so that it cannot be called once the counter is gone.
    const auto listening = SideModeSystem::OnStageStarted.Add([&](std::string, int) { ++started; });
    const int tickets = SideModeTicketSystem::GetTicket(BPTicket);

    // A run that does not begin is reported as NotFound, like a stage that could not be started at
    // all, and not as a loss.
    EXPECT_EQ(SideModePlayFlow::TryStart(BP), SideModeStartResult::NotFound);
    SideModeSystem::OnStageStarted.Remove(listening);
    ConfigManager::SetCampaignConfig(previous);
    EXPECT_EQ(SideModeTicketSystem::GetTicket(BPTicket), tickets);
    EXPECT_EQ(SideModeSystem::GetPlayCount(BP), 0);
    EXPECT_EQ(SideModeSystem::GetPlayingStage(BP), 0);
    EXPECT_EQ(started, 0) << "the daily tasks and the seven-day quests hear of no play";
    EXPECT_FALSE(SideModeRunState::IsActive());
    EXPECT_FALSE(testsupport::Logged(engine::LogLevel::Info, "counted as lose"));
}

TEST_F(SideModeRunTest, SideModeMapsHaveNoRivalNoBossNoRoomEventsAndAtLeastThreeWeaponSlots) {
    MapInfo map;
    // These are switched on first, so that the checks below show them being turned off and not
    // merely left at their defaults.
    map.IsOtherPlayerMechanicEnabled = true;
    map.MerchantRoom.Enabled = map.HealRoom.Enabled = map.Rescue.Enabled = true;
    map.BossFirstAppearTurn = 9;
    const std::vector<std::string> two{"A", "B"};
    // The bag width of 0 is raised to 1. The weapon limit is the number of weapons but at least 3,
    // so two weapons give 3 and the five further down give 5.
    SideModeRunLauncher::ApplySideModeMapInfo(map, 0, 6, "Pool", &two);
    EXPECT_EQ(map.SizeBagWidth, 1);
    EXPECT_EQ(map.SizeBagHeight, 6);
    EXPECT_EQ(map.GenerateRewardID, "Pool");
    EXPECT_EQ(map.RunWeaponCountLimit, 3);
    EXPECT_FALSE(map.IsOtherPlayerMechanicEnabled);
    EXPECT_TRUE(map.BossUnitId.empty());
    EXPECT_EQ(map.BossFirstAppearTurn, 0);
    EXPECT_FALSE(map.MerchantRoom.Enabled || map.HealRoom.Enabled || map.Rescue.Enabled);
    const std::vector<std::string> five{"A", "B", "C", "D", "E"};
    SideModeRunLauncher::ApplySideModeMapInfo(map, 4, 4, "", &five);
    EXPECT_EQ(map.RunWeaponCountLimit, 5);
}

TEST_F(SideModeRunTest, TheGoldRunPaysItsFlooredGoldOnceAndExcludesGoldPowerUps) {
    SideModeRunState::Begin({SideModeType::FarmGold, 1}, nullptr);
    FarmGoldRun::Prepare(std::make_shared<SideModeFarmGoldConfig>());
    // The default config pays one gold per point of damage here: 4.3 + 6.3 = 10.6, of which 10 are
    // shown and later paid.
    for (float hit : {4.3f, 6.3f})
        FarmGoldRun::HandleImmortalDamaged(nullptr, hit, false, {});
    EXPECT_EQ(FarmGoldRun::Gold(), 10);
    float damage = 0;
    bool execute = false;
    // Asking for an attack also counts it, so the same call gives 30 * 1 the first time and 30 * 2
    // the second. It must be called once per attack and not just to look.
    ASSERT_TRUE(FarmGoldRun::TryGetImmortalAttack(30, damage, execute));
    EXPECT_FLOAT_EQ(damage, 30);
    ASSERT_TRUE(FarmGoldRun::TryGetImmortalAttack(30, damage, execute));
    EXPECT_FLOAT_EQ(damage, 60);
    const float coins = profile.Data().Coin.Value;
    // The grant pays the coins into the profile, notes them in the run result and marks the run as
    // won; a gold run needs no exit for that.
    EXPECT_EQ(FarmGoldRun::GrantResult(), 10);
    EXPECT_FLOAT_EQ(profile.Data().Coin.Value - coins, 10);
    EXPECT_EQ(SideModeRunState::Result()->Coin, 10);
    EXPECT_TRUE(SideModeRunState::Result()->IsWin);

    PowerUpConfig bagGold;
    // The gold stat sits in the second slot on purpose: a power-up is excluded if either of its
    // stats is about gold, and checking statType alone would let this one through.
    bagGold.statType2 = StatType::GoldValueMergedItems;
    PowerUpConfig plain;
    plain.statType = StatType::Damage;
    EXPECT_TRUE(SideModeRunState::IsPowerUpExcluded("p1", &bagGold));
    EXPECT_FALSE(SideModeRunState::IsPowerUpExcluded("p2", &plain));
    SideModeRunState::Clear();
    EXPECT_FALSE(SideModeRunState::IsPowerUpExcluded("p1", &bagGold)) << "only while a gold run is under way";
    float untouched = 0;
    // Without a run there is no special attack: the call returns false, and the caller has to use
    // its normal damage.
    EXPECT_FALSE(FarmGoldRun::TryGetImmortalAttack(30, untouched, execute));
}

TEST_F(SideModeRunTest, LootRoomsOfABlueprintRunGiveNoExperienceAndNothingAnswersOutsideARun) {
    // Starts at -1 so that the 0 checked below must have been written by the call.
    int exp = -1;
    EXPECT_FALSE(SideModeRunState::TryGetLootRoomExp(nullptr, exp));
    SideModeRunState::Begin({SideModeType::FarmBP, 1}, nullptr);
    // True with 0 means that the run decides and gives nothing, while false leaves the experience
    // to the usual rules. The room may be null, as a blueprint run treats all loot rooms alike.
    // TearDown ends the run begun here.
    EXPECT_TRUE(SideModeRunState::TryGetLootRoomExp(nullptr, exp));
    EXPECT_EQ(exp, 0);
}
