// What the building generator is asked for: grid size and shape, how full, room sizes, links, exits and attempts.
#pragma once

#include <cstdint>
#include <memory>

#include "layoutgen/generator/building_shape.h"

namespace marlow {

class RoomLayoutGeneratorParams {
public:
    // The smallest hop distance between exits that the exit search starts from.
    static constexpr int32_t DefaultExitMinGraphSeparationTargetHops = 8;

    RoomLayoutGeneratorParams() = default;
    RoomLayoutGeneratorParams(int32_t width, int32_t height, float targetFillRate, int32_t exitCount, int32_t seed,
                              float weightSpan2, float weightSpan3, float weightSpan4);

    // A copy of another size; the three room-count and ground-row fields keep their defaults.
    static RoomLayoutGeneratorParams CloneWithOverriddenSize(const RoomLayoutGeneratorParams& src, int32_t newWidth,
                                                             int32_t newHeight);

    int32_t Width = 8;
    int32_t Height = 8;
    BuildingShapeType ShapeType = BuildingShapeType::Rectangle;
    // With a BuildingCount above 1 the mask is a compound building whose own size replaces Width and Height.
    std::shared_ptr<const CompoundBuildingConfig> CompoundConfig;
    // Share of the valid cells that rooms should cover.
    float TargetFillRate = 0.5f;
    // Relative weights of rooms 2, 3 and 4 cells wide.
    float WeightSpan2 = 1;
    float WeightSpan3 = 1;
    float WeightSpan4 = 1;
    // Budget of elevator-shaft links (same column, more than one row apart) in the whole building.
    int32_t NonNeighborLinkCount = 0;
    // Seed of the mask and of the first attempt.
    int32_t RandomSeed = 12345;
    int32_t ExitCount = 1;
    // Wished hop distance between exits.
    int32_t MinExitRoomGraphDistance = 0;
    int32_t MaxAttempts = 200;
    // Lower bound of the fill tolerance, in cells.
    int32_t FillToleranceCells = 8;
    // Carried to the link picking; no pick depends on it.
    bool PreferConnectionsAtRoomSpanEndpoints = false;
    // A shortcut joins rooms more than this many hops apart.
    int32_t ShortcutHopThreshold = 3;
    // Most shortcuts added per attempt.
    int32_t MaxShortcutLinks = 10;
    // Above 0: the list form rejects buildings whose room count is off by more than RoomCountTolerance.
    int32_t TargetRoomCount = 0;
    int32_t RoomCountTolerance = 0;
    // The ground row asked for; negative lets the generator choose.
    int32_t TargetUnderGroundHeight = -1;
};

} // namespace marlow
