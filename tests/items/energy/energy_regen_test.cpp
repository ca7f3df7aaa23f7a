/*
 * Tests the arithmetic of energy regeneration and the clean-up of its configuration. ApplyRegen
 * takes the energy, capacity, seconds per tick, energy per tick, an anchor time and the present,
 * and returns the new energy with a new anchor. The anchor marks where the running interval began,
 * so keeping it right is what preserves time already waited. No clock is involved, as the present
 * is an argument.
 */
#include <gtest/gtest.h>

#include "engine/json/json.h"
#include "items/energy/energy_config.h"
#include "items/energy/energy_regen_calculator.h"
#include "support/expect_log.h"

using marlow::EnergyConfig;
using marlow::EnergyRegenCalculator;
using namespace std::chrono_literals;

namespace {
const EnergyRegenCalculator::UtcTime Now = std::chrono::sys_days{std::chrono::year{2025} / 3 / 14} + 9h;
}

TEST(EnergyRegen, WholeIntervalsBecomeEnergyAndTheAnchorKeepsThePartWaited) {
    // 1500 s hold two whole intervals of 600 s, so 40 becomes 42. The anchor moves forward by the
    // 1200 s paid for, and the remaining 300 s count towards the next tick.
    auto result = EnergyRegenCalculator::ApplyRegen(40, 45, 600, 1, Now - 1500s, Now);
    EXPECT_EQ(result.Energy, 42);
    EXPECT_TRUE(result.Changed);
    EXPECT_EQ(result.RegenAnchorUtc, Now - 300s);
    EXPECT_FLOAT_EQ(EnergyRegenCalculator::GetSecondsUntilNextTick(42, 45, 600, result.RegenAnchorUtc, Now), 300);
}

TEST(EnergyRegen, ReachingTheCapacityMovesTheAnchorToNow) {
    // Three hours are 18 ticks, but there is room for one. The rest is dropped by moving the
    // anchor to the present; otherwise it would pay out after the next spending.
    auto result = EnergyRegenCalculator::ApplyRegen(44, 45, 600, 1, Now - 3h, Now);
    EXPECT_EQ(result.Energy, 45);
    EXPECT_EQ(result.RegenAnchorUtc, Now);
    // Energy above the capacity, as after a purchase, is kept and not cut down to 45.
    auto over = EnergyRegenCalculator::ApplyRegen(50, 45, 600, 1, Now - 3h, Now);
    EXPECT_EQ(over.Energy, 50);
    EXPECT_FALSE(over.Changed);
    EXPECT_FLOAT_EQ(EnergyRegenCalculator::GetSecondsUntilNextTick(50, 45, 600, Now - 3h, Now), 0);
}

TEST(EnergyRegen, NothingBeforeAWholeIntervalOrWithAnUnsetAnchor) {
    auto early = EnergyRegenCalculator::ApplyRegen(10, 45, 600, 1, Now - 599s, Now);
    EXPECT_FALSE(early.Changed);
    // The anchor stays put, so the 599 s are not lost and one more second completes the tick.
    EXPECT_EQ(early.RegenAnchorUtc, Now - 599s);
    // A default time point means no interval has begun. It is replaced by the present instead of
    // paying for the time since the epoch.
    auto unset = EnergyRegenCalculator::ApplyRegen(10, 45, 600, 1, {}, Now);
    EXPECT_FALSE(unset.Changed);
    EXPECT_EQ(unset.RegenAnchorUtc, Now);
    EXPECT_FLOAT_EQ(EnergyRegenCalculator::GetSecondsUntilNextTick(10, 45, 600, {}, Now), 600);
    // With 0 energy per tick, six full intervals still change nothing.
    EXPECT_FALSE(EnergyRegenCalculator::ApplyRegen(10, 45, 600, 0, Now - 1h, Now).Changed);
    auto future = EnergyRegenCalculator::ApplyRegen(10, 45, 600, 1, Now + 1h, Now); // the clock went back
    EXPECT_FALSE(future.Changed);
}

TEST(EnergyRegen, AVeryOldAnchorSaturatesTheTickCountInsteadOfWrapping) {
    // 1 s intervals since 1700: far more than 2^31 ticks.
    EnergyRegenCalculator::UtcTime ancient = std::chrono::sys_days{std::chrono::year{1700} / 1 / 1};
    auto result = EnergyRegenCalculator::ApplyRegen(3, 45, 1, 1, ancient, Now);
    EXPECT_EQ(result.Energy, 45);
    EXPECT_EQ(result.RegenAnchorUtc, Now);
    // 1e12 does not fit into 32 bits, and converting such a double to int is undefined in C++, so
    // the count is limited before the conversion.
    EXPECT_EQ(EnergyRegenCalculator::CountTicks(1e12, 1), INT32_MAX);
    EXPECT_EQ(EnergyRegenCalculator::CountTicks(1e3, 0), 0); // an infinite quotient gives no ticks
    // 1799 / 600 is just under 3 and is cut to 2.
    EXPECT_EQ(EnergyRegenCalculator::CountTicks(1799, 600), 2);
}

TEST(EnergyConfig, LoadingNormalizesAndClampsTheAdGrant) {
    EnergyConfig config;
    // Populate runs the normalization itself. An interval of 0 becomes 1, which keeps the tick
    // division valid, and the negative amounts rise to their lower limits. The ad grant of 60 is
    // brought to one below the purchase grant, 45 - 1 = 44.
    auto status = engine::json::Populate(config, R"({"EnergyRegenTime": 0, "EnergyMaxCap": -4, "StartingEnergy": -1,
        "EnergyLevelConsume": -5, "EnergyGemPurchaseGrant": 45, "EnergyAdsGrant": 60, "EnergyAdsDailyLimit": -2})",
                                         "Configs/EnergyConfig.json");
    ASSERT_TRUE(status.Ok()) << status.Message();
    EXPECT_FLOAT_EQ(config.EnergyRegenTime, 1);
    EXPECT_EQ(config.EnergyMaxCap, 1);
    EXPECT_EQ(config.StartingEnergy, 0);
    EXPECT_EQ(config.EnergyLevelConsume, 0);
    EXPECT_EQ(config.EnergyAdsDailyLimit, 0);
    EXPECT_EQ(config.EnergyAdsGrant, 44);
    EXPECT_TRUE(testsupport::Logged(
        engine::LogLevel::Warning,
        "[EnergyConfig] EnergyAdsGrant 60 must be below EnergyGemPurchaseGrant 45; clamped to 44."));

    EnergyConfig single;
    single.EnergyGemPurchaseGrant = 1;
    single.EnergyAdsGrant = 0;
    single.NormalizeAfterLoad();
    // One below a purchase grant of 1 would be 0, but the lower limit of 1 wins, so the two grants
    // are equal here.
    EXPECT_EQ(single.EnergyAdsGrant, 1);
}
