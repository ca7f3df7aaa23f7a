/*
 * Pins down the arithmetic of a single stat and of the set a unit carries. A stat's maximum is
 * base plus modifier, scaled by one plus its percentage child, while the current value is stored
 * apart and moved by the individual setters. The set hands out stats by type and copies them in
 * three ways, which differ in whether a source value lands in the base or in the modifier.
 */
#include <gtest/gtest.h>

#include "combat/stats/stat.h"

using marlow::BaseStats;
using marlow::Stat;
using marlow::StatType;

TEST(Stat, PercentageChildScalesTheMaximumAndModifiersMoveTheCurrentValue) {
    Stat stat(100);
    stat.PercentageStat().SetBaseValue(0.5f);
    EXPECT_FLOAT_EQ(stat.GetMaxValue(), 150);
    stat.SetCurrentValue(150);

    int raised = 0;
    // Subscribed after the setup, so the count checked below covers only AddModifier. The new
    // maximum is (100 + 10) x 1.5 = 165.
    stat.OnChangeValue.Add([&] { ++raised; });
    stat.AddModifier(10);
    EXPECT_FLOAT_EQ(stat.GetMaxValue(), 165);
    EXPECT_FLOAT_EQ(stat.CurrentValue(), 165); // followed the growth of the maximum (15)
    EXPECT_EQ(raised, 2);                      // once from the current-value write, once at the end

    stat.RemoveModifier(10);
    EXPECT_FLOAT_EQ(stat.GetMaxValue(), 150);
    EXPECT_FLOAT_EQ(stat.CurrentValue(), 150); // fell by the modifier itself (to 155), then clamped
}

TEST(Stat, AddModifierOnANeverReadStatRaisesCurrentByTheWholeMaximum) {
    // No maximum has been worked out before the modifier arrives, so the growth counts from 0 to
    // 25 and not from 20 to 25.
    Stat stat(20);
    stat.AddModifier(5);
    EXPECT_FLOAT_EQ(stat.CurrentValue(), 25);
}

TEST(Stat, SetBaseValueAddsTheWholeBaseToTheCurrentValueThenClamps) {
    Stat stat;
    stat.SetBaseValue(100);
    EXPECT_FLOAT_EQ(stat.CurrentValue(), 100);
    // The second call takes the current value to 200 before the clamp brings it back to 100.
    stat.SetBaseValue(100);
    EXPECT_FLOAT_EQ(stat.CurrentValue(), 100);
    stat.SetCurrentValue(-5);
    EXPECT_FLOAT_EQ(stat.CurrentValue(), 0);
}

TEST(Stat, ResetModifierKeepsTheCurrentValue) {
    Stat stat(10);
    stat.AddModifier(30);
    // The current value stays at 40, above the new maximum of 10: resetting doesn't clamp, unlike
    // RemoveModifier.
    stat.ResetModifier();
    EXPECT_FLOAT_EQ(stat.GetMaxValue(), 10);
    EXPECT_FLOAT_EQ(stat.CurrentValue(), 40);
}

TEST(Stat, MultiplyBaseAndCurrentIgnoresZeroAndAlmostOne) {
    Stat stat(80);
    stat.SetCurrentValue(60);
    stat.MultiplyBaseAndCurrent(0);
    stat.MultiplyBaseAndCurrent(1.0000001f);
    EXPECT_FLOAT_EQ(stat.BaseValue(), 80);
    EXPECT_FLOAT_EQ(stat.CurrentValue(), 60);
    stat.MultiplyBaseAndCurrent(0.5f);
    EXPECT_FLOAT_EQ(stat.BaseValue(), 40);
    EXPECT_FLOAT_EQ(stat.CurrentValue(), 30);
}

TEST(Stat, AZeroMaximumKeepsTheCurrentValueAtZero) {
    Stat stat(0);
    stat.SetCurrentValue(12);
    EXPECT_FLOAT_EQ(stat.CurrentValue(), 0);
    EXPECT_FLOAT_EQ(stat.MaxVal(), 0);
}

TEST(BaseStats, DefaultsAndTheStatEachTypeNames) {
    BaseStats stats;
    EXPECT_FLOAT_EQ(stats.Health.BaseValue(), 1);
    EXPECT_FLOAT_EQ(stats.Health.CurrentValue(), 0);
    EXPECT_FLOAT_EQ(stats.ActionGauge.BaseValue(), 10000);
    EXPECT_FLOAT_EQ(stats.SpeedBullet.BaseValue(), 9);
    EXPECT_FLOAT_EQ(stats.MoveSpeed.BaseValue(), 2);
    EXPECT_FLOAT_EQ(stats.RangeDetect.BaseValue(), 10);

    EXPECT_EQ(stats.GetStat(StatType::NONE), nullptr);
    // These numbers name no stat, so a caller must be ready for null.
    for (int value = 33; value <= 47; ++value)
        EXPECT_EQ(stats.GetStat(static_cast<StatType>(value)), nullptr) << value;
    EXPECT_EQ(stats.GetStat(StatType::CritDamage), &stats.CritPower);
    EXPECT_EQ(stats.GetStat(StatType::DamageResistance), &stats.DamageReduction);
    // Asking for the percentage stat creates it, so the check that it is absent has to come first.
    EXPECT_FALSE(stats.Armor.HasPercentageStat());
    EXPECT_EQ(stats.GetStat(StatType::ArmorPercent), &stats.Armor.PercentageStat());
    EXPECT_TRUE(stats.Armor.HasPercentageStat());
}

TEST(BaseStats, CopiesWalkParentsBeforeTheirPercentageChildren) {
    BaseStats source;
    source.Damage.SetBaseValue(40);
    source.GetStat(StatType::DamagePercent)->AddModifier(0.25f); // +25 % damage

    BaseStats copy;
    copy.CopyStats(source);
    // The parent takes the source's maximum (50), then the child's 0.25 scales it once more.
    EXPECT_FLOAT_EQ(copy.Damage.BaseValue(), 50);
    EXPECT_FLOAT_EQ(copy.Damage.GetMaxValue(), 62.5f);

    BaseStats flat;
    flat.Armor.AddModifier(7);
    // The flat copy takes 40 and 0.25 apart, so the percentage is applied once and not twice as in
    // CopyStats.
    flat.CopyFlatStatsFrom(&source);
    EXPECT_FLOAT_EQ(flat.Armor.GetModifier(), 0); // modifiers were reset first
    EXPECT_FLOAT_EQ(flat.Damage.BaseValue(), 40);
    EXPECT_FLOAT_EQ(flat.Damage.PercentageStat().BaseValue(), 0.25f);
    flat.CopyFlatStatsFrom(nullptr);

    BaseStats modified;
    // Here the source's maximum lands in the modifier: 40 x 1.25 = 50.
    modified.CopyModifierStats(source);
    EXPECT_FLOAT_EQ(modified.Damage.GetModifier(), 50);
    EXPECT_FLOAT_EQ(modified.Health.GetModifier(), 1);
}
