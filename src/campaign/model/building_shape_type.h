// The outlines a procedural building can take, and where a level's building comes from.
#pragma once

#include "engine/json/record.h"

namespace marlow {

enum class BuildingShapeType : int32_t { Rectangle = 0, LShape = 1, TShape = 2, UShape = 3, PlusShape = 4 };
ENUM_NAMES(BuildingShapeType, Rectangle, LShape, TShape, UShape, PlusShape)

// A level either asks for a generated building or names an authored layout of the layout catalog.
enum class BuildingLayoutSource : int32_t { Procedural = 0, BuildingLayoutSO = 1 };
ENUM_NAMES(BuildingLayoutSource, Procedural, BuildingLayoutSO)

} // namespace marlow
