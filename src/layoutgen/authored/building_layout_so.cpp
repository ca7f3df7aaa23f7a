#include "layoutgen/authored/building_layout_so.h"

#include <algorithm>

#include "layoutgen/graph/room_connection_graph.h"
#include "layoutgen/model/building_layout.h"

namespace marlow {

std::shared_ptr<const CellMask> BuildingLayoutSO::GetValidCells() const {
    if (!ValidCellsFlat || Width < 1 || Height < 1) return nullptr;
    const auto& flat = *ValidCellsFlat;
    if (flat.size() != static_cast<size_t>(Width) * static_cast<size_t>(Height)) return nullptr;
    auto mask = std::make_shared<CellMask>(Width, Height);
    for (int32_t col = 0; col < Width; ++col)
        for (int32_t row = 0; row < Height; ++row)
            mask->Set(col, row,
                      flat[static_cast<size_t>(col) * static_cast<size_t>(Height) + static_cast<size_t>(row)]);
    return mask;
}

void BuildingLayoutSO::SetValidCells(const CellMask* mask) {
    if (!mask) {
        ValidCellsFlat.reset();
        return;
    }
    std::vector<bool> flat(static_cast<size_t>(std::max(Width, 0)) * static_cast<size_t>(std::max(Height, 0)));
    for (int32_t col = 0; col < Width; ++col)
        for (int32_t row = 0; row < Height; ++row)
            flat[static_cast<size_t>(col) * static_cast<size_t>(Height) + static_cast<size_t>(row)] =
                mask->Contains(col, row) && mask->At(col, row);
    ValidCellsFlat = std::move(flat);
}

std::shared_ptr<BuildingLayout> BuildingLayoutSO::ToRuntime() const {
    // A grid without cells cannot be built; the caller treats the asset as unusable instead of failing mid-build.
    if (Width < 1 || Height < 1) return nullptr;
    // TODO(layoutgen): hand over a copy of the asset's room-gameplay lists (BuildingLayoutRoomGameplayConfig::CopyFrom)
    // once the gameplay configuration is on main.
    return std::make_shared<BuildingLayout>(Width, Height, GetValidCells(), Rooms, Connections, UnderGroundHeight,
                                            nullptr);
}

std::vector<std::string> BuildingLayoutSO::ValidateLayout(bool requireNeighborCellsOnly) const {
    const std::shared_ptr<BuildingLayout> layout = ToRuntime();
    if (!layout) return {"Width and height must be positive."};
    std::vector<std::string> messages = layout->Validate(requireNeighborCellsOnly, true);
    for (std::string& message : ValidateRoomGameplay())
        messages.push_back(std::move(message));
    return messages;
}

std::vector<std::string> BuildingLayoutSO::ValidateRoomGameplay() const {
    // TODO(layoutgen): the checks of the room-gameplay lists, once the gameplay configuration is on main.
    return {};
}

std::map<int32_t, std::vector<int32_t>> BuildingLayoutSO::BuildRoomAdjacency() const {
    const auto layout = ToRuntime();
    return layout ? layout->BuildRoomAdjacency(true) : RoomAdjacency{};
}

std::map<int32_t, int32_t> BuildingLayoutSO::BuildRoomDepthFromSpawn() const {
    // TODO(layoutgen): hop distances from the first PlayerSpawnRooms entry, once the gameplay lists are on main.
    return {};
}

bool BuildingLayoutSO::TryFindRoomPath(int32_t startRoomId, int32_t goalRoomId, std::vector<int32_t>& path) const {
    return RoomConnectionGraph::TryFindPath(startRoomId, goalRoomId, BuildRoomAdjacency(), path);
}

std::vector<int32_t> BuildingLayoutSO::GetExitRoomIds() const {
    std::vector<int32_t> ids;
    for (const RoomDef& room : Rooms)
        if (room.IsExit) ids.push_back(room.Id);
    return ids;
}

} // namespace marlow
