/*
 * Cuts one segment from a path of room rows, moving its end forward while the direction holds and
 * the shafts line up.
 */
#include "run/squad_walk_segment.h"

#include <cstdlib>

namespace marlow {

namespace {
int Sign(int value) { return value > 0 ? 1 : value < 0 ? -1 : 0; }
} // namespace

SquadWalkSegment SquadWalkSegment::From(std::span<const int> rows, int start,
                                        const std::function<bool(int middle)>& aligned) {
    const int n = static_cast<int>(rows.size());
    SquadWalkSegment segment{start, start + 1, 1};
    // From the last room there is nowhere to go: End equals Start.
    if (start + 1 >= n) return {start, start, 1};
    const int direction = Sign(rows[start + 1] - rows[start]);
    if (direction == 0) return segment;
    segment.FloorSteps = std::abs(rows[start + 1] - rows[start]);
    // Rows 1, 2, 4, 4 from index 0 with aligned shafts end at index 2 with 1 + 2 = 3 floor steps;
    // the level pair stops the run.
    while (segment.End + 1 < n) {
        const int middle = segment.End;
        if (Sign(rows[middle + 1] - rows[middle]) != direction) break;
        if (!aligned || !aligned(middle)) break;
        ++segment.End;
        segment.FloorSteps += std::abs(rows[segment.End] - rows[segment.End - 1]);
    }
    return segment;
}

} // namespace marlow
