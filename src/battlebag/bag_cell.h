// One cell of a bag: x is the column from the left, y the row from the bottom. Shapes, anchors, enabled cells and
// skill cells all use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/json/record.h"

namespace marlow {

struct BagCell {
    int32_t x = 0;
    int32_t y = 0;
    RECORD(x, y)

    friend constexpr bool operator==(BagCell, BagCell) = default;
    friend constexpr BagCell operator+(BagCell a, BagCell b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr BagCell operator-(BagCell a, BagCell b) { return {a.x - b.x, a.y - b.y}; }
    // Row-major order (y, then x), for ordered sets and stable listings.
    friend constexpr bool operator<(BagCell a, BagCell b) { return a.y != b.y ? a.y < b.y : a.x < b.x; }
};

struct BagCellHash {
    size_t operator()(BagCell c) const noexcept {
        return std::hash<uint64_t>{}((uint64_t(uint32_t(c.x)) << 32) | uint32_t(c.y));
    }
};

} // namespace marlow
