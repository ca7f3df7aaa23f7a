// One cell of a bag: x is the column from the left, y the row from the bottom. Shapes, anchors, enabled cells and
// skill cells all use it.
#pragma once

#include <cstddef>
#include <cstdint>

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

// Mixes both coordinates into the low bits, which power-of-two hash tables use.
struct BagCellHash {
    size_t operator()(BagCell c) const noexcept {
        uint64_t v = (uint64_t(uint32_t(c.x)) << 32) | uint32_t(c.y);
        v ^= v >> 33;
        v *= 0xff51afd7ed558ccdull;
        v ^= v >> 33;
        return size_t(v);
    }
};

} // namespace marlow
