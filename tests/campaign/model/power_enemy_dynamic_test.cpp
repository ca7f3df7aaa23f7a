/*
 * Checks how the enemy power adapts to how fast runs are fought. A low average of attack turns
 * raises the value and a high one lowers it, unless a condition on the run holds the change back;
 * the tests read the result from the player data and the reason from the log history. The last
 * test covers how opponents are sorted into those that count and those that do not.
 */
#include <gtest/gtest.h>

#include <vector>

#include "campaign/model/power_enemy_dynamic_system.h"
#include "campaign_fixture.h"
#include "combat/battle/group_unit.h"
#include "combat/units/unit_base.h"
#include "engine/core/log.h"
#include "map/ai/ai_controller.h"
#include "map/ai/boss_controller.h"

namespace marlow {
namespace {

using PowerEnemyDynamic = testing::CampaignFixture;

// Searches the whole history for a substring, so a test clears the history first where an older
// line could match.
bool Logged(std::string_view text) {
    for (const auto& entry : engine::Log::History())
        if (entry.Message.find(text) != std::string::npos) return true;
    return false;
}

TEST_F(PowerEnemyDynamic, RunsNudgeThePowerByTheirAverageAttackTurnsWithTheirThreeBrakes) {
    Use(testing::SmallCampaign({{"Chapter_A", 1}}));
    struct Case {
        const char* name;
        std::vector<int> turns;
        int looted;
        bool won, chest, raidLostToRoomEnemy;
        float before, after;
        const char* logged;
    };
    // The expected results rest on a normal range of 3 to 8 turns, at least 3 looted rooms and a
    // 10 percent step. {2, 3} averages 2.5, so 1 becomes 1.1; a 9 divides 1.1 back to 1; and 4.8 *
    // 1.1 = 5.28 is clamped to 5.
    const std::vector<Case> cases = {
        {"fast, lost to the boss", {2, 3}, 4, false, false, false, 1, 1.1f, "Apply | changed=True"},
        {"fast, too few rooms",
         {2, 3},
         2,
         false,
         false,
         false,
         1,
         1,
         "increase blocked: lootedRooms(2) < RoomLootCondition(3)"},
        {"fast, lost to a room enemy",
         {2, 3},
         4,
         false,
         false,
         true,
         1,
         1,
         "| skipped increase (raid lost to room enemy)"},
        {"slow win with a chest", {9}, 4, true, true, false, 1, 1, "| skipped decrease (win + chest reward)"},
        {"slow loss", {9}, 4, false, false, false, 1.1f, 1, "=> decrease"},
        {"exactly the minimum", {3}, 4, false, false, false, 1, 1, "within [3.00, 8.00]"},
        {"exactly the maximum", {8}, 4, false, false, false, 1, 1, "within"},
        {"clamped at the top", {1}, 4, false, false, false, 4.8f, 5, "| clamped from 5.2800 to [0.10, 5.00]"},
        {"no battles", {}, 9, true, false, false, 1, 1, "no qualifying battles recorded"},
    };
    for (const Case& c : cases) {
        engine::Log::ClearHistory();
        data->PowerEnemyDynamic = c.before;
        const bool changed =
            PowerEnemyDynamicSystem::TryApplyAfterRun(c.looted, c.turns, false, c.won, c.chest, c.raidLostToRoomEnemy);
        EXPECT_NEAR(data->PowerEnemyDynamic, c.after, 1e-5f) << c.name;
        // The return value must tell whether the stored value moved, so a blocked or in-range run
        // returns false.
        EXPECT_EQ(changed, std::abs(c.after - c.before) > 1e-6f) << c.name;
        EXPECT_TRUE(Logged(c.logged)) << c.name;
    }
}

TEST_F(PowerEnemyDynamic, TheTutorialNeverMovesItAndAnUnsetValueStartsFromTheDocument) {
    CampaignConfig& config = Use(testing::SmallCampaign({{"Chapter_A", 1}}));
    config.PowerEnemyDynamic.InitialValue = 1.25f;
    data->PowerEnemyDynamic = 0;
    EXPECT_FLOAT_EQ(PowerEnemyDynamicSystem::GetCurrentValue(), 1.25f);
    const std::vector<int> fast = {1, 1};
    EXPECT_FALSE(PowerEnemyDynamicSystem::TryApplyAfterRun(5, fast, true, true, false, false));
    // Reading the current value did not store it: the field is still 0 until EnsureInitialized
    // fills in 1.25.
    EXPECT_FLOAT_EQ(data->PowerEnemyDynamic, 0);
    EXPECT_TRUE(Logged("reason=tutorial run"));
    PowerEnemyDynamicSystem::EnsureInitialized(*data);
    EXPECT_FLOAT_EQ(data->PowerEnemyDynamic, 1.25f);

    engine::Log::ClearHistory();
    PowerEnemyDynamicSystem::LogRunStart(true, "", 0.5f, 3, 1, 0.5f, 3);
    EXPECT_TRUE(Logged("RunStart | tutorial run | zone=none | dynamic skipped"));
    // An increase and a decrease of the same percent cancel out.
    data->PowerEnemyDynamic = 1;
    // Raising multiplies by 1.1 and lowering divides by it; multiplying by 0.9 instead would end
    // at 0.99.
    PowerEnemyDynamicSystem::TryApplyForAverageTurns(1, &config.PowerEnemyDynamic);
    PowerEnemyDynamicSystem::TryApplyForAverageTurns(20, &config.PowerEnemyDynamic);
    EXPECT_NEAR(data->PowerEnemyDynamic, 1, 1e-6f);
}

TEST_F(PowerEnemyDynamic, OnlyRoomEnemiesCountAndOnlyARaidLostToOneHoldsTheIncreaseBack) {
    engine::Scene& scene = world.ActiveScene();
    auto& led = scene.CreateNode("Rats").Add<GroupUnit>();
    auto& rat = scene.CreateNode("Rat").Add<UnitBase>();
    rat.UnitID = "Enemy_Apartment_Rat";
    led.SetLeader(nullptr, &rat);
    auto& leaderless = scene.CreateNode("Stray").Add<GroupUnit>();
    auto& rival = scene.CreateNode("Rival").Add<AIController>();
    auto& boss = scene.CreateNode("Boss").Add<BossController>();
    struct Case {
        const GroupUnit* opponent;
        bool qualifies;
        bool skipsIncrease;
        const char* described;
    };
    // Rival and boss controllers are passed as GroupUnit pointers too, so the kind of object
    // decides rather than the pointer type. A group without a leader still counts as a room enemy.
    const Case cases[] = {
        {nullptr, false, false, "null"},
        {&led, true, true, "Enemy(Rats, leader=Enemy_Apartment_Rat)"},
        {&leaderless, true, true, "Enemy(Stray, leader=no-leader)"},
        {&rival, false, false, "AIPlayer(Rival)"},
        {&boss, false, false, "Boss(Boss)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.described);
        EXPECT_EQ(PowerEnemyDynamicSystem::QualifiesBattleOpponent(c.opponent), c.qualifies);
        EXPECT_EQ(PowerEnemyDynamicSystem::ShouldSkipPowerIncreaseAfterRaidLoss(c.opponent), c.skipsIncrease);
        EXPECT_EQ(PowerEnemyDynamicSystem::DescribeOpponent(c.opponent), c.described);
    }
}

} // namespace
} // namespace marlow
