/*
 * Marks the columns covered by the rooms of one row, then lists the marked ones from left to
 * right, which makes the result sorted and free of duplicates.
 */
#include "layoutgen/graph/room_layout_top_floor.h"

#include <stdexcept>

namespace marlow {

void RoomLayoutTopFloor::GetOccupiedTopRowColumns(int32_t width, int32_t topRow, const std::vector<RoomDef>* rooms,
                                                  std::vector<int32_t>* outColumns) {
    if (!outColumns) throw std::invalid_argument("outColumns");
    outColumns->clear();
    if (width <= 0 || !rooms) return;
    std::vector<bool> covered(static_cast<size_t>(width), false);
    for (const RoomDef& room : *rooms) {
        if (room.Row != topRow) continue;
        // Columns outside the grid are dropped: with width 6, a room over columns 4 to 6 marks
        // only 4 and 5.
        for (int32_t col = room.StartCol; col <= room.MaxCol(); ++col)
            if (col >= 0 && col < width) covered[static_cast<size_t>(col)] = true;
    }
    for (int32_t col = 0; col < width; ++col)
        if (covered[static_cast<size_t>(col)]) outColumns->push_back(col);
}

} // namespace marlow
