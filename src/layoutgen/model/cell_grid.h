// A rectangular grid of cells indexed [column, row]: column 0 is the West edge, row 0 the lowest floor. The building
// mask and the room occupancy are grids of this kind.
#pragma once

#include <cstdint>
#include <optional>
#include <type_traits>
#include <vector>

namespace marlow {

template <class T>
class CellGrid {
public:
    CellGrid() = default;
    CellGrid(int32_t width, int32_t height, T fill = T{})
        : width_(width < 0 ? 0 : width), height_(height < 0 ? 0 : height),
          cells_(static_cast<size_t>(width_) * static_cast<size_t>(height_), Stored(fill)) {}

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    bool Contains(int32_t col, int32_t row) const { return col >= 0 && row >= 0 && col < width_ && row < height_; }

    // The cell's value; the caller keeps (col, row) inside the grid.
    T At(int32_t col, int32_t row) const { return T(cells_[Index(col, row)]); }
    void Set(int32_t col, int32_t row, T value) { cells_[Index(col, row)] = Stored(value); }

    bool operator==(const CellGrid&) const = default;

private:
    // Booleans are kept as bytes so that a cell can be read and written like any other.
    using Stored = std::conditional_t<std::is_same_v<T, bool>, uint8_t, T>;
    size_t Index(int32_t col, int32_t row) const {
        return static_cast<size_t>(col) * static_cast<size_t>(height_) + static_cast<size_t>(row);
    }

    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<Stored> cells_;
};

// True for a cell that belongs to the building.
using CellMask = CellGrid<bool>;
// The room that covers a cell, if any.
using RoomIdGrid = CellGrid<std::optional<int32_t>>;

} // namespace marlow
