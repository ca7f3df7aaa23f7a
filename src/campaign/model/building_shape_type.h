// The outlines a procedural building can take (the generator's own), and where a level's building comes from.
#pragma once

#include "engine/json/record.h"
#include "layoutgen/generator/building_shape.h"

namespace marlow {

// A level either asks for a generated building or names an authored layout of the layout catalog.
enum class BuildingLayoutSource : int32_t { Procedural = 0, BuildingLayoutSO = 1 };
ENUM_NAMES(BuildingLayoutSource, Procedural, BuildingLayoutSO)

} // namespace marlow
