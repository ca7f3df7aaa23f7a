/*
 * Plays elevator rides between two rooms on simulated frames and checks what the passengers are
 * told, how the doors stand and which phase the map reports. A registered template builds the two
 * cars, and both rooms have to exist before the cars that join them. Passengers queue on the map
 * with callbacks that write to a shared log and answer through tweens, so a ride goes forward as
 * Run steps the world. Elapsed time adds up from one Run to the next within a test, so changing a
 * duration or a step shifts the checks after it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/tween.h"
#include "engine/scene/scene.h"
#include "foundation/core/spawn.h"
#include "map/elevator_controller.h"
#include "map/map_manager.h"
#include "map/map_walker_npc.h"
#include "map/room_map.h"

namespace {

using marlow::ElevatorController;
using marlow::ElevatorRidePhase;
using marlow::RoomMap;
namespace tween = engine::tween;

// The key under which the car is registered and spawned; the rebuild test spawns it again to get a
// pooled car back.
constexpr const char* CarPath = "Test/Elevator";
// Local x of the doors at rest. The template sets exactly these values and Shut compares with them
// exactly.
constexpr float ClosedLeftX = -0.2f, ClosedRightX = 0.2f;

class MapUnderTest : public marlow::MapManager {
public:
    // Puts a room straight into the inherited list, so a test can lay out a shaft by hand instead
    // of having a map built.
    void AddRoom(RoomMap& room) { currRoomMaps.emplace_back(&room); }
};

// Two cars, one in each room of a shaft, with the template's timings: 0.35 s doors, 0.85 s a floor, 0.12 s settle.
class Elevator : public ::testing::Test {
protected:
    // The callback runs when a car is built, not here. It fills in the references a car needs: two
    // doors, a stand point half a unit deep and three direction models.
    static void RegisterTemplates() {
        engine::World::RegisterTemplate(CarPath, [](engine::Node& root) {
            auto& car = root.Add<ElevatorController>();
            car.leftDoor = engine::Ref<engine::Node>(root.AddChild("LeftDoor"));
            car.leftDoor->SetLocalPosition({ClosedLeftX, 0, 0});
            car.rightDoor = engine::Ref<engine::Node>(root.AddChild("RightDoor"));
            car.rightDoor->SetLocalPosition({ClosedRightX, 0, 0});
            car.unitStandInsideElevator = engine::Ref<engine::Node>(root.AddChild("Stand"));
            car.unitStandInsideElevator->SetLocalPosition({0, 0, 0.5f});
            // The model test looks these three nodes up by name, so the names have to match its
            // table.
            car.modelUpOnly = engine::Ref<engine::Node>(root.AddChild("Up"));
            car.modelDownOnly = engine::Ref<engine::Node>(root.AddChild("Down"));
            car.modelBothWays = engine::Ref<engine::Node>(root.AddChild("Both"));
        });
    }
    // Registered for each test, before the members below build from them.
    const bool templatesRegistered_ = (RegisterTemplates(), true);

    // Declaration order matters from here on, since members are initialised in this order: the map
    // needs the world, Room adds to the map, and Car uses both low and high whichever room owns
    // it.
    engine::World world;
    MapUnderTest& map = world.ActiveScene().CreateNode("Map").Add<MapUnderTest>();
    RoomMap& low = Room(1, 0);
    RoomMap& high = Room(2, 3);
    ElevatorController& lowCar = Car(low, high);
    ElevatorController& highCar = Car(high, low);
    std::vector<std::string> log;
    int resets = 0;

    void SetUp() override {
        // Subscribed after the rooms and cars are set up, so the count covers what the test itself
        // causes.
        map.OnElevatorRideStateReset.Add([this] { ++resets; });
    }

    // Height follows the row at 2 units a row, so low (row 0) stands at y 0 and high (row 3) at y
    // 6.
    RoomMap& Room(int id, int row) {
        auto& room = world.ActiveScene().CreateNode("Room").Add<RoomMap>();
        room.SetLayoutRoomId(id);
        room.SetGridData(row, 0, 0);
        room.GetNode().SetWorldPosition({0, 2.0f * static_cast<float>(row), 0});
        map.AddRoom(room);
        return room;
    }
    // Spawns the car under its owner's node. Both cars are given the pair in the same order, low
    // then high, and differ in the owner alone.
    ElevatorController& Car(RoomMap& owner, RoomMap& other) {
        engine::Node* node = marlow::Spawn(CarPath, owner.GetNode().WorldPosition(), &owner.GetNode());
        marlow::ElevatorDirectionMap none;
        map.TryInitElevator(node, &low, &high, &owner, none, 0);
        (void)other;
        return *node->Get<ElevatorController>();
    }
    // Steps whole frames at 60 a second. The cast truncates, so the added 0.5 rounds to the
    // nearest frame: 0.12 s is 7.2 frames and runs 7.
    void Run(double seconds) {
        for (int frames = static_cast<int>(seconds * 60 + 0.5); frames > 0; --frames)
            world.Frame(1.0 / 60, false);
    }
    // Both doors must be more than 0.2 past their closed place: left below -0.4, right above 0.4.
    // Doors on their way can be neither Open nor Shut.
    static bool Open(const ElevatorController& car) {
        return car.leftDoor->LocalPosition().x < ClosedLeftX - 0.2f &&
               car.rightDoor->LocalPosition().x > ClosedRightX + 0.2f;
    }
    // Exact equality on purpose: a finished or cancelled close has to put the doors back on the
    // closed position, not merely near it.
    static bool Shut(const ElevatorController& car) {
        return car.leftDoor->LocalPosition().x == ClosedLeftX && car.rightDoor->LocalPosition().x == ClosedRightX;
    }

    // A passenger that takes `walkSeconds` to walk in and `exitSeconds` to walk out, logging what it is told.
    bool Passenger(const std::string& name, float walkSeconds, float exitSeconds, int floorSteps = 1) {
        // Returns whether the map took the passenger. The ride waits for the done callbacks, so
        // the given seconds decide how long it is held up.
        return map.TryPlayElevatorRide(
            &low, &high, &high, &low, floorSteps,
            [this, name, walkSeconds](std::function<void()> done) {
                log.push_back(name + " walks in");
                tween::DelayedCall(walkSeconds, std::move(done));
            },
            [this, name](float seconds, std::function<void()> done) {
                // Logs the ride time in rounded hundredths of a second, so 0.85 s reads 85 and
                // three floors, 2.55 s, read 255.
                log.push_back(name + " rides " + std::to_string(static_cast<int>(seconds * 100 + 0.5f)));
                // With no time left to ride, done runs inside this call, and the passenger can go
                // on without waiting for a frame.
                if (seconds <= 0)
                    done();
                else
                    tween::DelayedCall(seconds, std::move(done));
            },
            [this, name, exitSeconds] {
                log.push_back(name + " walks out");
                // Walking out takes time, and the map is told once it is over. That notice is what
                // lets the destination doors close.
                tween::DelayedCall(exitSeconds, [this, name] {
                    log.push_back(name + " is out");
                    map.ElevatorNotifyUnitExitedToRoom(&high);
                });
            });
    }
};

TEST_F(Elevator, ASquadOpensRidesAndLeavesTogetherAndTheDoorsCloseBehindTheLast) {
    ASSERT_TRUE(Passenger("a", 0.2f, 0.1f));
    ASSERT_TRUE(Passenger("b", 0.3f, 0.2f));
    ASSERT_TRUE(Passenger("c", 0.1f, 0.6f));
    EXPECT_TRUE(map.IsElevatorRideBusy());
    // The phase reads Riding as soon as the ride is accepted, while the first doors are still
    // opening.
    EXPECT_EQ(map.ElevatorPhase(), ElevatorRidePhase::Riding);
    EXPECT_TRUE(map.RoomParticipatesInActiveElevatorRide(&low));

    Run(0.3);
    EXPECT_TRUE(log.empty()) << "nobody walks in before the doors have opened";
    Run(0.1);
    EXPECT_TRUE(Open(lowCar));
    EXPECT_EQ(log, (std::vector<std::string>{"a walks in", "b walks in", "c walks in"}));

    // The slowest takes 0.3 s, then 0.12 s settle and 0.35 s of closing doors before anyone rides.
    Run(0.6);
    // About 1.0 s in. Doors open at 0.35, the slowest is inside at 0.65, the pause ends at 0.77
    // and the doors are shut at 1.12, so no ride has been logged yet.
    EXPECT_EQ(log.size(), 3u);
    Run(0.25);
    EXPECT_TRUE(Shut(lowCar));
    EXPECT_EQ(std::vector(log.begin() + 3, log.end()),
              (std::vector<std::string>{"a rides 85", "b rides 85", "c rides 85"}));

    // The ride ends after 0.85 s: everyone steps out as the destination doors start to open.
    Run(0.9);
    EXPECT_EQ(map.ElevatorPhase(), ElevatorRidePhase::DestinationOpen);
    // At least nine rather than exactly nine: the ride ended near 1.97 s and it is now about 2.15
    // s, so a, with its 0.1 s exit, may have logged that it is out.
    ASSERT_GE(log.size(), 9u);
    EXPECT_EQ(std::vector(log.begin() + 6, log.begin() + 9),
              (std::vector<std::string>{"a walks out", "b walks out", "c walks out"}));
    Run(0.35);
    EXPECT_TRUE(Open(highCar));
    EXPECT_EQ(map.ElevatorPhase(), ElevatorRidePhase::DestinationOpen) << "c is still inside";
    // c needs 0.6 s from about 1.97 s and is out near 2.57 s. At 2.8 s the doors are closing, and
    // by 3.2 s they are shut.
    Run(0.3);
    EXPECT_EQ(map.ElevatorPhase(), ElevatorRidePhase::Closing);
    EXPECT_EQ(resets, 0);
    Run(0.4);
    EXPECT_TRUE(Shut(highCar));
    EXPECT_FALSE(map.IsElevatorRideBusy());
    EXPECT_EQ(map.ElevatorPhase(), ElevatorRidePhase::Idle);
    EXPECT_EQ(resets, 1);
}

TEST_F(Elevator, LatePassengersRideTheWholeTimeOrStepStraightOutAndTheDoorsWaitForThem) {
    ASSERT_TRUE(Passenger("a", 0.1f, 1.0f, 3));
    Run(0.5);
    // The walk-ins have been taken: b walks in on its own and rides the whole three floors.
    ASSERT_TRUE(Passenger("b", 0.1f, 1.0f, 3));
    // The separate walk-in queue is already closed at this point, although TryPlayElevatorRide has
    // just taken b into the same ride.
    EXPECT_FALSE(map.TryEnqueueElevatorPassengerIfWalkInOpen(&low, &high, nullptr, nullptr, nullptr));
    Run(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"a walks in", "b walks in", "a rides 255", "b rides 255"}));

    // Reaches about 4.1 s. The three floors are over, but a and b need a full second to walk out,
    // which keeps the destination doors open.
    Run(2.6);
    ASSERT_EQ(map.ElevatorPhase(), ElevatorRidePhase::DestinationOpen);
    // c arrives while the destination doors are open: it is there at once and walks out.
    ASSERT_TRUE(Passenger("c", 0.1f, 1.0f));
    EXPECT_EQ(log.back(), "c walks out");
    Run(0.5);
    EXPECT_EQ(map.ElevatorPhase(), ElevatorRidePhase::DestinationOpen) << "waiting for c";
    Run(1.0);
    // c is out near 5.1 s and it is now about 5.6 s, so the phase may be Closing or already Idle;
    // the check accepts either.
    EXPECT_NE(map.ElevatorPhase(), ElevatorRidePhase::DestinationOpen);
    Run(0.5);
    EXPECT_FALSE(map.IsElevatorRideBusy());
    EXPECT_EQ(resets, 1);
}

TEST_F(Elevator, RidesThatCannotRunAreRefusedAndChangeNothing) {
    auto& other = Room(3, 5);
    // The empty callbacks also prove that a refused ride calls none of them, since calling an
    // empty std::function throws.
    EXPECT_FALSE(map.TryPlayElevatorRide(&low, &other, nullptr, nullptr, nullptr)) << "no car serves that pair";
    EXPECT_FALSE(map.TryPlayElevatorRide(nullptr, &high, nullptr, nullptr, nullptr));
    EXPECT_FALSE(map.IsElevatorRideBusy());

    // Stretches the closing at the destination to 5 s. It starts by about 2 s and ends by about 7
    // s, so the check at 3 s falls inside it and the one at 7.5 s after it.
    highCar.doorCloseDuration = 5;
    ASSERT_TRUE(Passenger("a", 0, 0));
    // The same cars, the other way: not this ride.
    EXPECT_FALSE(map.TryPlayElevatorRide(&high, &low, nullptr, nullptr, nullptr));
    Run(3);
    ASSERT_EQ(map.ElevatorPhase(), ElevatorRidePhase::Closing);
    EXPECT_FALSE(Passenger("late", 0, 0)) << "the doors are closing";
    Run(4.5);
    EXPECT_TRUE(Passenger("next", 0, 0)) << "a new ride once the last has ended";
}

TEST_F(Elevator, CancellingMidRideSnapsEveryDoorShutAndResetsOnce) {
    ASSERT_TRUE(Passenger("a", 5, 0));
    Run(0.2);
    EXPECT_FALSE(Shut(lowCar)) << "half open";
    map.CancelActiveElevatorRideForInterruptedMovement();
    EXPECT_TRUE(Shut(lowCar));
    EXPECT_TRUE(Shut(highCar));
    EXPECT_FALSE(map.IsElevatorRideBusy());
    EXPECT_EQ(resets, 1);
    // Longer than the 5 s walk and the rest of the ride together, so a step left running after the
    // cancel would show up in the log.
    Run(8);
    EXPECT_TRUE(log.empty()) << "the stopped ride goes no further";
    EXPECT_EQ(resets, 1);
}

TEST_F(Elevator, APassengerHeldOnlyByItsRideHearsTheCancelBeforeItIsLetGo) {
    // As a squad's crossing: once queued, the ride's callbacks are its only owners.
    auto passenger = std::make_shared<int>(0);
    // A weak pointer watches the passenger without keeping it alive, so it expires when the last
    // callback holding a copy is destroyed.
    const std::weak_ptr<int> alive = passenger;
    ASSERT_TRUE(map.TryPlayElevatorRide(
        &low, &high, &high, &low, 1, [passenger](std::function<void()> done) { done(); },
        [passenger](float, std::function<void()> done) { done(); }, [passenger] {}));
    bool heardAlive = false;
    // Records whether the passenger still exists at the moment the reset is raised. The callbacks
    // must therefore be released after the event, not before it.
    map.OnElevatorRideStateReset.Add([alive, &heardAlive] { heardAlive = !alive.expired(); });
    passenger.reset();
    Run(0.1);
    ASSERT_FALSE(alive.expired()) << "waiting for the doors to open";
    map.CancelActiveElevatorRideForInterruptedMovement();
    EXPECT_TRUE(heardAlive) << "a passenger dropped before the reset never finishes its crossing";
    EXPECT_TRUE(alive.expired()) << "and it is let go afterwards";
}

TEST_F(Elevator, APooledCarForgetsItsRoomsAndShutsItsDoorsWhenTheMapIsRebuilt) {
    ASSERT_TRUE(Passenger("a", 5, 0));
    Run(0.2);
    ASSERT_FALSE(Shut(lowCar));
    // lowCar stays usable as a reference below because its node goes back to the pool and is not
    // destroyed.
    map.ResetElevatorStateForMapRebuild();
    EXPECT_TRUE(map.Elevators().empty());
    EXPECT_FALSE(map.IsElevatorRideBusy());
    EXPECT_EQ(resets, 0) << "a rebuild raises no reset";

    // The pool hands the same car out for the next map.
    engine::Node* again = marlow::Spawn(CarPath, glm::vec3(0));
    ASSERT_EQ(again, &lowCar.GetNode());
    EXPECT_EQ(lowCar.RoomPairCount(), 0u);
    EXPECT_EQ(lowCar.OwnerRoom(), nullptr);
    EXPECT_TRUE(Shut(lowCar));
    EXPECT_EQ(map.Elevators().size(), 1u) << "enabled again, registered again";
    // Being registered is not enough to be found: the car has lost its room pair, so a lookup for
    // its former rooms gives null.
    EXPECT_EQ(map.FindElevatorForOwner(&low, &low, &high), nullptr);
}

TEST_F(Elevator, TheCarShowsTheModelForItsDirections) {
    struct Case {
        bool up, down;
        const char* shown;
    };
    // A car with neither direction shows the both-ways model, the same as one with both.
    for (const Case& c :
         {Case{true, true, "Both"}, Case{true, false, "Up"}, Case{false, true, "Down"}, Case{false, false, "Both"}}) {
        lowCar.ApplyDirectionModels(c.up, c.down);
        for (const char* model : {"Up", "Down", "Both"})
            EXPECT_EQ(lowCar.GetNode().Find(model)->ActiveSelf(), std::string(model) == c.shown)
                << c.up << c.down << " " << model;
    }
    // Without the both-ways model, a car that goes both ways falls back to up-only.
    lowCar.modelBothWays->Destroy();
    world.Frame(1.0 / 60, false);
    lowCar.ApplyDirectionModels(true, true);
    EXPECT_TRUE(lowCar.GetNode().Find("Up")->ActiveSelf());
    EXPECT_FALSE(lowCar.GetNode().Find("Down")->ActiveSelf());
}

TEST_F(Elevator, TheRideEstimateAddsDoorsWalksAndFloors) {
    float seconds = 0;
    // Two units from the stand point, which at speed 4 makes the 0.5 s walk in. gateB is the stand
    // point itself, so walking out adds nothing.
    const glm::vec3 gateA = lowCar.unitStandInsideElevator->WorldPosition() + glm::vec3(2, 0, 0);
    const glm::vec3 gateB = highCar.unitStandInsideElevator->WorldPosition();
    ASSERT_TRUE(map.TryEstimateElevatorRideExtraDuration(&low, &high, &high, &low, 3, gateA, gateB, 4, seconds));
    // 0.35 open + 2/4 walk in + 0.12 settle + 0.35 close + 3 x 0.85 ride + 0.35 open; the exit is the stand point.
    EXPECT_NEAR(seconds, 0.35f + 0.5f + 0.12f + 0.35f + 2.55f + 0.35f, 1e-4f);
    EXPECT_FALSE(map.TryEstimateElevatorRideExtraDuration(&low, &low, nullptr, nullptr, 1, gateA, gateB, 4, seconds));

    glm::vec3 stand;
    // The first room picks the car: asked from high, the answer is the stand point of the car in
    // high.
    EXPECT_TRUE(map.TryGetElevatorInteriorStandWorldPosition(&high, &low, stand));
    EXPECT_EQ(stand, gateB);
    EXPECT_TRUE(map.CanPlayElevatorEnterVisual(&low, &high));
}

TEST_F(Elevator, ACharacterStepsIntoTheCarWhileItsDoorsStandOpen) {
    auto& npc = world.ActiveScene().CreateNode("Survivor").Add<marlow::NpcUnit>();
    npc.GetNode().SetWorldPosition(lowCar.unitStandInsideElevator->WorldPosition() + glm::vec3(2, 0, 0));
    bool done = false;
    map.PlayElevatorEnterVisualForNpc(&low, &high, &npc, 4, [&] { done = true; });
    Run(0.4);
    EXPECT_TRUE(Open(lowCar));
    // The doors took 0.35 s of the 0.4, so the walk has just begun. It goes towards smaller x,
    // hence the facing of -1 below, and the depth returns to 0 at its end.
    EXPECT_EQ(npc.MapMoveDepth(), 1) << "walking in";
    EXPECT_EQ(npc.ReadFacingFromTransform(), -1);
    // 2 units at 4 a second, the settle pause and the closing doors.
    Run(0.5 + 0.12 + 0.35);
    EXPECT_TRUE(done);
    EXPECT_TRUE(Shut(lowCar));
    EXPECT_EQ(npc.MapMoveDepth(), 0);
    EXPECT_LT(glm::length(npc.GetNode().WorldPosition() - lowCar.unitStandInsideElevator->WorldPosition()), 1e-3f);

    bool alone = false;
    // The same room twice has no car, so the callback must run inside the call; no frame is
    // stepped before the check.
    map.PlayElevatorEnterVisualForNpc(&low, &low, &npc, 4, [&] { alone = true; });
    EXPECT_TRUE(alone) << "no car serves the pair: done at once";
}

} // namespace
