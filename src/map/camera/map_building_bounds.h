// The building's extent in the world. The world rectangle of the building's grid, which the map camera's rig stays
// inside: from the west edge of column 0 to the east edge of the last column, from the floor of row 0 to the ceiling of
// the top row.
#pragma once

#include <glm/vec3.hpp>

// TODO(map): the map's own MapManager::TryGetBuildingGridWorldBounds and TryGetBuildingLayoutWorldCenter replace
// these once the map answers them; the formulas are the same.
namespace marlow {

class MapManager;

struct BuildingGridBounds {
    float MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;
};

// False, with zeros, without a map, without rooms or with an empty grid.
bool TryGetBuildingGridWorldBounds(const MapManager* map, BuildingGridBounds& bounds);
// The middle of the whole layout grid at the map's depth; false, with zero, for an empty grid.
bool TryGetBuildingLayoutWorldCenter(const MapManager* map, glm::vec3& center);

} // namespace marlow
