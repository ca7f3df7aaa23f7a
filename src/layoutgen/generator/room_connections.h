// The second step of a generation attempt: joins the placed rooms by cell links so that every room can be reached
// (doorways between rooms that touch in a row first, then stairs and doorways until the rooms form one graph, then
// elevator shafts within a budget), and closes a few loops between rooms far apart. The same link picking serves
// the exit step's repair.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "layoutgen/model/building_layout.h"

namespace marlow {

class RoomLayoutGeneratorParams;
class SeededRandom;

// Union-find over room indices: path compression, union by rank.
class DisjointSet {
public:
    explicit DisjointSet(int32_t n);
    int32_t Find(int32_t i);
    // On equal ranks the root of b goes under the root of a.
    void Union(int32_t a, int32_t b);
    bool SingleComponent();

private:
    std::vector<int32_t> _parent;
    std::vector<int32_t> _rank;
};

using RoomPairSet = std::set<uint64_t>;
using CellPairSet = std::set<std::array<int32_t, 4>>;
using CellSet = std::set<std::pair<int32_t, int32_t>>;

class RoomConnections {
public:
    static bool TryBuildConnections(const RoomLayoutGeneratorParams& p, const std::vector<RoomDef>& rooms,
                                    SeededRandom& rng, std::vector<CellConnection>& connections,
                                    std::optional<std::string>& error);

    static bool TryPickNeighborCellConnection(const RoomDef& a, const RoomDef& b, SeededRandom& rng,
                                              const CellSet& usedEndpoints, bool preferSpanEndpoints,
                                              const std::vector<CellConnection>* existingConnections,
                                              CellConnection& conn);
    static bool TryPickSameColumnLeapConnection(const RoomDef& a, const RoomDef& b, SeededRandom& rng,
                                                const CellSet& usedEndpoints, bool preferSpanEndpoints,
                                                const std::vector<CellConnection>* existingConnections,
                                                CellConnection& conn);
    static bool PickConnectionWithEndpointPolicy(const std::vector<CellConnection>& candidates,
                                                 const CellSet& usedEndpoints, const RoomDef& roomA,
                                                 const RoomDef& roomB, bool preferSpanEndpoints, bool columnShaft,
                                                 SeededRandom& rng, CellConnection& conn);
    static void
    NarrowColumnShaftCandidatesToAlignWithExistingVerticals(const RoomDef& a, const RoomDef& b,
                                                            const std::vector<CellConnection>* existingConnections,
                                                            std::vector<CellConnection>& candidates);
    static void NarrowTierByOverlapColumnMidpoint(std::vector<CellConnection>& tier, const RoomDef& roomA,
                                                  const RoomDef& roomB);
    static int32_t CountNewLinkEndpoints(const CellConnection& c, const CellSet& usedEndpoints);
    static bool CandidatesAreAllVerticalSameColumn(const std::vector<CellConnection>& candidates);
    static bool IsColAtRoomSpanEnd(int32_t col, const RoomDef& room);
    static int32_t ColumnShaftAlignmentRank(int32_t col, const RoomDef& roomA, const RoomDef& roomB);
    static bool VerticalConnectionTouchesRoom(const CellConnection& c, const RoomDef& r);
    static int32_t CountNonNeighborCellLinks(const std::vector<CellConnection>& connections);
    static void AddShortcutConnections(const RoomLayoutGeneratorParams& p, const std::vector<RoomDef>& rooms,
                                       SeededRandom& rng, std::vector<CellConnection>& connections,
                                       RoomPairSet& roomPairSeen, CellPairSet& cellPairSeen, CellSet& linkEndpointCells,
                                       int32_t kNonInitial);
    static std::map<int32_t, int32_t> BfsHopDistances(int32_t startId, const RoomAdjacency& adj);
    // Later rooms overwrite earlier ones where they share a cell.
    static RoomIdGrid BuildOccupancyGrid(int32_t w, int32_t h, const std::vector<RoomDef>& rooms);
    static uint64_t PairKey(int32_t a, int32_t b);
    static std::array<int32_t, 4> CellKey(const CellConnection& c);
};

} // namespace marlow
