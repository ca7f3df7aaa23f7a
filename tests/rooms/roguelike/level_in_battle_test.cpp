// The in-run level: needs by row, the last row as the cap, several levels from one gain, and the projections the
// HUD draws from.
#include <gtest/gtest.h>

#include "roguelike_fixture.h"

namespace {

using namespace roguelikeTest;
using marlow::LevelInBattle;

class Level : public RoguelikeScene {};

TEST_F(Level, EachRowIsTheNeedOfItsLevelAndTheLastLevelNeedsTheCap) {
    Levels({100, 200, 300});
    LevelInBattle level(player);
    EXPECT_FLOAT_EQ(level.XpToNextLevel(), 100);
    level.CurrentLevel = 2;
    EXPECT_FLOAT_EQ(level.XpToNextLevel(), 200);
    // With three rows, level 3 is the last level, so its need is the cap even though its row says
    // 300. The lookup by level still returns that 300 and gives the cap only past the table, from
    // level 4.
    level.CurrentLevel = 3;
    EXPECT_FLOAT_EQ(level.XpToNextLevel(), LevelInBattle::CapXpToNextLevel);
    EXPECT_FLOAT_EQ(level.GetXpToNextLevelForLevel(3), 300);
    EXPECT_FLOAT_EQ(level.GetXpToNextLevelForLevel(4), LevelInBattle::CapXpToNextLevel);
}

TEST_F(Level, OneGainRaisesSeveralLevelsAndEveryLevelIsAPick) {
    Levels({100, 200, 300});
    Catalogue({{"Boost", PowerUp(PowerUpType::Buff_Player, {Tier(Rarity::Common, 1), Tier(Rarity::Common, 1)})}});
    LevelInBattle& level = *Roguelike().levelInBattle();
    int levelUps = 0;
    std::vector<float> changes;
    level.OnLevelUp.Add([&] { ++levelUps; });
    level.OnXpChange.Add([&](float amount) { changes.push_back(amount); });
    engine::Log::ClearHistory();
    // 350 pays 100 for level 2 and 200 for level 3, which leaves 50. The two level-ups still send
    // a single change event, carrying the whole 350.
    level.AddExperience(350);
    EXPECT_EQ(level.CurrentLevel, 3);
    EXPECT_FLOAT_EQ(level.CurrentXP, 50);
    EXPECT_EQ(levelUps, 2);
    EXPECT_EQ(changes, std::vector<float>{350});
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Info, "Level Up! Now level 2"));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Info, "Level Up! Now level 3"));
    // A bot takes its picks at once: both tiers of the only power-up.
    EXPECT_EQ(Applied("Boost"), (std::vector<int>{1, 2}));
    EXPECT_EQ(Roguelike().PendingCardPicks(), 0);

    int before = 0;
    float xp = -1;
    // Walks the gain back from level 3 with 50 XP: 50 + 200 + 100 = 350, which ends at level 1
    // with 0. The outputs start at other values, so the call must write them.
    level.GetStateBeforeGain(350, before, xp);
    EXPECT_EQ(before, 1);
    EXPECT_FLOAT_EQ(xp, 0);
    int after = 0;
    float afterXp = 0, need = 0;
    // A negative gain counts as none, so the current level and XP come back.
    level.GetProgressAfterHypotheticalGain(-20, after, afterXp, need);
    EXPECT_EQ(after, 3);
    EXPECT_FLOAT_EQ(afterXp, 50);
    // 50 + 150 = 200 stays on the last level, and the need reported there is the cap, not the
    // row's 300.
    level.GetProgressAfterHypotheticalGain(150, after, afterXp, need);
    EXPECT_EQ(after, 3);
    EXPECT_FLOAT_EQ(need, LevelInBattle::CapXpToNextLevel);
}

TEST_F(Level, TheLeadersExperienceStatScalesTheGainButNotTheReportedAmount) {
    Levels({1000});
    hero->AddModifier(marlow::StatType::ExpGainPercent, 0.5f);
    LevelInBattle& level = *Roguelike().levelInBattle();
    float reported = 0;
    level.OnXpChange.Add([&](float amount) { reported = amount; });
    // The 0.5 stat turns 100 into 100 * 1.5 = 150 for the level, while listeners are told the
    // unscaled 100.
    level.AddExperience(100);
    EXPECT_FLOAT_EQ(level.CurrentXP, 150);
    EXPECT_FLOAT_EQ(reported, 100);
    EXPECT_FLOAT_EQ(level.GetEffectiveExperienceGain(-5), 0);
}

TEST_F(Level, WithoutATableNobodyLevelsUp) {
    LevelInBattle& level = *Roguelike().levelInBattle();
    level.AddExperience(5000);
    EXPECT_EQ(level.CurrentLevel, 1);
    // Values below the valid range are raised to level 1 and 0 XP.
    level.Restore(-3, -1);
    EXPECT_EQ(level.CurrentLevel, 1);
    EXPECT_FLOAT_EQ(level.CurrentXP, 0);
}

} // namespace
