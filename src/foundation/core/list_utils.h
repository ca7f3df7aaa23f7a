// Clamped access to lists and arrays: levels past the end of a table read its last entry, levels below 1 its first.
#pragma once

#include <iterator>
#include <ranges>

namespace marlow {

// ListUtils' clamped access; ListUtils itself (random_helper.h) adds the in-place shuffle.
struct SafeListAccess {
    // 0 below 1, the index itself inside the list, the last index past the end. An empty list gives 0 below 1
    // and -1 otherwise.
    template <std::ranges::sized_range List>
    static int GetSafeIndex(const List& list, int index) {
        const int length = static_cast<int>(std::ranges::size(list));
        if (index < 1) return 0;
        if (index < length) return index;
        return length - 1;
    }

    // The element at the clamped index; the element type's default value when the list is empty.
    template <std::ranges::random_access_range List>
    static auto GetSafeValue(const List& list, int index) -> std::ranges::range_value_t<List> {
        if (std::ranges::empty(list)) return {};
        return std::ranges::begin(list)[GetSafeIndex(list, index)];
    }
};

} // namespace marlow

// ListUtils itself, whose shuffle needs the shared random source.
#include "foundation/core/random_helper.h" // IWYU pragma: export
