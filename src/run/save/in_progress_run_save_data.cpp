// The layout snapshot of the run checkpoint and its way back into a building layout.
#include "run/save/in_progress_run_save_data.h"

#include "layoutgen/model/building_layout.h"
#include "layoutgen/model/cell_grid.h"

namespace marlow {

// Turns a building layout into a plain record and back. FromLayout flattens the optional cell mask
// into one list and ToLayout rebuilds it, so both must use the same index formula. Room gameplay
// is cloned in both directions.
std::optional<BuildingLayoutSaveData> BuildingLayoutSaveData::FromLayout(const BuildingLayout* layout) {
    if (!layout) return std::nullopt;
    BuildingLayoutSaveData data;
    data.Width = layout->Width();
    data.Height = layout->Height();
    data.UnderGroundHeight = layout->UnderGroundHeight();
    data.Rooms = layout->Rooms();
    data.Connections = layout->Connections();
    if (layout->RoomGameplay()) data.RoomGameplay = layout->RoomGameplay()->Clone();
    if (const auto& mask = layout->ValidCells()) {
        // Cells the mask does not contain stay false, so the list is always Width * Height long,
        // the length ToLayout demands. In a 4 by 3 layout, cell (1, 2) is entry 2 * 4 + 1 = 9.
        std::vector<bool> flat(static_cast<size_t>(data.Width) * static_cast<size_t>(data.Height), false);
        // Row by row: entry y * Width + x is the cell at column x, row y.
        for (int32_t y = 0; y < data.Height; ++y)
            for (int32_t x = 0; x < data.Width; ++x)
                flat[static_cast<size_t>(y) * data.Width + x] = mask->Contains(x, y) && mask->At(x, y);
        // Set only when there is a mask: unset means no mask, which differs from a mask of all
        // false.
        data.ValidCellsFlat = std::move(flat);
    }
    return data;
}

std::shared_ptr<BuildingLayout> BuildingLayoutSaveData::ToLayout() const {
    if (Width <= 0 || Height <= 0) return nullptr;
    std::shared_ptr<const CellMask> mask;
    const size_t cellCount = static_cast<size_t>(Width) * static_cast<size_t>(Height);
    // A 4 by 3 layout needs exactly 12 entries; with 11 the layout is still built, but with a null
    // mask.
    if (ValidCellsFlat && ValidCellsFlat->size() == cellCount) {
        auto grid = std::make_shared<CellMask>(Width, Height, false);
        for (int32_t y = 0; y < Height; ++y)
            for (int32_t x = 0; x < Width; ++x)
                grid->Set(x, y, (*ValidCellsFlat)[static_cast<size_t>(y) * Width + x]);
        mask = std::move(grid);
    }
    std::shared_ptr<BuildingLayoutRoomGameplayConfig> gameplay;
    if (RoomGameplay) gameplay = std::make_shared<BuildingLayoutRoomGameplayConfig>(RoomGameplay->Clone());
    return std::make_shared<BuildingLayout>(Width, Height, std::move(mask), Rooms, Connections, UnderGroundHeight,
                                            std::move(gameplay));
}

} // namespace marlow
