// The building the room-content bench fills: the largest one the generator is asked for.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "layoutgen/model/room_def.h"

namespace bench {

struct FilledBuilding {
    std::vector<marlow::RoomDef> Rooms;
    std::vector<marlow::CellConnection> Connections;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t SpawnRoomId = -1;
    std::map<int32_t, int32_t> Depth;
    std::map<int32_t, std::vector<int32_t>> Adjacency;
};

// False when the generator gave up on the seed.
bool GenerateLargestBuilding(int32_t seed, FilledBuilding& out);

} // namespace bench
