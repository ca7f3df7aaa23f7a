// How a walk cuts its path of rooms into segments: one doorway at a time on a floor, and one elevator ride for a
// straight run of shafts that keeps going the same way (an express run), however many floors it passes.
#pragma once

#include <functional>
#include <span>

namespace marlow {

struct SquadWalkSegment {
    // Path indices: the room the segment leaves and the room it ends in.
    int Start = 0;
    int End = 0;
    // Floors the elevator passes; 1 for a doorway on one floor.
    int FloorSteps = 1;

    // The segment that starts at `start` of a path whose rooms stand on `rows`. `aligned(i)` tells whether the
    // shaft of room i lines up with those of rooms i - 1 and i + 1, so that a ride passes through it.
    static SquadWalkSegment From(std::span<const int> rows, int start, const std::function<bool(int middle)>& aligned);
};

} // namespace marlow
