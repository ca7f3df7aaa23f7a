/*
 * Builds small room graphs from cell links and checks the neighbour lists, path search, move
 * rules, distances and position lookup that rest on them. A test places its rooms, adds links
 * between cells, and then builds, which turns the links into neighbours; links added later have no
 * effect until another build. Visited rooms are recorded on the character, so the same graph can
 * give different paths as a test goes on. Path search and the check for a single move apply
 * different rules, and the tests cover them separately.
 */
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/scene/scene.h"
#include "map/map_manager.h"
#include "map/room_map.h"
#include "run/player_instance.h"

namespace {

using marlow::CellConnection;
using marlow::RoomMap;

class MapUnderTest : public marlow::MapManager {
public:
    void AddRoom(RoomMap& room) { currRoomMaps.emplace_back(&room); }
};

class Walker : public marlow::PlayerInstance {
public:
    // Puts the character in a room without a move. Checks that take no starting room, such as
    // CanMoveToNode, depend on this.
    void StandIn(RoomMap* room) { currRoom = engine::Ref<RoomMap>(room); }
};

// Rooms on a grid of one-cell columns, 2 world units a row, linked by the layout's cell links.
class RoomGraph : public ::testing::Test {
protected:
    engine::World world;
    // Members are initialised in order of declaration, so the world has to stay above the map and
    // the character made from it.
    MapUnderTest& map = world.ActiveScene().CreateNode("Map").Add<MapUnderTest>();
    Walker& player = world.ActiveScene().CreateNode("Player").Add<Walker>();
    std::vector<CellConnection> links;

    RoomMap& Room(int id, int row, int minCol, int maxCol) {
        auto& room = world.ActiveScene().CreateNode("Room" + std::to_string(id)).Add<RoomMap>();
        room.SetLayoutRoomId(id);
        room.SetGridData(row, minCol, maxCol);
        // The room stands at the middle of its columns: columns 0 to 1 give x = 0.5.
        room.GetNode().SetWorldPosition({static_cast<float>(minCol + maxCol) / 2, 2.0f * static_cast<float>(row), 0});
        map.AddRoom(room);
        return room;
    }
    void Link(int fromCol, int fromRow, int toCol, int toRow) { links.push_back({fromCol, fromRow, toCol, toRow}); }
    // The order shows in the neighbour lists: direct links come first and the pairs joined along a
    // shaft are appended after them. Path search breaks ties by that order.
    void Build() {
        map.AppendBaseNeighborRoomMaps(links);
        map.RebuildVerticalBaseAdjacency(links);
        map.AppendInterconnectedNeighborRoomMaps(links);
    }
    void Visit(std::initializer_list<RoomMap*> rooms) {
        for (RoomMap* room : rooms)
            player.AssignVisitedRoomMap(room);
    }
    static std::vector<int> Ids(const std::vector<RoomMap*>& path) {
        std::vector<int> ids;
        for (RoomMap* room : path)
            ids.push_back(room->LayoutRoomId);
        return ids;
    }
    static std::vector<int> NeighborIds(RoomMap& room) {
        std::vector<int> ids;
        for (const auto& ref : room.NeightBors())
            ids.push_back(ref->LayoutRoomId);
        return ids;
    }
};

TEST_F(RoomGraph, BaseLinksKeepRepeatsWhileShaftChainsJoinEveryPairOnce) {
    auto& ground = Room(1, 0, 0, 1);
    auto& first = Room(2, 1, 0, 0);
    auto& second = Room(3, 2, 0, 0);
    Link(0, 0, 1, 0); // inside one room: it becomes its own neighbour
    Link(0, 0, 0, 1);
    Link(0, 0, 0, 1); // a repeated link gives a second entry on both sides
    Link(0, 1, 0, 2);
    Build();

    // The link inside the room adds 1 on both of its sides, the repeated link adds 2 twice, and
    // the shaft chain adds the missing 3 once.
    EXPECT_EQ(NeighborIds(ground), (std::vector<int>{1, 1, 2, 2, 3}));
    EXPECT_EQ(NeighborIds(first), (std::vector<int>{1, 1, 3}));
    // Room 2 comes from the direct link, room 1 from the chain.
    EXPECT_EQ(NeighborIds(second), (std::vector<int>{2, 1}));
    // Each entry holds the column and the two layout ids. Repeated links stay, and the sideways
    // link inside the ground room is left out.
    EXPECT_EQ(map.CollectVerticalShaftRoomLinks(links),
              (std::vector<marlow::RoomShaftLink>{{0, 1, 2}, {0, 1, 2}, {0, 2, 3}}));

    // This adjacency goes floor by floor: the way from the ground room to room 3 leads over room
    // 2, although the neighbour lists join the two ends directly.
    auto shaft = map.BuildVerticalShaftAdjacencyInColumn(0, links);
    EXPECT_EQ(marlow::MapManager::NextRoomOnVerticalShaftPath(&ground, &second, &shaft), &first);
    EXPECT_EQ(marlow::MapManager::NextRoomOnVerticalShaftPath(&second, &ground, &shaft), &first);
    // No next room is the answer both when already there and when no adjacency is given.
    EXPECT_EQ(marlow::MapManager::NextRoomOnVerticalShaftPath(&ground, &ground, &shaft), nullptr);
    EXPECT_EQ(marlow::MapManager::NextRoomOnVerticalShaftPath(&ground, &second, nullptr), nullptr);
}

TEST_F(RoomGraph, PathsRunThroughVisitedRoomsOnlyAndFollowTheEarlierNeighbours) {
    // 1 - 2 - 3
    // |       |
    // 4 - 5 - 6
    auto& r1 = Room(1, 1, 0, 0);
    auto& r2 = Room(2, 1, 1, 1);
    Room(3, 1, 2, 2);
    auto& r4 = Room(4, 0, 0, 0);
    auto& r5 = Room(5, 0, 1, 1);
    auto& r6 = Room(6, 0, 2, 2);
    // Comes before the link to room 4, so that room 2 is the earlier neighbour of room 1; swapping
    // the two would turn the tie at the end.
    Link(0, 1, 1, 1);
    Link(0, 1, 0, 0);
    Link(1, 1, 2, 1);
    Link(0, 0, 1, 0);
    Link(1, 0, 2, 0);
    Link(2, 1, 2, 0);
    Build();
    player.StandIn(&r1);

    EXPECT_EQ(Ids(map.FindPath(&player, &r1, &r1, -1, false, false)), (std::vector<int>{1}));
    // Nothing visited: only the start's neighbours can be reached.
    EXPECT_EQ(Ids(map.FindPath(&player, &r1, &r2, -1, false, false)), (std::vector<int>{1, 2}));
    // Room 6 is not next to the start, and no room between them has been visited.
    EXPECT_TRUE(map.FindPath(&player, &r1, &r6, -1, false, false).empty());

    // Room 6 itself stays unvisited: the target of a path does not need a visit, only the rooms
    // passed on the way.
    Visit({&r1, &r2, &r4, &r5});
    // Room 3 is unvisited, so the way over the top stops there and the search goes round through 4 and 5.
    EXPECT_EQ(Ids(map.FindPath(&player, &r1, &r6, -1, false, false)), (std::vector<int>{1, 4, 5, 6}));
    // Two equally short ways now: over the top wins, as 2 is the earlier neighbour of 1.
    Visit({map.FindRoomByLayoutId(3)});
    EXPECT_EQ(Ids(map.FindPath(&player, &r1, &r6, -1, false, false)), (std::vector<int>{1, 2, 3, 6}));

    // Without a character every room may be passed.
    EXPECT_EQ(Ids(map.FindPath(nullptr, &r4, &r2, -1, false, false)), (std::vector<int>{4, 1, 2}));
    EXPECT_TRUE(map.FindPath(&player, nullptr, &r2, -1, false, false).empty());
}

TEST_F(RoomGraph, StepLimitsTrimmingAndFullRoomsShapeThePath) {
    auto& r1 = Room(1, 0, 0, 0);
    auto& r2 = Room(2, 0, 1, 1);
    auto& r3 = Room(3, 0, 2, 2);
    auto& r4 = Room(4, 0, 3, 3);
    Link(0, 0, 1, 0);
    Link(1, 0, 2, 0);
    Link(2, 0, 3, 0);
    Build();
    // Both -1 and 0 mean no limit. A positive limit does not make the search fail but returns the
    // first part of the path: 2 moves from room 1 end in room 3.
    struct Case {
        int maxSteps;
        std::vector<int> expected;
    };
    // Without a character any room may be passed; the limit counts moves.
    for (const Case& c : {Case{-1, {1, 2, 3, 4}}, Case{0, {1, 2, 3, 4}}, Case{1, {1, 2}}, Case{2, {1, 2, 3}}})
        EXPECT_EQ(Ids(map.FindPath(nullptr, &r1, &r4, c.maxSteps, false, false)), c.expected) << c.maxSteps;

    // The start need not be visited; trimming cuts after the first unvisited room, here the start itself.
    Visit({&r2, &r3});
    EXPECT_EQ(Ids(map.FindPath(&player, &r1, &r4, -1, false, false)), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Ids(map.FindPath(&player, &r1, &r4, -1, true, false)), (std::vector<int>{1}));
    EXPECT_EQ(Ids(map.FindPath(nullptr, &r1, &r4, -1, true, false)), (std::vector<int>{1, 2, 3, 4}))
        << "no character, nothing to trim by";
    // With rooms 1 to 3 all visited, the empty path below can only come from the full room.
    Visit({&r1});

    // Two squads in room 3: nobody passes it, but it can still be the target.
    auto& a = world.ActiveScene().CreateNode("A").Add<marlow::GroupUnit>();
    auto& b = world.ActiveScene().CreateNode("B").Add<marlow::GroupUnit>();
    r3.AssignPlayerInstance(&a);
    r3.AssignPlayerInstance(&b);
    // The rooms form a single line, so there is no way round room 3.
    EXPECT_TRUE(map.FindPath(&player, &r1, &r4, -1, false, false).empty());
    EXPECT_EQ(Ids(map.FindPath(&player, &r1, &r3, -1, false, false)), (std::vector<int>{1, 2, 3}));
}

TEST_F(RoomGraph, AFloorSkippingShaftMoveNeedsEveryPassedFloorVisited) {
    auto& f0 = Room(10, 0, 0, 0);
    auto& f1 = Room(11, 1, 0, 0);
    auto& f2 = Room(12, 2, 0, 0);
    auto& f3 = Room(13, 3, 0, 0);
    auto& side = Room(20, 0, 1, 1);
    Link(0, 0, 0, 1);
    Link(0, 1, 0, 2);
    Link(0, 2, 0, 3);
    Link(0, 0, 1, 0);
    Build();
    player.StandIn(&f0);

    // One shaft chain: floor 3 is a direct neighbour of floor 0.
    EXPECT_EQ(Ids(map.FindPath(&player, &f0, &f3, -1, false, false)), (std::vector<int>{10, 13}));
    // A sideways move passes no floor, so it is allowed before anything has been visited.
    EXPECT_TRUE(map.IsNeighborRoomCanMove(&player, &f0, &side));
    Visit({&f0, &f1});
    // The move from floor 0 to floor 3 passes floors 1 and 2, and floor 2 is still unvisited. The
    // path search above accepts the same step as a direct neighbour, so a path found does not mean
    // that the move is allowed.
    EXPECT_FALSE(map.IsNeighborRoomCanMove(&player, &f0, &f3));
    EXPECT_FALSE(map.CanMoveToNode(&player, &f3));
    // Now both passed floors are visited. Floor 3 is not, and as the target it does not have to
    // be.
    Visit({&f2});
    EXPECT_TRUE(map.IsNeighborRoomCanMove(&player, &f0, &f3));
    EXPECT_TRUE(map.CanMoveToNode(&player, &f3));
    EXPECT_FALSE(map.CanMoveToNode(&player, &f0)) << "the room the squad stands in";

    map.allowElevatorPassUnvisitedRooms = true;
    // No character is given, so there are no visits to look up; the setting alone lets the lift
    // pass.
    EXPECT_TRUE(map.IsNeighborRoomCanMove(nullptr, &f0, &f3));
}

TEST_F(RoomGraph, WithoutInterconnectionAVerticalHopNeedsTheMiddleFloorAmongTheNeighbours) {
    map.enableInterconnectedRoomMovement = false;
    auto& f0 = Room(10, 0, 0, 0);
    auto& f1 = Room(11, 1, 0, 0);
    auto& f2 = Room(12, 2, 0, 0);
    Link(0, 0, 0, 1);
    Link(0, 1, 0, 2);
    Build();
    // A hand-made skip link: the move from floor 2 down to floor 0 passes floor 1.
    marlow::MapManager::AddNeighborPairOnce(&f2, &f0);

    EXPECT_TRUE(map.IsNeighborRoomCanMove(&player, &f1, &f0)) << "one floor needs nothing passed";
    EXPECT_FALSE(map.IsNeighborRoomCanMove(&player, &f2, &f0));
    // Floor 1 is a neighbour of floor 2 through the direct link, so its visit is the one condition
    // that was still open.
    Visit({&f1});
    EXPECT_TRUE(map.IsNeighborRoomCanMove(&player, &f2, &f0));
}

TEST_F(RoomGraph, GraphDistancesIgnoreVisitsAndTheRandomRoomIsExactlyThatFar) {
    auto& r1 = Room(1, 0, 0, 0);
    auto& r2 = Room(2, 0, 1, 1);
    auto& r3 = Room(3, 0, 2, 2);
    // Column 3 is left empty and no link leads here, so the room is on the map but outside the
    // graph.
    auto& island = Room(4, 0, 4, 4);
    Link(0, 0, 1, 0);
    Link(1, 0, 2, 0);
    Build();

    int steps = -1;
    EXPECT_TRUE(map.TryGetShortestRoomGraphDistance(&r1, &r3, steps));
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(map.TryGetShortestRoomGraphDistance(&r2, &r2, steps));
    EXPECT_EQ(steps, 0);
    EXPECT_FALSE(map.TryGetShortestRoomGraphDistance(&r1, &island, steps));
    // The same 0 as for a room to itself, so the return value has to be read to tell the two
    // apart.
    EXPECT_EQ(steps, 0);

    // The picks draw on the engine's shared random numbers; a fixed seed makes the test
    // repeatable.
    engine::Random::Seed(7);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(map.TryGetRandomRoomAtLeastGraphDistance(&r1, 2), &r3);
    // A distance of 0 is met by the starting room alone, even though its name says at least.
    EXPECT_EQ(map.TryGetRandomRoomAtLeastGraphDistance(&r1, 0), &r1);
    EXPECT_EQ(map.TryGetRandomRoomAtLeastGraphDistance(&r1, 3), nullptr) << "the island is farther but unreachable";
    // From the middle, rooms 1 and 3 are both one step away. All 40 picks must be one of the two,
    // and each must turn up, so a search that returns the first match fails.
    int left = 0, right = 0;
    for (int i = 0; i < 40; ++i) {
        RoomMap* pick = map.TryGetRandomRoomAtLeastGraphDistance(&r2, 1);
        left += pick == &r1;
        right += pick == &r3;
    }
    EXPECT_EQ(left + right, 40);
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
}

TEST_F(RoomGraph, ARoomStandsAtAPositionWithinATenth) {
    auto& r1 = Room(1, 0, 0, 0);
    Room(2, 1, 0, 0);
    // The point is off by 0.05 on both axes, about 0.07 in all.
    EXPECT_EQ(marlow::MapManager::FindRoomAtPosition({0.05f, 0.05f, 0}, map.AllRoomMaps()), &r1);
    // The bound itself is outside: a distance of 0.1 no longer finds the room.
    EXPECT_EQ(marlow::MapManager::FindRoomAtPosition({0.1f, 0, 0}, map.AllRoomMaps()), nullptr);
    // Row 1 at 2 units a row puts room 2 at y = 2.
    EXPECT_EQ(marlow::MapManager::FindRoomAtPosition({0, 2, 0}, map.AllRoomMaps())->LayoutRoomId, 2);
}

} // namespace
