/*
 * Generates a layout from a seed, copies it into a plain struct, then derives the spawn room,
 * depths and adjacency from those copies.
 */
#include "room_fill_building.h"

#include "bench_common.h"

#include <memory>
#include <string>

#include "layoutgen/generator/room_layout_generator.h"
#include "layoutgen/generator/room_layout_generator_params.h"
#include "layoutgen/graph/room_graph_depth_from_spawn.h"

namespace bench {

bool GenerateLargestBuilding(int32_t seed, FilledBuilding& out) {
    marlow::RoomLayoutGeneratorParams p(LargestWidth, LargestHeight, 1.0f, 2, seed, 8, 5, 1);
    p.MinExitRoomGraphDistance = 3;
    std::shared_ptr<marlow::BuildingLayout> layout;
    std::vector<std::string> errors;
    if (!marlow::RoomLayoutGenerator::TryGenerate(p, layout, errors)) return false;
    // Drops what an earlier seed left, since Adjacency is assigned below only when one was built;
    // a failed generation returns before this, leaving out untouched.
    out = {};
    out.Rooms = layout->Rooms();
    out.Connections = layout->Connections();
    out.Width = layout->Width();
    out.Height = layout->Height();
    std::shared_ptr<marlow::RoomAdjacency> adjacency;
    // Takes pointers to the lists in out, so they must be filled first; on failure out keeps them
    // though the result is false.
    if (!marlow::RoomGraphDepthFromSpawn::TryBuild(&out.Rooms, &out.Connections, out.Width, out.Height, nullptr,
                                                   layout->ValidCells(), layout->UnderGroundHeight(), out.SpawnRoomId,
                                                   out.Depth, adjacency))
        return false;
    if (adjacency) out.Adjacency = *adjacency;
    return true;
}

} // namespace bench
