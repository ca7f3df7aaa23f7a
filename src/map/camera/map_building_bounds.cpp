/*
 * Works out the building's world rectangle and the middle of its layout from the map's cell grid.
 * The rectangle widens the corner cells' centres by half a cell, while the middle comes from the
 * spawn offset and cell pitch and needs no rooms.
 */
#include "map/camera/map_building_bounds.h"

#include "map/map_manager.h"

namespace marlow {

bool TryGetBuildingGridWorldBounds(const MapManager* map, BuildingGridBounds& bounds) {
    bounds = {};
    if (!map || map->AllRoomMaps().empty() || map->WidthMap() <= 0 || map->HeightMap() <= 0) return false;
    const glm::vec3 first = map->GetCellWorldCenter(0, 0);
    bounds.MinX = first.x - map->cellWidth / 2;
    bounds.MaxX = map->GetCellWorldCenter(map->WidthMap() - 1, 0).x + map->cellWidth / 2;
    bounds.MinY = first.y - map->cellHeight / 2;
    bounds.MaxY = map->GetCellWorldCenter(0, map->HeightMap() - 1).y + map->cellHeight / 2;
    return true;
}

bool TryGetBuildingLayoutWorldCenter(const MapManager* map, glm::vec3& center) {
    center = glm::vec3(0);
    if (!map || map->WidthMap() <= 0 || map->HeightMap() <= 0) return false;
    const glm::vec2 gap = map->EffectiveRoomCellGap();
    // Five columns 3 wide with a 0.5 gap put the middle 4 * 0.5 * 3.5 = 7 right of the offset.
    center = {map->roomSpawnOffset.x + float(map->WidthMap() - 1) * 0.5f * (map->cellWidth + gap.x),
              map->roomSpawnOffset.y + float(map->HeightMap() - 1) * 0.5f * (map->cellHeight + gap.y),
              map->roomSpawnOffset.z};
    return true;
}

} // namespace marlow
