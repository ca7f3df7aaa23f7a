/*
 * Runs the layout generator and turns its result into a TestBuilding, deriving the spawn room,
 * depths and neighbours from the generated connections.
 */
#include "generated_building.h"

#include <memory>
#include <string>

#include "layoutgen/generator/room_layout_generator.h"
#include "layoutgen/generator/room_layout_generator_params.h"
#include "layoutgen/graph/room_graph_depth_from_spawn.h"

namespace testsupport {

bool GenerateBuilding(int width, int height, int shape, int32_t seed, TestBuilding& out) {
    marlow::RoomLayoutGeneratorParams p(width, height, 1.0f, 2, seed, 8, 5, 1);
    p.ShapeType = static_cast<marlow::BuildingShapeType>(shape);
    std::shared_ptr<marlow::BuildingLayout> layout;
    std::vector<std::string> errors;
    if (!marlow::RoomLayoutGenerator::TryGenerate(p, layout, errors)) return false;
    // Reset only once the generator has succeeded, so a layout failure leaves the caller's
    // building untouched, while a failure of the graph step below leaves it partly filled.
    out = {};
    out.Rooms = layout->Rooms();
    std::shared_ptr<marlow::RoomAdjacency> adjacency;
    if (!marlow::RoomGraphDepthFromSpawn::TryBuild(&out.Rooms, &layout->Connections(), layout->Width(),
                                                   layout->Height(), nullptr, layout->ValidCells(),
                                                   layout->UnderGroundHeight(), out.SpawnRoomId, out.Depth, adjacency))
        return false;
    // A null adjacency becomes an empty one.
    out.Adjacency = adjacency ? *adjacency : marlow::RoomAdjacency{};
    return true;
}

} // namespace testsupport
