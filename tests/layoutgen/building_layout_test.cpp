/*
 * Checks the runtime building model and the graph helpers built on it. A BuildingLayout takes
 * rooms and cell links, fills its cell-to-room map when the rooms are valid, and derives room
 * adjacency from both. Hop distances, paths and spawn depths then run on that adjacency, of which
 * there are two forms: one treats a whole shaft as a single step, the other counts each shaft
 * link. The remaining tests cover outer walls and the top floor.
 */
#include "layoutgen/model/building_layout.h"

#include <gtest/gtest.h>

#include "layoutgen/graph/room_connection_graph.h"
#include "layoutgen/graph/room_graph_depth_from_spawn.h"
#include "layoutgen/graph/room_layout_top_floor.h"

namespace {

using namespace marlow;
using Messages = std::vector<std::string>;

// A link names cells as column, then row, whereas a RoomDef gives its row before its start column.
CellConnection Link(int32_t fc, int32_t fr, int32_t tc, int32_t tr) { return {fc, fr, tc, tr}; }

// An 8 × 8 grid whose cell (3, 5) lies outside the building.
std::shared_ptr<const CellMask> MaskWithHole() {
    auto mask = std::make_shared<CellMask>(8, 8, true);
    mask->Set(3, 5, false);
    return mask;
}

// Validation runs in stages, and a failure in an early one holds back those after it. In the first
// case the bad span hides both the overlap and the link that leaves the grid. Whole lists are
// compared, so an extra message or a changed order fails too.
TEST(BuildingLayout, ValidationReportsEveryProblemInOrder) {
    struct Case {
        const char* What;
        std::vector<RoomDef> Rooms;
        std::vector<CellConnection> Links;
        bool NeighborsOnly;
        Messages Expected;
    };
    // The last column of a room is start + span - 1, so start 8 and span 2 give MaxCol 9. The exit
    // in row 4 covers (3,4), right below the hole at (3,5), and so counts as being on the
    // perimeter; the one in row 3 touches neither hole nor edge. In the case of ends outside,
    // (3,4) holds no room but is not named, because that link has already failed on the mask.
    const Case cases[] = {
        {"a span of 5 skips the later stages",
         {{1, 2, 1, 5, true}, {2, 2, 1, 2}},
         {Link(0, 0, 9, 9)},
         false,
         {"Room 1: Span must be 2–4 (got 5)."}},
        {"a room starting at the width",
         {{1, 0, 8, 2}},
         {},
         false,
         {"Room 1: StartCol 8 out of horizontal range.", "Room 1: span extends past grid (MaxCol 9, Width 8)."}},
        {"repeated id", {{4, 0, 0, 2}, {4, 1, 0, 2}}, {}, false, {"Duplicate room Id 4."}},
        {"one overlap message per shared cell, no link checks",
         {{1, 0, 0, 3}, {2, 0, 2, 2}},
         {Link(0, 0, 0, 0)},
         false,
         {"Overlap at (2,0): rooms 1 and 2."}},
        {"an exit deep inside the building",
         {{1, 3, 2, 2, true}},
         {},
         false,
         {"Room 1: exit rooms must include at least one perimeter cell."}},
        {"an exit beside the hole in the mask", {{1, 4, 2, 2, true}}, {}, false, {}},
        {"a room on the hole", {{1, 5, 2, 3}}, {}, false, {"Room 1: cell (3,5) is outside the building mask."}},
        {"a link given twice, once each way",
         {{1, 0, 0, 2}, {2, 0, 2, 2}},
         {Link(1, 0, 2, 0), Link(2, 0, 1, 0)},
         false,
         {"Duplicate connection between cells (2,0) and (1,0)."}},
        {"a link from a cell to itself",
         {{1, 0, 0, 2}},
         {Link(0, 0, 0, 0)},
         false,
         {"Connection (0,0)→(0,0): from and to cells must differ."}},
        {"ends outside the grid, the mask and the rooms",
         {{1, 0, 0, 2}},
         {Link(-1, 0, 0, 8), Link(3, 5, 3, 4), Link(0, 0, 0, 1)},
         false,
         {"Connection from cell (-1,0) is out of bounds.", "Connection to cell (0,8) is out of bounds.",
          "Connection from cell (3,5) is outside the building mask.",
          "Connection to cell (0,1) is not occupied by a room."}},
        {"a shaft two floors tall", {{1, 0, 0, 2}, {2, 2, 0, 2}}, {Link(0, 0, 0, 2)}, false, {}},
        {"a shaft where only neighbours may join",
         {{1, 0, 0, 2}, {2, 2, 0, 2}},
         {Link(0, 0, 0, 2)},
         true,
         {"Connection (0,0)→(0,2) must join orthogonal neighbor cells only."}},
        {"a diagonal",
         {{1, 0, 0, 2}, {2, 1, 1, 2}},
         {Link(0, 0, 1, 1)},
         false,
         {"Connection (0,0)→(1,1) must be neighbor cells or same column with |Δrow| > 1."}},
    };
    for (const Case& c : cases) {
        BuildingLayout layout(8, 8, MaskWithHole(), c.Rooms, c.Links, 0, nullptr);
        EXPECT_EQ(layout.Validate(c.NeighborsOnly, true), c.Expected) << c.What;
    }
}

// One overlap leaves the entire map empty: (0,0) belongs to room 1 alone, yet it has no room once
// the two meet at (2,0). An empty cell and an unbuilt map look the same to the caller.
TEST(BuildingLayout, OccupancyIsBuiltOnlyFromValidRooms) {
    BuildingLayout valid(5, 3, {{1, 0, 0, 2}, {2, 0, 2, 3}}, {}, 0);
    EXPECT_EQ(valid.CellToRoomId().At(4, 0), 2);
    EXPECT_EQ(valid.CellToRoomId().At(4, 1), std::nullopt);
    BuildingLayout overlapping(5, 3, {{1, 0, 0, 3}, {2, 0, 2, 3}}, {}, 0);
    EXPECT_EQ(overlapping.CellToRoomId().At(0, 0), std::nullopt);
    EXPECT_THROW(BuildingLayout(0, 3, {}, {}, 0), std::out_of_range);
    EXPECT_TRUE(BuildingLayout(2, 2, {}, {}, 0).BuildRoomAdjacency(true).empty());
}

TEST(BuildingLayout, OuterWallsMergeIntoRuns) {
    // Without a mask all cells are inside, so a 3 × 2 grid has 2 × (3 + 2) = 10 outer edges. They
    // merge into two side walls of length 2 and two of length 3 for floor and roof.
    std::vector<BuildingLayout::CellEdge> edges = BuildingLayout::CollectExposedCellEdges(nullptr, 3, 2);
    EXPECT_EQ(edges.size(), 10u);
    std::vector<int32_t> lengths;
    for (const auto& run : BuildingLayout::MergeEdgesIntoRuns(edges))
        lengths.push_back(run.RunLength());
    EXPECT_EQ(lengths, (std::vector<int32_t>{2, 2, 3, 3}));
}

TEST(RoomConnectionGraph, AShaftServesAllItsFloors) {
    // Rooms in column 4 on floors 0, 3 and 6, joined by shaft links 0–3 and 3–6.
    BuildingLayout layout(8, 8, {{1, 0, 3, 2}, {2, 3, 4, 2}, {3, 6, 4, 3}}, {Link(4, 0, 4, 3), Link(4, 3, 4, 6)}, 0);
    // Taken as one shaft, the two links put rooms 1 and 3 next to each other, 1 hop apart. Counted
    // link by link for depth, the way leads through room 2 and takes 2.
    EXPECT_EQ(RoomConnectionGraph::BuildHopDistancesFrom(1, layout.BuildRoomAdjacency(true)).at(3), 1);
    EXPECT_EQ(RoomConnectionGraph::BuildHopDistancesFrom(1, layout.BuildRoomAdjacencyForRoomGraphDepth()).at(3), 2);
    std::vector<int32_t> path;
    EXPECT_TRUE(layout.TryFindPathBetweenRooms(1, 3, path));
    EXPECT_EQ(path, (std::vector<int32_t>{1, 3}));
    // A path from a room to itself succeeds before the id is looked up, so even the unknown room 9
    // gets one.
    EXPECT_TRUE(layout.TryFindPathBetweenRooms(9, 9, path));
    EXPECT_EQ(path, std::vector<int32_t>{9});
    EXPECT_FALSE(layout.TryFindPathBetweenRooms(1, 9, path));
}

TEST(RoomConnectionGraph, ShaftsInTwoColumnsAreTwoGroups) {
    // Both edges join 1 and 5, so the column alone keeps them apart. The members come out in
    // ascending order although the first edge gives 5 before 1.
    const auto groups = RoomConnectionGraph::GetVerticalShaftInterconnectGroupsFromEdges({{2, 5, 1}, {3, 1, 5}});
    EXPECT_EQ(groups, (std::vector<RoomConnectionGraph::ShaftGroup>{{2, {1, 5}}, {3, {1, 5}}}));
}

// Room 1 would cover columns 5 to 7 but is cut at width 7, and room 3 lies one row lower and adds
// nothing. The 99 shows that old contents of the output are thrown away.
TEST(RoomLayoutTopFloor, CoveredColumnsOfTheTopRow) {
    const std::vector<RoomDef> rooms{{1, 4, 5, 3}, {2, 4, 0, 3}, {3, 3, 3, 2}};
    std::vector<int32_t> columns{99};
    RoomLayoutTopFloor::GetOccupiedTopRowColumns(7, 4, &rooms, &columns);
    EXPECT_EQ(columns, (std::vector<int32_t>{0, 1, 2, 5, 6}));
    EXPECT_THROW(RoomLayoutTopFloor::GetOccupiedTopRowColumns(7, 4, &rooms, nullptr), std::invalid_argument);
    // For a height of 0 the index is still 0, so it cannot tell whether a top row exists; IsTopRow
    // says no in that case.
    EXPECT_EQ(RoomLayoutTopFloor::GetTopRowIndex(0), 0);
    EXPECT_FALSE(RoomLayoutTopFloor::IsTopRow(0, 0));
}

} // namespace

namespace {

// With no spawn given, the exit room 2 becomes the start, and rooms 1 and 3 are each one shaft
// link away.
TEST(RoomGraphDepthFromSpawn, DepthCountsHopsFromTheFirstExitOverSingleShaftLinks) {
    using namespace marlow;
    const std::vector<RoomDef> rooms{{1, 0, 3, 2}, {2, 3, 4, 2, true}, {3, 6, 4, 3}};
    const std::vector<CellConnection> links{{4, 0, 4, 3}, {4, 3, 4, 6}};
    int32_t spawn = 0;
    std::map<int32_t, int32_t> depth;
    std::shared_ptr<RoomAdjacency> adjacency;
    ASSERT_TRUE(RoomGraphDepthFromSpawn::TryBuild(&rooms, &links, 8, 8, nullptr, nullptr, 0, spawn, depth, adjacency));
    EXPECT_EQ(spawn, 2);
    EXPECT_EQ(depth, (std::map<int32_t, int32_t>{{1, 1}, {2, 0}, {3, 1}}));
    // Room 9 is not in the list, so there is no start to count from and the map stays empty.
    EXPECT_TRUE(RoomGraphDepthFromSpawn::BuildDepthByRoomId(&rooms, &links, 8, 8, 9, nullptr, 0).empty());
    // Without an exit the first room in the list is used, here 5.
    const std::vector<RoomDef> noExit{{5, 0, 0, 2}, {6, 0, 2, 2}};
    EXPECT_EQ(RoomGraphDepthFromSpawn::ResolveSpawnRoomId(&noExit, nullptr), 5);
}

} // namespace
