// Questions about a building's top floor, which carries the rooftop props.
#pragma once

#include <cstdint>
#include <vector>

#include "layoutgen/model/room_def.h"

namespace marlow {

class RoomLayoutTopFloor {
public:
    static int32_t GetTopRowIndex(int32_t layoutHeight) { return layoutHeight < 1 ? 0 : layoutHeight - 1; }
    static bool IsTopRow(int32_t row, int32_t layoutHeight) { return layoutHeight > 0 && row == layoutHeight - 1; }
    // The columns 0..width-1 that rooms of the row cover, ascending, each once. Throws std::invalid_argument
    // ("outColumns") without an output list.
    static void GetOccupiedTopRowColumns(int32_t width, int32_t topRow, const std::vector<RoomDef>* rooms,
                                         std::vector<int32_t>* outColumns);
};

} // namespace marlow
