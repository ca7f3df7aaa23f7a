// The building of one run as plain data: the grid, the optional mask of cells that belong to the building, the rooms,
// the links between cells, the ground row and the rooms' gameplay roles. The generator produces it, an authored
// layout converts into it, the run checkpoint restores it and the map builds the playable building from it.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "layoutgen/model/cell_grid.h"
#include "layoutgen/model/room_def.h"

namespace marlow {

struct BuildingLayoutRoomGameplayConfig;

// Room id → neighbour room ids, each list in the order the neighbours were found (the visiting order of every search).
using RoomAdjacency = std::map<int32_t, std::vector<int32_t>>;

class BuildingLayout {
public:
    // One side of one cell that faces outside the building.
    struct CellEdge {
        int32_t Col = 0;
        int32_t Row = 0;
        RoomConnectionEdge Side = RoomConnectionEdge::None;
        bool operator==(const CellEdge&) const = default;
    };

    // A straight stretch of outer wall: for West and East FixedAxis is the column and the run covers rows, for North
    // and South FixedAxis is the row and the run covers columns.
    struct WallRun {
        RoomConnectionEdge Side = RoomConnectionEdge::None;
        int32_t FixedAxis = 0;
        int32_t RunStart = 0;
        int32_t RunEnd = 0;
        int32_t RunLength() const { return RunEnd - RunStart + 1; }
        bool operator==(const WallRun&) const = default;
    };

    // Throws std::out_of_range ("width") when either size is below 1. The mask and the gameplay roles are shared, the
    // rooms and links copied; the occupancy is built at once (left empty when the rooms do not validate).
    BuildingLayout(int32_t width, int32_t height, std::shared_ptr<const CellMask> validCells,
                   std::vector<RoomDef> rooms, std::vector<CellConnection> connections, int32_t underGroundHeight,
                   std::shared_ptr<BuildingLayoutRoomGameplayConfig> roomGameplay);
    BuildingLayout(int32_t width, int32_t height, std::vector<RoomDef> rooms, std::vector<CellConnection> connections,
                   int32_t underGroundHeight);

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    // Rows below it lie underground; stored and handed on, never checked.
    int32_t UnderGroundHeight() const { return underGroundHeight_; }
    const RoomIdGrid& CellToRoomId() const { return cellToRoomId_; }
    void SetCellToRoomId(RoomIdGrid grid) { cellToRoomId_ = std::move(grid); }
    // Null: every cell of the grid belongs to the building.
    const std::shared_ptr<const CellMask>& ValidCells() const { return validCells_; }
    const std::vector<RoomDef>& Rooms() const { return rooms_; }
    const std::vector<CellConnection>& Connections() const { return connections_; }
    // Null for a generated building until the role resolver needs one.
    const std::shared_ptr<BuildingLayoutRoomGameplayConfig>& RoomGameplay() const { return roomGameplay_; }

    // Rebuilds CellToRoomId from the rooms; all empty, with the messages, when the rooms do not validate.
    bool TryRebuildOccupancy(std::vector<std::string>& errors);
    // Every problem found, in the order checked; empty when valid. Never throws.
    std::vector<std::string> Validate(bool requireNeighborCellsOnly, bool checkConnections) const;

    bool IsCellValid(int32_t col, int32_t row) const;
    bool IsMaskPerimeterCell(int32_t col, int32_t row) const;
    int32_t CountValidCells() const;

    static bool IsOrthogonalNeighborCells(int32_t c0, int32_t r0, int32_t c1, int32_t r1);
    static bool IsSameColumnNonNeighborCellLink(int32_t c0, int32_t r0, int32_t c1, int32_t r1);
    static bool IsAllowedCellConnectionTopology(int32_t fc, int32_t fr, int32_t tc, int32_t tr, bool neighborCellsOnly);
    // The two cells ordered by column, then row: the same key for a link in either direction.
    static std::array<int32_t, 4> NormalizeCellEndpoints(int32_t fc, int32_t fr, int32_t tc, int32_t tr);

    static bool IntervalsOverlap(int32_t minColRoom1, int32_t maxColRoom1, int32_t minColRoom2, int32_t maxColRoom2);
    // End to end in one row, or on neighbouring rows with overlapping columns.
    static bool AreGridAdjacent(const RoomDef& room1, const RoomDef& room2);
    // Doorways and stairs between two rooms, appended left to right.
    static void CollectNeighborCellLinks(const RoomDef& a, const RoomDef& b, std::vector<CellConnection>& list);
    // Shaft links between two rooms more than one row apart, appended left to right.
    static void CollectColumnShaftCellLinks(const RoomDef& a, const RoomDef& b, std::vector<CellConnection>& list);

    // When ids repeat, the later room wins.
    std::map<int32_t, RoomDef> GetRoomByIdMap() const;
    std::vector<int32_t> GetSameColumnOverlapCandidates(int32_t roomId) const;
    std::vector<int32_t> GetGridNeighborCandidates(int32_t roomId) const;
    std::vector<int32_t> GetExitRoomIds() const;
    // Every room is a key. With the flag, all rooms of one elevator shaft are neighbours of each other.
    RoomAdjacency BuildRoomAdjacency(bool includeInterconnectedVertical) const;
    // The graph that depth from the spawn room is measured on: shafts are not interconnected.
    RoomAdjacency BuildRoomAdjacencyForRoomGraphDepth() const { return BuildRoomAdjacency(false); }
    bool TryFindPathBetweenRooms(int32_t startRoomId, int32_t goalRoomId, std::vector<int32_t>& path) const;

    // Outer wall pieces: columns left to right, rows bottom to top, per cell West, East, South, North.
    static std::vector<CellEdge> CollectExposedCellEdges(const CellMask* validCells, int32_t width, int32_t height);
    // Sorts `edges` in place and joins neighbouring edges of one side into runs.
    static std::vector<WallRun> MergeEdgesIntoRuns(std::vector<CellEdge>& edges);

private:
    int32_t width_;
    int32_t height_;
    int32_t underGroundHeight_;
    RoomIdGrid cellToRoomId_;
    std::shared_ptr<const CellMask> validCells_;
    std::vector<RoomDef> rooms_;
    std::vector<CellConnection> connections_;
    std::shared_ptr<BuildingLayoutRoomGameplayConfig> roomGameplay_;
};

} // namespace marlow
