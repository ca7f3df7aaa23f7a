/*
 * Steps turn actions through small frames and checks when they strike, where the unit stands and
 * how much damage lands. RunTurnAction returns a routine that is started on the hero and runs at
 * once up to its first wait; after that it moves on with Frame, until IsRunning turns false. A
 * turn that is replaced or disabled has its token cancelled and must not reach its end step. The
 * last test goes one level up and lets the manager run a whole battle of such turns.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <optional>

#include "combat/units/action_move_melee.h"
#include "combat/units/action_shoot.h"
#include "engine/anim/tween.h"
#include "unit_registry_fixture.h"

using marlow::StatType;

namespace {

class TurnActions : public combattest::RegistryScene {
protected:
    // A hero and a brute a metre apart, both shown in battle.
    TurnActions() {
        hero = &Spawn<marlow::Player>("Agent_Guard");
        brute = &Spawn<marlow::Enemy>("Enemy_Test_Brute");
        hero->GetNode().SetWorldPosition({-0.5f, 0, 0});
        brute->GetNode().SetWorldPosition({0.5f, 0, 0});
        // No battle is started here, so the units are told by hand that one began; the test that
        // runs a real battle first calls OnEndBattle on both.
        hero->OnBeginBattle(marlow::TeamID::TeamA);
        brute->OnBeginBattle(marlow::TeamID::TeamB);
    }

    // Built by hand rather than rolled from the hero's stats, so no miss or critical hit disturbs
    // the expected damage.
    marlow::StatAttack Hit(float damage) {
        marlow::StatAttack attack;
        attack.Damage = damage;
        attack.Source = engine::Ref<marlow::UnitBase>(*hero);
        return attack;
    }

    const std::string& Playing() { return hero->skeletonAnimation->Current()->Name(); }

    marlow::Player* hero = nullptr;
    marlow::Enemy* brute = nullptr;
};

// The turning steps of the actions, open to the test.
class Turning : public marlow::UnitTurnBase_Action {
public:
    using UnitTurnBase_Action::CoRotateTo;
};

TEST_F(TurnActions, ATurnStepsInTheFrameThatAsksForItAndEndsExactlyOnItsRotation) {
    // The first step uses the length of the last frame, so this one sets it: 0.02 of 0.1 s is a
    // fifth of 90 degrees, or 18.
    Frame(0.02);
    auto& turning = hero->GetNode().Add<Turning>();
    engine::Ref<engine::Node> node(hero->GetNode());
    const glm::quat start = node->WorldRotation();
    const glm::quat end = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)) * start;
    turning.StartRoutine(turning.CoRotateTo(node, end, 0.1f));
    const float turned = glm::angle(glm::inverse(start) * node->WorldRotation());
    EXPECT_NEAR(glm::degrees(turned), 18, 0.5f) << "a fifth of the turn at once, on the last frame's time";
    // Three more frames make four fifths, 72 degrees; the two after that cover the last fifth and
    // one to spare.
    for (int i = 0; i < 3; ++i)
        Frame(0.02);
    EXPECT_NEAR(glm::degrees(glm::angle(glm::inverse(start) * node->WorldRotation())), 72, 0.5f);
    Frame(0.02);
    Frame(0.02);
    // A quaternion and its negative are the same rotation, so the dot product is compared by its
    // absolute value.
    EXPECT_NEAR(std::abs(glm::dot(node->WorldRotation(), end)), 1, 1e-6f);
}

TEST_F(TurnActions, AMeleeTurnWalksUpStrikesAfterTheWindUpAndWalksBack) {
    auto* melee = hero->GetNode().Get<marlow::Action_MoveMelee>();
    ASSERT_EQ(hero->TurnBase_Action.Get(), melee);
    const glm::vec3 home = hero->GetNode().WorldPosition();
    const glm::quat facing = hero->GetNode().WorldRotation();
    hero->StartRoutine(melee->RunTurnAction(engine::Ref<marlow::UnitBase>(*brute), Hit(20)));
    ASSERT_TRUE(melee->IsRunning());

    // Steps of 10 ms: note when the strike animation starts, when the hit lands and where the hero stands then.
    std::optional<double> attackStarted, hitLanded;
    glm::vec3 atHit{0};
    double t = 0;
    // The limit of 3 s keeps a turn that never ends from hanging the test.
    for (; t < 3 && melee->IsRunning(); t += 0.01) {
        Frame(0.01);
        if (!attackStarted && Playing() == "Attack_3") attackStarted = t;
        // The brute starts at 90 health, so anything lower means the hit has landed.
        if (!hitLanded && brute->GetCurStat(StatType::Health) < 90) {
            hitLanded = t;
            atHit = hero->GetNode().WorldPosition();
        }
    }
    ASSERT_TRUE(attackStarted && hitLanded);
    // A turn of 0.12 s, 0.68 m to walk at the default MoveSpeed of 2, then the strike.
    EXPECT_NEAR(*attackStarted, 0.12 + 0.68 / 2, 0.03);
    EXPECT_NEAR(*hitLanded - *attackStarted, 0.3, 0.03) << "the hit lands the wind-up after the animation starts";
    // 0.5 less 0.32 is 0.18, and the way there from -0.5 is the 0.68 m used in the timing above.
    EXPECT_NEAR(atHit.x, 0.5f - 0.15f - 0.15f - 0.02f, 1e-3f) << "standing just outside the target";
    EXPECT_FLOAT_EQ(brute->GetCurStat(StatType::Health), 90 - 18) << "20 less 2 armour";
    EXPECT_FALSE(melee->IsRunning());
    EXPECT_NEAR(glm::length(hero->GetNode().WorldPosition() - home), 0, 1e-4f) << "back home";
    EXPECT_NEAR(std::abs(glm::dot(hero->GetNode().WorldRotation(), facing)), 1, 1e-5f);
    EXPECT_TRUE(hero->CanMove);
    EXPECT_EQ(Playing(), "Idle") << "the turn's end puts the figure back to idle";

    melee->fallbackAttackSound = marlow::SoundFXID::SOUND_FX_ButtonClick;
    // A sound from the bag wins over the one passed in until it is set back to NONE.
    melee->SetAttackSoundFromBattleBagItem(marlow::SoundFXID::SOUND_FX_Battle_Stun);
    EXPECT_EQ(melee->AttackSoundOr(melee->fallbackAttackSound), marlow::SoundFXID::SOUND_FX_Battle_Stun);
    melee->SetAttackSoundFromBattleBagItem(marlow::SoundFXID::NONE);
    EXPECT_EQ(melee->AttackSoundOr(melee->fallbackAttackSound), marlow::SoundFXID::SOUND_FX_ButtonClick)
        << "no bag sound: the action's own";
}

TEST_F(TurnActions, CancellingATurnKillsItsMoveAndSkipsItsEnd) {
    auto* melee = hero->GetNode().Get<marlow::Action_MoveMelee>();
    hero->StartRoutine(melee->RunTurnAction(engine::Ref<marlow::UnitBase>(*brute), Hit(20)));
    // 0.2 s is past the 0.12 s turn and well before the strike at about 0.46 s, so the hero is
    // walking when the turn is cancelled.
    for (int i = 0; i < 20; ++i)
        Frame(0.01);
    ASSERT_GT(engine::tween::ActiveCount(), 0) << "walking";
    const float x = hero->GetNode().WorldPosition().x;
    melee->SetEnabled(false);
    EXPECT_FALSE(melee->IsRunning());
    Frame(0.01);
    EXPECT_NEAR(hero->GetNode().WorldPosition().x, x, 1e-4f) << "the approach tween died with the turn";

    // A dead target: the turn ends at once, with its end step.
    melee->SetEnabled(true);
    brute->Stats->Die();
    hero->StartRoutine(melee->RunTurnAction(engine::Ref<marlow::UnitBase>(*brute), Hit(20)));
    // No frame has run since the start, so the turn has to end inside StartRoutine.
    EXPECT_FALSE(melee->IsRunning());
}

// A turn that only waits, counting the turn ends it reaches.
class Waiting : public marlow::UnitTurnBase_Action {
public:
    int done = 0;

protected:
    // The wait pays no heed to the token, so a cancelled turn still runs on to the point where its
    // end step has to be held back.
    engine::Routine PerformAction() override { co_await engine::GameSeconds(0.3); }
    void DoneAction() override { ++done; }
};

TEST_F(TurnActions, AReplacedTurnThatRunsOnLeavesTheNewerTurnItsEndAndItsCancellation) {
    auto& action = hero->GetNode().Add<Waiting>();
    action.Init(hero);
    const engine::Ref<marlow::UnitBase> target(*brute);
    hero->StartRoutine(action.RunTurnAction(target, Hit(1)));
    Frame(0.1);
    // The first wait ends at 0.3 s and the second, begun at 0.1 s, at 0.4 s. The next frame takes
    // the clock to 0.35 s, where only the first is over.
    hero->StartRoutine(action.RunTurnAction(target, Hit(1)));
    const marlow::TurnCancellationToken newer = action.ActionToken();
    // The first turn was cancelled but its routine carries on and reaches its end first.
    Frame(0.25);
    EXPECT_EQ(action.done, 0) << "the replaced turn ends without an end step";
    ASSERT_TRUE(action.IsRunning()) << "the newer turn keeps its cancellation";
    EXPECT_FALSE(newer->IsCancellationRequested());
    Frame(0.1);
    EXPECT_EQ(action.done, 1) << "the newer turn ends with its own end step";
    EXPECT_FALSE(action.IsRunning());

    // Cancelled by disabling while it waits, a turn still ends without its end step.
    hero->StartRoutine(action.RunTurnAction(target, Hit(1)));
    // Kept before disabling, so the turn's own token can still be read afterwards.
    const marlow::TurnCancellationToken third = action.ActionToken();
    action.SetEnabled(false);
    EXPECT_TRUE(third->IsCancellationRequested());
    Frame(0.4);
    EXPECT_EQ(action.done, 1);
}

TEST_F(TurnActions, APlainShooterHitsAMomentAfterItsShotAndABattleRunsShownTurnsInOrder) {
    auto* shoot = hero->GetNode().Get<marlow::Action_Shoot>();
    hero->ActivateTurnBaseAction(shoot, hero->GetNode().Get<marlow::Action_MoveMelee>());
    ASSERT_EQ(hero->TurnBase_Action.Get(), shoot);
    const glm::vec3 home = hero->GetNode().WorldPosition();
    hero->StartRoutine(shoot->RunTurnAction(engine::Ref<marlow::UnitBase>(*brute), Hit(12)));
    double t = 0;
    std::optional<double> hit;
    for (; t < 2 && shoot->IsRunning(); t += 0.01) {
        Frame(0.01);
        if (!hit && brute->GetCurStat(StatType::Health) < 90) hit = t;
    }
    ASSERT_TRUE(hit);
    EXPECT_NEAR(*hit, 0.12 + 0.15, 0.04) << "aim, then 0.15 s after the shot";
    EXPECT_EQ(hero->GetNode().WorldPosition(), home) << "a shooter stays where it stands";
    EXPECT_FLOAT_EQ(brute->GetCurStat(StatType::Health), 80);

    // The loop hands every shown turn to the actor's action and waits for it: the hero's shots land one at a time,
    // each a whole turn after the last.
    hero->OnEndBattle();
    brute->OnEndBattle();
    // Far more health than the brute is expected to remove, so the number of hits depends on the
    // brute's health alone.
    hero->SetBaseStat(StatType::Health, 10000);
    hero->SetBaseStat(StatType::Damage, 30);
    hero->Stats->ResetMaxHealth();
    // Brings the brute back from 80 to 90 health. At 28 a hit that takes four hits, 28 + 28 + 28 +
    // 6; from 80 it would take three.
    brute->Stats->ResetMaxHealth();
    auto& heroes = world.ActiveScene().CreateNode("Heroes").Add<marlow::GroupUnit>();
    heroes.AddNewTeamMember(nullptr, hero);
    auto& room = world.ActiveScene().CreateNode("Room").Add<marlow::GroupUnit>();
    room.AddNewTeamMember(nullptr, brute);
    int ended = 0;
    manager->StartBattle(&heroes, &room, [&](marlow::BattleInstance&) { ++ended; }, false, true);
    float last = brute->GetCurStat(StatType::Health);
    std::vector<double> hits;
    // At most 10 s of game time, so a battle that never ends fails on the count below.
    for (int i = 0; i < 1000 && !ended; ++i) {
        Frame(0.01);
        const float now = brute->GetCurStat(StatType::Health);
        if (now < last) {
            hits.push_back(i * 0.01);
            EXPECT_FLOAT_EQ(last - now, std::min(28.0f, last)) << "30 through 2 armour";
        }
        last = now;
    }
    EXPECT_EQ(ended, 1);
    ASSERT_EQ(hits.size(), 4u) << "one hit per shown turn, none lost and none doubled";
    for (size_t i = 1; i < hits.size(); ++i)
        EXPECT_GT(hits[i] - hits[i - 1], 0.35) << "a turn waits for the one before to finish";
}

} // namespace
