/*
 * Checks agents and squads built directly by the combat scene's helpers, without the unit
 * registry. The agent tests cover scaling at spawn, the reset of a pooled object, distances,
 * combat power and facing. The squad tests cover formation offsets, the placing of two opposing
 * squads, slots, and the change of leader after a death. Expected numbers come from the Grunt
 * definition, which has 50 health, 10 damage, an attack speed of 1 and 7 experience.
 */
#include <gtest/gtest.h>

#include <limits>

#include "combat/battle/battle_layout.h"
#include "combat/combat_fixture.h"

using marlow::StatType;

namespace {

class UnitTest : public combattest::CombatScene {};

TEST_F(UnitTest, InitTakesTheDefinitionScaledAndAPooledAgentComesBackClean) {
    marlow::Agent& grunt = SpawnUnit(combattest::Grunt, 2);
    EXPECT_FLOAT_EQ(grunt.GetMaxStat(StatType::Health), 100) << "health scaled";
    EXPECT_FLOAT_EQ(grunt.GetMaxStat(StatType::Damage), 20) << "damage scaled";
    EXPECT_FLOAT_EQ(grunt.GetMaxStat(StatType::SpeedAttack), 1) << "the rest as they stand";
    EXPECT_EQ(grunt.ExpCombat, 7);

    // What a side-mode run leaves on the object: immortal, shielded, buffed, low-health buff applied.
    grunt.Stats->IsImmortal = true;
    grunt.Stats->AddBattleShield(40, false);
    grunt.AddModifier(StatType::Damage, 5);
    grunt.AddModifier(StatType::DamagePercentBelow30HPPercent, 0.5f);
    // 10 of 100 health is below the 30% mark, which applies the conditional damage buff that the
    // reset has to undo.
    grunt.Stats->Health.SetCurrentValue(10);
    ASSERT_TRUE(grunt.Stats->isBuffDMGBelow30HP);
    marlow::Despawn(grunt.GetNode());

    marlow::Agent& again = SpawnUnit(combattest::Grunt, 1);
    // The checks below only mean something if the pool returned the object that was dirtied above.
    ASSERT_EQ(&again, &grunt);
    EXPECT_FALSE(again.Stats->IsImmortal);
    EXPECT_FLOAT_EQ(again.Stats->RuntimeCombatData.BattleShield, 0);
    EXPECT_FALSE(again.Stats->isBuffDMGBelow30HP);
    // Clearing the modifiers and then also taking off the applied buff of 0.5 would leave -0.5
    // here, and with it a weaker unit after every reuse.
    EXPECT_FLOAT_EQ(again.Stats->Damage.PercentageStat().GetModifier(), 0) << "nothing removed twice";
    EXPECT_FLOAT_EQ(again.GetMaxStat(StatType::Damage), 10);
    EXPECT_FLOAT_EQ(again.GetCurStat(StatType::Health), 50);
    // The hit has to land in full, 50 - 20 = 30. A leftover shield of 40 would have swallowed it,
    // and immortality is ruled out in the same way.
    marlow::StatAttack hit;
    hit.Damage = 20;
    again.Stats->TakeDamage(hit);
    EXPECT_FLOAT_EQ(again.GetCurStat(StatType::Health), 30) << "killable again";
}

TEST_F(UnitTest, GeometryAndPowerFollowTheBody) {
    marlow::Agent& grunt = SpawnUnit(combattest::Grunt);
    // Without a target the distance is the largest float and the direction is zero, so callers
    // need no separate null check for these two.
    EXPECT_EQ(grunt.DistanceToTarget(), std::numeric_limits<float>::max());
    EXPECT_EQ(grunt.DirectionToTarget(), glm::vec3(0));
    grunt.Radius = 0.5f;
    grunt.GetNode().SetWorldPosition({0, 0, 0});
    // Height does not count towards the radius. With y the point would lie about 0.55 away and be
    // outside 0.5; on x and z alone it is about 0.22 away and inside.
    EXPECT_EQ(grunt.GetNearPosition({0.1f, 0.5f, 0.2f}), glm::vec3(0.1f, 0.5f, 0)) << "inside: z to 0";
    // A point outside is pulled back to the edge of the body, here from x = 3 to the radius of
    // 0.5.
    const glm::vec3 outside = grunt.GetNearPosition({3, 0.5f, 0});
    EXPECT_NEAR(outside.x, 0.5f, 1e-5f);

    // The five stats are overwritten so that the sum below does not depend on the definition.
    grunt.SetBaseStat(StatType::Damage, 10);
    grunt.SetBaseStat(StatType::SpeedAttack, 1);
    grunt.SetBaseStat(StatType::CritChance, 0.2f);
    grunt.SetBaseStat(StatType::Armor, 5);
    grunt.SetBaseStat(StatType::Health, 100);
    // DamageResistance 0 counts as a factor of 1: 10 x 1 x 1.1 + 5 + 100.
    EXPECT_FLOAT_EQ(grunt.GetCombatPower(), 116);

    // Brings the maximum to the new base of 100 first. The 50% modifier then raises it by 50, and
    // the current health rises by the same amount, 80 + 50 = 130; keeping the ratio of 80% would
    // give 120 instead.
    grunt.Stats->ResetMaxHealth();
    grunt.Stats->Health.SetCurrentValue(80);
    grunt.AddModifier(StatType::HealthPercent, 0.5f);
    EXPECT_FLOAT_EQ(grunt.GetCurStat(StatType::Health), 130) << "healed by what the maximum grew";
    EXPECT_FLOAT_EQ(grunt.GetActionGaugeReadiness01(0), 0);

    // Only the sign of the argument is kept, and the facing can be read back from the node's
    // transform.
    grunt.SetFacing(-3);
    EXPECT_EQ(grunt.currentDirection, -1);
    EXPECT_EQ(grunt.ReadFacingFromTransform(), -1);
    EXPECT_EQ(marlow::UnitBase::FacingFromLocalEulerY(-45), 1);
}

TEST_F(UnitTest, AFormationLaysLinesBehindEachOtherAlongX) {
    marlow::GroupUnit& squad = Squad("Squad", {0, 0, 0}, {combattest::Grunt, combattest::Grunt, combattest::Grunt});
    struct Case {
        int index;
        glm::vec3 offset;
    };
    // Two per line, spacing 0.35, facing +1: the first line forward on X, the third member alone behind.
    const Case cases[] = {{0, {0.175f, 0, -0.21f}}, {1, {0.175f, 0, 0.21f}}, {2, {-0.175f, 0, 0}}};
    for (const Case& c : cases) {
        // The arguments after the index are the member count and the facing. The count matters:
        // with three members the last line holds one unit, which is centred at z = 0 instead of
        // standing at -0.21.
        const glm::vec3 offset = squad.GetGridFormationLocalOffset(c.index, 3, 1, true);
        EXPECT_NEAR(offset.x, c.offset.x, 1e-5f) << c.index;
        EXPECT_NEAR(offset.z, c.offset.z, 1e-5f) << c.index;
    }
    // Two members fill just one line. With this flag it takes the x of the second line, -0.175,
    // instead of the first line's 0.175.
    squad.placeSingleRowAtBack = true;
    EXPECT_NEAR(squad.GetGridFormationLocalOffset(0, 2, 1, true).x, -0.175f, 1e-5f) << "a single line at the back";

    // Squads on a battle line face each other; a pure-Z hint falls back to +X.
    marlow::GroupUnit& other = Squad("Other", {0, 0, 0}, {combattest::Grunt});
    glm::vec3 posA, posB;
    int dirA = 0, dirB = 0;
    // Both squads stand at the origin, so the hint alone must supply a direction. This one has no
    // x part, and the line falls back to +X with the first squad half a unit to the left.
    ASSERT_TRUE(marlow::BattleLayout::TryComputeOpposingGroupLayout(&squad, &other, nullptr, glm::vec3(0, 0, 1), posA,
                                                                    posB, dirA, 1, dirB));
    EXPECT_NEAR(posA.x, -0.5f, 1e-5f);
    EXPECT_EQ(dirA, 1);
    EXPECT_EQ(dirB, -1);
    // A hint with an x part is used as it is: the squads stand 1 apart along it, so 0.6 of that
    // distance falls on x.
    marlow::BattleLayout::TryComputeOpposingGroupLayout(&squad, &other, nullptr, glm::vec3(0.6f, 0, 0.8f), posA, posB,
                                                        dirA, 1, dirB);
    EXPECT_NEAR(posB.x - posA.x, 0.6f, 1e-5f);
}

TEST_F(UnitTest, ASquadKeepsSlotsAndHandsLeadershipToTheFirstSurvivor) {
    marlow::GroupUnit& squad = Squad("Squad", {0, 0, 0}, {combattest::Grunt, combattest::Grunt});
    marlow::UnitBase* leader = squad.Leader();
    squad.AddNewTeamMember(nullptr, leader);
    EXPECT_EQ(squad.ListUnits().size(), 2u) << "the same unit twice changes nothing";
    // Two grunts at 7 each; a duplicate entry for the leader would have made it 21.
    EXPECT_EQ(squad.TotalExpCombat(), 14);
    marlow::Agent& late = SpawnUnit(combattest::Grunt);
    // Slot 4 stretches the list to five entries, leaving slots 2 and 3 empty. Code that walks the
    // list has to expect such gaps.
    squad.AddTeamMemberAtFormationSlot(nullptr, &late, 4);
    ASSERT_EQ(squad.ListUnits().size(), 5u);
    EXPECT_FALSE(squad.ListUnits()[2]) << "lower slots stay empty";

    leader->Stats->Die();
    // Validation drops dead and empty entries together: of five, one is dead and two are empty, so
    // two remain. They close up, and the one now at index 0 leads.
    squad.ValidateTeamMembers();
    ASSERT_EQ(squad.ListUnits().size(), 2u);
    EXPECT_EQ(squad.Leader(), squad.ListUnits()[0].Get());
    EXPECT_NE(squad.Leader(), leader);
}

} // namespace
