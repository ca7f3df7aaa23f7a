#include "layoutgen/authored/building_layout_so.h"

#include <algorithm>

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

} // namespace marlow
