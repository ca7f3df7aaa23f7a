// The first step of a generation attempt: fills the building's cells with rooms of 2 to 4 cells, each new room next
// to one already placed, until the fill is near the target, and checks that enough rooms can serve as exits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/core/seeded_random.h"
#include "layoutgen/model/cell_grid.h"
#include "layoutgen/model/room_def.h"

namespace marlow {

class RoomLayoutGeneratorParams;

// Shuffles in place from the last index down: n - 1 draws for n elements.
template <class T>
void Shuffle(std::vector<T>& list, SeededRandom& rng) {
    for (size_t i = list.size(); i-- > 1;) {
        const size_t j = static_cast<size_t>(rng.Next(static_cast<int32_t>(i + 1)));
        std::swap(list[i], list[j]);
    }
}

class RoomPlacement {
public:
    using OccupancyMap = CellGrid<bool>;

    static bool TryPlaceRooms(const RoomLayoutGeneratorParams& p, SeededRandom& rng, int32_t targetCells,
                              int32_t tolerance, const CellMask* mask, std::vector<RoomDef>& rooms,
                              std::optional<std::string>& error);
    static bool TryPlaceFirstRoom(int32_t width, int32_t height, OccupancyMap& currOccupiedMap, const CellMask* mask,
                                  SeededRandom& rng, float weightSpan2, float weightSpan3, float weightSpan4,
                                  int32_t& nextId, int32_t& occupiedNumber, std::vector<RoomDef>& rooms,
                                  std::optional<std::string>& error);
    static bool TryPlaceConnectedRoom(int32_t width, int32_t height, OccupancyMap& currOccupiedMap,
                                      const CellMask* mask, SeededRandom& rng, float weightSpan2, float weightSpan3,
                                      float weightSpan4, std::vector<RoomDef>& rooms, int32_t& nextId,
                                      int32_t& occupiedNumber, int32_t maxOcc, std::optional<std::string>& error);
    static bool CanPlace(const OccupancyMap& currOccupiedMap, int32_t width, int32_t height, int32_t startCol,
                         int32_t row, int32_t span, const CellMask* mask);
    static void Place(OccupancyMap& currOccupiedMap, int32_t startCol, int32_t row, int32_t span);
    static int32_t SampleSpan(float weightSpan2, float weightSpan3, float weightSpan4, SeededRandom& rng);
    static int32_t CountMaskPerimeterRooms(const std::vector<RoomDef>& rooms, const CellMask* mask, int32_t w,
                                           int32_t h);
    static int32_t CountPerimeterRooms(const std::vector<RoomDef>& rooms, int32_t w, int32_t h);
};

} // namespace marlow
