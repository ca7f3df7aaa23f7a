// Quarter turns of bag shapes. A rotation is any integer taken modulo 4; one turn maps (x, y) to (-y, x). A turned
// shape is not shifted back to non-negative offsets: the anchor is always where offset (0,0) falls.
#pragma once

#include <cstdint>
#include <vector>

#include "battlebag/bag_cell.h"

namespace marlow::BagRotation {

constexpr int32_t Normalize(int32_t rotation) { return ((rotation % 4) + 4) % 4; }
constexpr BagCell RotateCell(BagCell c) { return {-c.y, c.x}; }

inline std::vector<BagCell> GetRotatedShape(const std::vector<BagCell>& shape, int32_t rotation) {
    const int32_t turns = Normalize(rotation);
    std::vector<BagCell> result;
    result.reserve(shape.size());
    for (BagCell cell : shape) {
        for (int32_t i = 0; i < turns; ++i)
            cell = RotateCell(cell);
        result.push_back(cell);
    }
    return result;
}

} // namespace marlow::BagRotation
