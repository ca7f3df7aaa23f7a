// The spawn room of a building and every room's depth: its hops from the spawn room over doorways, stairs and single
// shaft links. Room rewards and enemies grow with depth.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "layoutgen/model/building_layout.h"

namespace marlow {

struct BuildingLayoutRoomGameplayConfig;

class RoomGraphDepthFromSpawn {
public:
    // The first authored spawn room with an id of 0 or more; else the first exit; else the first room; -1 without
    // rooms. An authored id is used even when no room has it.
    static int32_t ResolveSpawnRoomId(const std::vector<RoomDef>* rooms,
                                      const BuildingLayoutRoomGameplayConfig* gameplay);
    // False when the spawn room is not a room of the building.
    static bool TryBuild(const std::vector<RoomDef>* rooms, const std::vector<CellConnection>* connections,
                         int32_t width, int32_t height, const BuildingLayoutRoomGameplayConfig* gameplay,
                         std::shared_ptr<const CellMask> validCells, int32_t underGroundHeight, int32_t& spawnRoomId,
                         std::map<int32_t, int32_t>& depthByRoomId, std::shared_ptr<RoomAdjacency>& adjacency);
    static std::map<int32_t, int32_t> BuildDepthByRoomId(const std::vector<RoomDef>* rooms,
                                                         const std::vector<CellConnection>* connections, int32_t width,
                                                         int32_t height, int32_t spawnRoomId,
                                                         std::shared_ptr<const CellMask> validCells,
                                                         int32_t underGroundHeight);
    static std::map<int32_t, int32_t>
    BuildDepthByRoomIdOrEmpty(const std::vector<RoomDef>* rooms, const std::vector<CellConnection>* connections,
                              int32_t width, int32_t height, const BuildingLayoutRoomGameplayConfig* gameplay,
                              std::shared_ptr<const CellMask> validCells, int32_t underGroundHeight);
};

} // namespace marlow
