// The rooms of a building and its cell links as a graph: adjacency, hop distances, shortest paths and the groups of
// rooms that one elevator shaft serves. No draws: the same links always give the same graph and the same orders.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "layoutgen/model/building_layout.h"

namespace marlow {

class RoomConnectionGraph {
public:
    // A vertical link of one column between two different rooms.
    struct VerticalRoomLink {
        int32_t Column = 0;
        int32_t RoomA = 0;
        int32_t RoomB = 0;
    };
    // Rooms that the vertical links of one column join, directly or through each other; ids ascending.
    struct ShaftGroup {
        int32_t Column = 0;
        std::vector<int32_t> RoomIds;
        bool operator==(const ShaftGroup&) const = default;
    };

    static bool IsVerticalSameColumnConnection(const CellConnection& c);
    static bool TryGetSharedEndpointCell(const CellConnection& a, const CellConnection& b, int32_t& sharedCol,
                                         int32_t& sharedRow);
    static std::vector<ShaftGroup>
    GetVerticalShaftInterconnectGroupsFromEdges(const std::vector<VerticalRoomLink>& verticalRoomLinks);
    // Joins every two rooms of each shaft group, as an elevator serves all its floors.
    static void AppendInterconnectedVerticalRoomEdges(const std::vector<CellConnection>& connections,
                                                      const RoomIdGrid& cellToRoomId, RoomAdjacency& adj);
    static void AddUndirectedEdge(RoomAdjacency& adj, int32_t a, int32_t b);
    // Links that leave the grid, touch an empty cell or join a room to itself are skipped.
    static RoomAdjacency BuildAdjacency(const std::vector<CellConnection>& connections, const RoomIdGrid& cellToRoomId,
                                        bool includeInterconnectedVertical);
    // Hops from the start for every room reachable from it; empty when the start is not in the graph.
    static std::map<int32_t, int32_t> BuildHopDistancesFrom(int32_t startRoomId, const RoomAdjacency& adjacency);
    static bool TryFindPath(int32_t startRoomId, int32_t goalRoomId, const RoomAdjacency& adjacency,
                            std::vector<int32_t>& path);
    static std::vector<int32_t> Reconstruct(int32_t goal, int32_t start, const std::map<int32_t, int32_t>& parent);
};

} // namespace marlow
