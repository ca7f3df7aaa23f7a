// The two value records a building is made of: a room (a horizontal run of cells on one floor) and a link between two
// cells (a doorway, a stair or an elevator shaft).
#pragma once

#include <cstdint>

#include "engine/json/record.h"
#include "layoutgen/model/cell_grid.h"

namespace marlow {

enum class RoomConnectionEdge : uint8_t { None = 0, West = 1, East = 2, North = 3, South = 4 };
ENUM_NAMES(RoomConnectionEdge, None, West, East, North, South)

struct RoomDef {
    // Unique within a layout.
    int32_t Id = 0;
    // The floor; row 0 is the lowest.
    int32_t Row = 0;
    // The leftmost column.
    int32_t StartCol = 0;
    // Width in cells, 2 to 4 in a valid layout.
    int32_t Span = 0;
    bool IsExit = false;
    RECORD(Id, Row, StartCol, Span, IsExit)

    int32_t MinCol() const { return StartCol; }
    int32_t MaxCol() const { return StartCol + Span - 1; }
    bool ContainsCell(int32_t col, int32_t row) const { return row == Row && col >= StartCol && col <= MaxCol(); }
    // On row 0 or the top row, or at the grid's left or right edge.
    bool TouchesBuildingPerimeter(int32_t width, int32_t height) const;
    // A cell of the building with an edge outside it: on the grid border or next to an invalid cell.
    static bool IsCellOnMaskPerimeter(int32_t col, int32_t row, const CellMask& validCells, int32_t width,
                                      int32_t height);
    // Some cell of the room is on the mask perimeter; without a mask, TouchesBuildingPerimeter.
    bool TouchesMaskPerimeter(const CellMask* validCells, int32_t width, int32_t height) const;

    bool operator==(const RoomDef&) const = default;
};

// Joins two cells; undirected in meaning, the cells stay in the order they were stored.
struct CellConnection {
    int32_t FromCol = 0;
    int32_t FromRow = 0;
    int32_t ToCol = 0;
    int32_t ToRow = 0;
    // Carried along unchanged; links made by the generator have None.
    RoomConnectionEdge EdgeFrom = RoomConnectionEdge::None;
    RECORD(FromCol, FromRow, ToCol, ToRow, EdgeFrom)

    bool operator==(const CellConnection&) const = default;
};

} // namespace marlow
