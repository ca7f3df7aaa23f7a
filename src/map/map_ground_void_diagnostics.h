// Developer diagnostics of the ground's ceiling voids, reached from the developer's panel: the first spawns the void
// fills again and logs their runs; the second logs every room and cube of the row under the ground level that has
// open cells above it, then the runs.
#pragma once

#include <vector>

namespace marlow {

class MapManager;
class RoomMap;

// The room's columns whose cell above is open.
std::vector<int> CollectVoidColumnsAboveRoom(const MapManager& map, const RoomMap& room);
void LogGroundVoidRuns(const MapManager& map);
void DebugSpawnGroundCeilingVoidFills(MapManager& map);
void DebugListGroundFloorRoomsWithVoidAbove(const MapManager& map);

} // namespace marlow
