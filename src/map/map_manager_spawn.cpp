// Spawn rooms from the door pool, the building's world centre and bounds, and the exit-door templates of a room's
// floor and ceiling.
#include <algorithm>
#include <cmath>
#include <limits>

#include "layoutgen/graph/room_layout_top_floor.h"
#include "map/map_manager.h"
#include "map/room_map.h"

namespace marlow {

// Takes rooms from the front, so the pool is used in list order. Empty refs met on the way are
// dropped for good, and null comes back once nothing usable is left.
RoomMap* MapManager::PopRoomDoor() {
    while (!roomDoor.empty()) {
        // Copied out before the erase, which destroys the front element.
        engine::Ref<RoomMap> first = roomDoor.front();
        roomDoor.erase(roomDoor.begin());
        if (first) return first.Get();
    }
    return nullptr;
}

// A reservation is handed out once: it is cleared here, so the next call falls through to the door
// pool.
RoomMap* MapManager::TryPopMainPlayerSpawnRoom() {
    if (RoomMap* reserved = _reservedMainPlayerSpawnRoom.Get()) {
        _reservedMainPlayerSpawnRoom = {};
        return reserved;
    }
    return PopRoomDoor();
}

void MapManager::RemoveRoomFromDoorPool(RoomMap* room) {
    // Without this check a null argument would match an empty ref in the pool and erase it.
    if (!room) return;
    auto it = std::find_if(roomDoor.begin(), roomDoor.end(), [room](const auto& ref) { return ref.Get() == room; });
    if (it != roomDoor.end()) roomDoor.erase(it);
}

bool MapManager::TryGetBuildingLayoutWorldCenter(glm::vec3& center) const {
    center = {0, 0, 0};
    if (widthMap_ <= 0 || heightMap_ <= 0) return false;
    const glm::vec2 gap = EffectiveRoomCellGap();
    // Halfway between the first and last cell centres, with roomSpawnOffset as the centre of cell
    // (0, 0). Five columns of width 10 with a gap of 2 give 4 * 0.5 * 12 = 24 past the offset, and
    // a single column gives the offset itself.
    center = {roomSpawnOffset.x + static_cast<float>(widthMap_ - 1) * 0.5f * (cellWidth + gap.x),
              roomSpawnOffset.y + static_cast<float>(heightMap_ - 1) * 0.5f * (cellHeight + gap.y), roomSpawnOffset.z};
    return true;
}

// Averages the centres of the valid mask cells, so an irregular footprint pulls the point towards
// its occupied side. With no mask or no valid cell it falls back to the centre of the full grid.
bool MapManager::TryGetBuildingOccupiedWorldCenter(glm::vec3& center) const {
    if (!_buildingMask.empty() && widthMap_ > 0 && heightMap_ > 0) {
        double sumX = 0, sumY = 0;
        int count = 0;
        for (int c = 0; c < widthMap_; ++c)
            for (int r = 0; r < heightMap_; ++r) {
                if (!IsMaskCellValid(c, r)) continue;
                const glm::vec3 cell = GetCellWorldCenter(c, r);
                sumX += cell.x;
                sumY += cell.y;
                ++count;
            }
        if (count > 0) {
            center = {static_cast<float>(sumX / count), static_cast<float>(sumY / count), roomSpawnOffset.z};
            return true;
        }
    }
    return TryGetBuildingLayoutWorldCenter(center);
}

bool MapManager::TryGetBuildingGridWorldBounds(float& minX, float& maxX, float& minY, float& maxY) const {
    minX = maxX = minY = maxY = 0;
    if (currRoomMaps.empty() || widthMap_ <= 0 || heightMap_ <= 0) return false;
    // Cell centres are pushed out by half a cell to reach the outer edges, with no gap added
    // outside. Centres from 0 to 48 with a cell width of 10 give -5 to 53. Column 0 and row 0 must
    // have the lowest coordinates for min and max to hold.
    minX = GetCellWorldCenter(0, 0).x - cellWidth / 2;
    maxX = GetCellWorldCenter(widthMap_ - 1, 0).x + cellWidth / 2;
    minY = GetCellWorldCenter(0, 0).y - cellHeight / 2;
    maxY = GetCellWorldCenter(0, heightMap_ - 1).y + cellHeight / 2;
    return true;
}

// Picks the top-row room, exit rooms excluded, whose floor stand point is nearest the hint in the
// XZ plane; the hint's y is ignored.
bool MapManager::TryGetTopFloorRooftopAnchorXZ(glm::vec3 worldHint, float& x, float& z) const {
    x = z = 0;
    if (currRoomMaps.empty() || heightMap_ <= 0) return false;
    const int topRow = RoomLayoutTopFloor::GetTopRowIndex(heightMap_);
    const RoomMap* best = nullptr;
    glm::vec3 bestPoint{0};
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& ref : currRoomMaps) {
        const RoomMap* room = ref.Get();
        if (!room || room->Row != topRow || room->IsExitRoom()) continue;
        const glm::vec3 point = room->GetCenterFloorStandPoint();
        const float distance = std::hypot(point.x - worldHint.x, point.z - worldHint.z);
        // Equal distances go to the lower LayoutRoomId, so the order of currRoomMaps does not
        // decide such a tie.
        if (!best || distance < bestDistance || (distance == bestDistance && room->LayoutRoomId < best->LayoutRoomId)) {
            best = room;
            bestPoint = point;
            bestDistance = distance;
        }
    }
    if (!best) return false;
    x = bestPoint.x;
    z = bestPoint.z;
    return true;
}

bool MapManager::TryGetBuildingWorldRooftopCenter(glm::vec3& center) const {
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    glm::vec3 occupied{0};
    if (!TryGetBuildingGridWorldBounds(minX, maxX, minY, maxY) || !TryGetBuildingOccupiedWorldCenter(occupied))
        return false;
    float x = occupied.x, z = occupied.z;
    // The anchor call zeroes x and z before it searches, so on failure the occupied centre has to
    // be written back.
    TryGetTopFloorRooftopAnchorXZ(occupied, x, z) || (x = occupied.x, z = occupied.z, true);
    center = {x, maxY, z};
    return true;
}

// Fails with an empty prefab for spans outside 2 to 4, for a list too short and for a blank entry.
// A list of three entries can serve spans 2 and 3 but not 4.
bool MapManager::TryGetExistDoorPrefabBySpan(const std::vector<std::string>& list, int span, std::string& prefab) {
    prefab.clear();
    // Entry 2 is never read: span 3 takes entry 1 and span 4 entry 3.
    size_t index = 0;
    if (span == 2)
        index = 0;
    else if (span == 3)
        index = 1;
    else if (span == 4)
        index = 3;
    else
        return false;
    if (list.size() <= index || list[index].empty()) return false;
    prefab = list[index];
    return true;
}

// Face 3 selects the up templates and face 4 the down ones, while the row decides between the
// parking and ordinary sets. The flag only sets which of the single and by-span templates is tried
// first; the other is the fallback. A parking row with neither fails rather than borrowing an
// ordinary template.
bool MapManager::TryResolveExistDoorVerticalPrefab(int face, int span, int row, bool preferSingleFirst,
                                                   std::string& prefab) const {
    prefab.clear();
    if (face != 3 && face != 4) return false;
    const bool parking = UsesUndergroundParkingThemeForGridRow(row);
    const bool down = face == 4;
    const std::string& single =
        parking ? (down ? undergroundParkingExistDoorDownPrefab : undergroundParkingExistDoorUpPrefab)
                : (down ? existDoorDownPrefab : existDoorUpPrefab);
    const std::vector<std::string>& bySpan =
        parking ? (down ? undergroundParkingExistDoorDownBySpan : undergroundParkingExistDoorUpBySpan)
                : (down ? existDoorDownBySpan : existDoorUpBySpan);
    std::string spanPrefab;
    const bool hasSpan = TryGetExistDoorPrefabBySpan(bySpan, span, spanPrefab);
    if (preferSingleFirst)
        prefab = !single.empty() ? single : (hasSpan ? spanPrefab : std::string());
    else
        prefab = hasSpan ? spanPrefab : single;
    return !prefab.empty();
}

bool MapManager::CanResolveExistDoorVerticalPrefabForFace(const RoomMap* room, int face) const {
    if (!room || (face != 3 && face != 4)) return false;
    std::string prefab;
    // The preference flag cannot change this answer, since either order succeeds when at least one
    // template exists.
    return TryResolveExistDoorVerticalPrefab(face, room->CellSpan(), room->Row, true, prefab);
}

bool MapManager::TryGetExistDoorPrefabByPaletteIndex(const std::vector<std::string>* list, int paletteIndex,
                                                     std::string& prefab) {
    prefab.clear();
    // Must precede the clamp, whose upper bound would be -1 for an empty list, below its lower
    // bound.
    if (!list || list->empty()) return false;
    // Out-of-range indices take the nearest end: with three entries, 7 reads entry 2 and -1 reads
    // entry 0. A blank entry there still fails, with no search of its neighbours.
    const int index = std::clamp(paletteIndex, 0, static_cast<int>(list->size()) - 1);
    prefab = (*list)[index];
    return !prefab.empty();
}

bool MapManager::TryGetExistDoorVerticalElevatorStyle(const RoomMap* room, int faceIndex, std::string& templatePath,
                                                      glm::vec3& localPosition, glm::quat& localRotation) const {
    templatePath.clear();
    localPosition = {0, 0, 0};
    // glm::quat takes w first, so this is the identity rotation.
    localRotation = glm::quat(1, 0, 0, 0);
    // Needed only to receive the picker's column, which this wrapper does not pass on.
    int column = 0;
    return TryPickExistDoorVerticalElevatorStyleAnchor(room, faceIndex, templatePath, column, localPosition,
                                                       localRotation);
}

} // namespace marlow
