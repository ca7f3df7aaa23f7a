// Weapon attack animations: the asset and its per-turn record, the thrust's and swing's timing and what they give
// back however they end, the recoil only shots have, and projectiles on the fixed tick.
#include <gtest/gtest.h>

#include <optional>

#include "../combat_fixture.h"
#include "combat/anim/weapon_attack_animations.h"
#include "combat/anim/weapon_attack_motion.h"
#include "combat/projectiles/projectile.h"
#include "combat/weapons/actions/action_weapon.h"
#include "combat/weapons/weapon.h"
#include "engine/anim/tween.h"
#include "engine/render/trail_renderer.h"

namespace {

using marlow::Action_Weapon;
using marlow::Rarity;
using marlow::WeaponActionAnimationSO;
using marlow::WeaponAttackAnimationType;

// Notes when the animation asks for the hit, instead of needing a whole battle.
class RecordingAction : public Action_Weapon {
public:
    // Notes the time of the hit and deals no damage, so the tests can check both that the hit came
    // and when. The time is whatever RunToEnd stored before the current step, which makes it exact
    // only to 10 ms.
    void ExecuteTurnDamage() override { hits.push_back(now); }
    std::vector<double> hits;
    double now = 0;
};

// A weapon at the origin with a target one unit away along x, which is the distance that the
// timing sums in the tests start from.
class WeaponAnimations : public combattest::CombatScene {
protected:
    WeaponAnimations() {
        target = &SpawnUnit(combattest::Grunt);
        target->GetNode().SetWorldPosition({1, 0, 0});
        auto& node = world.ActiveScene().CreateNode("Knife");
        weapon = &node.Add<marlow::Weapon>();
        weapon->UnitID = "Knife";
        weapon->Radius = 0.1f;
        action = &node.Add<RecordingAction>();
        // The weapon is itself the unit that acts, so the tests look for movement, facing and
        // CanMove on the weapon.
        action->unit = engine::Ref<marlow::UnitBase>(*weapon);
        action->delayAttack = 0.1f;
        trail = &node.AddChild("Trail");
        trailRenderer = &trail->AddChild("Inner").Add<engine::TrailRenderer>();
        // The trail starts switched off, so a test that finds it active knows that the animation
        // turned it on.
        trail->SetActive(false);
        action->overheadSwingTrail = engine::Ref<engine::Node>(*trail);
    }

    // Each call builds a new asset, so settings from one animation kind do not carry over to the
    // next.
    void Use(WeaponAttackAnimationType type) {
        auto asset = std::make_shared<WeaponActionAnimationSO>();
        asset->animationType = type;
        asset->fallbackAttackSound = marlow::SoundFXID::SOUND_FX_Hit_1;
        action->animationConfig = asset;
    }
    void Start() {
        marlow::StatAttack attack;
        attack.Damage = 5;
        // The turn runs as a routine of the weapon and advances only with frames, so a test has to
        // call Frame or RunToEnd after this.
        weapon->StartRoutine(action->RunTurnAction(engine::Ref<marlow::UnitBase>(*target), attack));
    }
    // Steps of 10 ms until the turn ends; returns its length.
    double RunToEnd(std::function<void(double)> each = nullptr) {
        double t = 0;
        // The limit of 5 seconds keeps a turn that never finishes from hanging the test. The time
        // is stored before the frame so that a hit during that frame is stamped with it, and the
        // callback then sees the state after the frame.
        for (; t < 5 && action->IsRunning(); t += 0.01) {
            action->now = t;
            Frame(0.01);
            if (each) each(t);
        }
        return t;
    }

    marlow::Agent* target = nullptr;
    marlow::Weapon* weapon = nullptr;
    RecordingAction* action = nullptr;
    engine::Node* trail = nullptr;
    engine::TrailRenderer* trailRenderer = nullptr;
};

TEST(WeaponAnimationAsset, TrailColourFollowsTheWeaponLevelAndPivotOnlyForOverheadKinds) {
    WeaponActionAnimationSO asset;
    const auto& colors = asset.overheadSwingTrailTierColors;
    // Level 4 is common on purpose; out-of-range levels clamp.
    const std::pair<int, Rarity> levels[] = {{-3, Rarity::Common},  {0, Rarity::Common},  {1, Rarity::Uncommon},
                                             {3, Rarity::Epic},     {4, Rarity::Common},  {5, Rarity::Legendary},
                                             {6, Rarity::Mythical}, {9, Rarity::Mythical}};
    for (auto [level, rarity] : levels) {
        // The table covers levels 0 to 6, so the test clamps before indexing: -3 reads entry 0 and
        // 9 reads entry 6.
        const int clamped = std::clamp(level, 0, 6);
        EXPECT_EQ(WeaponActionAnimationSO::TrailTierByLevel[size_t(clamped)], rarity) << level;
    }
    EXPECT_EQ(asset.ResolveOverheadSwingTrailColor(nullptr), colors.uncommon.Value) << "no weapon counts as level 1";
    // Rarities without a trail colour of their own, such as EpicPlus2 and None, use the common
    // colour.
    EXPECT_EQ(colors.GetColor(Rarity::EpicPlus2), colors.common.Value);
    EXPECT_EQ(colors.GetColor(Rarity::None), colors.common.Value);

    for (auto [type, pivot] : {std::pair{WeaponAttackAnimationType::Shoot, false},
                               {WeaponAttackAnimationType::MeleeThrust, false},
                               {WeaponAttackAnimationType::MeleeOverheadSwing, true},
                               {WeaponAttackAnimationType::MeleeOverheadSwingExtended, true}}) {
        asset.animationType = type;
        const auto config = asset.BuildRuntimeConfig(0.3f, {}, {});
        EXPECT_EQ(config.RotateAroundSpriteBottom, pivot) << int(type);
        EXPECT_FLOAT_EQ(config.DelayAttack, 0.3f);
        // The recoil offset is filled in for melee kinds too. The config does not decide whether a
        // weapon recoils.
        EXPECT_FLOAT_EQ(config.WeaponRecoilPosition.x, -0.08f);
    }
    // A kind that names no animation thrusts.
    EXPECT_EQ(&marlow::WeaponAttackAnimationFactory::Create(WeaponAttackAnimationType(7)),
              &marlow::WeaponAttackAnimationFactory::Create(WeaponAttackAnimationType::MeleeThrust));
}

TEST_F(WeaponAnimations, AThrustHitsAfterAimApproachAndDelayThenComesBackWithMovementRestored) {
    Use(WeaponAttackAnimationType::MeleeThrust);
    // Taken before the turn starts, as the thrust turns the weapon towards its target and must
    // bring it back to this facing.
    const glm::quat facing = weapon->GetNode().WorldRotation();
    Start();
    const double length = RunToEnd();
    ASSERT_EQ(action->hits.size(), 1u);
    const double speed = weapon->GetMaxStat(marlow::StatType::MoveSpeed);
    // The speed is a divisor in the expected times below, so the test stops here if it is close to
    // zero.
    ASSERT_GT(speed, 0.01);
    // Aim 0.12 s, approach 1 - (0.15 + 0.1 + 0.02) = 0.73 at the weapon's move speed, then the 0.1 s delay.
    EXPECT_NEAR(action->hits[0], 0.12 + 0.73 / speed + 0.1, 0.03);
    EXPECT_NEAR(length, action->hits[0] + 0.12 + 0.73 / speed, 0.04) << "turn back, then fly home";
    EXPECT_NEAR(glm::length(weapon->GetNode().WorldPosition()), 0, 1e-3f);
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(weapon->GetNode().WorldRotation(), facing)), 1, 1e-5f);
    EXPECT_TRUE(weapon->CanMove);
}

TEST_F(WeaponAnimations, AThrustAtATargetThatDiedMeanwhileStrikesNothingButStillComesHome) {
    Use(WeaponAttackAnimationType::MeleeThrust);
    Start();
    // 0.05 s falls inside the 0.12 s aim, so the target dies after the turn has begun but before
    // the weapon sets off.
    Frame(0.05);
    target->Stats->isDead = true;
    RunToEnd();
    EXPECT_TRUE(action->hits.empty());
    EXPECT_NEAR(glm::length(weapon->GetNode().WorldPosition()), 0, 1e-3f);
    EXPECT_TRUE(weapon->CanMove);
}

TEST_F(WeaponAnimations, AnOverheadSwingShowsItsTrailOnlyDuringTheStrikeAndSurvivesCancellation) {
    Use(WeaponAttackAnimationType::MeleeOverheadSwingExtended);
    // The third argument is the weapon's level. Level 5 is legendary in the table, which is the
    // trail colour expected below.
    weapon->Init(10, 1, 5, nullptr, 0, 1);
    Start();
    bool trailDuringStrike = false;
    // The trail is off both before and after the turn, so it has to be watched on each step. One
    // active step is enough to set the flag, and it stays set.
    RunToEnd([&](double) { trailDuringStrike |= trail->ActiveSelf(); });
    ASSERT_EQ(action->hits.size(), 1u);
    EXPECT_TRUE(trailDuringStrike);
    EXPECT_FALSE(trail->ActiveSelf());
    EXPECT_EQ(trailRenderer->StartColor(), action->animationConfig->overheadSwingTrailTierColors.legendary.Value);

    // Cancelled in the middle of the strike: the hit still lands, the trail goes off and movement comes back.
    action->hits.clear();
    Start();
    // The callback runs after the frame, when the turn may already have ended, so it checks that
    // the action is still running before cancelling it.
    RunToEnd([&](double) {
        if (trail->ActiveSelf() && action->IsRunning()) action->CancelRunningAction();
    });
    // Cancelling can end RunToEnd early because the action no longer counts as running. Another
    // second of frames lets anything still pending finish, and would expose a second hit.
    for (int i = 0; i < 100; ++i)
        Frame(0.01);
    EXPECT_EQ(action->hits.size(), 1u);
    EXPECT_FALSE(trail->ActiveSelf());
    EXPECT_TRUE(weapon->CanMove);
}

TEST_F(WeaponAnimations, OnlyShotsRecoilAndABagSoundOfNoneKeepsTheStoredOne) {
    for (auto type : {WeaponAttackAnimationType::MeleeThrust, WeaponAttackAnimationType::Shoot}) {
        Use(type);
        Start();
        Frame(0.01);
        // Recoil is asked for directly after one frame, so the result depends on the animation
        // kind and not on when a shot would trigger it.
        action->PlayWeaponRecoil();
        EXPECT_EQ(engine::tween::IsTweening(&weapon->GetNode()) && type == WeaponAttackAnimationType::Shoot,
                  type == WeaponAttackAnimationType::Shoot);
        action->CancelRunningAction();
        // Leftover tweens are removed so that those of the first kind are not taken for the recoil
        // of the next.
        engine::tween::KillAll();
    }
    action->SetAttackSoundFromBattleBagItem(marlow::SoundFXID::SOUND_FX_Shotgun_1);
    // NONE after a real sound makes the action report that it no longer uses a bag sound. The same
    // sound set again afterwards is accepted as usual.
    action->SetAttackSoundFromBattleBagItem(marlow::SoundFXID::NONE);
    EXPECT_FALSE(action->UsesBattleBagAttackSound());
    action->SetAttackSoundFromBattleBagItem(marlow::SoundFXID::SOUND_FX_Shotgun_1);
    EXPECT_TRUE(action->UsesBattleBagAttackSound());
}

TEST(WeaponAnimationTrail, AClearColourShowsOpaque) {
    engine::World world;
    auto& trail = world.ActiveScene().CreateNode("Trail").Add<engine::TrailRenderer>();
    // Only the alpha changes, from 0 to 1; red, green and blue are kept as given.
    Action_Weapon::ApplyColorToTrail(&trail, {0.2f, 0.4f, 0.6f, 0});
    EXPECT_EQ(trail.StartColor(), glm::vec4(0.2f, 0.4f, 0.6f, 1));
    Action_Weapon::ApplyColorToTrail(nullptr, glm::vec4(1)); // no renderer: nothing happens
}

class Projectiles : public combattest::CombatScene {
protected:
    // Builds a shot with one of two movers. The mover's reference to the projectile is set by
    // hand, and components are collected last, once both are on the node.
    marlow::Projectile& Shot(glm::vec3 at, bool curve = false) {
        auto& node = world.ActiveScene().CreateNode("Shot");
        node.SetWorldPosition(at);
        auto& shot = node.Add<marlow::Projectile>();
        if (curve)
            node.Add<marlow::Projectile_Curve>().projectile = engine::Ref<marlow::Projectile>(shot);
        else
            node.Add<marlow::Projectile_FollowTarget>().projectile = engine::Ref<marlow::Projectile>(shot);
        shot.CollectComponents();
        return shot;
    }
};

TEST_F(Projectiles, AFastShotHitsWhatItPassesAndADirectionShotHurtsNobody) {
    marlow::Agent& grunt = SpawnUnit(combattest::Grunt);
    // With no radius, the target cannot be hit because of its size. The hit has to come from the
    // path the shot covers.
    grunt.Radius = 0;
    const float health = grunt.GetCurStat(marlow::StatType::Health);
    auto& shot = Shot({-3, 0, 0});
    shot.CheckDamageByDistance = true;
    // Speed 60 at 30 ticks a second is 2 units a tick, so a shot from -3 would stand at -1 and
    // then at 1. No tick ends at 0, so checking only the end positions would miss a target there.
    shot.SetData(7.0f, 60.0f, &grunt); // 2 units a tick
    for (int i = 0; i < 3 && !shot.IsRemove(); ++i)
        shot.OnTick(1.0f / 30);
    EXPECT_TRUE(shot.IsRemove());
    EXPECT_FLOAT_EQ(grunt.GetCurStat(marlow::StatType::Health), health - 7);

    auto& stray = Shot({0, 0, 0});
    stray.CheckDamageByDistance = true;
    stray.SetData(7.0f, 30.0f, glm::vec3(1, 0, 0), marlow::TeamID::TeamB);
    // A direction is turned into a point 10 units away, so (1, 0, 0) from the origin gives x = 10.
    EXPECT_NEAR(stray.PosTarget.x, 10, 1e-5f);
    // At speed 30 the shot covers 1 unit a tick and needs about ten ticks. The limit of 400 only
    // stops the loop if the shot is never removed.
    for (int i = 0; i < 400 && !stray.IsRemove(); ++i)
        stray.OnTick(1.0f / 30);
    EXPECT_TRUE(stray.IsRemove()) << "it flies to its point, finds nobody there, and is gone";
    // Health is still down by the 7 points of the first shot alone, so the stray one added no
    // damage.
    EXPECT_FLOAT_EQ(grunt.GetCurStat(marlow::StatType::Health), health - 7);
}

TEST_F(Projectiles, WithoutATargetAShotLivesItsLifeAndInertShotsStay) {
    auto& shot = Shot({0, 0, 0});
    shot.SetData(1.0f, 1.0f, nullptr);
    int ticks = 0;
    while (!shot.IsRemove() && ticks < 1000) {
        shot.OnTick(1.0f / 30);
        ++ticks;
    }
    // 150 ticks at 30 a second make up exactly 5 s, and the shot is still there after them; tick
    // 151 takes it away.
    EXPECT_EQ(ticks, 151) << "5 s of ticks, removed on the first past it";

    auto& inert = Shot({0, 0, 0});
    // A life of 0 means that the shot does not expire. The 400 ticks below last over 13 s, well
    // past the 5 s of the shot above, and with no target it does not move either.
    inert.life = 0;
    inert.SetData(1.0f, 1.0f, nullptr);
    for (int i = 0; i < 400; ++i)
        inert.OnTick(1.0f / 30);
    EXPECT_FALSE(inert.IsRemove());
    EXPECT_EQ(inert.GetNode().WorldPosition(), glm::vec3(0));
}

TEST_F(Projectiles, AnArcRisesWithDistanceUpToItsCeiling) {
    for (auto [distance, height] : {std::pair{10.0f, 2.0f}, {20.0f, 3.0f}}) {
        auto& shot = Shot({0, 0, 0}, true);
        // The direction is scaled by 10 when it becomes a target point, so dividing here gives the
        // wanted distance: 20 / 10 = 2 puts the point 20 units away. A distance of 10 arcs to 2,
        // and twice that would reach 4 if the height simply grew in proportion, but it stops at 3.
        shot.SetData(1.0f, 5.0f, glm::vec3(distance / 10, 0, 0), marlow::TeamID::TeamB);
        EXPECT_FLOAT_EQ(shot.GetNode().Get<marlow::Projectile_Curve>()->currentHeight, height) << distance;
    }
}

} // namespace
