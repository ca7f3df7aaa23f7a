// Stat texts: each kind of stat writes its number its own way, in the plain and the bonus form, and descriptions
// scale fractions to percentages.
#include <gtest/gtest.h>

#include "foundation/localization/localization_manager.h"
#include "progression/talents/extension_stat_type.h"

namespace {

using marlow::ExtensionStatType;
using marlow::StatType;

class StatTexts : public testing::Test {
protected:
    // The expected texts below are localized ones, so the localization is loaded before each test
    // body runs.
    StatTexts() { marlow::LocalizationManager::Instance().Load(); }
};

TEST_F(StatTexts, ValuesAreWrittenByTheirKind) {
    struct Case {
        StatType type;
        float value;
        const char* plain;
        const char* bonus;
    };
    // Fractions are multiplied by 100, so 0.25 gives 25%. A multiplier shows its distance from 1:
    // (1.1 - 1) * 100 gives 10%. Seconds are divided by 3600, so 28800 gives 8h. The bonus form
    // puts a plus in front, except for the two stack kinds, whose plain form already has one.
    const Case cases[] = {
        {StatType::CritChance, 0.25f, "25%", "+25%"},
        {StatType::Damage, 12.5f, "12.5", "+12.5"},
        {StatType::NONE, 1.1f, "10%", "+10%"}, // a multiplier above 1
        {StatType::EnergyMaxCap, 60, "60", "+60"},
        {StatType::MaxAfkAccumulateSeconds, 28800, "8h", "+8h"},
        {StatType::DmgStack, 0.05f, "+5% per room", "+5% per room"},
        {StatType::CritDmgStack, 0.1f, "+10% per crit", "+10% per crit"},
        // The five percent bonuses are written unscaled, whatever their names say.
        {StatType::MoveSpeedPercent, 0.1f, "0.1", "+0.1"},
        {StatType::SpeedBulletPercent, 0.2f, "0.2", "+0.2"},
        {StatType::RangeAttackPercent, 0.4f, "0.4", "+0.4"},
        {StatType::RangeDetectPercent, 0.3f, "0.3", "+0.3"},
        {StatType::RadiusAoePercent, 0.5f, "0.5", "+0.5"},
        {static_cast<StatType>(99), 3, "3", "+3"}, // unknown numbers are plain
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtensionStatType::GetStatValue(c.type, c.value), c.plain) << int(c.type);
        EXPECT_EQ(ExtensionStatType::GetStatBonusValue(c.type, c.value), c.bonus) << int(c.type);
    }
}

TEST_F(StatTexts, DescriptionsScaleFractionsAndNameTheStat) {
    // The description scales 0.1 to 10%, although GetStatValue writes the same stat and value as
    // 0.1. The two paths format these percent stats differently, so a change to one must not be
    // carried over to the other.
    EXPECT_EQ(ExtensionStatType::GetDescription(StatType::MoveSpeedPercent, 0.1f), "Increases move speed by 10%.");
    EXPECT_EQ(ExtensionStatType::GetDescription(StatType::RadiusAoePercent, 0.5f), "Increases blast radius by 50%.");
    EXPECT_EQ(ExtensionStatType::GetDescription(StatType::Damage, 5), "Deals 5 damage with each hit.");
    // NONE is treated as a multiplier here too: 1.2 is 20% above 1.
    EXPECT_EQ(ExtensionStatType::GetDescription(StatType::NONE, 1.2f), "Bonus: +20%");
    EXPECT_EQ(ExtensionStatType::GetStatName(StatType::DamagePercentBelow30HPPercent), "Last Stand");
}

TEST_F(StatTexts, IdleSecondsRoundToWholeHoursHalvesToEven) {
    // The seconds are divided by 3600 first. The three halves tell the rounding rule apart: 2.5
    // goes down to 2 while 1.5 and 3.5 go up to 2 and 4, which neither truncation nor rounding
    // halves up would give.
    EXPECT_EQ(ExtensionStatType::AfkAccumulateSecondsToDisplayHours(28800), 8);
    EXPECT_EQ(ExtensionStatType::AfkAccumulateSecondsToDisplayHours(9000), 2);  // 2.5
    EXPECT_EQ(ExtensionStatType::AfkAccumulateSecondsToDisplayHours(5400), 2);  // 1.5
    EXPECT_EQ(ExtensionStatType::AfkAccumulateSecondsToDisplayHours(12600), 4); // 3.5
}

TEST_F(StatTexts, EveryStatTypeIsListedOnceInOrder) {
    const auto& types = ExtensionStatType::CachedStatTypes();
    // Together with the loop this proves that the values 0 to 47 each appear once, without gaps. A
    // new stat type changes this count and also the 45 advanced rows expected by the stat popup's
    // test.
    ASSERT_EQ(types.size(), 48u);
    for (size_t i = 0; i < types.size(); ++i)
        EXPECT_EQ(static_cast<int>(types[i]), static_cast<int>(i));
}

} // namespace
