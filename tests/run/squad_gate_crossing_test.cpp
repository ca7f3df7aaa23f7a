/*
 * Drives SquadGateCrossing frame by frame and checks that a unit's walk from one room to another
 * ends in the right place and completes once, even if the unit or its tween is lost on the way.
 * Params builds a crossing whose callbacks count into the fixture, and Run plays the frames that
 * move it. RideParams adds elevator callbacks to a floor-to-floor crossing; the test then acts as
 * the map and calls walk-in, ride and walk-out in turn. Tests that loop over cases share the hero
 * and the counters, so they reset the counters for each case and spawn a new hero after destroying
 * the old one.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <memory>
#include <vector>

#include "combat/combat_fixture.h"
#include "engine/anim/tween.h"
#include "engine/scene/node.h"
#include "map/room_map.h"
#include "run/squad_gate_crossing.h"

namespace {

using marlow::GateCrossElevatorAccess;
using marlow::MapExploreGateCrossUnit;
using marlow::SquadGateCrossing;

// One hero crossing between two rooms on the virtual clock; the test plays the map's elevator where needed.
class GateCrossing : public combattest::CombatScene {
protected:
    // A pointer, unlike the rooms, because the loss tests destroy this unit and point to a new
    // one.
    marlow::Agent* hero = &SpawnUnit(combattest::Hero);
    marlow::RoomMap& from = world.ActiveScene().CreateNode("From").Add<marlow::RoomMap>();
    marlow::RoomMap& to = world.ActiveScene().CreateNode("To").Add<marlow::RoomMap>();
    int completions = 0;
    int gateA = 0;
    std::shared_ptr<SquadGateCrossing> crossing;

    SquadGateCrossing::Params Params(bool vertical) {
        // Back to the origin for each crossing, so that a hero reused from an earlier case again
        // has 2 units to A, which is 0.5 s at speed 4.
        hero->GetNode().SetWorldPosition({0, 0, 0});
        SquadGateCrossing::Params p;
        p.Unit = MapExploreGateCrossUnit::ForAgent(*hero);
        p.DestA = {2, 0, 0};
        // B is one unit beyond A on the same floor, or 4 units straight above it.
        p.DestB = vertical ? glm::vec3(2, 4, 0) : glm::vec3(3, 0, 0);
        p.VerticalStair = vertical;
        p.Speed = 4;
        p.OnComplete = [this] { ++completions; };
        p.OnArrivedAtGateA = [this] { ++gateA; };
        p.FromRoom = engine::Ref<marlow::RoomMap>(&from);
        p.ToRoom = engine::Ref<marlow::RoomMap>(&to);
        // The expected positions follow from these: the doorway depth is 1 - 0.5 = 0.5, and the
        // stair's middle lies 0.45 above the midpoint of A and B.
        p.Settings = {.unitStandWorldZ = 1, .horizontalGatePathZOffset = -0.5f, .verticalGateStairPeakYOffset = 0.45f};
        return p;
    }
    // Counts each frame as a sixtieth of a second and rounds up to whole frames, so Run(0.03)
    // plays two.
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60)
            Frame();
    }
};

TEST_F(GateCrossing, ASquadUnitStepsThroughAtOnceAndANonPlayerUnitWalksOnAtTheDoorwayDepth) {
    for (bool walkAcross : {false, true}) {
        completions = gateA = 0;
        auto p = Params(false);
        p.TweenAcrossHorizontalGate = walkAcross;
        crossing = SquadGateCrossing::Start(p);
        Run(0.49); // 2 units at 4 per second: just short of A
        EXPECT_EQ(gateA, 0);
        Run(0.03);
        EXPECT_EQ(gateA, 1);
        // DestB has z 0; the 0.5 comes from the settings, 1 + (-0.5), and applies to both ways of
        // crossing.
        const glm::vec3 b{3, 0, 0.5f};
        if (!walkAcross) {
            EXPECT_EQ(hero->GetNode().WorldPosition(), b) << "placed at B the moment it reaches A";
            EXPECT_EQ(completions, 1);
        } else {
            EXPECT_EQ(completions, 0);
            // The one unit from A to B takes about a quarter of a second at speed 4, so 0.3 s
            // covers it.
            Run(0.3);
            EXPECT_LT(glm::distance(hero->GetNode().WorldPosition(), b), 1e-4f);
        }
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(hero->IsMapExploreMoving());
    }
}

// Whoever waits on OnComplete would hang if a lost unit took the call with it, so each kind of
// loss must still deliver it, and not twice.
TEST_F(GateCrossing, EveryCrossingCompletesExactlyOnceHoweverItsUnitIsLost) {
    enum class Loss { None, UnitDestroyed, TweenKilled, GoneBeforeStart };
    struct Case {
        Loss loss;
        bool vertical;
        int gateACalls;
    };
    const Case cases[] = {
        {Loss::None, false, 1},
        {Loss::None, true, 1},
        {Loss::UnitDestroyed, false, 0},
        {Loss::UnitDestroyed, true, 0},
        {Loss::TweenKilled, false, 0},
        {Loss::TweenKilled, true, 0},
        {Loss::GoneBeforeStart, false, 0},
    };
    for (const Case& c : cases) {
        completions = gateA = 0;
        auto p = Params(c.vertical);
        // An empty unit has nothing to walk, yet Start must still lead to the completion, without
        // a call for gate A.
        if (c.loss == Loss::GoneBeforeStart) p.Unit = MapExploreGateCrossUnit{};
        crossing = SquadGateCrossing::Start(p);
        // At 0.2 s the unit has covered about 0.8 of its 2 units, so the losses below strike
        // before gate A and its callback must stay silent.
        Run(0.2);
        if (c.loss == Loss::UnitDestroyed) hero->GetNode().Destroy();
        // Here the node lives on and only its movement is stopped, so completion cannot depend on
        // the node's destruction.
        if (c.loss == Loss::TweenKilled) engine::tween::Kill(&hero->GetNode());
        // Far longer than the walk left, so that a second completion would have time to show.
        Run(3);
        EXPECT_EQ(completions, 1) << static_cast<int>(c.loss) << (c.vertical ? " vertical" : " same floor");
        EXPECT_EQ(gateA, c.gateACalls) << static_cast<int>(c.loss);
        if (c.loss == Loss::UnitDestroyed) hero = &SpawnUnit(combattest::Hero);
    }
}

TEST_F(GateCrossing, WithoutAnElevatorAFloorToFloorCrossingClimbsAnArcAboveTheMidpoint) {
    crossing = SquadGateCrossing::Start(Params(true));
    float highest = -1;
    // The frame limit makes a crossing that never completes fail the test instead of looping
    // forever.
    for (int i = 0; i < 240 && completions == 0; ++i) {
        Frame();
        highest = std::max(highest, hero->GetNode().WorldPosition().y);
    }
    EXPECT_EQ(completions, 1);
    // Halfway between heights 0 and 4 is 2, and the 0.45 peak offset makes it 2.45.
    EXPECT_EQ(crossing->StairMiddle(), glm::vec3(2, 2.45f, 0));
    // The arc's top is passed on the way: the unit climbs above the straight line to B before it comes down.
    EXPECT_GE(highest, 4.0f - 1e-4f);
    EXPECT_LT(glm::distance(hero->GetNode().WorldPosition(), glm::vec3(2, 4, 0)), 1e-4f);
}

// The map's side of a ride: it takes the crossing, then calls walk-in, ride and walk-out in that order.
class ElevatorRide : public GateCrossing {
protected:
    // What TryJoinRide was handed. It stays null until the unit reaches the elevator, so tests
    // assert it before calling the ride's steps.
    std::shared_ptr<SquadGateCrossing> joined;
    std::vector<marlow::RoomMap*> exits;
    engine::Event<> rideReset;

    SquadGateCrossing::Params RideParams() {
        auto p = Params(true);
        p.ElevatorFloorSteps = 3;
        // Returning true accepts the unit into the ride: from here the crossing waits for the
        // test's calls instead of climbing the arc.
        p.Elevator.TryJoinRide = [this](const std::shared_ptr<SquadGateCrossing>& c) {
            joined = c;
            return true;
        };
        // Half a unit beside the gate on either floor, so walking in or out takes 0.5 / 4 = 0.125
        // s.
        p.Elevator.InteriorStandPoint = [this](marlow::RoomMap* room, marlow::RoomMap*) {
            return std::optional<glm::vec3>(room == &from ? glm::vec3(2.5f, 0, 0) : glm::vec3(2.5f, 4, 0));
        };
        p.Elevator.NotifyUnitExitedToRoom = [this](marlow::RoomMap* room) { exits.push_back(room); };
        p.Elevator.ListenRideReset = [this](std::function<void()> f) { return rideReset.Add(std::move(f)); };
        // Takes the token that ListenRideReset returned; the listener count checked after a ride
        // relies on this removal.
        p.Elevator.StopListeningRideReset = [this](engine::ListenerToken t) { rideReset.Remove(t); };
        return p;
    }
};

TEST_F(ElevatorRide, TheUnitRidesHiddenKeepsItsWeaponsAwayUntilItWalksOutAndReportsItsExitOnce) {
    crossing = SquadGateCrossing::Start(RideParams());
    Run(0.6);
    ASSERT_EQ(joined, crossing);
    EXPECT_EQ(gateA, 1);
    bool walkedIn = false;
    joined->WalkIntoSourceElevator([&] { walkedIn = true; });
    Run(0.2);
    EXPECT_TRUE(walkedIn);
    EXPECT_TRUE(joined->WeaponsHidden());
    bool rode = false;
    const float rideSeconds = 3 * 0.5f; // three floors of a half-second car
    joined->RideToDestinationElevator(rideSeconds, [&] { rode = true; });
    // Half of the 1.5 s ride; the 0.8 s further down brings it to 1.55, just past its end.
    Run(0.75);
    EXPECT_FALSE(hero->IsMapGameplayVisualVisible()) << "invisible while the car moves";
    EXPECT_FALSE(rode);
    Run(0.8);
    EXPECT_TRUE(rode);
    EXPECT_TRUE(hero->IsMapGameplayVisualVisible());
    EXPECT_TRUE(joined->WeaponsHidden()) << "still hidden inside the car";
    EXPECT_EQ(completions, 0);
    joined->WalkOutOfDestinationElevator();
    Run(0.5);
    EXPECT_FALSE(joined->WeaponsHidden());
    EXPECT_EQ(exits, std::vector<marlow::RoomMap*>{&to});
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(rideReset.Count(), 0u) << "a finished crossing no longer listens to the ride";
}

TEST_F(ElevatorRide, AUnitLostInsideTheRideStillLetsTheRideGoOnAndReportsItsExit) {
    enum class Lost { DuringWalkIn, BeforeWalkOut, DuringWalkOut };
    for (Lost lost : {Lost::DuringWalkIn, Lost::BeforeWalkOut, Lost::DuringWalkOut}) {
        // Counters, exits and the joined crossing are cleared, or an earlier case's results would
        // satisfy this one's checks.
        completions = gateA = 0;
        exits.clear();
        joined.reset();
        crossing = SquadGateCrossing::Start(RideParams());
        Run(0.6);
        ASSERT_TRUE(joined);
        bool walkedIn = false, rode = false;
        joined->WalkIntoSourceElevator([&] { walkedIn = true; });
        // Destroyed right after the walk-in starts, so its callback has to come without the walk
        // being finished.
        if (lost == Lost::DuringWalkIn) hero->GetNode().Destroy();
        Run(0.3);
        EXPECT_TRUE(walkedIn) << "the ride never waits for a lost unit's walk-in";
        joined->RideToDestinationElevator(0.5f, [&] { rode = true; });
        Run(0.6);
        EXPECT_TRUE(rode);
        if (lost == Lost::BeforeWalkOut) hero->GetNode().Destroy();
        joined->WalkOutOfDestinationElevator();
        // Killed after the walk-out has begun, so the exit must be reported by the interrupted
        // walk. The hero survives this case and is used again.
        if (lost == Lost::DuringWalkOut) engine::tween::Kill(&hero->GetNode());
        Run(0.5);
        EXPECT_EQ(exits, std::vector<marlow::RoomMap*>{&to}) << static_cast<int>(lost);
        EXPECT_EQ(completions, 1) << static_cast<int>(lost);
        EXPECT_FALSE(joined->WeaponsHidden());
        if (lost != Lost::DuringWalkOut) hero = &SpawnUnit(combattest::Hero);
    }
}

TEST_F(ElevatorRide, ARideResetBeforeTheUnitGotOutLetsItStepOutAtBAndCompletes) {
    crossing = SquadGateCrossing::Start(RideParams());
    Run(0.6);
    ASSERT_TRUE(joined);
    bool rode = false;
    joined->WalkIntoSourceElevator([] {});
    Run(0.2);
    joined->RideToDestinationElevator(1.0f, [&] { rode = true; });
    // Only 0.3 s of a 1 s ride, which leaves the unit hidden inside the moving car when the reset
    // comes.
    Run(0.3);
    ASSERT_FALSE(hero->IsMapGameplayVisualVisible());
    rideReset.Raise(); // another squad's stopped walk cancelled the shared ride
    // No frame runs after the reset, so completion, visibility and the placement at B must all be
    // done within Raise itself.
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(rode) << "the cancelled ride's calls no longer count";
    EXPECT_TRUE(exits.empty());
    EXPECT_FALSE(joined->WeaponsHidden());
    EXPECT_TRUE(hero->IsMapGameplayVisualVisible());
    EXPECT_EQ(hero->GetNode().WorldPosition(), glm::vec3(2, 4, 0));
    EXPECT_FALSE(hero->IsMapExploreMoving());
    // A second reset must find nothing left to finish, or the crossing would complete twice.
    rideReset.Raise();
    EXPECT_EQ(completions, 1);
}

} // namespace
