/*
 * Slices a long map build by room count or elapsed time, converts grid cells to world positions
 * and scans the room list for look-ups. BeginSetupMapSpread has to run first, since
 * ShouldYieldSetupMapSlice reads the limits and start time it stores.
 */
#include "map/map_manager.h"

#include "engine/core/clock.h"
#include "map/room_map.h"

namespace marlow {

void MapManager::BeginSetupMapSpread(int roomsPerYield, float maxMsPerFrame) {
    _setupMapRoomsPerYield = roomsPerYield;
    _setupMapMaxMsPerFrame = maxMsPerFrame;
    // The room count alone turns spreading on; with 0 rooms the millisecond limit is ignored too.
    _setupMapSpreadFrames = roomsPerYield > 0;
    _setupMapSliceStart = engine::Clock::Main().RealTime();
}

bool MapManager::ShouldYieldSetupMapSlice(int processedCount) const {
    if (!_setupMapSpreadFrames) return false;
    // With 4 rooms per yield this ends a slice after rooms 4, 8 and 12, however little time has
    // passed.
    if (processedCount > 0 && _setupMapRoomsPerYield > 0 && processedCount % _setupMapRoomsPerYield == 0) return true;
    if (_setupMapMaxMsPerFrame <= 0) return false;
    return (engine::Clock::Main().RealTime() - _setupMapSliceStart) * 1000.0 >= _setupMapMaxMsPerFrame;
}

glm::vec3 MapManager::GetCellWorldCenter(int col, int row) const {
    glm::vec2 gap = EffectiveRoomCellGap();
    return {roomSpawnOffset.x + static_cast<float>(col) * (cellWidth + gap.x),
            roomSpawnOffset.y + static_cast<float>(row) * (cellHeight + gap.y), roomSpawnOffset.z};
}

glm::vec3 MapManager::GetWordSpaceRoom(const RoomDef& roomDef, glm::vec3 offset) const {
    glm::vec2 gap = EffectiveRoomCellGap();
    // The column midpoint is fractional for an even span.
    float midCol = static_cast<float>(roomDef.StartCol + roomDef.MaxCol()) / 2.0f;
    // Columns 2 to 3 give midCol 2.5. The result matches GetCellWorldCenter only if offset equals
    // roomSpawnOffset.
    return {offset.x + midCol * (cellWidth + gap.x), offset.y + static_cast<float>(roomDef.Row) * (cellHeight + gap.y),
            offset.z};
}

RoomMap* MapManager::FindRoomAt(int col, int row) const {
    for (const auto& ref : currRoomMaps) {
        RoomMap* room = ref.Get();
        // Both end columns count as inside; null references are skipped.
        if (room && room->Row == row && room->MinCol <= col && col <= room->MaxCol) return room;
    }
    return nullptr;
}

RoomMap* MapManager::FindRoomByLayoutId(int layoutRoomId) const {
    for (const auto& ref : currRoomMaps) {
        RoomMap* room = ref.Get();
        if (room && room->LayoutRoomId == layoutRoomId) return room;
    }
    return nullptr;
}

} // namespace marlow
