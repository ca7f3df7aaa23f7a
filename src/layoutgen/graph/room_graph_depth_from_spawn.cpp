/*
 * Picks the spawn room, builds a temporary BuildingLayout from the given parts to get its room
 * adjacency, and runs a breadth-first search from the spawn room. Missing lists or a negative
 * spawn id end the work before a layout is built. Past that point a width or height below 1 makes
 * the BuildingLayout constructor throw std::out_of_range.
 */
#include "layoutgen/graph/room_graph_depth_from_spawn.h"

#include "layoutgen/gameplay/building_layout_room_gameplay_config.h"
#include "layoutgen/graph/room_connection_graph.h"

namespace marlow {

int32_t RoomGraphDepthFromSpawn::ResolveSpawnRoomId(const std::vector<RoomDef>* rooms,
                                                    const BuildingLayoutRoomGameplayConfig* gameplay) {
    // Entries with a negative id are passed over, so a later valid entry can still win before the
    // exits are considered.
    if (gameplay)
        for (const LayoutRoomIdRef& spawn : gameplay->PlayerSpawnRooms)
            if (spawn.RoomId >= 0) return spawn.RoomId;
    if (!rooms) return -1;
    for (const RoomDef& room : *rooms)
        if (room.IsExit) return room.Id;
    return rooms->empty() ? -1 : rooms->front().Id;
}

bool RoomGraphDepthFromSpawn::TryBuild(const std::vector<RoomDef>* rooms,
                                       const std::vector<CellConnection>* connections, int32_t width, int32_t height,
                                       const BuildingLayoutRoomGameplayConfig* gameplay,
                                       std::shared_ptr<const CellMask> validCells, int32_t underGroundHeight,
                                       int32_t& spawnRoomId, std::map<int32_t, int32_t>& depthByRoomId,
                                       std::shared_ptr<RoomAdjacency>& adjacency) {
    // The outputs are set before the checks, so after a false result the caller still sees the
    // resolved id, together with empty depths and no adjacency from an earlier call.
    spawnRoomId = ResolveSpawnRoomId(rooms, gameplay);
    depthByRoomId.clear();
    adjacency.reset();
    if (!connections || !rooms || spawnRoomId < 0) return false;
    // The layout takes its own copies of the rooms and links, so the caller's lists stay
    // unchanged.
    const BuildingLayout layout(width, height, std::move(validCells), *rooms, *connections, underGroundHeight, nullptr);
    adjacency = std::make_shared<RoomAdjacency>(layout.BuildRoomAdjacencyForRoomGraphDepth());
    depthByRoomId = RoomConnectionGraph::BuildHopDistancesFrom(spawnRoomId, *adjacency);
    // The start always gets depth 0 when it is in the graph, so an empty map means that the spawn
    // id names no room there. The adjacency stays set in that case.
    return !depthByRoomId.empty();
}

// Does the same search for a spawn id that the caller has already chosen, and hands back only the
// depths.
std::map<int32_t, int32_t> RoomGraphDepthFromSpawn::BuildDepthByRoomId(
    const std::vector<RoomDef>* rooms, const std::vector<CellConnection>* connections, int32_t width, int32_t height,
    int32_t spawnRoomId, std::shared_ptr<const CellMask> validCells, int32_t underGroundHeight) {
    if (!connections || !rooms || spawnRoomId < 0) return {};
    const BuildingLayout layout(width, height, std::move(validCells), *rooms, *connections, underGroundHeight, nullptr);
    return RoomConnectionGraph::BuildHopDistancesFrom(spawnRoomId, layout.BuildRoomAdjacencyForRoomGraphDepth());
}

std::map<int32_t, int32_t> RoomGraphDepthFromSpawn::BuildDepthByRoomIdOrEmpty(
    const std::vector<RoomDef>* rooms, const std::vector<CellConnection>* connections, int32_t width, int32_t height,
    const BuildingLayoutRoomGameplayConfig* gameplay, std::shared_ptr<const CellMask> validCells,
    int32_t underGroundHeight) {
    // Without any rooms the resolved id is -1, which BuildDepthByRoomId answers with an empty map.
    return BuildDepthByRoomId(rooms, connections, width, height, ResolveSpawnRoomId(rooms, gameplay),
                              std::move(validCells), underGroundHeight);
}

} // namespace marlow
