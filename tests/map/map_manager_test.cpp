/*
 * Checks the map's position arithmetic, its room lookups and the rule that ends a slice of the
 * room loop, all without running a map build. The fixture creates rooms as scene nodes, gives them
 * a layout id and a grid span, and hands them to the map, which the lookups then search. Each test
 * gets a fresh world, so rooms and spacing settings do not carry over.
 */
#include <gtest/gtest.h>

#include "engine/scene/scene.h"
#include "map/map_manager.h"
#include "map/room_map.h"

namespace {

// The build is what fills the room list; tests put rooms there themselves.
class MapUnderTest : public marlow::MapManager {
public:
    void AddRoom(marlow::RoomMap& room) { currRoomMaps.emplace_back(&room); }
};

class Map : public ::testing::Test {
protected:
    engine::World world;
    MapUnderTest& map = world.ActiveScene().CreateNode("Map").Add<MapUnderTest>();

    marlow::RoomMap& Room(int layoutId, int row, int minCol, int maxCol) {
        auto& room = world.ActiveScene().CreateNode("Room").Add<marlow::RoomMap>();
        room.SetLayoutRoomId(layoutId);
        room.SetGridData(row, minCol, maxCol);
        map.AddRoom(room);
        return room;
    }
};

TEST_F(Map, CellsAndRoomsSitOnTheGridWithTheGapOnlyWhenSpacingIsLoose) {
    map.cellWidth = 1;
    map.cellHeight = 2;
    map.roomSpawnOffset = {10, 20, 3};
    map.roomCellGap = {0.5f, 1};
    marlow::RoomDef evenSpan{.Id = 1, .Row = 1, .StartCol = 2, .Span = 2};

    map.roomTightGridSpacing = true;
    EXPECT_EQ(map.GetCellWorldCenter(2, 1), glm::vec3(12, 22, 3));
    // An even span puts the room on the border between its two middle cells.
    EXPECT_EQ(map.GetWordSpaceRoom(evenSpan, map.roomSpawnOffset), glm::vec3(12.5f, 22, 3));

    map.roomTightGridSpacing = false;
    // Loose spacing adds the gap to the pitch: 1 + 0.5 = 1.5 across and 2 + 1 = 3 up, so cell (2,
    // 1) lies at 10 + 2 * 1.5 = 13 and 20 + 3 = 23.
    EXPECT_EQ(map.GetCellWorldCenter(2, 1), glm::vec3(13, 23, 3));
    // The offset passed in is used in place of the map's own: the middle of the span, column 2.5,
    // lands at 2.5 * 1.5 = 3.75.
    EXPECT_EQ(map.GetWordSpaceRoom(evenSpan, {0, 0, 0}), glm::vec3(3.75f, 3, 0));
}

TEST_F(Map, RoomsAreFoundByCellAndByLayoutIdAndDestroyedRoomsAreSkipped) {
    auto& wide = Room(7, 0, 0, 2);
    auto& upper = Room(8, 1, 1, 2);
    EXPECT_EQ(map.FindRoomAt(2, 0), &wide);
    EXPECT_EQ(map.FindRoomAt(1, 1), &upper);
    EXPECT_EQ(map.FindRoomAt(0, 1), nullptr);
    EXPECT_EQ(map.FindRoomByLayoutId(8), &upper);

    upper.GetNode().Destroy();
    world.Frame(1.0 / 60, false);
    EXPECT_EQ(map.FindRoomByLayoutId(8), nullptr);
    EXPECT_EQ(map.FindRoomAt(1, 1), nullptr);
}

TEST_F(Map, TheRoomLoopEndsASliceOnlyWhenSpreadingAndOnAMultipleOfTheRoomCount) {
    struct Case {
        int roomsPerYield;
        float maxMs;
        int processed;
        bool yields;
    };
    // A time limit of 0 does not end a slice by itself: 4 rooms at 3 per yield go on, since 4 is
    // no multiple of 3.
    const Case cases[] = {
        {0, 1000, 3, false},                                        // not spreading: never, whatever the time budget
        {1, 0, 1, true},     {1, 0, 0, false},                      // nothing processed never ends a slice by count
        {3, 0, 6, true},     {3, 0, 4, false}, {3, 1e6f, 4, false}, // the time budget is far from spent
    };
    for (const auto& c : cases) {
        map.BeginSetupMapSpread(c.roomsPerYield, c.maxMs);
        EXPECT_EQ(map.ShouldYieldSetupMapSlice(c.processed), c.yields)
            << c.roomsPerYield << " per yield, " << c.processed << " processed";
    }
}

} // namespace
