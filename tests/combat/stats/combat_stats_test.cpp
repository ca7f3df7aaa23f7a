/*
 * Checks how an attack is rolled from a unit's stats and how its damage then comes off shield and
 * health. The tests spawn a grunt from the shared scene, set its stats and go through TakeDamage,
 * the Health stat's setter or GetStatAttack. Where a test sets no health or damage of its own, the
 * expected numbers rest on the grunt's starting 50 health and 10 damage, so changing the grunt
 * changes them.
 */
#include <gtest/gtest.h>

#include "combat/combat_fixture.h"
#include "combat/stats/combat_stats.h"

using marlow::StatAttack;
using marlow::StatType;

namespace {

class CombatStatsTest : public combattest::CombatScene {};

// Hits against one grunt of 100 health: what the shield, armour and reduction leave.
TEST_F(CombatStatsTest, AHitPassesTheShieldThenArmourAndAlwaysCostsAtLeastOne) {
    struct Case {
        const char* name;
        float damage, shield, armor, reduction;
        bool miss, execute;
        float dealt, shieldLeft, healthLeft;
    };
    // In the third row 80 less the 50 shield leaves 30, armour takes that to 20 and the 0.5
    // reduction halves it to 10; reducing before armour would give 5. In the fourth, 5 less 10
    // armour is raised to 1. The execute row deals the whole 100 health although its damage is 1.
    const Case cases[] = {
        {"miss", 50, 10, 0, 0, true, false, 0, 10, 100},
        {"shield takes it whole", 30, 50, 0, 0, false, false, 0, 20, 100},
        {"through shield, armour, reduction", 80, 50, 10, 0.5f, false, false, 10, 0, 90},
        {"armour above the hit", 5, 0, 10, 0, false, false, 1, 0, 99},
        {"execute ignores the shield", 1, 50, 10, 0, false, true, 100, 50, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        marlow::Agent& grunt = SpawnUnit(combattest::Grunt);
        grunt.SetBaseStat(StatType::Health, 100);
        grunt.Stats->ResetMaxHealth();
        grunt.SetBaseStat(StatType::Armor, c.armor);
        grunt.SetBaseStat(StatType::DamageResistance, c.reduction);
        grunt.Stats->AddBattleShield(c.shield, false);
        StatAttack attack;
        attack.Damage = c.damage;
        attack.isMiss = c.miss;
        attack.isExecute = c.execute;
        EXPECT_FLOAT_EQ(grunt.Stats->TakeDamage(attack), c.dealt);
        EXPECT_FLOAT_EQ(grunt.Stats->RuntimeCombatData.BattleShield, c.shieldLeft);
        EXPECT_FLOAT_EQ(grunt.GetCurStat(StatType::Health), c.healthLeft);
        EXPECT_EQ(grunt.Stats->isDead, c.healthLeft <= 0);
    }
}

TEST_F(CombatStatsTest, ImmortalKeepsItsHealthAndReportsTheDamage) {
    marlow::Agent& grunt = SpawnUnit(combattest::Grunt);
    grunt.Stats->IsImmortal = true;
    float reported = 0;
    // The event is static and the handler writes to a local variable, so it must be removed before
    // the test returns.
    auto token = marlow::CombatStats::OnImmortalDamaged.Add(
        [&](marlow::CombatStats*, float damage, bool, glm::vec3) { reported += damage; });
    StatAttack attack;
    attack.Damage = 30;
    grunt.Stats->TakeDamage(attack);
    marlow::CombatStats::OnImmortalDamaged.Remove(token);
    EXPECT_FLOAT_EQ(grunt.GetCurStat(StatType::Health), 50);
    EXPECT_FLOAT_EQ(reported, 30);
}

TEST_F(CombatStatsTest, TheLowHealthBuffComesOnceAtThirtyPercentAndGoesWhenHealed) {
    marlow::Agent& grunt = SpawnUnit(combattest::Grunt);
    grunt.SetBaseStat(StatType::Health, 100);
    grunt.Stats->ResetMaxHealth();
    grunt.AddModifier(StatType::DamagePercentBelow30HPPercent, 0.2f);
    auto percent = [&] { return grunt.Stats->Damage.PercentageStat().GetModifier(); };
    // 31 of 100 is just above the threshold and 30 is on it, so the threshold itself counts.
    // Adding the buff again at 20 would show as 0.4.
    grunt.Stats->Health.SetCurrentValue(31);
    EXPECT_FLOAT_EQ(percent(), 0);
    grunt.Stats->Health.SetCurrentValue(30);
    grunt.Stats->Health.SetCurrentValue(20);
    EXPECT_FLOAT_EQ(percent(), 0.2f) << "added once";
    grunt.Stats->Health.SetCurrentValue(80);
    EXPECT_FLOAT_EQ(percent(), 0);
    grunt.Stats->Health.SetCurrentValue(10);
    EXPECT_FLOAT_EQ(percent(), 0.2f) << "a second crossing adds it again";
}

TEST_F(CombatStatsTest, SuppressedAttacksNeverMissOrCrit) {
    marlow::Agent& grunt = SpawnUnit(combattest::Grunt);
    // Chances of 1 make both outcomes certain, so the random roll can't change the result.
    grunt.SetBaseStat(StatType::MissChance, 1);
    grunt.SetBaseStat(StatType::CritChance, 1);
    const StatAttack plain = grunt.GetStatAttack(true, true);
    EXPECT_FALSE(plain.isMiss);
    EXPECT_FALSE(plain.isCrit);
    EXPECT_FLOAT_EQ(plain.Damage, 10);
    EXPECT_TRUE(grunt.GetStatAttack(false, false).isMiss);
    grunt.SetBaseStat(StatType::MissChance, 0);
    const StatAttack crit = grunt.GetStatAttack(false, false);
    EXPECT_TRUE(crit.isCrit);
    EXPECT_FLOAT_EQ(crit.Damage, 15) << "CritDamage 0 counts as x1.5";
    EXPECT_EQ(crit.Source.Get(), &grunt);
}

} // namespace
