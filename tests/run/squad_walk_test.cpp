/*
 * Sends squads through the elevators of a run started from a chapter and checks rooms, doors,
 * visibility, room taps and the building's time. A test finds a fitting shaft on the built map,
 * places a squad in its lower room, orders a walk with MovePlayerInPath and steps frames until a
 * condition holds. The walk and the ride end at different moments, so the end of a floor change is
 * read from IsPlayerInMapMovement and IsElevatorRideBusy together. Rooms have to be quieted before
 * the squad sets off.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "combat/units/agent.h"
#include "map/ai/realtime_map_ai_manager.h"
#include "map/elevator_controller.h"
#include "run/building_clock.h"
#include "run_fixture.h"

namespace marlow {
namespace {

// A run in the real building, and its squads walking between floors through the building's elevators.
class FloorChange : public testing::RunFixture {
protected:
    FloorChange() {
        data->Energy = 100;
        run->PlayInternal(Context("Chapter_Apartment", std::make_shared<MapInfo>()));
    }

    // Two rooms on neighbouring floors of one shaft, each with the car that joins them, and another neighbour of
    // the lower one.
    bool FindShaft(RoomMap*& low, RoomMap*& high, RoomMap** beside = nullptr) const {
        // Takes the first fitting pair in map order. The upper room lies one row above the lower,
        // and each must own a car leading to the other, because the source and the destination
        // doors belong to different cars. When nothing fits, the output pointers stay as the
        // caller set them.
        for (const auto& room : map->AllRoomMaps())
            for (const auto& other : room->NeightBors()) {
                if (!other || other->Row != room->Row + 1 ||
                    !map->FindElevatorForOwner(room.Get(), room.Get(), other.Get()) ||
                    !map->FindElevatorForOwner(other.Get(), other.Get(), room.Get()))
                    continue;
                // Ends up as the last neighbour that is neither of the two rooms. Its row is not
                // looked at, so it may lie on the same floor or on another.
                RoomMap* third = nullptr;
                for (const auto& next : room->NeightBors())
                    if (next && next != other && next != room) third = next.Get();
                // A pair without a third neighbour is passed over only when the caller asked for
                // one.
                if (beside && !third) continue;
                low = room.Get();
                high = other.Get();
                if (beside) *beside = third;
                return true;
            }
        return false;
    }
    // A quiet room: the squad walks in and nothing there starts a fight.
    static void Quiet(RoomMap& room) {
        room.SetRoomEnemiesEncounterSuppressed(true);
        room.RoomRunRewards().clear();
    }
    // Puts the squad into the room without a walk: the room is marked as visited, becomes the
    // current one, and the team is then lined up.
    PlayerInstance& Squad(PlayerInstance* player, RoomMap& room) {
        player->AssignVisitedRoomMap(&room);
        player->SetCurrRoom(&room);
        player->UpdateTeamFormation(1);
        return *player;
    }
    // Builds a squad of one guard apart from the run's main player, so two squads can be under way
    // on the same map. Init comes before the unit is added, and the squad is placed last.
    PlayerInstance& SecondSquad(RoomMap& room) {
        engine::Node* node = PoolManager::Instance().Spawn(run->playerPrefab, {0, 0, 0});
        auto* player = node->Get<PlayerInstance>();
        player->Init();
        run->SpawnUnitForPlayer(player, "Agent_Guard", 1);
        return Squad(player, room);
    }
    // The left door slides towards smaller x, the right one towards larger x. Both must be more
    // than half-way: with a slide of 0.6, each has to have moved over 0.3.
    static bool Open(const ElevatorController& car) {
        return car.leftDoor->LocalPosition().x < car.LeftDoorClosedX() - car.doorOpenSlideX / 2 &&
               car.rightDoor->LocalPosition().x > car.RightDoorClosedX() + car.doorOpenSlideX / 2;
    }
    // Compares exactly, so the doors must come to rest on their closed positions and not merely
    // near them. Between this and Open lies a range where a car counts as neither.
    static bool Shut(const ElevatorController& car) {
        return car.leftDoor->LocalPosition().x == car.LeftDoorClosedX() &&
               car.rightDoor->LocalPosition().x == car.RightDoorClosedX();
    }
    // Steps frames until `done` holds, at most `seconds`; false when it never did.
    template <class Done>
    bool FramesUntil(Done done, double seconds = 15) {
        // The condition is tested before each frame and once more after the last, so 15 seconds
        // mean up to 900 frames and 901 tests. One that already holds steps no frame. Callers also
        // use the condition to record or count things, and up to the result it runs once per
        // frame.
        for (int frame = 0; frame < seconds * 60; ++frame) {
            if (done()) return true;
            world.Frame(1.0 / 60, false);
        }
        return done();
    }
};

TEST_F(FloorChange, ChangingFloorOpensTheDoorsWalksTheSquadInRidesStepsOutAndClosesTheDoors) {
    RoomMap *low = nullptr, *high = nullptr;
    ASSERT_TRUE(FindShaft(low, high)) << "the building has an elevator between two floors";
    PlayerInstance& main = Squad(run->MainPlayer(), *low);
    Quiet(*high);
    ElevatorController& source = *map->FindElevatorForOwner(low, low, high);
    ElevatorController& destination = *map->FindElevatorForOwner(high, high, low);
    auto* hero = dynamic_cast<Agent*>(main.Leader());
    ASSERT_NE(hero, nullptr);
    glm::vec3 insideSource;
    // Taken before the ride, as the fixed point the hero has to come within 0.05 of.
    ASSERT_TRUE(source.TryGetUnitStandInsideWorldPosition(insideSource));
    const int minutes = BuildingTimeRunState::CurrentMinutesOfDay();

    run->MovePlayerInPath(&main, {low, high}, high, false);
    // What a player sees, in the order it first happens.
    std::vector<std::string> seen;
    // Notes a label only the first time it holds, so the list gives the order of first sightings
    // however many frames each lasts. Two that first hold in the same frame are listed in the
    // order of the calls below.
    auto see = [&](bool happening, const char* what) {
        if (happening && std::find(seen.begin(), seen.end(), what) == seen.end()) seen.emplace_back(what);
    };
    const bool arrived = FramesUntil([&] {
        see(Open(source), "source doors open");
        see(glm::distance(hero->GetNode().WorldPosition(), insideSource) < 0.05f, "inside the car");
        // The source doors are shut before the walk too, so the hero has to be hidden as well for
        // this to mean the ride.
        see(Shut(source) && !hero->IsMapGameplayVisualVisible(), "riding unseen with the doors shut");
        // The squad walks out as the destination doors begin to open, without waiting for them.
        see(!Shut(destination), "destination doors opening");
        // The destination doors also start out shut. The new current room, the visible hero and
        // the finished ride tell the end apart from the beginning.
        see(hero->IsMapGameplayVisualVisible() && main.CurrRoom() == high && Shut(destination) &&
                !map->IsElevatorRideBusy(),
            "out, doors shut behind");
        return !run->IsPlayerInMapMovement(&main) && !map->IsElevatorRideBusy();
    });
    ASSERT_TRUE(arrived);
    EXPECT_EQ(seen,
              (std::vector<std::string>{"source doors open", "inside the car", "riding unseen with the doors shut",
                                        "destination doors opening", "out, doors shut behind"}));
    EXPECT_EQ(main.CurrRoom(), high);
    EXPECT_NEAR(hero->GetNode().WorldPosition().y, high->GetWorldFloorStandPoint(0, 0, true).y, 0.01f);
    EXPECT_TRUE(Shut(source));
    EXPECT_TRUE(run->CanMainPlayerTapRoom()) << "the squad stands in the room, free to go on";
    EXPECT_EQ(BuildingTimeRunState::CurrentMinutesOfDay(), minutes + 10) << "one segment, ten minutes";
}

// Taking turns, room taps wait for the squad's walk to hand the room back. A walk out of a car ends while its doors
// still close behind it, when the squad still counts as moving: the taps come back once they have closed.
TEST_F(FloorChange, TakingTurnsTheSquadOutOfTheCarMayGoOnOnceTheDoorsHaveClosed) {
    RealtimeMapAIManager* manager = RealtimeMapAIManager::Instance();
    ASSERT_NE(manager, nullptr);
    manager->DisableRealtime();
    RoomMap *low = nullptr, *high = nullptr;
    ASSERT_TRUE(FindShaft(low, high));
    PlayerInstance& main = Squad(run->MainPlayer(), *low);
    Quiet(*high);
    run->MovePlayerInPath(&main, {low, high}, high, false);
    // No frame has run since the order, so the taps must be withheld by the call itself.
    EXPECT_FALSE(run->CanMainPlayerTapRoom()) << "not while the squad walks";
    ASSERT_TRUE(FramesUntil([&] { return !run->IsPlayerInMapMovement(&main) && !map->IsElevatorRideBusy(); }));
    EXPECT_EQ(main.CurrRoom(), high);
    EXPECT_TRUE(run->CanMainPlayerTapRoom()) << "the squad stands in the room, free to go on";
    // The override was set on the shared manager instance, so it is lifted once the checks are
    // done.
    manager->ClearRealtimeOverride();
}

TEST_F(FloorChange, AMoveThroughTheRidingElevatorWaitsAndSetsOffOnceTheDoorsHaveClosed) {
    RoomMap *low = nullptr, *high = nullptr, *beside = nullptr;
    ASSERT_TRUE(FindShaft(low, high, &beside));
    for (RoomMap* room : {low, high, beside})
        Quiet(*room);
    PlayerInstance& main = Squad(run->MainPlayer(), *low);
    PlayerInstance& other = SecondSquad(*beside);
    run->MovePlayerInPath(&main, {low, high}, high, false);
    // The second order has to come while the ride is busy; otherwise the other squad could set off
    // at once and nothing would be held back.
    ASSERT_TRUE(FramesUntil([&] { return map->IsElevatorRideBusy(); }, 2));

    // The other squad would walk into the room the ride leaves from.
    run->MovePlayerInPath(&other, {beside, low}, low, false);
    EXPECT_TRUE(run->HasPendingMoveAfterElevator(&other));
    // A held move already counts as map movement although the squad stands idle, so waiting for
    // the movement to end covers the waiting time too.
    EXPECT_TRUE(run->IsPlayerInMapMovement(&other));
    EXPECT_EQ(other.CurrentStateCharacter, StateGroupUnit::Idle) << "it waits where it stands";

    // Stepping stops at the first frame on which the move is no longer held, so the next two
    // checks see the moment of release.
    ASSERT_TRUE(FramesUntil([&] { return !run->HasPendingMoveAfterElevator(&other); }));
    EXPECT_EQ(main.CurrRoom(), high) << "the ride ended first";
    EXPECT_FALSE(map->IsElevatorRideBusy());
    ASSERT_TRUE(FramesUntil([&] { return !run->IsPlayerInMapMovement(&other); }));
    EXPECT_EQ(other.CurrRoom(), low);
}

TEST_F(FloorChange, EveryCarStandsInItsRoomInFrontOfTheBackWall) {
    ASSERT_FALSE(map->Elevators().empty());
    for (const auto& car : map->Elevators()) {
        ASSERT_TRUE(car && car->OwnerRoom());
        // Depth grows from the room's node towards the back wall. The order checked is front,
        // doors, passenger, back wall.
        const float front = car->OwnerRoom()->GetNode().WorldPosition().z;
        const float backWall = car->OwnerRoom()->GetWorldFloorStandPoint(0, 0, false).z;
        glm::vec3 inside;
        ASSERT_TRUE(car->TryGetUnitStandInsideWorldPosition(inside));
        EXPECT_GT(*car->DoorsWorldZ(), front);
        EXPECT_GT(inside.z, *car->DoorsWorldZ()) << "the doors close in front of a passenger";
        EXPECT_LT(inside.z, backWall);
    }
}

TEST_F(FloorChange, AStraightShaftOverTwoFloorsIsOneRideOfTwiceTheTimeAndOneClockStep) {
    // Three rooms above one another whose cars line up: the middle floor is passed inside the car.
    RoomMap *low = nullptr, *middle = nullptr, *high = nullptr;
    // The test of `low` keeps the first shaft found while the loops run on. A null `up` makes the
    // innermost loop walk the room's own neighbours just to have a range; the condition then
    // rejects them all.
    for (const auto& room : map->AllRoomMaps())
        for (const auto& up : room->NeightBors())
            for (const auto& top : up ? up->NeightBors() : room->NeightBors())
                if (!low && up && top && up->Row == room->Row + 1 && top->Row == up->Row + 1 &&
                    map->FindElevatorForOwner(room.Get(), room.Get(), up.Get()) &&
                    run->IsAlignedElevatorShaft(up.Get(), room.Get(), top.Get())) {
                    low = room.Get();
                    middle = up.Get();
                    high = top.Get();
                }
    ASSERT_NE(low, nullptr) << "the building has a straight shaft over three floors";
    for (RoomMap* room : {low, middle, high})
        Quiet(*room);
    PlayerInstance& main = Squad(run->MainPlayer(), *low);
    UnitBase* hero = main.Leader();
    // The time for one floor, read from the lowest car. The ride over two floors should take twice
    // that.
    const float floorSeconds = map->FindElevatorForOwner(low, low, middle)->RideDuration();
    const int minutes = BuildingTimeRunState::CurrentMinutesOfDay();

    run->MovePlayerInPath(&main, {low, middle, high}, high, false);
    int hiddenFrames = 0;
    ASSERT_TRUE(FramesUntil([&] {
        // The hero is unseen only while riding, so hidden frames measure the ride. At 1.5 s a
        // floor, 180 hidden frames would be expected, give or take six for the tolerance of 0.1 s.
        if (!hero->IsMapGameplayVisualVisible()) ++hiddenFrames;
        return !run->IsPlayerInMapMovement(&main) && !map->IsElevatorRideBusy();
    }));
    EXPECT_EQ(main.CurrRoom(), high);
    EXPECT_TRUE(main.IsVisitedNodeMap(middle)) << "the floor passed on the way counts as visited";
    EXPECT_NEAR(hiddenFrames / 60.0, 2 * floorSeconds, 0.1);
    // Both floors form one segment, so the clock moves by ten minutes and not twenty.
    EXPECT_EQ(BuildingTimeRunState::CurrentMinutesOfDay(), minutes + 10);
}

TEST_F(FloorChange, ASquadStoppedOnAnInstantPathStandsInItsRoomAgainIdle) {
    PlayerInstance& main = *run->MainPlayer();
    RoomMap& room = *main.CurrRoom();
    auto* hero = dynamic_cast<Agent*>(main.Leader());
    ASSERT_NE(hero, nullptr);
    // Sets the hero 9 units aside and marks it as moving, as if the walk had been cut off midway.
    hero->GetNode().SetWorldPosition(room.GetNode().WorldPosition() + glm::vec3(9, 0, 0));
    hero->NotifyExploreMoveBegin(room.GetNode().WorldPosition());
    run->SettleSquadInRoomAfterBuildingTimeMilestoneInstant(&main, &room);
    EXPECT_FALSE(hero->IsMapExploreMoving());
    // Half the room's width is allowed because the hero's place in the formation need not be the
    // centre.
    EXPECT_NEAR(hero->GetNode().WorldPosition().x, room.GetCenterFloorStandPoint().x, room.OuterWidthX / 2);
    // Without a room the call only has to return; nothing is checked after it.
    run->SettleSquadInRoomAfterBuildingTimeMilestoneInstant(&main, nullptr);
}

TEST_F(FloorChange, ASquadMemberLostInsideTheCarStillLetsTheRideEndAndTheDoorsClose) {
    RoomMap *low = nullptr, *high = nullptr;
    ASSERT_TRUE(FindShaft(low, high));
    Quiet(*high);
    PlayerInstance& main = Squad(run->MainPlayer(), *low);
    UnitBase* hero = main.Leader();
    // Lets the test see that the unit is really gone. The raw pointer may be used only up to
    // Destroy, which is why the second wait does not touch it.
    engine::Ref<UnitBase> heroRef(hero);
    run->MovePlayerInPath(&main, {low, high}, high, false);
    // Waits for the riding phase and a hidden hero, so the unit is lost inside the car and not
    // while still walking in.
    ASSERT_TRUE(FramesUntil(
        [&] { return map->ElevatorPhase() == ElevatorRidePhase::Riding && !hero->IsMapGameplayVisualVisible(); }, 5));
    hero->GetNode().Destroy();
    ASSERT_TRUE(FramesUntil([&] { return !map->IsElevatorRideBusy() && !run->IsPlayerInMapMovement(&main); }, 5));
    EXPECT_FALSE(heroRef);
    EXPECT_TRUE(Shut(*map->FindElevatorForOwner(high, high, low)));
}

} // namespace
} // namespace marlow
