/*
 * Checks parts that hang on a unit's node: ticked attack and movement, the hero's skin, the
 * look-at node above the figure and the marker that follows a rival squad. Ticks, Init and the
 * billboard step are called directly with chosen values, so those results don't wait on the frame
 * clock; only the marker test steps world frames. The attack and movement parts work through a
 * unit reference that is set before their Init.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "combat/units/hero_skin_helper.h"
#include "combat/units/look_at_camera.h"
#include "combat/units/notify_ai.h"
#include "combat/units/unit_components.h"
#include "engine/core/random.h"
#include "engine/render/sprite_renderer.h"
#include "support/expect_log.h"
#include "unit_registry_fixture.h"

using marlow::StatType;

namespace {

class UnitParts : public combattest::RegistryScene {};

TEST_F(UnitParts, TheTickedAttackCycleWindsUpWithinItsCooldownAndTheMoverStopsInRange) {
    auto& brute = Spawn<marlow::Enemy>("Enemy_Test_Brute");
    auto& rat = Spawn<marlow::Enemy>("Enemy_Test_Rat");
    auto& action = brute.GetNode().Add<marlow::Unit_Action>();
    action.Unit = engine::Ref<marlow::UnitBase>(brute);
    brute.SetBaseStat(StatType::SpeedAttack, 2);
    brute.SetBaseStat(StatType::RangeAttack, 1);
    // This wind-up is longer than the 1 / 2 = 0.5 s cooldown that SpeedAttack 2 gives, so it is
    // cut to 0.95 x 0.5 = 0.475 s.
    action.DelayAttackTime = 0.6f;
    int fired = 0;
    action.OnActionTriggered.Add([&] { ++fired; });
    brute.GetNode().SetWorldPosition({0, 0, 0});
    rat.GetNode().SetWorldPosition({10, 0, 0});
    brute.target = engine::Ref<marlow::UnitBase>(rat);
    action.Init();
    action.OnTick(0.1f);
    EXPECT_EQ(fired, 0) << "out of range";

    // Body to body distance exactly RangeAttack + 0.1 may be attacked.
    rat.GetNode().SetWorldPosition({1.1f + rat.Radius, 0, 0});
    // Only the target's radius comes off the distance between the nodes, so the brute's own size
    // doesn't count: 1.1 on both sides.
    EXPECT_NEAR(brute.DistanceToTarget(), action.RangeAttack(), 1e-5f);
    action.OnTick(0.1f);
    EXPECT_EQ(fired, 1);
    EXPECT_FLOAT_EQ(action.Cooldown(), 0.5f);
    EXPECT_EQ(action.currentState, marlow::Unit_Action::ActionState::DelayAttack);
    EXPECT_FLOAT_EQ(action.stateTimer, 0.475f) << "a wind-up longer than the cooldown is 95% of it";

    auto& mover = brute.GetNode().Add<marlow::Unit_Move>();
    mover.Unit = engine::Ref<marlow::UnitBase>(brute);
    const struct {
        float range, low, high;
    } stops[] = {{5, 3.5f, 5}, {0, 0.1f, 0.1f}, {1.5f, 1.5f, 1.5f}};
    // Init chooses RangeStop, so it runs again after each change of range. For range 5 the stop
    // may lie between 3.5 and 5, so bounds are checked; for 0 and 1.5 the bounds meet and the stop
    // is exact, with 0 giving 0.1.
    for (const auto& c : stops) {
        brute.SetBaseStat(StatType::RangeAttack, c.range);
        mover.Init();
        EXPECT_GE(mover.RangeStop, c.low - 1e-5f) << c.range;
        EXPECT_LE(mover.RangeStop, c.high + 1e-5f) << c.range;
    }
}

TEST_F(UnitParts, TheHeroSkinIsCombinedOnceAndAMissingPartFallsBack) {
    auto& hero = Spawn<marlow::Player>("Agent_Guard");
    const engine::RigDefinition& rig = *hero.SpineSkeletonData();
    // Without a weapon nothing is combined and the rig's own skin comes back.
    EXPECT_EQ(marlow::HeroSkinHelper::GetSkin(rig, "H_01", ""), rig.FindSkin("H_01"));
    const engine::RigSkin* combined = marlow::HeroSkinHelper::GetSkin(rig, "H_02", "Weapon/Pistol");
    ASSERT_NE(combined, nullptr);
    EXPECT_EQ(combined->Name(), "H_02+Weapon/Pistol");
    EXPECT_NE(combined->Find("weapon"), nullptr);
    // Compares pointers: a second request for the same pair must not build another skin.
    EXPECT_EQ(marlow::HeroSkinHelper::GetSkin(rig, "H_02", "Weapon/Pistol"), combined) << "the same object";

    // A missing body skin gives null, which a caller has to handle, while a missing weapon skin
    // falls back to the body alone.
    EXPECT_EQ(marlow::HeroSkinHelper::GetSkin(rig, "H_09", ""), nullptr);
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Warning, "Hero skin not found: H_09"));
    EXPECT_EQ(marlow::HeroSkinHelper::GetSkin(rig, "H_01", "Weapon/Axe"), rig.FindSkin("H_01"));
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Warning, "Hero weapon skin not found: Weapon/Axe"));

    // The hero wears the profile's gender.
    Profile(100, 10, 1, 0).playerData.heroGender = marlow::HeroGender::Female;
    // The skin is picked at spawn from the profile, so the hero has to be spawned again for the
    // change to show.
    marlow::Despawn(hero.GetNode());
    EXPECT_EQ(Spawn<marlow::Player>("Agent_Guard").skeletonAnimation->Skin().Name(), "H_02");
    EXPECT_EQ(marlow::HeroSkinHelper::GenderFromDropdownIndex(1), marlow::HeroGender::Female);
    EXPECT_EQ(marlow::HeroSkinHelper::GenderFromDropdownIndex(2), marlow::HeroGender::Male);
}

TEST_F(UnitParts, TheLookAtNodeTakesTheVisualAndPausesWhileTheUnitIsAimed) {
    engine::Node& root = world.ActiveScene().CreateNode("Walker");
    root.AddChild("FX_Dot");
    engine::Node& figure = root.AddChild("Figure");
    figure.Add<engine::RigPlayer>();
    marlow::LookAtCamera* look = marlow::LookAtCamera::EnsureVisualHierarchy(&root);
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(figure.Parent(), &look->GetNode()) << "the figure moves under the look-at node";
    engine::Node& shadow = root.AddChild("Shadow");
    shadow.Add<engine::SpriteRenderer>();
    EXPECT_EQ(marlow::LookAtCamera::EnsureVisualHierarchy(&root), look) << "found again, not built twice";
    EXPECT_EQ(shadow.Parent(), &look->GetNode()) << "a later sprite child moves on the next spawn";
    EXPECT_EQ(root.Find("FX_Dot")->Parent(), &root) << "never moved";

    // Only the tilt about z matters in these rows: 30 degrees pauses, 0.2 is too small to count,
    // and a half turn about y doesn't pause.
    const struct {
        glm::vec3 euler;
        bool pauses;
    } poses[] = {{{0, 0, 0}, false}, {{0, 180, 0}, false}, {{0, 0, 30}, true}, {{0, 180, 0.2f}, false}};
    for (const auto& pose : poses) {
        root.SetLocalEuler(pose.euler);
        EXPECT_EQ(marlow::LookAtCamera::ShouldPauseBillboard(root, &root), pose.pauses)
            << pose.euler.y << " " << pose.euler.z;
    }
    // Gives the node a rotation of its own, so the reset to identity can be seen; glm::quat takes
    // w first.
    look->GetNode().SetLocalEuler({0, 40, 0});
    root.SetLocalEuler({0, 0, 30});
    look->ApplyBillboard();
    EXPECT_EQ(look->GetNode().LocalRotation(), glm::quat(1, 0, 0, 0)) << "aimed: the true rotation shows";
}

TEST_F(UnitParts, TheRivalMarkerFollowsItsLeaderAtAFixedDepth) {
    auto& squad = world.ActiveScene().CreateNode("Rivals").Add<marlow::GroupUnit>();
    auto& rival = Spawn<marlow::PlayerAI>("Player_AI_1");
    squad.AddNewTeamMember(nullptr, &rival);
    rival.GetNode().SetWorldPosition({2, 1, 5});
    engine::Node& markerNode = world.ActiveScene().CreateNode("Marker");
    // The marker keeps this z of its own instead of the leader's 5: -1 + 0.25 = -0.75. Adding the
    // offset in each of the five frames would give 0.25.
    markerNode.SetWorldPosition({0, 0, -1});
    auto& marker = markerNode.Add<marlow::NotifyAI>();
    marker.offset = {0, 0.4f, 0.25f};
    marker.SetFollowTarget(&squad);
    marker.ShowNotify(true);
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_NEAR(markerNode.WorldPosition().x, 2, 1e-5f);
    EXPECT_NEAR(markerNode.WorldPosition().y, 1.4f, 1e-5f);
    EXPECT_NEAR(markerNode.WorldPosition().z, -0.75f, 1e-5f) << "the depth offset applies once, not every frame";

    const struct {
        int comparison;
        glm::vec4 color;
    } colors[] = {{1, {0, 1, 1, 1}}, {0, {1, 1, 1, 1}}, {-1, {1, 0, 0, 1}}};
    for (const auto& c : colors)
        EXPECT_EQ(marlow::NotifyAI::ColorForComparison(c.comparison), c.color) << c.comparison;
}

} // namespace
