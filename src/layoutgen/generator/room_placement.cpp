/*
 * Fills an occupancy grid with rooms in three stages: one room placed freely, connected rooms up
 * to a minimum fill, then more connected rooms until the maximum is reached or nothing fits. The
 * occupancy, the id counter and the count of filled cells are passed by reference through the
 * placement calls and have to change together with the room list. Random choices are drawn from
 * the caller's generator, so the order and number of draws decide the layout for a given seed. The
 * result is accepted only if the fill lies in the band and enough rooms touch the perimeter.
 */
#include "layoutgen/generator/room_placement.h"

#include <fmt/format.h>

#include <algorithm>

#include "layoutgen/generator/room_layout_generator.h"
#include "layoutgen/generator/room_layout_generator_params.h"
#include "layoutgen/model/building_layout.h"

namespace marlow {

namespace {

// Row comes first here, while CanPlace and Place take the start column first; the brace
// initialisers below rely on this field order.
struct Candidate {
    int32_t Row;
    int32_t StartCol;
    int32_t Span;
};

// Both ends are included, and the list is empty when from is above toInclusive.
std::vector<int32_t> Range(int32_t from, int32_t toInclusive) {
    std::vector<int32_t> values;
    for (int32_t v = from; v <= toInclusive; ++v)
        values.push_back(v);
    return values;
}

// Whether a free run is grid-adjacent to some placed room, read from the occupancy instead of testing every room:
// the run's cells are free, so an occupied cell just left (right) of it is the last (first) cell of a room, and an
// occupied cell above or below it belongs to a room whose columns overlap the run's.
bool TouchesPlacedRoom(const RoomPlacement::OccupancyMap& occupied, int32_t width, int32_t height, int32_t startCol,
                       int32_t row, int32_t span) {
    // Each bounds test stands before its read, so a run at the grid's edge doesn't look outside
    // the occupancy.
    if (startCol > 0 && occupied.At(startCol - 1, row)) return true;
    if (startCol + span < width && occupied.At(startCol + span, row)) return true;
    for (int32_t col = startCol; col < startCol + span; ++col) {
        if (row > 0 && occupied.At(col, row - 1)) return true;
        if (row + 1 < height && occupied.At(col, row + 1)) return true;
    }
    return false;
}

} // namespace

// On failure the list holds whatever was placed before the attempt ended, so callers should use
// the rooms only when this returns true. A later call clears them and starts again with id 1.
bool RoomPlacement::TryPlaceRooms(const RoomLayoutGeneratorParams& p, SeededRandom& rng, int32_t targetCells,
                                  int32_t tolerance, const CellMask* mask, std::vector<RoomDef>& rooms,
                                  std::optional<std::string>& error) {
    error.reset();
    const int32_t valid = RoomLayoutGenerator::CountValidCells(mask, p.Width, p.Height);
    // The smallest room covers 2 cells, so the lower bound is never below 2; the upper bound can't
    // exceed the cells the mask allows. With a target of 20, a tolerance of 3 and 22 valid cells
    // the band is [17, 22].
    const int32_t minOcc = std::max(2, targetCells - tolerance);
    const int32_t maxOcc = std::min(valid, targetCells + tolerance);

    OccupancyMap occupied(p.Width, p.Height, false);
    rooms.clear();
    int32_t nextId = 1;
    int32_t occupiedNumber = 0;
    // Negative weights count as zero, so one of them can't cancel out another in the sum that
    // SampleSpan uses.
    const float w2 = std::max(0.0f, p.WeightSpan2), w3 = std::max(0.0f, p.WeightSpan3),
                w4 = std::max(0.0f, p.WeightSpan4);

    if (!TryPlaceFirstRoom(p.Width, p.Height, occupied, mask, rng, w2, w3, w4, nextId, occupiedNumber, rooms, error))
        return false;
    // Below the minimum a missing candidate ends the whole attempt, and the error tells why.
    while (occupiedNumber < minOcc)
        if (!TryPlaceConnectedRoom(p.Width, p.Height, occupied, mask, rng, w2, w3, w4, rooms, nextId, occupiedNumber,
                                   maxOcc, error))
            return false;
    // Past the minimum a missing candidate only stops the filling, so its message goes to a local
    // that is dropped and the caller's error stays empty. With a single cell left before maxOcc no
    // span fits, and the loop ends this way too.
    while (occupiedNumber < maxOcc) {
        std::optional<std::string> quiet;
        if (!TryPlaceConnectedRoom(p.Width, p.Height, occupied, mask, rng, w2, w3, w4, rooms, nextId, occupiedNumber,
                                   maxOcc, quiet))
            break;
    }
    // The first room is placed without regard to maxOcc, so the band can be overstepped. With a
    // target of 2 and no tolerance the band is [2, 2]; a first room of 4 cells skips both loops
    // and is turned down here.
    if (occupiedNumber < minOcc || occupiedNumber > maxOcc) {
        error = fmt::format("Placement fill out of band: occupied={}, wanted roughly [{},{}].", occupiedNumber, minOcc,
                            maxOcc);
        return false;
    }
    // This counts against the mask's outline rather than the grid's rectangle, in line with the
    // rule that BuildingLayout::Validate applies to exit rooms.
    const int32_t perimeter = CountMaskPerimeterRooms(rooms, mask, p.Width, p.Height);
    if (perimeter < p.ExitCount) {
        error = fmt::format("Not enough perimeter-touching rooms ({}) for ExitCount={}.", perimeter, p.ExitCount);
        return false;
    }
    return true;
}

// Tries rows, spans and start columns in shuffled order and takes the first run that fits, so it
// fails only when no run of 2 to 4 cells fits anywhere. The three weights are ignored here: each
// span is equally likely to be tried first in a row.
bool RoomPlacement::TryPlaceFirstRoom(int32_t width, int32_t height, OccupancyMap& currOccupiedMap,
                                      const CellMask* mask, SeededRandom& rng, float, float, float, int32_t& nextId,
                                      int32_t& occupiedNumber, std::vector<RoomDef>& rooms,
                                      std::optional<std::string>& error) {
    std::vector<int32_t> rows = Range(0, height - 1);
    Shuffle(rows, rng);
    for (int32_t row : rows) {
        std::vector<int32_t> spans{2, 3, 4};
        Shuffle(spans, rng);
        for (int32_t span : spans) {
            if (span > width) continue;
            // The last start that keeps the run inside is width - span: for width 6 and span 4 the
            // starts are 0, 1 and 2. The span check above keeps this bound from going negative.
            std::vector<int32_t> starts = Range(0, width - span);
            Shuffle(starts, rng);
            for (int32_t startCol : starts) {
                if (!CanPlace(currOccupiedMap, width, height, startCol, row, span, mask)) continue;
                Place(currOccupiedMap, startCol, row, span);
                rooms.push_back({nextId++, row, startCol, span, false});
                occupiedNumber += span;
                return true;
            }
        }
    }
    error = "Could not place the first room.";
    return false;
}

// Lists every free run that touches a placed room, then picks one at random from those of the
// sampled span. When there is none it returns before any draw, leaving the generator, the
// occupancy and the counters as they were.
bool RoomPlacement::TryPlaceConnectedRoom(int32_t width, int32_t height, OccupancyMap& currOccupiedMap,
                                          const CellMask* mask, SeededRandom& rng, float weightSpan2, float weightSpan3,
                                          float weightSpan4, std::vector<RoomDef>& rooms, int32_t& nextId,
                                          int32_t& occupiedNumber, int32_t maxOcc, std::optional<std::string>& error) {
    std::vector<Candidate> candidates;
    for (int32_t row = 0; row < height; ++row)
        for (int32_t span = 2; span <= 4; ++span) {
            // Spans that would push the fill past maxOcc are left out here, so connected rooms
            // never overshoot the band. With 20 cells filled and maxOcc at 22, only span 2
            // remains.
            if (span > width || occupiedNumber + span > maxOcc) continue;
            for (int32_t startCol = 0; startCol <= width - span; ++startCol) {
                // TouchesPlacedRoom expects the run itself to be free, so this check has to come
                // first.
                if (!CanPlace(currOccupiedMap, width, height, startCol, row, span, mask)) continue;
                if (TouchesPlacedRoom(currOccupiedMap, width, height, startCol, row, span))
                    candidates.push_back({row, startCol, span});
            }
        }
    if (candidates.empty()) {
        error = "No connected placement candidate while under fill target.";
        return false;
    }
    const int32_t sampled = SampleSpan(weightSpan2, weightSpan3, weightSpan4, rng);
    std::vector<Candidate> pool;
    for (const Candidate& c : candidates)
        if (c.Span == sampled) pool.push_back(c);
    // If the sampled span fits nowhere, all candidates compete instead of the call failing. A
    // sampled 4 with only runs of 2 and 3 left picks evenly among those runs, without regard to
    // the weights.
    if (pool.empty()) pool = candidates;
    const Candidate pick = pool[static_cast<size_t>(rng.Next(static_cast<int32_t>(pool.size())))];
    const int32_t id = nextId++;
    Place(currOccupiedMap, pick.StartCol, pick.Row, pick.Span);
    rooms.push_back({id, pick.Row, pick.StartCol, pick.Span, false});
    occupiedNumber += pick.Span;
    return true;
}

// A null mask allows every cell. The bounds are tested before the loop because both the occupancy
// and the mask are read by cell.
bool RoomPlacement::CanPlace(const OccupancyMap& currOccupiedMap, int32_t width, int32_t height, int32_t startCol,
                             int32_t row, int32_t span, const CellMask* mask) {
    if (startCol < 0 || row < 0 || row >= height || startCol + span > width) return false;
    for (int32_t col = startCol; col < startCol + span; ++col) {
        if (currOccupiedMap.At(col, row)) return false;
        if (mask && !mask->At(col, row)) return false;
    }
    return true;
}

// Marks the cells without any check, so the run must have passed CanPlace; the caller adds the
// room and raises the filled count itself.
void RoomPlacement::Place(OccupancyMap& currOccupiedMap, int32_t startCol, int32_t row, int32_t span) {
    for (int32_t col = startCol; col < startCol + span; ++col)
        currOccupiedMap.Set(col, row, true);
}

// Cuts the range from 0 to the sum into three stretches, one for each span, as long as their
// weights. With weights 1, 2 and 1 a draw below 1 gives 2, from 1 to below 3 gives 3, and the rest
// gives 4.
int32_t RoomPlacement::SampleSpan(float weightSpan2, float weightSpan3, float weightSpan4, SeededRandom& rng) {
    const float sum = weightSpan2 + weightSpan3 + weightSpan4;
    // Without any weight the answer is 2, and no number is drawn.
    if (sum <= 0) return 2;
    const double x = rng.NextDouble() * static_cast<double>(sum);
    if (x < weightSpan2) return 2;
    const float upTo3 = weightSpan2 + weightSpan3;
    if (x < upTo3) return 3;
    return 4;
}

int32_t RoomPlacement::CountMaskPerimeterRooms(const std::vector<RoomDef>& rooms, const CellMask* mask, int32_t w,
                                               int32_t h) {
    return static_cast<int32_t>(std::count_if(rooms.begin(), rooms.end(),
                                              [&](const RoomDef& r) { return r.TouchesMaskPerimeter(mask, w, h); }));
}

// Looks only at the outer rectangle of the grid, so a room beside a hole in the mask doesn't
// count, unlike in CountMaskPerimeterRooms.
int32_t RoomPlacement::CountPerimeterRooms(const std::vector<RoomDef>& rooms, int32_t w, int32_t h) {
    if (w < 1 || h < 1) return 0;
    return static_cast<int32_t>(std::count_if(rooms.begin(), rooms.end(), [&](const RoomDef& r) {
        return r.Row == 0 || r.Row == h - 1 || r.StartCol == 0 || r.MaxCol() == w - 1;
    }));
}

} // namespace marlow
