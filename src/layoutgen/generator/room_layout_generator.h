// Turns a parameter record into a building: a mask, rooms, links, exits and a ground row. Stateless; the same record
// always gives the same building, because every draw comes from sources seeded by the record.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "layoutgen/model/cell_grid.h"
#include "layoutgen/model/room_def.h"

namespace marlow {

class BuildingLayout;
struct BuildingLayoutSO;
class RoomLayoutGeneratorParams;
class SeededRandom;
enum class BuildingShapeType : int32_t;

class RoomLayoutGenerator {
public:
    // On success a new layout without gameplay roles and no messages; on failure no layout and the messages of the
    // last failed attempt.
    static bool TryGenerate(const RoomLayoutGeneratorParams& p, std::shared_ptr<BuildingLayout>& layout,
                            std::vector<std::string>& errorsOrWarnings);
    // The parts instead of a layout, with the room-count check. The mask is set even when every attempt fails; the
    // rooms and links then hold what the last attempt left, and must not be built from.
    // The map's build checks the result and never builds from a failed call: it logs the messages and leaves the
    // map empty, which the run start reports.
    static bool TryGenerate(const RoomLayoutGeneratorParams& p, std::vector<RoomDef>& finalRooms,
                            std::vector<CellConnection>& finalConnections, int32_t& underGroundHeight,
                            std::shared_ptr<const CellMask>& mask, std::vector<std::string>& errorsOrWarnings);
    static bool TryGenerate(const RoomLayoutGeneratorParams& p, std::vector<RoomDef>& finalRooms,
                            std::vector<CellConnection>& finalConnections, int32_t& underGroundHeight,
                            std::vector<std::string>& errorsOrWarnings);

    // Generates and writes the building into an authored asset; the asset is untouched when generation fails.
    static bool TryApplyToLayoutAsset(BuildingLayoutSO* so, const RoomLayoutGeneratorParams& p,
                                      std::vector<std::string>& errors);

    // True cells in columns 0..width-1 and rows 0..height-1; width × height without a mask.
    static int32_t CountValidCells(const CellMask* mask, int32_t width, int32_t height);
    // The ground row: the one asked for, else one fitted to the shape, else drawn around mid-height.
    static int32_t ResolveUnderGroundHeight(const RoomLayoutGeneratorParams* p, int32_t effectiveH, SeededRandom& rng,
                                            const CellMask* mask, BuildingShapeType shapeType, int32_t effectiveW);
    static int32_t PickUnderGroundHeight(int32_t height, SeededRandom& rng, const CellMask* mask,
                                         BuildingShapeType shapeType, int32_t width);
    static int32_t TryPickUnderGroundHeightForAsymmetricShape(int32_t height, int32_t width, const CellMask& mask,
                                                              SeededRandom& rng);
    static int32_t PickUnderGroundHeightForPlusShape(int32_t height, int32_t width, const CellMask& mask,
                                                     SeededRandom& rng);
};

} // namespace marlow
