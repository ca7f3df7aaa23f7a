/*
 * Checks the arithmetic and parsing rules of the side modes with literal inputs and expected
 * values, without a fixture or a profile. It runs from stage lookup and daily tickets through the
 * blueprint and gold farms to analytics texts and button labels. Most tests call static functions
 * that depend on their arguments alone. The danger and exit-loot tests also use the shared run
 * state: they begin a run, resolve a stage, prepare the run, read the outcome and clear the state
 * again, so that nothing reaches the next test.
 */
#include <gtest/gtest.h>

#include "engine/json/json.h"
#include "foundation/core/seeded_random.h"
#include "layoutgen/rewards/room_reward_config.h"
#include "run/building_clock.h"
#include "sidemodes/farm_bp/farm_bp_config.h"
#include "sidemodes/farm_bp/farm_bp_run.h"
#include "sidemodes/farm_gold/farm_gold_config.h"
#include "sidemodes/farm_gold/farm_gold_item_pool.h"
#include "sidemodes/farm_gold/view/farm_gold_hud.h"
#include "sidemodes/run/side_mode_analytics.h"
#include "sidemodes/run/side_mode_run_state.h"
#include "sidemodes/system/side_mode_config.h"
#include "sidemodes/tickets/side_mode_ticket_config.h"
#include "sidemodes/view/popup_start_side_mode.h"
#include "support/expect_log.h"

using namespace marlow;
using Calc = SideModeStageCalculator;

TEST(SideModeStages, CountStopsAtTheFirstGapAndUnreachableKeysAreListed) {
    SideModeConfig config;
    // Counting goes up from "1" and ends at 2 because "3" is missing. Stage "4" is therefore out
    // of reach although it is defined, while the null under "2" still counts as a stage.
    ASSERT_TRUE(engine::json::Populate(config, R"({"Stages": {"1": {}, "2": null, "4": {}, "x": {}, "0": {}}})", "t"));
    config.NormalizeAfterLoad();
    EXPECT_EQ(config.StageCount(), 2);
    EXPECT_NE(config.GetStage(2), nullptr) << "a null stage becomes an empty one";
    EXPECT_EQ(config.GetStage(3), nullptr);
    EXPECT_EQ(config.GetStage(4), nullptr);
    // The ignored keys keep the order of the document, which is why "0" comes last.
    EXPECT_EQ(config.GetIgnoredStageKeys(), (std::vector<std::string>{"4", "x", "0"}));
    config.LoopStages = true;
    // (3 - 1) % 2 + 1 = 1. Comparing the pointers shows that the wrapped number leads to the very
    // same stage object.
    EXPECT_EQ(config.GetStage(3), config.GetStage(1)) << "looping wraps stage 3 of 2 to stage 1";
    // Looping extends the stages only upwards: 0 is still no stage.
    EXPECT_EQ(config.GetStage(0), nullptr);

    // Keys that read as a stage number but are not its decimal form are unreachable too, and listed.
    SideModeConfig padded;
    // "01" and "+1" would both read as 1 and collide with the real stage 1, so a key counts only
    // if it is written exactly as the number prints.
    ASSERT_TRUE(engine::json::Populate(padded, R"({"Stages": {"1": {}, "01": {}, "+1": {}}})", "t"));
    padded.NormalizeAfterLoad();
    EXPECT_EQ(padded.StageCount(), 1);
    EXPECT_EQ(padded.GetIgnoredStageKeys(), (std::vector<std::string>{"01", "+1"}));
}

TEST(SideModeStages, StartStageWinAndAllCleared) {
    // Start is the stage expected to be offered for the record Highest, and AfterWinningStart is
    // the record expected once that stage is won.
    struct Case {
        int Highest, Count;
        bool Loop;
        int Start;
        bool AllCleared;
        int AfterWinningStart;
    };
    // Without looping the start is the stage after the record, held at the last one: record 3 of 3
    // offers 3 again and counts as all cleared. With looping the number goes on unwrapped, so
    // record 7 of 3 offers 8, and nothing is ever all cleared. A negative record counts as 0, and
    // a mode without stages offers 0 and is not all cleared.
    const Case cases[] = {
        {0, 3, false, 1, false, 1}, {3, 3, false, 3, true, 3},   {3, 3, true, 4, false, 4},
        {0, 0, false, 0, false, 0}, {-2, 3, false, 1, false, 1}, {7, 3, true, 8, false, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "highest " << c.Highest << " of " << c.Count << " loop " << c.Loop);
        EXPECT_EQ(Calc::GetStartStage(c.Highest, c.Count, c.Loop), c.Start);
        EXPECT_EQ(Calc::IsAllCleared(c.Highest, c.Count, c.Loop), c.AllCleared);
        EXPECT_EQ(Calc::ApplyWin(c.Highest, c.Start, c.Count, c.Loop), c.AfterWinningStart);
    }
    // The arguments are the record, the stage won, the stage count and looping.
    EXPECT_EQ(Calc::ApplyWin(5, 2, 9, false), 5) << "an earlier stage won never lowers the record";
    EXPECT_EQ(Calc::ApplyWin(1, 12, 9, false), 9) << "without looping a win is capped at the last stage";
}

TEST(SideModeStages, NormalizingDropsPreviewsWithoutIdentityAndNegativeCosts) {
    SideModeConfig config;
    // Only the first preview goes: a Resource needs a code to say which one it is. BlueprintRandom
    // has no code either but its type says enough, so it stays and Gem moves up to index 1.
    ASSERT_TRUE(engine::json::Populate(config, R"({"TicketCost": -3, "RewardPreviews": [
        {"RewardType": "Resource", "CodeReward": ""}, {"RewardType": "BlueprintRandom"},
        {"RewardType": "Resource", "CodeReward": "Gem"}]})",
                                       "t"));
    config.NormalizeAfterLoad();
    EXPECT_EQ(config.TicketCost, 0);
    ASSERT_EQ(config.RewardPreviews.size(), 2u);
    EXPECT_EQ(config.RewardPreviews[1].CodeReward, "Gem");
}

TEST(SideModeTickets, DailyRefillCapsTheSumAndRefillsCountDown) {
    // The arguments are the amount held, the daily amount and the cap. 3 + 3 = 6 is cut to 5, and
    // a negative amount is raised to 0 before adding, so -4 with 2 gives 2 and not -2.
    EXPECT_EQ(SideModeTicketCalculator::ApplyDaily(0, 3, 5), 3);
    EXPECT_EQ(SideModeTicketCalculator::ApplyDaily(3, 3, 5), 5);
    EXPECT_EQ(SideModeTicketCalculator::ApplyDaily(7, 3, 5), 5) << "an amount over the cap falls to it";
    EXPECT_EQ(SideModeTicketCalculator::ApplyDaily(-4, 2, 5), 2);
    EXPECT_EQ(SideModeTicketCalculator::GetRemainingRefills(1, 3), 2);
    // More refills used than allowed gives 0 and not -2, which keeps negative results free for the
    // next case.
    EXPECT_EQ(SideModeTicketCalculator::GetRemainingRefills(5, 3), 0);
    // A daily limit of 0 gives -1 however many were used, so callers can tell it from 0, which
    // means the limit is used up.
    EXPECT_EQ(SideModeTicketCalculator::GetRemainingRefills(5, 0), -1);
    using namespace std::chrono;
    // The calendar day decides, not the hours gone by: 59 minutes after 23:00 it is still 1
    // January, 61 minutes after it is 00:01 on the 2nd. Thirty hours back is another day too, but
    // an earlier one, and so not a new day.
    const auto evening = sys_days{year{2026} / 1 / 1} + hours(23);
    EXPECT_FALSE(SideModeTicketCalculator::IsNewDay(evening, evening + hours(0) + minutes(59)));
    EXPECT_TRUE(SideModeTicketCalculator::IsNewDay(evening, evening + hours(1) + minutes(1)));
    EXPECT_FALSE(SideModeTicketCalculator::IsNewDay(evening, evening - hours(30)))
        << "a clock set back refills nothing";
}

// ---- blueprint farm

namespace {

// Stages L1 to L5 with the multipliers 1, 2, 3, 4 and 2. The last is set to 2 by hand, as it is
// the base from which stages past the fifth grow.
std::shared_ptr<SideModeFarmBPConfig> FiveStages() {
    auto config = std::make_shared<SideModeFarmBPConfig>();
    for (int i = 1; i <= 5; ++i) {
        auto stage = std::make_shared<FarmBPStageConfig>();
        stage->LayoutId = "L" + std::to_string(i);
        stage->StageMultiplier = static_cast<float>(i == 5 ? 2 : i);
        config->Stages.push_back(stage);
    }
    return config;
}

} // namespace

TEST(FarmBPStages, StagesResolveAndLoopWithTheLastMultiplierGrowing) {
    auto config = FiveStages();
    FarmBPResolvedStage resolved;
    std::string error;
    // Stage 7 of 5 takes its layout from stage (7 - 1) % 5 + 1 = 2. Its multiplier starts from the
    // last stage's 2 and grows by 1.1 for each of the two stages past the fifth: 2 * 1.1 * 1.1 =
    // 2.42. The config sets no growth, so 1.1 is the default.
    ASSERT_TRUE(FarmBPStageResolver::TryResolve(config.get(), 7, resolved, error));
    EXPECT_EQ(resolved.SourceStage, 2);
    EXPECT_EQ(resolved.Source->LayoutId, "L2");
    EXPECT_NEAR(resolved.StageMultiplier, 2 * 1.1 * 1.1, 1e-5);
    // A stage below 1 is raised to 1, and resolved.Stage holds the corrected number, not the one
    // asked for.
    ASSERT_TRUE(FarmBPStageResolver::TryResolve(config.get(), -4, resolved, error));
    EXPECT_EQ(resolved.Stage, 1);
    EXPECT_FLOAT_EQ(resolved.StageMultiplier, 1);

    // Index 1 is stage 2, the entry that stage 7 loops onto as well, so it may be emptied only
    // after the checks above. The error text names the zero-based index, not the stage number.
    config->Stages[1] = nullptr;
    EXPECT_FALSE(FarmBPStageResolver::TryResolve(config.get(), 2, resolved, error));
    EXPECT_EQ(error, "SideModeFarmBPConfig.Stages[1] is null.");
    EXPECT_FALSE(FarmBPStageResolver::TryResolve(nullptr, 1, resolved, error));
    EXPECT_EQ(error, "SideModeFarmBPConfig has no Stages.");
}

TEST(FarmBPDangers, OnlyDangersOnTheGridAfterEntryBecomeClockMilestonesInTimeOrder) {
    auto config = std::make_shared<SideModeFarmBPConfig>();
    // No entry time is given, so the default 18:00 applies. 18:00 itself is dropped as it is not
    // after entry, 18:10 is off the grid, and of the two at 19:00 one remains. The rest are sorted
    // by minutes after entry: 18:15 is 15, 19:00 is 60, and 17:45 belongs to the next day and
    // comes last.
    ASSERT_TRUE(engine::json::Populate(*config, R"({"Stages": [{"LayoutId": "L", "Dangers": [
        {"Hour": 18, "Minute": 0}, {"Hour": 18, "Minute": 10}, {"Hour": 17, "Minute": 45},
        {"Hour": 19, "Minute": 0, "EnemyPool": [{"weight": 1, "listEnemy": [{"nameID": "A"}]}]},
        {"Hour": 19, "Minute": 0}, {"Hour": 18, "Minute": 15, "EnemyPool": [{"weight": 1, "listEnemy": [{"nameID": "B"}]}]}
    ]}]})",
                                       "t"));
    // The run has to be active before it is prepared, because the clock made from the dangers is
    // read back through the run state further down. The null callback means nobody is told when
    // the run ends.
    SideModeRunState::Begin({SideModeType::FarmBP, 1}, nullptr);
    FarmBPResolvedStage resolved;
    std::string error;
    ASSERT_TRUE(FarmBPStageResolver::TryResolve(config.get(), 1, resolved, error));
    FarmBPRun::Prepare(*config, resolved, 7, error);
    const auto& dangers = FarmBPRun::SortedDangers();
    ASSERT_EQ(dangers.size(), 3u);
    EXPECT_EQ(dangers[0]->Minute, 15);
    EXPECT_EQ(dangers[1]->Hour, 19);
    EXPECT_EQ(dangers[2]->Hour, 17) << "17:45 lies 1425 minutes after 18:00";
    std::shared_ptr<const BuildingTimeConfig> clock;
    // The run's own clock gets one milestone for each danger that was kept, in the same order, and
    // a respawn chance of 0 so that these milestones bring no rooms back.
    ASSERT_TRUE(SideModeRunState::TryGetBuildingTimeOverride(clock));
    ASSERT_EQ(clock->Milestones.size(), 3u);
    EXPECT_EQ(clock->Milestones[0]->Minute, 15);
    EXPECT_FLOAT_EQ(clock->Milestones[0]->RoomRespawnChance, 0);
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Warning, "Danger 18:10 is not on the 15-minute grid"));
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Warning, "has two Dangers at 19:00"));
    // An empty EnemyPool only earns a warning: 17:45 stays in the list and keeps its milestone.
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Warning, "Danger 17:45 has an empty EnemyPool"));
    SideModeRunState::Clear();
    EXPECT_FALSE(SideModeRunState::TryGetBuildingTimeOverride(clock)) << "no clock of its own once the run ended";
}

TEST(FarmBPDangers, TeamsAreDrawnByWeightFromTheSeededStream) {
    // No seed is needed here: with the weights 0 and 0, or 0 and 3, one team alone can come out,
    // whatever number the stream yields.
    auto pool = std::vector<std::shared_ptr<GenEnemyInfo>>{};
    for (float weight : {0.0f, 0.0f}) {
        auto team = std::make_shared<GenEnemyInfo>();
        team->weight = weight;
        pool.push_back(team);
    }
    EXPECT_EQ(FarmBPRun::PickTeam(pool), pool[0].get()) << "all weights 0 give the first team";
    pool[1]->weight = 3;
    EXPECT_EQ(FarmBPRun::PickTeam(pool), pool[1].get()) << "only weighted teams are drawn";
    // An empty pool gives null, so callers must be ready for a danger without a team.
    EXPECT_EQ(FarmBPRun::PickTeam({}), nullptr);
}

TEST(FarmBPSettlement, TierValuesAndTotals) {
    // Tier n reads entry n - 1, and the tier is first held between 1 and the table's size: tier 0
    // gives 1, tier 9 gives 15.
    const std::vector<int32_t> table{1, 3, 7, 15};
    for (auto [tier, value] : std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {2, 3}, {3, 7}, {4, 15}, {9, 15}})
        EXPECT_EQ(FarmBPSettlement::GetTierValue(&table, tier), value) << "tier " << tier;
    // Without a table a tier is worth its own number, but at least 1.
    EXPECT_EQ(FarmBPSettlement::GetTierValue(nullptr, 3), 3);
    EXPECT_EQ(FarmBPSettlement::GetTierValue(nullptr, 0), 1);
    const std::vector<int32_t> withZero{1, 0};
    // Weapon adds tier 2 and tier 1, 3 + 1 = 4, and Random has a single tier 3 worth 7, which
    // makes 11 together.
    const auto totals = FarmBPSettlement::Compute(
        {{BlueprintFragmentType::Weapon, 2}, {BlueprintFragmentType::Weapon, 1}, {BlueprintFragmentType::Random, 3}},
        &table);
    EXPECT_EQ(totals.Get(BlueprintFragmentType::Weapon), 4);
    EXPECT_EQ(totals.Get(BlueprintFragmentType::Random), 7);
    EXPECT_EQ(totals.Total(), 11);
    // Tier 2 reads the 0 in this table, and the type is then left out of the map instead of being
    // kept with 0.
    EXPECT_EQ(FarmBPSettlement::Compute({{BlueprintFragmentType::Boots, 2}}, &withZero).ByType.size(), 0u)
        << "a tier worth nothing leaves no entry";
}

TEST(FarmBPExitLoot, TextNamesGemsAndHammersWithTheirSprites) {
    SideModeRunState::Begin({SideModeType::FarmBP, 1}, nullptr);
    auto config = std::make_shared<SideModeFarmBPConfig>();
    auto stage = std::make_shared<FarmBPStageConfig>();
    config->Stages.push_back(stage);
    // Config and resolved stage share one stage object, so changing its amounts and preparing
    // again is enough; the run begun above serves all four cases.
    auto prepare = [&](int gems, int hammers) {
        stage->GemAtExit = gems;
        stage->HammerAtExit = hammers;
        FarmBPResolvedStage resolved;
        std::string error;
        FarmBPStageResolver::TryResolve(config.get(), 1, resolved, error);
        FarmBPRun::Prepare(*config, resolved, 1, error);
        return FarmBPRun::FormatExitLootText();
    };
    EXPECT_EQ(prepare(0, 0), "");
    EXPECT_EQ(prepare(3, 0), "+3 <sprite name=Gem>");
    // Two spaces separate the parts, and hammers are shown with the sprite named Trophy. A count
    // of 0 or less drops its part together with the gap, so -1 gems and 2 hammers leave only the
    // hammers.
    EXPECT_EQ(prepare(3, 2), "+3 <sprite name=Gem>  +2 <sprite name=Trophy>");
    EXPECT_EQ(prepare(-1, 2), "+2 <sprite name=Trophy>");
    SideModeRunState::Clear();
}

// ---- gold farm

TEST(FarmGoldFormula, GoldRateBossAttacksAndExecution) {
    // The second argument sets how strongly damage scales the rate. At 0 the 50 and 200 have no
    // effect, at 1 the rate is multiplied by 50 / 200 = 0.25. A negative rate counts as 0, and a
    // damage of 0 skips the scaling instead of wiping out the gold.
    EXPECT_FLOAT_EQ(FarmGoldFormula::GoldPerDamage(1, 0, 50, 200), 1);
    EXPECT_FLOAT_EQ(FarmGoldFormula::GoldPerDamage(-2, 0, 50, 200), 0);
    EXPECT_FLOAT_EQ(FarmGoldFormula::GoldPerDamage(1, 1, 50, 200), 0.25f);
    EXPECT_FLOAT_EQ(FarmGoldFormula::GoldPerDamage(2, 1, 0, 200), 2) << "an unknown damage leaves the scale alone";
    // Damage is the base times the attack number raised to the growth: for the third attack, 30 *
    // 3 = 90 with growth 1 and 30 * 9 = 270 with growth 2. The first attack deals the base with
    // either.
    for (auto [growth, expected] :
         std::vector<std::pair<float, std::array<float, 3>>>{{1, {30, 60, 90}}, {2, {30, 120, 270}}})
        for (int attack = 1; attack <= 3; ++attack)
            EXPECT_FLOAT_EQ(FarmGoldFormula::ImmortalAttackDamage(30, growth, attack), expected[attack - 1]);
    // The threshold comes first and is inclusive, so 100 already executes. A threshold of 0
    // switches the execution off; otherwise every attack would reach it.
    EXPECT_FALSE(FarmGoldFormula::IsExecuteAttack(100, 99));
    EXPECT_TRUE(FarmGoldFormula::IsExecuteAttack(100, 100));
    EXPECT_TRUE(FarmGoldFormula::IsExecuteAttack(100, 140));
    EXPECT_FALSE(FarmGoldFormula::IsExecuteAttack(0, 1000));
}

TEST(FarmGoldHud, CoinBurstsByHitSizeCritAndPace) {
    // The arguments are damage, critical hit, the time now and the time of the last burst. A hit
    // of 150 or more gives 5 coins, a smaller one 3. A critical hit gives 7 and also ignores the
    // pause between bursts, as the last line shows with the same 0.05 s.
    EXPECT_EQ(FarmGoldHud::CoinsForHit(150, false, 10, 0), 5);
    EXPECT_EQ(FarmGoldHud::CoinsForHit(149.9f, false, 10, 0), 3);
    EXPECT_EQ(FarmGoldHud::CoinsForHit(10, false, 10.05, 10), 0) << "hits 0.05 s apart burst once";
    EXPECT_EQ(FarmGoldHud::CoinsForHit(10, true, 10.05, 10), 7);
}

namespace {

// The weight is adjustable so that a test can recognise entries copied from a particular slot.
RoomRewardPoolEntryDto PoolEntry(std::string code, float weight = 1) {
    RoomRewardPoolEntryDto entry;
    entry.rewardType = "Pickable";
    entry.codeReward = std::move(code);
    entry.weight = weight;
    return entry;
}

// An entry without a code becomes an empty string instead of being skipped, so positions here
// match those in the pool.
std::vector<std::string> Codes(const RoomRewardMergedConfig& config) {
    std::vector<std::string> codes;
    for (const auto& entry : config.pool)
        codes.push_back(entry.codeReward.value_or(""));
    return codes;
}

} // namespace

TEST(FarmGoldItemPool, SlotsBeyondTheTemplateCopySlotOneAndUnseenItemsDrop) {
    RoomRewardMergedConfig templ;
    templ.pool = {PoolEntry("Weapon_1", 8), PoolEntry("Weapon_2"), PoolEntry("Shield"), PoolEntry("Crown")};
    // A takes slot 1 and B takes slot 2. C and D have no slot of their own, so copies of slot 1
    // are put right behind it, ahead of B. Shield is among the items seen and stays; Crown is not
    // and goes.
    auto four = FarmGoldItemPool::BuildRunRewardConfig(&templ, {"A", "B", "C", "D"}, {"Shield"});
    ASSERT_TRUE(four);
    EXPECT_EQ(Codes(*four), (std::vector<std::string>{"A", "C", "D", "B", "Shield"}));
    // Entry 1 is C. Its weight of 8 comes from slot 1, whereas slot 2 has the default weight 1.
    EXPECT_FLOAT_EQ(four->pool[1].weight, 8) << "the added slots are shaped like slot 1";

    // The other way round, slots without a weapon to fill them are removed, so no placeholder code
    // such as Weapon_2 can be handed out.
    templ.pool = {PoolEntry("Weapon_1"), PoolEntry("Weapon_2"), PoolEntry("Weapon_3")};
    auto one = FarmGoldItemPool::BuildRunRewardConfig(&templ, {"A"}, {});
    EXPECT_EQ(Codes(*one), (std::vector<std::string>{"A"}));
    EXPECT_EQ(FarmGoldItemPool::BuildRunRewardConfig(nullptr, {"A"}, {}), nullptr);
}

TEST(FarmGoldItemPool, WeaponDrawIsAPartialShuffleOfTheSeenWeapons) {
    const std::vector<std::string> seen{"A", "B", "C", "D", "E"};
    // Two generators with one seed, because each draw moves its generator on and a second roll
    // from the same one need not match.
    SeededRandom first(42), second(42);
    const auto drawn = FarmGoldItemPool::RollWeapons(seen, 3, &first);
    EXPECT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn, FarmGoldItemPool::RollWeapons(seen, 3, &second)) << "the same seed draws the same weapons";
    SeededRandom rng(1);
    // A count above the number of weapons gives them all, and a negative count gives none.
    EXPECT_EQ(FarmGoldItemPool::RollWeapons({"A", "B"}, 3, &rng).size(), 2u);
    EXPECT_TRUE(FarmGoldItemPool::RollWeapons(seen, -1, &rng).empty());
}

// ---- analytics and labels

TEST(SideModeAnalyticsTexts, FragmentCountsAndResourceSums) {
    // The text has seven fixed columns, Weapon first, Artifact third and Random last. It counts
    // pieces and not their worth, so a tier 4 weapon adds 1 like any other. Type 9 has no column
    // and is left out rather than shifting the rest.
    const std::vector<FarmBPFragment> fragments{{BlueprintFragmentType::Weapon, 1},
                                                {BlueprintFragmentType::Weapon, 4},
                                                {BlueprintFragmentType::Artifact, 2},
                                                {BlueprintFragmentType::Random, 1},
                                                {static_cast<BlueprintFragmentType>(9), 1}};
    EXPECT_EQ(SideModeAnalytics::FormatFragmentCounts(&fragments), "2,0,1,0,0,0,1");
    EXPECT_EQ(SideModeAnalytics::FormatFragmentCounts(nullptr), "0,0,0,0,0,0,0");
    std::vector<RewardData> rewards(3);
    // The two Hammer resources add up to 3.5 and are reported as 3. The third entry has the same
    // code but is an Item, and only resources count.
    rewards[0] = {RewardType::Resource, "Hammer", Rarity::None, 2.5f, 1};
    rewards[1] = {RewardType::Resource, "Hammer", Rarity::None, 1, 1};
    rewards[2] = {RewardType::Item, "Hammer", Rarity::None, 9, 1};
    EXPECT_EQ(SideModeAnalytics::CountResource(&rewards, GameResourceType::Hammer), 3);
    SideModeRunResult result;
    // 3 + 2 = 5. The 2 random blueprints already went into one of these types when they were
    // granted, so adding them would give 7 and count them twice.
    result.Blueprints = {{EquipmentType::Weapon, 3}, {EquipmentType::Armor, 2}};
    result.BlueprintRandom = 2;
    EXPECT_EQ(SideModeAnalytics::SumBlueprints(&result), 5) << "random fragments are already in the map";
}

TEST(PopupStartSideModeLabels, SpriteTagsAndCountsAreFilledIn) {
    // The whole first sprite tag is replaced, whatever attribute it uses, and {0} becomes the
    // count. A label without {0} simply shows no count, and an empty ticket name leaves the tag as
    // it was.
    EXPECT_EQ(PopupStartSideMode::FormatCount("START <sprite name=x> {0}", "Ticket_A", 2),
              "START <sprite name=Ticket_A> 2");
    EXPECT_EQ(PopupStartSideMode::FormatCount("GO <sprite=\"a\"> now", "T", 2), "GO <sprite name=T> now");
    EXPECT_EQ(PopupStartSideMode::FormatCount("{0} <sprite name=x>", "", 1), "1 <sprite name=x>");
    EXPECT_EQ(PopupStartSideMode::ReplaceFirstSpriteTag("<sprite a> <sprite b>", "T"), "<sprite name=T> <sprite b>");
}
