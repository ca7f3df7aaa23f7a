// Makes the mask of cells that belong to a building: a full rectangle, a rectangle with corners or notches cut away,
// or several blocks joined by bridges. Every draw comes from the source handed in, in a fixed order.
#pragma once

#include <cstdint>

#include "layoutgen/generator/building_shape.h"
#include "layoutgen/model/cell_grid.h"

namespace marlow {

class SeededRandom;

class BuildingShapeTemplate {
public:
    // Rectangle, and any value without a shape of its own, is the full mask and draws nothing.
    static CellMask GenerateMask(BuildingShapeType shapeType, int32_t width, int32_t height, SeededRandom& rng);
    static CellMask MakeFullMask(int32_t width, int32_t height);
    // Clears the part of the rectangle that lies inside the grid.
    static void ClearRect(CellMask& mask, int32_t colMin, int32_t colMax, int32_t rowMin, int32_t rowMax);
    // One draw in [max(1, d/4), max(lo, d/2)].
    static int32_t RandomCutSize(int32_t dimension, SeededRandom& rng);
    // One draw in [max(1, d/5), max(lo, trunc(d × 0.4))].
    static int32_t RandomCutSizeSmall(int32_t dimension, SeededRandom& rng);

    static CellMask GenerateLShape(int32_t width, int32_t height, SeededRandom& rng);
    static CellMask GenerateTShape(int32_t width, int32_t height, SeededRandom& rng);
    static CellMask GenerateUShape(int32_t width, int32_t height, SeededRandom& rng);
    static CellMask GeneratePlusShape(int32_t width, int32_t height, SeededRandom& rng);
};

class CompoundBuildingMaskGenerator {
public:
    struct Result {
        int32_t Width = 0;
        int32_t Height = 0;
        CellMask Mask;
    };
    // One block of the compound while it is being laid out.
    struct ZoneInfo {
        int32_t ColOffset = 0;
        int32_t Width = 0;
        int32_t Height = 0;
    };

    // Blocks side by side on one ground line, each drawn in the zone shape, neighbours joined by a bridge.
    static Result Generate(const CompoundBuildingConfig& config, SeededRandom& rng);
};

} // namespace marlow
