/*
 * Steps a combat scene frame by frame to check what goes along with a squad's walk on the map: a
 * boost of the time scale, footstep sounds, formation and single-unit walks, and staggered
 * crossings. The fixture puts a GamePlayManager, a room and a squad into the scene. A test starts
 * a boost or a routine on the manager, lets time pass with Run, and reads the outcome from the
 * units, a sound listener or the main clock. That clock is reached through a static accessor and
 * is not owned by the fixture, so the tests that move its scale finish with it at 1.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "combat/combat_fixture.h"
#include "engine/core/clock.h"
#include "engine/scene/node.h"
#include "foundation/sound/sound_manager.h"
#include "map/room_map.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"

namespace {

// A squad standing in a room (the map places squads in rooms; here the test does).
class SquadInRoom : public marlow::PlayerInstance {
public:
    void StandIn(marlow::RoomMap& room) { currRoom = engine::Ref<marlow::RoomMap>(&room); }
};

class SquadWalk : public combattest::CombatScene {
protected:
    marlow::GamePlayManager& gpm = world.ActiveScene().CreateNode("Run").Add<marlow::GamePlayManager>();
    marlow::RoomMap& room = world.ActiveScene().CreateNode("Room").Add<marlow::RoomMap>();
    SquadInRoom& squad = world.ActiveScene().CreateNode("Squad").Add<SquadInRoom>();

    // Steps whole frames until the summed time reaches `seconds`, so the time run is rounded up to
    // a frame. Rounding in the sum can add one more: ten additions of 0.1 fall just short of 1, so
    // Run(1.0, 0.1) steps eleven frames. Expectations therefore need some room around a boundary.
    void Run(double seconds, double step = 1.0 / 60) {
        for (double t = 0; t < seconds; t += step)
            Frame(step);
    }
};

// The cases trace steps of 0.1 a second from the third second on: nothing at 2.9 s, 1.1 at 3 s,
// 1.2 at 4 s. At 17 s the sum 1.1 + 14 * 0.1 reaches the cap of 2.5, and 60 s gives the same. An
// empty result means the delay still runs, which differs from a multiplier of 1.
TEST_F(SquadWalk, TheBoostStepsUpAfterItsDelayToItsCapAndNeverBelowTheBaseSpeed) {
    struct Case {
        float cap;
        float elapsed;
        std::optional<float> wanted;
    };
    const Case cases[] = {
        {2.5f, 2.9f, std::nullopt}, {2.5f, 3.0f, 1.1f},  {2.5f, 4.0f, 1.2f},
        {2.5f, 17.0f, 2.5f},        {2.5f, 60.0f, 2.5f}, {0.5f, 10.0f, 1.0f}, // a cap below 1 reads as 1
    };
    for (const Case& c : cases) {
        gpm.squadMoveBoostMaxMultiplier = c.cap;
        auto wanted = gpm.SquadMoveBoostMultiplierAt(c.elapsed);
        // Presence has to match before the values are compared, since the next line reads the
        // expected value whenever the method returned one.
        ASSERT_EQ(wanted.has_value(), c.wanted.has_value()) << c.elapsed;
        if (wanted) EXPECT_NEAR(*wanted, *c.wanted, 1e-5f) << c.elapsed;
    }
}

TEST_F(SquadWalk, TheBoostBelongsToItsTokenAndAPausedGameIsLeftAlone) {
    engine::Clock& clock = engine::Clock::Main();
    // An older walk's boost gives way to the newer one and never touches the speed again.
    const int older = gpm.BeginSquadMoveSpeedBoost();
    const int newer = gpm.BeginSquadMoveSpeedBoost();
    EXPECT_NE(older, newer);
    // Ending with an outdated token changes nothing: the newer boost keeps its token and its
    // count.
    gpm.EndSquadMoveSpeedBoost(older);
    EXPECT_EQ(gpm.SquadMoveBoostToken(), newer);
    // Two seconds before the pause and 1.2 after it make 3.2, past the delay of 3 s but short of
    // the second step, hence 1.1. Had the five paused seconds counted too, 8.2 s would have given
    // 1.6.
    Run(2.0, 0.1);
    clock.SetTimeScale(0); // paused: neither counted nor changed
    Run(5.0, 0.1);
    EXPECT_FLOAT_EQ(clock.TimeScale(), 0);
    clock.SetTimeScale(1);
    Run(1.2, 0.1);
    EXPECT_NEAR(clock.TimeScale(), 1.1f, 1e-5f);
    gpm.EndSquadMoveSpeedBoost(newer);
    EXPECT_FLOAT_EQ(clock.TimeScale(), 1);
    Run(2.0, 0.1);
    EXPECT_FLOAT_EQ(clock.TimeScale(), 1) << "an ended boost stays ended";
    // Stopping the boost outright sets the base speed back even when no boost runs, but never wakes a paused game.
    clock.SetTimeScale(1.7f);
    gpm.StopSquadMoveSpeedBoost();
    EXPECT_FLOAT_EQ(clock.TimeScale(), 1);
    clock.SetTimeScale(0);
    gpm.StopSquadMoveSpeedBoost();
    EXPECT_FLOAT_EQ(clock.TimeScale(), 0);
    clock.SetTimeScale(1);
}

TEST_F(SquadWalk, FootstepBurstsPlayOncePerStepWhileBelowTheirTimeAndLoopsUntilStopped) {
    auto& sound = world.ActiveScene().CreateNode("Sound").Add<marlow::SoundManager>();
    int steps = 0;
    // The listener lapses with the manager, before the counter goes out of scope.
    sound.OnSoundFXRequested.Add(sound, [&](marlow::SoundFXID id) {
        if (id == marlow::SoundFXID::SOUND_FX_Map_Footstep_1) ++steps;
    });
    struct Case {
        float burst;
        int footsteps;
    };
    for (const Case c : {Case{0.45f, 2}, Case{0.18f, 1}, Case{0, 0}}) {
        steps = 0;
        gpm.StartMapFootstepTimedBurstForPlayer(&squad, c.burst);
        // One second outlasts the longest burst, so a burst that failed to end would show up as a
        // further step at 0.7 s.
        Run(1.0);
        EXPECT_EQ(steps, c.footsteps) << c.burst << " s";
        EXPECT_FALSE(gpm.HasMapFootstepRoutine(&squad)) << "a finished burst forgets itself";
    }

    // A loop replacing a burst is not forgotten when the burst would have ended.
    steps = 0;
    // No frame passes between these two calls, so the burst's one step has to sound inside the
    // call that starts it. The loop then takes over the squad's entry, and the end of the burst
    // must not remove that entry.
    gpm.StartMapFootstepTimedBurstForPlayer(&squad, 0.1f);
    gpm.StartMapFootstepLoopForPlayer(&squad);
    Run(1.0);
    EXPECT_TRUE(gpm.HasMapFootstepRoutine(&squad));
    EXPECT_EQ(steps, 1 + 3) << "the burst's first step, then the loop at 0, 0.35 and 0.7 s";
    gpm.StopMapFootstepLoopForPlayer(&squad);
    // A loop still running would add more steps during this second.
    Run(1.0);
    EXPECT_EQ(steps, 4);

    gpm.mapMoveFootstepSound = marlow::SoundFXID::NONE;
    gpm.StartMapFootstepLoopForPlayer(&squad);
    Run(0.5);
    EXPECT_EQ(steps, 4) << "no footstep sound, no footsteps";
}

TEST_F(SquadWalk, AShownBattleOfTheMainSquadEndsTheWalkBoost) {
    marlow::GroupUnit& heroes = Squad("Heroes", {-0.5f, 0, 0}, {combattest::Hero});
    marlow::GroupUnit& grunts = Squad("Grunts", {0.5f, 0, 0}, {combattest::Grunt});
    marlow::MainPlayerSquad::Set(&heroes);
    gpm.BeginSquadMoveSpeedBoost();
    Run(3.5, 0.1);
    // The boost has to have stepped first, or finding the scale at 1 after the battle starts would
    // prove nothing.
    ASSERT_NEAR(engine::Clock::Main().TimeScale(), 1.1f, 1e-5f);
    auto battle = manager->StartBattle(&heroes, &grunts, nullptr, false, true);
    // Token 0 stands for no running boost.
    EXPECT_EQ(gpm.SquadMoveBoostToken(), 0);
    EXPECT_FLOAT_EQ(engine::Clock::Main().TimeScale(), 1);
    // This brings the walk to about 4.5 s, where a boost still counting would have set 1.2.
    Run(1.0, 0.1);
    EXPECT_FLOAT_EQ(engine::Clock::Main().TimeScale(), 1) << "the ended boost no longer steps";
    manager->StopBattle(*battle);
}

TEST_F(SquadWalk, TheFormationMovesOnlyUnitsAwayFromTheirSlotsAndNeverWaitsOnALostOne) {
    auto& near = SpawnUnit(combattest::Hero);
    auto& far = SpawnUnit(combattest::Hero);
    squad.AddNewTeamMember(&squad, &near);
    squad.AddNewTeamMember(&squad, &far);
    squad.StandIn(room);
    const glm::vec3 anchor{5, 0, 1};
    const glm::vec3 into{1, 0, 0};
    glm::vec3 nearSlot, farSlot;
    // Slots go by the order in which members joined: 0 is `near`, 1 is `far`. Asking the squad for
    // them keeps the test free of fixed formation offsets.
    ASSERT_TRUE(squad.TryGetTeamFormationWorldPositionAtAnchor(0, nearSlot, anchor, into, 1));
    ASSERT_TRUE(squad.TryGetTeamFormationWorldPositionAtAnchor(1, farSlot, anchor, into, 1));

    // Everybody already in place: the routine ends at once and no footsteps start.
    near.GetNode().SetWorldPosition(nearSlot);
    far.GetNode().SetWorldPosition(farSlot);
    auto done = gpm.StartRoutine(gpm.CoTweenSquadToFormationAtAnchor(
        engine::Ref<marlow::PlayerInstance>(&squad), engine::Ref<marlow::RoomMap>(&room), anchor, into, 4));
    // No frame has run yet, so StartRoutine carries a routine up to its first wait within the
    // call, and one without a wait is already done.
    EXPECT_TRUE(done.Done());
    EXPECT_FALSE(near.IsMapExploreMoving());

    // The far unit walks 2 units at 4 per second; destroying it half-way still ends the routine.
    far.GetNode().SetWorldPosition(farSlot - glm::vec3(2, 0, 0));
    done = gpm.StartRoutine(gpm.CoTweenSquadToFormationAtAnchor(engine::Ref<marlow::PlayerInstance>(&squad),
                                                                engine::Ref<marlow::RoomMap>(&room), anchor, into, 4));
    EXPECT_FALSE(near.IsMapExploreMoving());
    EXPECT_TRUE(far.IsMapExploreMoving());
    Run(0.25);
    EXPECT_FALSE(done.Done());
    far.GetNode().Destroy();
    // Only about 0.35 s of the 0.5 s walk have passed, so the routine can't have ended by arrival;
    // it ends because the unit is gone.
    Run(0.1);
    EXPECT_TRUE(done.Done());
    EXPECT_FALSE(gpm.HasMapFootstepRoutine(&squad));
}

TEST_F(SquadWalk, AUnitWalkStoppedMidwayLeavesTheUnitStanding) {
    auto& hero = SpawnUnit(combattest::Hero);
    hero.GetNode().SetWorldPosition({0, 0, 0});
    auto walk = gpm.StartRoutine(gpm.CoTweenUnitToWorld(engine::Ref<marlow::UnitBase>(&hero), {2, 0, 0}, 4));
    Run(0.25);
    ASSERT_TRUE(hero.IsMapExploreMoving());
    // The walk of 2 units at 4 per second is halfway here. Stopping drops the routine before it
    // arrives, so the moving state can't be left for the code after arrival to clear.
    walk.Stop();
    EXPECT_FALSE(hero.IsMapExploreMoving()) << "a stopped walk would keep the unit running, and its squad moving";
}

TEST_F(SquadWalk, AStaggeredCrossingWaitsItsDelayAndALostAgentFinishesTheSegmentAtOnce) {
    auto& lead = SpawnUnit(combattest::Hero);
    auto& second = SpawnUnit(combattest::Hero);
    lead.GetNode().SetWorldPosition({0, 0, 0});
    second.GetNode().SetWorldPosition({0, 0, 0});
    int done = 0;
    // Both agents get the same crossing and differ only in their delay. The callback counts into a
    // local variable, so `done` has to outlive both segments.
    auto start = [&](marlow::Agent& agent, float delay) {
        gpm.StartRoutine(gpm.CoGateCrossAfterStagger(
            engine::Ref<marlow::Agent>(&agent), delay, {1, 0, 0}, {1.5f, 0, 0}, false, 4, [&] { ++done; }, nullptr,
            engine::Ref<marlow::RoomMap>(&room), engine::Ref<marlow::RoomMap>(&room), {}, {}, 1));
    };
    start(lead, 0);
    start(second, 0.22f);
    Run(0.1);
    EXPECT_TRUE(lead.IsMapExploreMoving());
    EXPECT_FALSE(second.IsMapExploreMoving()) << "the second unit starts 0.22 s after the first";
    second.GetNode().Destroy();
    // The window is narrow: the delay ends at 0.22 s and the lead needs about 0.25 s, so these run
    // times, the speed and the frame step have to be changed together.
    Run(0.14);
    EXPECT_EQ(done, 1) << "the lost agent's segment ended as soon as its delay did";
    EXPECT_TRUE(lead.IsMapExploreMoving()) << "the lead is still on its way: 1 unit at 4 per second";
    Run(0.1);
    EXPECT_EQ(done, 2);
}

} // namespace
