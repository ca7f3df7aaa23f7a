// The outline a building can take: a full rectangle, a rectangle with corners or notches cut away, or several blocks
// side by side joined by bridges.
#pragma once

#include <cstdint>

#include "engine/json/record.h"

namespace marlow {

enum class BuildingShapeType : int32_t { Rectangle = 0, LShape = 1, TShape = 2, UShape = 3, PlusShape = 4 };
ENUM_NAMES(BuildingShapeType, Rectangle, LShape, TShape, UShape, PlusShape)

// A block size: x columns by y rows.
struct BlockSize {
    int32_t x = 0;
    int32_t y = 0;
    RECORD(x, y)
    bool operator==(const BlockSize&) const = default;
};

// A building made of several blocks standing on one ground line, neighbours joined by a bridge.
struct CompoundBuildingConfig {
    int32_t BuildingCount = 2;
    BlockSize MinBuildingSize{4, 4};
    BlockSize MaxBuildingSize{6, 6};
    // Height of a bridge in rows.
    int32_t BridgeWidth = 2;
    // Columns between neighbouring blocks, filled by the bridge.
    int32_t BridgeLength = 2;
    // The shape of every block.
    BuildingShapeType ZoneShapeType = BuildingShapeType::Rectangle;
    RECORD(BuildingCount, MinBuildingSize, MaxBuildingSize, BridgeWidth, BridgeLength, ZoneShapeType)
};

} // namespace marlow
