/*
 * Checks where carried weapons rest and how units animate, using units spawned from the registry
 * fixture. Enemies spread their weapons on a fan above the container, while the hero packs them
 * into slots on a cone that turns with its facing and flattens in battle. Positions are compared
 * with the same functions the units lay their weapons out by, or with hand-worked numbers. Hover
 * and animation are tested last, the hover by stepping frames.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/tween.h"
#include "support/expect_log.h"
#include "unit_registry_fixture.h"

namespace {

class WeaponLayout : public combattest::RegistryScene {
protected:
    // Compares by the length of the difference, so one tolerance covers all three axes, and prints
    // the actual position on failure.
    void ExpectNear(glm::vec3 actual, glm::vec3 expected, const std::string& what) {
        EXPECT_NEAR(glm::length(actual - expected), 0, 1e-4f)
            << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
    }
};

TEST_F(WeaponLayout, TheDefaultFanSpreadsWeaponsOverTheContainer) {
    auto& brute = Spawn<marlow::Enemy>("Enemy_Test_Brute");
    // Angles are measured from straight up at a radius of 0.35, with index 0 on the +X side. Three
    // weapons over 180 degrees stand at 90, 0 and -90. A fan of 0.2 degrees is widened to 1, which
    // puts the first of two at half a degree, or 0.008726646 radians. A fan of 720 is cut to 360,
    // which puts the first at 180, straight down.
    const struct {
        float angle;
        int index, count;
        glm::vec3 expected;
    } cases[] = {
        {180, 0, 3, {0.35f, 0, 0}},
        {180, 1, 3, {0, 0.35f, 0}},
        {180, 2, 3, {-0.35f, 0, 0}},
        {180, 0, 1, {0, 0.35f, 0}}, // alone: straight above
        {0.2f, 0, 2, {0.35f * std::sin(0.008726646f), 0.35f * std::cos(0.008726646f), 0}},
        {720, 0, 2, {0, -0.35f, 0}}, // capped at a full turn
    };
    for (const auto& c : cases) {
        brute.weaponFanAngleDegrees = c.angle;
        // The count is passed in, so the unit does not have to carry any weapons for this.
        ExpectNear(brute.GetWeaponRestLocalPosition(c.index, c.count), c.expected,
                   "angle " + std::to_string(c.angle) + " index " + std::to_string(c.index));
    }
}

TEST_F(WeaponLayout, TheHeroConePacksWeaponsApartAndMirrorsWithFacing) {
    auto& hero = Spawn<marlow::Player>("Agent_Guard");
    std::vector<glm::vec3> slots = hero.BuildConeSlots();
    ASSERT_EQ(slots.size(), 19u) << "10 outer and 9 inner slots";
    const std::vector<bool> free(slots.size(), false);
    // Nothing placed: every slot scores 1000 plus a little for its length; the first outer slot wins the tie.
    const int first = hero.PickEmptySlot(slots, free, {}, {}, 0, 0.06f);
    EXPECT_EQ(first, 0);
    // Outer slots come first in the list, 0 to 9 along the arc. With slot 0 occupied, index 9 is
    // therefore the other end of the outer arc.
    std::vector<bool> taken = free;
    taken[0] = true;
    EXPECT_EQ(hero.PickEmptySlot(slots, taken, {slots[0]}, {0.06f}, 1, 0.06f), 9) << "the far end of the arc";
    // Too big to fit anywhere: the unoccupied slot farthest from the first.
    EXPECT_EQ(hero.PickEmptySlot(slots, taken, {slots[0]}, {0.2f}, 1, 0.2f), 9);
    // Even with every slot taken a weapon gets a place, overlapping if need be. Only an empty slot
    // list gives -1, which a caller must not use as an index.
    const std::vector<bool> full(slots.size(), true);
    EXPECT_EQ(hero.PickEmptySlot(slots, full, {slots[0]}, {0.06f}, 1, 0.06f), 9) << "all taken: the farthest";
    EXPECT_EQ(hero.PickEmptySlot({}, {}, {}, {}, 0, 0.06f), -1);

    // The inner ring has one slot fewer than the outer: 2 segments give 2 + 1, and 3 give 3 + 2. A
    // ratio of 0 or 1 leaves no separate inner ring, so only the 10 outer slots remain.
    const struct {
        int segments;
        float innerRatio;
        size_t count;
    } shapes[] = {{2, 0.45f, 3u}, {10, 0, 10u}, {10, 1, 10u}, {3, 0.45f, 5u}};
    for (const auto& shape : shapes) {
        hero.weaponConeGizmoSegments = shape.segments;
        hero.weaponConeInnerRadiusNormalized = shape.innerRatio;
        EXPECT_EQ(hero.BuildConeSlots().size(), shape.count) << shape.segments << " / " << shape.innerRatio;
    }
    // Puts back the shape that gave 19 slots above, because the layout checks below use the same
    // hero.
    hero.weaponConeGizmoSegments = 10;
    hero.weaponConeInnerRadiusNormalized = 0.45f;

    // Two knives: one at each end of the arc; turning the hero mirrors the cone.
    auto& a = Spawn<marlow::Weapon>("Knife");
    auto& b = Spawn<marlow::Weapon>("Knife");
    hero.AddWeapon(a);
    hero.AddWeapon(b);
    hero.AddWeapon(a);
    ASSERT_EQ(hero.GetListWeapons().size(), 2u) << "a weapon already carried changes nothing";
    // With two weapons the positions run from t = 0 to t = 1, so they take the two ends of the
    // arc.
    ExpectNear(a.GetNode().LocalPosition(), hero.GetWeaponConeLocalPosition(0), "first at t = 0");
    ExpectNear(b.GetNode().LocalPosition(), hero.GetWeaponConeLocalPosition(1), "second at t = 1");
    // Kept from before the turn, to compare with the position after it.
    const glm::vec3 right = a.GetNode().LocalPosition();
    hero.SetFacing(-1);
    const glm::vec3 left = a.GetNode().LocalPosition();
    ExpectNear(left, hero.GetWeaponConeLocalPosition(0), "re-laid on turning");
    EXPECT_NEAR(left.x, right.x, 1e-5f);
    EXPECT_NEAR(left.z, -right.z, 1e-5f) << "the arc's turn about the vertical changes sign";
    // Guards the mirror check: with a depth near 0 the sign change would pass without showing
    // anything.
    EXPECT_GT(std::abs(right.z), 0.05f);
    hero.weaponConeOffset = {0.1f, 0, 0.2f};
    // The hero still faces -1 here, so both x and z of the offset come out negated.
    EXPECT_NEAR(hero.GetWeaponConeCenterOffset().x, -0.1f, 1e-6f) << "the offset mirrors too";
    EXPECT_NEAR(hero.GetWeaponConeCenterOffset().z, -0.2f, 1e-6f);
    // A zero offset puts the centre's depth at 0, so that the battle check below reduces to a
    // plain factor.
    hero.weaponConeOffset = glm::vec3(0);

    // In battle every depth lies 70% of the way to the centre's; leaving restores it.
    hero.OnBeginBattle(marlow::TeamID::TeamA);
    // This function gives the depth without the battle flattening. Moving 70% of the way towards a
    // centre at 0 leaves 30% of it, hence the factor 0.3.
    const float coneZ = hero.GetWeaponConeLocalPosition(0).z;
    EXPECT_NEAR(a.GetNode().LocalPosition().z, coneZ * 0.3f, 1e-4f);
    hero.OnEndBattle();
    EXPECT_NEAR(a.GetNode().LocalPosition().z, coneZ, 1e-4f);
}

TEST_F(WeaponLayout, AWeaponHoversOverItsRestUnlessTheHoverIsTooSmall) {
    auto& brute = Spawn<marlow::Enemy>("Enemy_Test_Brute");
    // The enemy template has no container, so one is added before a weapon is hung on the unit.
    brute.WeaponContainer = engine::Ref<engine::Node>(brute.GetNode().AddChild("WeaponContainer"));
    auto& knife = Spawn<marlow::Weapon>("Knife");
    // The look-at hierarchy took the template's "Pivot" under its node: the weapon itself hovers.
    ASSERT_EQ(knife.GetNode().Find(marlow::Weapon::IdlePivotName), nullptr);
    engine::Node& pivot = knife.IdlePivot();
    ASSERT_EQ(&pivot, &knife.GetNode());

    brute.weaponHoverAmplitude = 1e-4f;
    brute.AddWeapon(knife);
    // Kill returns how many tweens it stopped on the node, so 0 means that none had been started.
    EXPECT_EQ(engine::tween::Kill(&pivot), 0) << "no hover at all";

    brute.weaponHoverAmplitude = 0.06f;
    brute.weaponHoverHalfCycleDuration = 0.01f;
    // No hover is running at this point, so changing the fields has no visible effect until one is
    // started.
    brute.RestartWeaponHover(knife);
    for (int i = 0; i < 8; ++i)
        Frame(0.005);
    // 0.04 s in: near the top of a 0.05 s half-cycle, while a 0.01 s one would be back at the bottom.
    const glm::vec3 rest = brute.GetWeaponRestLocalPosition(0, 1);
    // After 0.04 s of a 0.05 s half-cycle even a linear rise would have reached 0.8 x 0.06 =
    // 0.048, so 0.04 is a careful lower bound.
    EXPECT_GT(pivot.LocalPosition().y - rest.y, 0.04f) << "a half-cycle under 0.05 s is raised to 0.05 s";
    EXPECT_LT(pivot.LocalPosition().y - rest.y, 0.06f);
    EXPECT_FLOAT_EQ(pivot.LocalPosition().x, rest.x) << "over its rest";
    EXPECT_FLOAT_EQ(pivot.LocalPosition().z, rest.z);

    // Hidden for an elevator while the agent is hidden: still hidden after the ride, until the agent shows again.
    brute.SetMapGameplayVisualVisible(false);
    // The elevator and the agent's own visibility are separate reasons to hide. Ending the ride
    // lifts only the first, and the weapon shows again once neither applies.
    brute.SetWeaponsHiddenInElevator(true);
    brute.SetWeaponsHiddenInElevator(false);
    EXPECT_FALSE(knife.IsMapGameplayVisualVisible());
    brute.SetMapGameplayVisualVisible(true);
    EXPECT_TRUE(knife.IsMapGameplayVisualVisible());
}

TEST_F(WeaponLayout, TheFigureRunsOnTheMapIdlesInBattleAndFlinchesOnlyWhenShownAndHurt) {
    auto& brute = Spawn<marlow::Enemy>("Enemy_Test_Brute");
    auto playing = [&] { return brute.skeletonAnimation->Current()->Name(); };
    EXPECT_EQ(playing(), "Idle") << "Init loops the idle";
    brute.GetNode().SetWorldPosition({0, 0, 0});
    brute.NotifyExploreMoveBegin({-2, 0, 0});
    EXPECT_EQ(brute.currentDirection, -1);
    EXPECT_EQ(playing(), "Run");
    // The target is 0.005 to the right, too little to turn the unit. This is also the second
    // begin, so two moves are now open.
    brute.NotifyExploreMoveBegin({0.005f, 0, 0});
    EXPECT_EQ(brute.currentDirection, -1) << "a target less than 0.01 away in x keeps the facing";
    // Three ends answer two begins. If the count went to -1, the next move would only bring it
    // back to 0 and the unit would not count as moving.
    brute.NotifyExploreMoveEnd();
    brute.NotifyExploreMoveEnd();
    brute.NotifyExploreMoveEnd();
    EXPECT_FALSE(brute.IsMapExploreMoving()) << "never below 0";
    EXPECT_EQ(playing(), "Idle");

    // The hit is used twice. Even 40 damage leaves the brute's 90 health well above zero, so death
    // does not disturb the animation checks.
    marlow::StatAttack hit;
    hit.Damage = 20;
    brute.Stats->TakeDamage(hit);
    EXPECT_EQ(playing(), "Idle") << "no flinch outside a shown battle";
    brute.OnBeginBattle(marlow::TeamID::TeamB);
    brute.Stats->TakeDamage(hit);
    EXPECT_EQ(playing(), "Hit");
    // Hit does not loop, so without a queued idle the figure would have nothing to play after it.
    EXPECT_EQ(brute.skeletonAnimation->QueuedCount(), 1u) << "idle queued after the flinch";
    // The attack replaces the running flinch at once. Its remaining time is the full 0.6 s of the
    // rig's animation, not stretched by the brute's attack speed of 0.8.
    brute.StartAnimAttack();
    EXPECT_EQ(playing(), "Attack_3");
    EXPECT_NEAR(brute.GetAttackAnimRemainingTime(), 0.6f, 1e-4f);
    // The test rig has no such animation; the request ends in a logged error that names it.
    brute.animAttack = "Attack_9";
    brute.TryPlaySpineOnce(brute.animAttack);
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "Spine animation Attack_9 not found"));
}

} // namespace
