/*
 * Holds a building as rooms, cell links and an optional mask, and derives from them a grid that
 * maps each cell to its room. Construction fills that grid only if the rooms pass validation;
 * broken rooms leave it empty instead of raising an error. Validation runs in stages, from room
 * geometry through overlaps to links, because each stage reads cells that the one before has
 * proved to be in range. Helpers list the possible links between two rooms, hand rooms and links
 * to RoomConnectionGraph for adjacency and paths, and turn the building's outline into straight
 * wall runs.
 */
#include "layoutgen/model/building_layout.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <tuple>

#include "layoutgen/graph/room_connection_graph.h"

namespace marlow {

namespace {

// The coordinates aren't checked here, so callers test them against the grid first.
bool MaskAllows(const CellMask* mask, int32_t col, int32_t row) { return !mask || mask->At(col, row); }

// Sums up the limits that Validate reports one by one; a room that passes can have its cells read
// from a mask or grid of this size.
bool RoomGeometrySound(const RoomDef& room, int32_t width, int32_t height) {
    return room.Span >= 2 && room.Span <= 4 && room.Row >= 0 && room.Row < height && room.StartCol >= 0 &&
           room.MaxCol() < width;
}

} // namespace

// Takes the grid's full rectangle as the outline, so it is exact only for a building without a
// mask.
bool RoomDef::TouchesBuildingPerimeter(int32_t width, int32_t height) const {
    if (width < 1 || height < 1) return false;
    return Row == 0 || Row == height - 1 || StartCol == 0 || StartCol + Span == width;
}

// A valid cell is on the perimeter if it lies on the grid's edge or if one of its four neighbours
// is invalid. Cells around a hole inside the mask therefore count as well; a cell that touches an
// invalid one only at a corner doesn't.
bool RoomDef::IsCellOnMaskPerimeter(int32_t col, int32_t row, const CellMask& validCells, int32_t width,
                                    int32_t height) {
    if (col < 0 || row < 0 || col >= width || row >= height || !validCells.Contains(col, row)) return false;
    if (!validCells.At(col, row)) return false;
    if (col == 0 || row == 0 || col == width - 1 || row == height - 1) return true;
    const auto invalid = [&](int32_t c, int32_t r) { return !validCells.Contains(c, r) || !validCells.At(c, r); };
    return invalid(col - 1, row) || invalid(col + 1, row) || invalid(col, row - 1) || invalid(col, row + 1);
}

// A room takes up one row, so walking its columns covers all its cells; one perimeter cell is
// enough.
bool RoomDef::TouchesMaskPerimeter(const CellMask* validCells, int32_t width, int32_t height) const {
    if (!validCells) return TouchesBuildingPerimeter(width, height);
    for (int32_t col = StartCol; col <= MaxCol(); ++col)
        if (IsCellOnMaskPerimeter(col, Row, *validCells, width, height)) return true;
    return false;
}

BuildingLayout::BuildingLayout(int32_t width, int32_t height, std::shared_ptr<const CellMask> validCells,
                               std::vector<RoomDef> rooms, std::vector<CellConnection> connections,
                               int32_t underGroundHeight,
                               std::shared_ptr<BuildingLayoutRoomGameplayConfig> roomGameplay)
    : width_(width), height_(height), underGroundHeight_(underGroundHeight), validCells_(std::move(validCells)),
      rooms_(std::move(rooms)), connections_(std::move(connections)), roomGameplay_(std::move(roomGameplay)) {
    if (width < 1 || height < 1) throw std::out_of_range("width: Width and height must be positive.");
    // A mask of another size than the grid would be read outside its cells; such a layout has no mask.
    if (validCells_ && (validCells_->Width() != width || validCells_->Height() != height)) validCells_.reset();
    cellToRoomId_ = RoomIdGrid(width, height);
    // The messages are dropped here: a layout with broken rooms is still built, with an empty cell
    // grid. Callers that need the reasons have to call Validate.
    std::vector<std::string> ignored;
    TryRebuildOccupancy(ignored);
}

BuildingLayout::BuildingLayout(int32_t width, int32_t height, std::vector<RoomDef> rooms,
                               std::vector<CellConnection> connections, int32_t underGroundHeight)
    : BuildingLayout(width, height, nullptr, std::move(rooms), std::move(connections), underGroundHeight, nullptr) {}

// Works all or nothing: either every room is written to the grid or none is. Links aren't checked,
// so a bad link doesn't keep the grid from being filled.
bool BuildingLayout::TryRebuildOccupancy(std::vector<std::string>& errors) {
    errors = Validate(false, false);
    // The grid is replaced before the errors are looked at, so a failed rebuild leaves no room ids
    // from an earlier state.
    cellToRoomId_ = RoomIdGrid(width_, height_);
    if (!errors.empty()) return false;
    for (const RoomDef& room : rooms_)
        for (int32_t col = room.StartCol; col <= room.MaxCol(); ++col)
            cellToRoomId_.Set(col, room.Row, room.Id);
    return true;
}

// Collects as many messages as it can within a stage, but stops between stages once something is
// wrong. With one room out of range, for instance, overlaps and links aren't reported until that
// room is corrected. An empty result means that all requested checks passed.
std::vector<std::string> BuildingLayout::Validate(bool requireNeighborCellsOnly, bool checkConnections) const {
    std::vector<std::string> messages;
    const CellMask* mask = validCells_.get();

    std::set<int32_t> seenIds;
    for (const RoomDef& room : rooms_) {
        if (!seenIds.insert(room.Id).second) messages.push_back(fmt::format("Duplicate room Id {}.", room.Id));
        if (room.Span < 2 || room.Span > 4)
            messages.push_back(fmt::format("Room {}: Span must be 2–4 (got {}).", room.Id, room.Span));
        if (room.Row < 0 || room.Row >= height_)
            messages.push_back(fmt::format("Room {}: Row {} out of range [0, {}].", room.Id, room.Row, height_ - 1));
        if (room.StartCol < 0 || room.StartCol >= width_)
            messages.push_back(fmt::format("Room {}: StartCol {} out of horizontal range.", room.Id, room.StartCol));
        if (room.MaxCol() >= width_)
            messages.push_back(
                fmt::format("Room {}: span extends past grid (MaxCol {}, Width {}).", room.Id, room.MaxCol(), width_));
        // The mask and perimeter checks below read the room's cells, which is only possible once
        // its row and columns are known to be inside the grid.
        if (!RoomGeometrySound(room, width_, height_)) continue;
        if (mask)
            for (int32_t col = room.StartCol; col <= room.MaxCol(); ++col)
                if (!mask->At(col, room.Row))
                    messages.push_back(
                        fmt::format("Room {}: cell ({},{}) is outside the building mask.", room.Id, col, room.Row));
        if (room.IsExit && !room.TouchesMaskPerimeter(mask, width_, height_))
            messages.push_back(fmt::format("Room {}: exit rooms must include at least one perimeter cell.", room.Id));
    }
    // From here on every room's cells lie inside the grid, so the overlap pass can index them
    // without further tests.
    if (!messages.empty()) return messages;

    // A local grid is used because the method is const and cellToRoomId_ may be empty or out of
    // step with the rooms at this point.
    RoomIdGrid occupancy(width_, height_);
    for (const RoomDef& room : rooms_)
        for (int32_t col = room.StartCol; col <= room.MaxCol(); ++col) {
            // The room listed first keeps the cell, and each shared cell gives a message of its
            // own: two rooms that share 2 cells yield two messages.
            if (auto holder = occupancy.At(col, room.Row)) {
                messages.push_back(
                    fmt::format("Overlap at ({},{}): rooms {} and {}.", col, room.Row, *holder, room.Id));
                continue;
            }
            occupancy.Set(col, room.Row, room.Id);
        }
    if (!messages.empty() || !checkConnections) return messages;

    std::set<std::array<int32_t, 4>> seenLinks;
    for (const CellConnection& c : connections_) {
        if (c.FromCol == c.ToCol && c.FromRow == c.ToRow) {
            messages.push_back(fmt::format("Connection ({},{})→({},{}): from and to cells must differ.", c.FromCol,
                                           c.FromRow, c.ToCol, c.ToRow));
            continue;
        }
        // Both ends are tested before the link is given up, so one pass reports problems at either
        // end. The same pattern follows for the mask and for occupancy, each step relying on the
        // one before.
        const bool fromInside = occupancy.Contains(c.FromCol, c.FromRow);
        const bool toInside = occupancy.Contains(c.ToCol, c.ToRow);
        if (!fromInside)
            messages.push_back(fmt::format("Connection from cell ({},{}) is out of bounds.", c.FromCol, c.FromRow));
        if (!toInside)
            messages.push_back(fmt::format("Connection to cell ({},{}) is out of bounds.", c.ToCol, c.ToRow));
        if (!fromInside || !toInside) continue;
        const bool fromValid = MaskAllows(mask, c.FromCol, c.FromRow);
        const bool toValid = MaskAllows(mask, c.ToCol, c.ToRow);
        if (!fromValid)
            messages.push_back(
                fmt::format("Connection from cell ({},{}) is outside the building mask.", c.FromCol, c.FromRow));
        if (!toValid)
            messages.push_back(
                fmt::format("Connection to cell ({},{}) is outside the building mask.", c.ToCol, c.ToRow));
        if (!fromValid || !toValid) continue;
        const bool fromOccupied = occupancy.At(c.FromCol, c.FromRow).has_value();
        const bool toOccupied = occupancy.At(c.ToCol, c.ToRow).has_value();
        if (!fromOccupied)
            messages.push_back(
                fmt::format("Connection from cell ({},{}) is not occupied by a room.", c.FromCol, c.FromRow));
        if (!toOccupied)
            messages.push_back(fmt::format("Connection to cell ({},{}) is not occupied by a room.", c.ToCol, c.ToRow));
        if (!fromOccupied || !toOccupied) continue;
        // Reached only when both ends are distinct, inside the grid and the mask, and occupied;
        // what is left to judge is how the two cells lie to each other.
        if (!IsAllowedCellConnectionTopology(c.FromCol, c.FromRow, c.ToCol, c.ToRow, requireNeighborCellsOnly)) {
            messages.push_back(
                requireNeighborCellsOnly
                    ? fmt::format("Connection ({},{})→({},{}) must join orthogonal neighbor cells only.", c.FromCol,
                                  c.FromRow, c.ToCol, c.ToRow)
                    : fmt::format("Connection ({},{})→({},{}) must be neighbor cells or same column with |Δrow| > 1.",
                                  c.FromCol, c.FromRow, c.ToCol, c.ToRow));
            continue;
        }
        // Links have no direction here: (3,2)→(3,0) and (3,0)→(3,2) normalise to the same key, so
        // the second one is reported as a duplicate.
        if (!seenLinks.insert(NormalizeCellEndpoints(c.FromCol, c.FromRow, c.ToCol, c.ToRow)).second)
            messages.push_back(fmt::format("Duplicate connection between cells ({},{}) and ({},{}).", c.FromCol,
                                           c.FromRow, c.ToCol, c.ToRow));
    }
    return messages;
}

// The grid bounds come first because MaskAllows reads the mask without testing them.
bool BuildingLayout::IsCellValid(int32_t col, int32_t row) const {
    if (col < 0 || row < 0 || col >= width_ || row >= height_) return false;
    return MaskAllows(validCells_.get(), col, row);
}

bool BuildingLayout::IsMaskPerimeterCell(int32_t col, int32_t row) const {
    if (!IsCellValid(col, row)) return false;
    if (!validCells_) return col == 0 || row == 0 || col == width_ - 1 || row == height_ - 1;
    return RoomDef::IsCellOnMaskPerimeter(col, row, *validCells_, width_, height_);
}

// Without a mask every cell counts, so the answer is the grid's area.
int32_t BuildingLayout::CountValidCells() const {
    if (!validCells_) return width_ * height_;
    int32_t count = 0;
    for (int32_t col = 0; col < width_; ++col)
        for (int32_t row = 0; row < height_; ++row)
            count += validCells_->At(col, row) ? 1 : 0;
    return count;
}

// The column and row distances must add up to 1: side by side or stacked passes, a diagonal pair
// adds up to 2, and a cell paired with itself gives 0.
bool BuildingLayout::IsOrthogonalNeighborCells(int32_t c0, int32_t r0, int32_t c1, int32_t r1) {
    return std::abs(c0 - c1) + std::abs(r0 - r1) == 1;
}

bool BuildingLayout::IsSameColumnNonNeighborCellLink(int32_t c0, int32_t r0, int32_t c1, int32_t r1) {
    return c0 == c1 && std::abs(r0 - r1) > 1;
}

// Neighbours are allowed in both modes; the longer vertical link of a shaft only when
// neighborCellsOnly is false. So (3,0) to (3,4) depends on the flag, while (3,0) to (4,2) is
// refused either way.
bool BuildingLayout::IsAllowedCellConnectionTopology(int32_t fc, int32_t fr, int32_t tc, int32_t tr,
                                                     bool neighborCellsOnly) {
    if (fc == tc && fr == tr) return false;
    if (IsOrthogonalNeighborCells(fc, fr, tc, tr)) return true;
    if (neighborCellsOnly) return false;
    return IsSameColumnNonNeighborCellLink(fc, fr, tc, tr);
}

// Puts the end with the smaller column first, and on equal columns the one with the smaller row,
// so both directions of a link share one key: (3,2) to (3,0) becomes {3, 0, 3, 2}.
std::array<int32_t, 4> BuildingLayout::NormalizeCellEndpoints(int32_t fc, int32_t fr, int32_t tc, int32_t tr) {
    if (std::tie(fc, fr) <= std::tie(tc, tr)) return {fc, fr, tc, tr};
    return {tc, tr, fc, fr};
}

// Both ends are inclusive: columns 0-1 and 1-3 overlap in column 1, while 0-1 and 2-3 only stand
// side by side and don't.
bool BuildingLayout::IntervalsOverlap(int32_t minColRoom1, int32_t maxColRoom1, int32_t minColRoom2,
                                      int32_t maxColRoom2) {
    return maxColRoom2 >= minColRoom1 && maxColRoom1 >= minColRoom2;
}

// In one row the rooms must follow each other without a gap; in neighbouring rows they need a
// common column. Rooms that meet only at a corner aren't adjacent.
bool BuildingLayout::AreGridAdjacent(const RoomDef& room1, const RoomDef& room2) {
    if (room1.Row == room2.Row) return room1.MaxCol() + 1 == room2.StartCol || room2.MaxCol() + 1 == room1.StartCol;
    return std::abs(room1.Row - room2.Row) == 1 &&
           IntervalsOverlap(room1.MinCol(), room1.MaxCol(), room2.MinCol(), room2.MaxCol());
}

// Lists every cell pair through which two adjacent rooms could be linked, and adds nothing for
// rooms that aren't adjacent. Links run from left to right or from the lower row index to the
// higher, whichever room is passed first. Room a over columns 0-2 in row 0 and room b over columns
// 1-4 in row 1 give links in columns 1 and 2.
void BuildingLayout::CollectNeighborCellLinks(const RoomDef& a, const RoomDef& b, std::vector<CellConnection>& list) {
    if (a.Row == b.Row && a.MaxCol() + 1 == b.StartCol)
        list.push_back({a.MaxCol(), a.Row, b.StartCol, b.Row, RoomConnectionEdge::None});
    if (a.Row == b.Row && b.MaxCol() + 1 == a.StartCol)
        list.push_back({b.MaxCol(), b.Row, a.StartCol, a.Row, RoomConnectionEdge::None});
    if (std::abs(a.Row - b.Row) == 1) {
        const int32_t lower = std::min(a.Row, b.Row), upper = std::max(a.Row, b.Row);
        for (int32_t col = std::max(a.StartCol, b.StartCol); col <= std::min(a.MaxCol(), b.MaxCol()); ++col)
            list.push_back({col, lower, col, upper, RoomConnectionEdge::None});
    }
}

// Covers rooms two or more rows apart that share columns, one link for each shared column. These
// links run from a to b as passed, and rooms lying between the two aren't looked at.
void BuildingLayout::CollectColumnShaftCellLinks(const RoomDef& a, const RoomDef& b,
                                                 std::vector<CellConnection>& list) {
    if (!IntervalsOverlap(a.MinCol(), a.MaxCol(), b.MinCol(), b.MaxCol()) || std::abs(a.Row - b.Row) <= 1) return;
    for (int32_t col = std::max(a.StartCol, b.StartCol); col <= std::min(a.MaxCol(), b.MaxCol()); ++col)
        list.push_back({col, a.Row, col, b.Row, RoomConnectionEdge::None});
}

// If an id occurs twice, the later room replaces the earlier one, while the id searches below find
// the first.
std::map<int32_t, RoomDef> BuildingLayout::GetRoomByIdMap() const {
    std::map<int32_t, RoomDef> result;
    for (const RoomDef& room : rooms_)
        result.insert_or_assign(room.Id, room);
    return result;
}

// The distance in rows plays no part, so rooms right above and far above are both listed. The room
// itself is left out by its address rather than its id.
std::vector<int32_t> BuildingLayout::GetSameColumnOverlapCandidates(int32_t roomId) const {
    std::vector<int32_t> result;
    auto self = std::find_if(rooms_.begin(), rooms_.end(), [&](const RoomDef& r) { return r.Id == roomId; });
    if (self == rooms_.end()) return result;
    for (const RoomDef& other : rooms_)
        if (&other != &*self && IntervalsOverlap(self->MinCol(), self->MaxCol(), other.MinCol(), other.MaxCol()))
            result.push_back(other.Id);
    return result;
}

std::vector<int32_t> BuildingLayout::GetGridNeighborCandidates(int32_t roomId) const {
    std::vector<int32_t> result;
    auto self = std::find_if(rooms_.begin(), rooms_.end(), [&](const RoomDef& r) { return r.Id == roomId; });
    if (self == rooms_.end()) return result;
    for (const RoomDef& other : rooms_)
        if (&other != &*self && AreGridAdjacent(*self, other)) result.push_back(other.Id);
    return result;
}

std::vector<int32_t> BuildingLayout::GetExitRoomIds() const {
    std::vector<int32_t> result;
    for (const RoomDef& room : rooms_)
        if (room.IsExit) result.push_back(room.Id);
    return result;
}

RoomAdjacency BuildingLayout::BuildRoomAdjacency(bool includeInterconnectedVertical) const {
    // A fresh grid is built from the rooms because cellToRoomId_ is empty when validation failed.
    // Cells outside the grid are skipped, and where rooms overlap the later one keeps the cell.
    RoomIdGrid grid(width_, height_);
    for (const RoomDef& room : rooms_) {
        if (room.Row < 0 || room.Row >= height_) continue;
        for (int32_t col = room.StartCol; col <= room.MaxCol(); ++col)
            if (col >= 0 && col < width_) grid.Set(col, room.Row, room.Id);
    }
    RoomAdjacency adjacency = RoomConnectionGraph::BuildAdjacency(connections_, grid, includeInterconnectedVertical);
    // Rooms without links get an empty neighbour list, so a search can tell an isolated room from
    // an unknown id. Entries that already exist stay as they are.
    for (const RoomDef& room : rooms_)
        adjacency.try_emplace(room.Id);
    return adjacency;
}

// Shaft rooms count as direct neighbours here, so a ride over several floors is one step of the
// path. The adjacency is built anew on each call, so callers with many queries may prefer to build
// it once and use RoomConnectionGraph themselves.
bool BuildingLayout::TryFindPathBetweenRooms(int32_t startRoomId, int32_t goalRoomId,
                                             std::vector<int32_t>& path) const {
    return RoomConnectionGraph::TryFindPath(startRoomId, goalRoomId, BuildRoomAdjacency(true), path);
}

// Finds each side of a valid cell that faces an invalid cell or the outside of the grid. Rows grow
// towards the north, so row 0 is the southern edge. A lone valid cell gives all four sides, and
// holes in the mask get edges as well.
std::vector<BuildingLayout::CellEdge> BuildingLayout::CollectExposedCellEdges(const CellMask* validCells, int32_t width,
                                                                              int32_t height) {
    std::vector<CellEdge> edges;
    const auto valid = [&](int32_t col, int32_t row) {
        if (col < 0 || row < 0 || col >= width || row >= height) return false;
        return !validCells || (validCells->Contains(col, row) && validCells->At(col, row));
    };
    for (int32_t col = 0; col < width; ++col)
        for (int32_t row = 0; row < height; ++row) {
            if (!valid(col, row)) continue;
            if (!valid(col - 1, row)) edges.push_back({col, row, RoomConnectionEdge::West});
            if (!valid(col + 1, row)) edges.push_back({col, row, RoomConnectionEdge::East});
            if (!valid(col, row - 1)) edges.push_back({col, row, RoomConnectionEdge::South});
            if (!valid(col, row + 1)) edges.push_back({col, row, RoomConnectionEdge::North});
        }
    return edges;
}

// Joins edges of the same side and line into the longest unbroken runs. West edges of column 0 at
// rows 0, 1 and 3 become two runs, rows 0-1 and row 3. The passed list is left in sorted order.
std::vector<BuildingLayout::WallRun> BuildingLayout::MergeEdgesIntoRuns(std::vector<CellEdge>& edges) {
    std::vector<WallRun> runs;
    if (edges.empty()) return runs;
    const auto vertical = [](RoomConnectionEdge side) {
        return side == RoomConnectionEdge::West || side == RoomConnectionEdge::East;
    };
    // (fixed coordinate, running coordinate) of an edge.
    const auto key = [&](const CellEdge& e) {
        // A west or east edge lies on a fixed column and runs along the rows; a south or north
        // edge lies on a fixed row and runs along the columns.
        return vertical(e.Side) ? std::pair{e.Col, e.Row} : std::pair{e.Row, e.Col};
    };
    // Sorting by side, then line, then position puts edges that can be joined next to each other,
    // so the single pass below needs to compare only with the open run.
    std::sort(edges.begin(), edges.end(), [&](const CellEdge& a, const CellEdge& b) {
        if (a.Side != b.Side) return a.Side < b.Side;
        return key(a) < key(b);
    });
    WallRun open{edges[0].Side, key(edges[0]).first, key(edges[0]).second, key(edges[0]).second};
    for (size_t i = 1; i < edges.size(); ++i) {
        const auto [fixed, running] = key(edges[i]);
        // Only the directly following position extends the run; a gap, another line or another
        // side closes it.
        if (edges[i].Side == open.Side && fixed == open.FixedAxis && running == open.RunEnd + 1) {
            open.RunEnd = running;
            continue;
        }
        runs.push_back(open);
        open = {edges[i].Side, fixed, running, running};
    }
    // The loop stores a run only when the next one begins, so the last one is still open here.
    runs.push_back(open);
    return runs;
}

} // namespace marlow
