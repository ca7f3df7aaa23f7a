// The last steps of a generation attempt: picks the exit rooms (on the mask's edge, on the bottom, top or ground
// row, spread apart in the room graph), makes sure every room reaches an exit, and moves the vertical links of each
// elevator shaft into one common column.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "layoutgen/generator/room_connections.h"

namespace marlow {

class ExitAssignment {
public:
    static bool TryAssignExitsAndEnsureReachable(const RoomLayoutGeneratorParams& p, const std::vector<RoomDef>& rooms,
                                                 std::vector<CellConnection>& connections, SeededRandom& rng,
                                                 int32_t groundRow, const CellMask* mask,
                                                 std::vector<RoomDef>& outRooms, std::optional<std::string>& error);
    static bool IsExitAllowedRow(int32_t row, int32_t height, int32_t groundRow);
    static int32_t CountExitEligiblePerimeterRooms(const std::vector<RoomDef>& rooms, int32_t w, int32_t h,
                                                   int32_t groundRow, const CellMask* mask);
    static bool TryPickExitRoomIds(const RoomLayoutGeneratorParams& p, const std::vector<RoomDef>& rooms,
                                   const std::vector<CellConnection>& connections, SeededRandom& rng, int32_t groundRow,
                                   const CellMask* mask, std::set<int32_t>& exitIds, std::optional<std::string>& error);
    static bool TryPickExitRoomCombination(const std::vector<int32_t>& orderedEligible, int32_t need, int32_t minSep,
                                           const RoomAdjacency& adj, std::vector<int32_t>& exitIds);
    static int32_t ShortestRoomGraphDistance(const RoomAdjacency& adj, int32_t fromId, int32_t toId);
    static std::set<int32_t> ReachableFromExits(const std::vector<RoomDef>& rooms, const RoomAdjacency& adj,
                                                const std::set<int32_t>& exitIds);
    static bool AllReachExit(const std::vector<RoomDef>& rooms, const RoomAdjacency& adj,
                             const std::set<int32_t>& exitIds);
    static bool TryAddReachabilityBridge(const std::vector<RoomDef>& rooms, int32_t w, int32_t h, SeededRandom& rng,
                                         RoomPairSet& roomPairSeen, std::vector<CellConnection>& connections,
                                         const std::set<int32_t>& reachable, int32_t kNon, int32_t kBudget,
                                         bool preferSpanEndpoints, const std::set<int32_t>& exitRoomIds);
    static RoomAdjacency BuildAdjacencyForRooms(const std::vector<RoomDef>& rooms,
                                                const std::vector<CellConnection>& connections, int32_t w, int32_t h);
    static void AlignAllVerticalConnectionsToOneColumnPerShaftComponent(const std::vector<RoomDef>& rooms,
                                                                        std::vector<CellConnection>& connections,
                                                                        SeededRandom& rng);
    static int32_t RoomIndexContainingCell(const std::vector<RoomDef>& rooms, int32_t col, int32_t row);
    // The columns, ascending, that lie inside both rooms of every link of a shaft; false when there are none.
    static bool TryGetBestEffortShaftColumns(const std::vector<RoomDef>& rooms,
                                             const std::vector<CellConnection>& connections,
                                             const std::vector<size_t>& bucket, std::vector<int32_t>& columns);
};

} // namespace marlow
