// The map's rooms between two maps: what the teardown sends back to the pools, and the pieces that follow the lifts a
// room holds (its heal-stop look, its elevator-style exit door).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene.h"
#include "foundation/core/pool_manager.h"
#include "foundation/core/spawn.h"
#include "map/elevator_controller.h"
#include "map/map_manager.h"
#include "map/room_map.h"

namespace {

using marlow::ElevatorController;
using marlow::RoomMap;

constexpr const char* CarPath = "Test/Lifecycle/Car";
constexpr const char* PropPath = "Test/Lifecycle/Prop";

class MapUnderTest : public marlow::MapManager {
public:
    void AddRoom(RoomMap& room) { currRoomMaps.emplace_back(&room); }
    void SetSeed(int seed) { _mapLayoutSeed = seed; }
};

class MapLifecycle : public ::testing::Test {
protected:
    static void RegisterTemplates() {
        engine::World::RegisterTemplate(CarPath, [](engine::Node& root) { root.Add<ElevatorController>(); });
        engine::World::RegisterTemplate(PropPath, [](engine::Node&) {});
    }
    // Registered for each test, before the members below build from them.
    const bool templatesRegistered_ = (RegisterTemplates(), true);

    // A room of two cells on row 0, its box 2 x 2.
    RoomMap& Room(int id, int minCol) {
        auto& room = world.ActiveScene().CreateNode("Room").Add<RoomMap>();
        room.SetLayoutRoomId(id);
        room.InitFromAuthoredPrefab(false, 2, 2, 0, false);
        room.SetGridData(0, minCol, minCol + 1);
        map.AddRoom(room);
        return room;
    }
    ElevatorController& Car(RoomMap& owner, RoomMap& other, int column) {
        engine::Node* node = marlow::Spawn(CarPath, owner.GetNode().WorldPosition(), &owner.GetNode());
        map.TryInitElevator(node, &owner, &other, &owner, {}, column);
        return *node->Get<ElevatorController>();
    }

    engine::World world;
    MapUnderTest& map = world.ActiveScene().CreateNode("Map").Add<MapUnderTest>();
};

TEST_F(MapLifecycle, TheTeardownSendsBackTheCarsAndTheFurnitureOfEveryRoom) {
    RoomMap& hall = Room(1, 0);
    RoomMap& stairs = Room(2, 2);
    ElevatorController& car = Car(hall, stairs, 0);
    engine::Node* prop = marlow::Spawn(PropPath, {0, 0, 0}, hall.EnsureDecorationRoot());
    ASSERT_TRUE(prop);
    ASSERT_EQ(map.Elevators().size(), 1u);
    ASSERT_TRUE(map.HasLiveElevatorAt(&hall, 0));

    map.TearDownMapForMainMenu();
    EXPECT_TRUE(map.Elevators().empty());
    EXPECT_FALSE(map.HasLiveElevatorAt(&hall, 0));
    EXPECT_FALSE(car.GetNode().ActiveSelf()) << "back in its pool";
    EXPECT_FALSE(prop->ActiveSelf()) << "back in its pool";
    EXPECT_TRUE(map.AllRoomMaps().empty());
}

TEST_F(MapLifecycle, AHealStopTakesTheLookOfTheLiftsAtItsEnds) {
    struct Case {
        std::vector<int> liftColumns;
        int variant;
    };
    for (const Case& c : {Case{{}, 0}, Case{{0}, 1}, Case{{1}, 2}, Case{{0, 1}, 3}}) {
        RoomMap& heal = Room(1, 0);
        RoomMap& above = Room(2, 2);
        heal.SetHealRoom(true);
        for (int column : c.liftColumns)
            Car(heal, above, column);
        EXPECT_EQ(map.ResolveHealRoomVisualVariantIndex(&heal), c.variant) << c.liftColumns.size();
        map.TearDownMapForMainMenu();
        world.Frame(1.0 / 60, false);
    }
}

TEST_F(MapLifecycle, AnElevatorStyleExitDoorKeepsClearOfTheRoomsOwnLift) {
    map.useExistDoorVerticalElevatorStylePrefab = true;
    map.existDoorDownPrefab = "Test/Lifecycle/ExitDown";
    RoomMap& above = Room(9, 4);
    std::string prefab;
    int column = -1;
    glm::vec3 local;
    glm::quat rotation;
    for (int lift : {0, 1}) {
        RoomMap& exit = Room(1 + lift, 0);
        Car(exit, above, lift);
        // Whichever cell the seed starts from, the door takes the one without the lift.
        for (int seed : {1, 2, 3, 4, 5, 6}) {
            map.SetSeed(seed);
            ASSERT_TRUE(map.TryPickExistDoorVerticalElevatorStyleAnchor(&exit, 4, prefab, column, local, rotation));
            EXPECT_EQ(column, 1 - lift) << seed;
            EXPECT_EQ(prefab, "Test/Lifecycle/ExitDown");
        }
    }
    // With a lift in each cell the door still finds a place, and the room's exit door asks the same question.
    RoomMap& crowded = Room(3, 0);
    Car(crowded, above, 0);
    Car(crowded, above, 1);
    EXPECT_TRUE(map.TryGetExistDoorVerticalElevatorStyle(&crowded, 4, prefab, local, rotation));
    EXPECT_FALSE(map.TryGetExistDoorVerticalElevatorStyle(&crowded, 1, prefab, local, rotation)) << "a side face";
}

} // namespace
