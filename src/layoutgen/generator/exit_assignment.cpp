/*
 * Turns a set of linked rooms into a layout with exits. It first draws which eligible rooms become
 * exits, then walks the room graph outward from them and adds one link at a time until the walk
 * covers the whole room list. A separate step, which the exit code here does not call, shifts
 * vertical links sideways so that a chain of them shares a column. Links store cells and not
 * rooms, so the room graph has to be derived again after the link list changes. The functions keep
 * no state between calls; what they share is the link list, the exit ids and the random source,
 * whose order of draws decides the result.
 */
#include "layoutgen/generator/exit_assignment.h"

#include <algorithm>
#include <cstdlib>
#include <deque>

#include "foundation/core/seeded_random.h"
#include "layoutgen/generator/room_layout_generator_params.h"
#include "layoutgen/generator/room_placement.h"
#include "layoutgen/graph/room_connection_graph.h"

namespace marlow {

namespace {

bool IsVertical(const CellConnection& c) { return c.FromCol == c.ToCol && c.FromRow != c.ToRow; }

} // namespace

// Works in three stages: count the eligible rooms, choose among them, then repair the links. Since
// outRooms is cleared before rooms is read, the two must be different vectors. When the repair
// gives up, connections keeps the bridges added so far and outRooms stays filled, so a caller that
// gets false has a half-changed result. With no exits asked for and at least one room, nothing is
// reachable, no bridge can start, and the call returns false.
bool ExitAssignment::TryAssignExitsAndEnsureReachable(const RoomLayoutGeneratorParams& p,
                                                      const std::vector<RoomDef>& rooms,
                                                      std::vector<CellConnection>& connections, SeededRandom& rng,
                                                      int32_t groundRow, const CellMask* mask,
                                                      std::vector<RoomDef>& outRooms,
                                                      std::optional<std::string>& error) {
    error.reset();
    outRooms.clear();
    // This count uses the same test as the pick below. The two must stay in step, because the pick
    // relies on there being at least ExitCount rooms to choose from.
    if (CountExitEligiblePerimeterRooms(rooms, p.Width, p.Height, groundRow, mask) < p.ExitCount) {
        error = "Not enough perimeter rooms on bottom, top, or ground row for exits.";
        return false;
    }
    std::set<int32_t> exitIds;
    if (!TryPickExitRoomIds(p, rooms, connections, rng, groundRow, mask, exitIds, error)) return false;
    for (RoomDef room : rooms) {
        room.IsExit = exitIds.contains(room.Id);
        outRooms.push_back(room);
    }
    RoomAdjacency graph = BuildAdjacencyForRooms(outRooms, connections, p.Width, p.Height);
    if (AllReachExit(outRooms, graph, exitIds)) return true;

    // The pairs already linked are worked out from the cells, so that no bridge repeats one. Ends
    // outside the grid, ends on a cell without a room, and links inside a single room name no pair
    // and are passed over.
    RoomPairSet roomPairSeen;
    const RoomIdGrid grid = RoomConnections::BuildOccupancyGrid(p.Width, p.Height, outRooms);
    for (const CellConnection& c : connections) {
        if (!grid.Contains(c.FromCol, c.FromRow) || !grid.Contains(c.ToCol, c.ToRow)) continue;
        const auto from = grid.At(c.FromCol, c.FromRow), to = grid.At(c.ToCol, c.ToRow);
        if (from && to && *from != *to) roomPairSeen.insert(RoomConnections::PairKey(*from, *to));
    }
    int32_t kNon = RoomConnections::CountNonNeighborCellLinks(connections);
    // Each round either adds a room pair that was not in roomPairSeen or returns false. The number
    // of pairs is finite, so the loop ends.
    while (!AllReachExit(outRooms, graph, exitIds)) {
        const std::set<int32_t> reachable = ReachableFromExits(outRooms, graph, exitIds);
        if (!TryAddReachabilityBridge(outRooms, p.Width, p.Height, rng, roomPairSeen, connections, reachable, kNon,
                                      p.NonNeighborLinkCount, p.PreferConnectionsAtRoomSpanEndpoints, exitIds)) {
            error = "Could not repair exit reachability without exceeding column-shaft link budget.";
            return false;
        }
        // Both values are stale once a bridge is in. An old graph would show the same rooms as cut
        // off, and an old count would let a later leap overrun the budget.
        kNon = RoomConnections::CountNonNeighborCellLinks(connections);
        graph = BuildAdjacencyForRooms(outRooms, connections, p.Width, p.Height);
    }
    return true;
}

// With height 10 and ground row 3 the allowed rows are 0, 3 and 9; a ground row of 12 is pulled
// back to 9. The height test must come first, because std::clamp is undefined when its upper bound
// lies below its lower one.
bool ExitAssignment::IsExitAllowedRow(int32_t row, int32_t height, int32_t groundRow) {
    if (height <= 0 || row < 0 || row >= height) return false;
    return row == 0 || row == height - 1 || row == std::clamp(groundRow, 0, height - 1);
}

int32_t ExitAssignment::CountExitEligiblePerimeterRooms(const std::vector<RoomDef>& rooms, int32_t w, int32_t h,
                                                        int32_t groundRow, const CellMask* mask) {
    return static_cast<int32_t>(std::count_if(rooms.begin(), rooms.end(), [&](const RoomDef& r) {
        return r.TouchesMaskPerimeter(mask, w, h) && IsExitAllowedRow(r.Row, h, groundRow);
    }));
}

// Asks for widely spread exits first and gives way one hop at a time: with a start of 3 it tries
// 3, 2, 1 and then 0. At 0 any rooms will do, even ones with no path between them, so enough
// eligible rooms guarantee a choice. The result is written only on success or after the last try.
bool ExitAssignment::TryPickExitRoomIds(const RoomLayoutGeneratorParams& p, const std::vector<RoomDef>& rooms,
                                        const std::vector<CellConnection>& connections, SeededRandom& rng,
                                        int32_t groundRow, const CellMask* mask, std::set<int32_t>& exitIds,
                                        std::optional<std::string>&) {
    const RoomAdjacency graph = BuildAdjacencyForRooms(rooms, connections, p.Width, p.Height);
    std::vector<int32_t> eligible;
    for (const RoomDef& r : rooms)
        if (r.TouchesMaskPerimeter(mask, p.Width, p.Height) && IsExitAllowedRow(r.Row, p.Height, groundRow))
            eligible.push_back(r.Id);
    std::vector<int32_t> ordered = eligible;
    // The order is shuffled once, before the loop, so the tries at smaller separations use no
    // further draws.
    Shuffle(ordered, rng);
    // The larger value wins, so a MinExitRoomGraphDistance below the default does not lower the
    // first try.
    const int32_t start =
        std::max(RoomLayoutGeneratorParams::DefaultExitMinGraphSeparationTargetHops, p.MinExitRoomGraphDistance);
    for (int32_t minSep = start; minSep >= 0; --minSep) {
        std::vector<int32_t> chosen;
        if (TryPickExitRoomCombination(ordered, p.ExitCount, minSep, graph, chosen)) {
            exitIds = std::set<int32_t>(chosen.begin(), chosen.end());
            return true;
        }
    }
    // Unreachable once the caller has checked that enough rooms are eligible; an empty set then fails the repair.
    exitIds.clear();
    return true;
}

// Searches with backtracking for need rooms that are pairwise at least minSep hops apart. Take the
// order 4, 7, 9, a need of 2 and a minSep of 3: if 7 is 2 hops from 4 and 9 is 3 hops from it, the
// search takes 4, refuses 7 and returns 4 and 9. A need of zero or less succeeds with an empty
// list. On failure each pushed id has been popped again, so exitIds comes back empty.
bool ExitAssignment::TryPickExitRoomCombination(const std::vector<int32_t>& orderedEligible, int32_t need,
                                                int32_t minSep, const RoomAdjacency& adj,
                                                std::vector<int32_t>& exitIds) {
    exitIds.clear();
    if (static_cast<int32_t>(orderedEligible.size()) < need) return false;
    if (need <= 0) return true;
    const auto acceptable = [&](int32_t candidate) {
        if (minSep < 1) return true;
        for (int32_t chosen : exitIds) {
            const int32_t distance = ShortestRoomGraphDistance(adj, chosen, candidate);
            // A room with no path to a chosen exit is refused rather than treated as very far
            // away.
            if (distance == -1 || distance < minSep) return false;
        }
        return true;
    };
    // Depth-first over increasing list positions; the first complete choice wins.
    const auto search = [&](auto& self, size_t from) -> bool {
        if (static_cast<int32_t>(exitIds.size()) == need) return true;
        // Starting after the last chosen position means a set of rooms is tried in one order only,
        // not once for each permutation.
        for (size_t i = from; i < orderedEligible.size(); ++i) {
            if (!acceptable(orderedEligible[i])) continue;
            exitIds.push_back(orderedEligible[i]);
            if (self(self, i + 1)) return true;
            exitIds.pop_back();
        }
        return false;
    };
    return search(search, 0);
}

// Returns -1 when no path exists. Equal ids give 0 without a look at the graph, so this holds even
// for a room that has no links.
int32_t ExitAssignment::ShortestRoomGraphDistance(const RoomAdjacency& adj, int32_t fromId, int32_t toId) {
    if (fromId == toId) return 0;
    const auto hops = RoomConnectionGraph::BuildHopDistancesFrom(fromId, adj);
    const auto found = hops.find(toId);
    return found == hops.end() ? -1 : found->second;
}

// A breadth-first walk started from all exits at once. It goes from the exits outward, so the
// result tells which rooms can get to an exit only if adj lists a link under both of its rooms.
// Exits are in the result even when adj has no entry for them.
std::set<int32_t> ExitAssignment::ReachableFromExits(const std::vector<RoomDef>&, const RoomAdjacency& adj,
                                                     const std::set<int32_t>& exitIds) {
    std::set<int32_t> reached(exitIds.begin(), exitIds.end());
    std::deque<int32_t> queue(exitIds.begin(), exitIds.end());
    while (!queue.empty()) {
        const int32_t room = queue.front();
        queue.pop_front();
        const auto neighbours = adj.find(room);
        if (neighbours == adj.end()) continue;
        // The insert doubles as the visited test: a room enters the queue only the first time it
        // is seen, which stops the walk from circling.
        for (int32_t next : neighbours->second)
            if (reached.insert(next).second) queue.push_back(next);
    }
    return reached;
}

// An empty room list passes, while an empty exit set fails as soon as there is one room.
bool ExitAssignment::AllReachExit(const std::vector<RoomDef>& rooms, const RoomAdjacency& adj,
                                  const std::set<int32_t>& exitIds) {
    const std::set<int32_t> reached = ReachableFromExits(rooms, adj, exitIds);
    return std::all_of(rooms.begin(), rooms.end(), [&](const RoomDef& r) { return reached.contains(r.Id); });
}

// Adds at most one link between a room outside reachable and a room inside it. Links between grid
// neighbours are tried over the whole room list before a column leap is considered, because they
// use none of the budget. On false, the connections and the seen pairs are unchanged, though draws
// may have been spent.
bool ExitAssignment::TryAddReachabilityBridge(const std::vector<RoomDef>& rooms, int32_t, int32_t, SeededRandom& rng,
                                              RoomPairSet& roomPairSeen, std::vector<CellConnection>& connections,
                                              const std::set<int32_t>& reachable, int32_t kNon, int32_t kBudget,
                                              bool preferSpanEndpoints, const std::set<int32_t>& exitRoomIds) {
    // Both sets are rebuilt on each call, so they include bridges added by earlier calls.
    CellPairSet cellPairSeen;
    CellSet linkEndpointCells;
    for (const CellConnection& c : connections) {
        cellPairSeen.insert(RoomConnections::CellKey(c));
        linkEndpointCells.insert({c.FromCol, c.FromRow});
        linkEndpointCells.insert({c.ToCol, c.ToRow});
    }
    // A link goes in only if both its cell pair and its room pair are new. If the room pair is
    // refused, the cell pair is taken out again; left in, it would block that cell pair for the
    // rest of this call.
    const auto registerBridge = [&](const CellConnection& conn, const RoomDef& u, const RoomDef& v) {
        const auto cellKey = RoomConnections::CellKey(conn);
        if (!cellPairSeen.insert(cellKey).second) return false;
        if (!roomPairSeen.insert(RoomConnections::PairKey(u.Id, v.Id)).second) {
            cellPairSeen.erase(cellKey);
            return false;
        }
        connections.push_back(conn);
        linkEndpointCells.insert({conn.FromCol, conn.FromRow});
        linkEndpointCells.insert({conn.ToCol, conn.ToRow});
        return true;
    };
    const auto pass = [&](bool avoidExitToExit, bool columnShaft) {
        for (const RoomDef& u : rooms) {
            if (reachable.contains(u.Id)) continue;
            for (const RoomDef& v : rooms) {
                if (!reachable.contains(v.Id)) continue;
                if (avoidExitToExit && exitRoomIds.contains(u.Id) && exitRoomIds.contains(v.Id)) continue;
                // Skipping known pairs before the pick also avoids a draw for a link that would be
                // refused anyway.
                if (roomPairSeen.contains(RoomConnections::PairKey(u.Id, v.Id))) continue;
                CellConnection conn;
                if (!columnShaft) {
                    if (!BuildingLayout::AreGridAdjacent(u, v)) continue;
                    if (!RoomConnections::TryPickNeighborCellConnection(u, v, rng, linkEndpointCells,
                                                                        preferSpanEndpoints, &connections, conn))
                        continue;
                } else {
                    if (!RoomConnections::TryPickSameColumnLeapConnection(u, v, rng, linkEndpointCells,
                                                                          preferSpanEndpoints, &connections, conn))
                        continue;
                    // Only links that CountNonNeighborCellLinks would count may pass as leaps, so
                    // a leap raises the caller's next count by exactly one.
                    if (!BuildingLayout::IsSameColumnNonNeighborCellLink(conn.FromCol, conn.FromRow, conn.ToCol,
                                                                         conn.ToRow))
                        continue;
                }
                if (registerBridge(conn, u, v)) return true;
            }
        }
        return false;
    };
    if (pass(true, false) || pass(false, false)) return true;
    // One more leap must still fit: with a budget of 2, a count of 1 lets one through and a count
    // of 2 does not.
    if (kNon >= kBudget) return false;
    return pass(true, true) || pass(false, true);
}

RoomAdjacency ExitAssignment::BuildAdjacencyForRooms(const std::vector<RoomDef>& rooms,
                                                     const std::vector<CellConnection>& connections, int32_t w,
                                                     int32_t h) {
    return RoomConnectionGraph::BuildAdjacency(connections, RoomConnections::BuildOccupancyGrid(w, h, rooms), true);
}

// Joins rooms that vertical links connect into shafts, finds the columns that lie inside each room
// of a shaft, and moves the shaft's links to the best of them. Rows are never changed, and the new
// column lies in both rooms of a link, so a moved link still joins the same rooms. Shafts with a
// single link are left alone and cost no draw.
void ExitAssignment::AlignAllVerticalConnectionsToOneColumnPerShaftComponent(const std::vector<RoomDef>& rooms,
                                                                             std::vector<CellConnection>& connections,
                                                                             SeededRandom& rng) {
    if (rooms.empty() || connections.empty()) return;
    struct Vertical {
        size_t Index;
        int32_t RoomFrom;
        int32_t RoomTo;
    };
    std::vector<size_t> verticals;
    for (size_t i = 0; i < connections.size(); ++i)
        if (IsVertical(connections[i])) verticals.push_back(i);
    // The sets hold positions in rooms, not room ids, which is why the lookups below return an
    // index.
    DisjointSet shafts(static_cast<int32_t>(rooms.size()));
    std::vector<Vertical> joined;
    for (size_t index : verticals) {
        const CellConnection& c = connections[index];
        const int32_t from = RoomIndexContainingCell(rooms, c.FromCol, c.FromRow);
        const int32_t to = RoomIndexContainingCell(rooms, c.ToCol, c.ToRow);
        if (from < 0 || to < 0 || from == to) continue;
        shafts.Union(from, to);
        joined.push_back({index, from, to});
    }
    if (verticals.size() < 2) return;

    // Groups by the root of each link's first room, in order of their first link.
    std::vector<std::pair<int32_t, std::vector<Vertical>>> groups;
    for (const Vertical& v : joined) {
        // Roots are read only after the last union. A root taken inside the loop above could be
        // replaced by a later union and split one shaft into two groups.
        const int32_t root = shafts.Find(v.RoomFrom);
        auto group = std::find_if(groups.begin(), groups.end(), [&](auto& g) { return g.first == root; });
        if (group == groups.end()) group = groups.insert(groups.end(), {root, {}});
        group->second.push_back(v);
    }
    for (const auto& [root, links] : groups) {
        if (links.size() < 2) continue;
        // A room is listed once even if it has a link above and a link below. Otherwise it would
        // count twice when span ends are scored.
        std::vector<int32_t> members;
        for (const Vertical& v : links)
            for (int32_t r : {v.RoomFrom, v.RoomTo})
                if (std::find(members.begin(), members.end(), r) == members.end()) members.push_back(r);
        // The overlap of the member rooms: spans 2 to 6, 4 to 9 and 0 to 12 leave columns 4 to 6.
        int32_t lo = INT32_MIN, hi = INT32_MAX;
        for (int32_t r : members) {
            lo = std::max(lo, rooms[static_cast<size_t>(r)].StartCol);
            hi = std::min(hi, rooms[static_cast<size_t>(r)].MaxCol());
        }
        if (lo > hi) {
            // No column lies inside every room of the shaft, so the search finds none and the links keep their
            // columns; moving one would take it out of its own rooms.
            std::vector<size_t> bucket;
            for (const Vertical& v : links)
                bucket.push_back(v.Index);
            std::vector<int32_t> columns;
            if (!TryGetBestEffortShaftColumns(rooms, connections, bucket, columns)) continue;
            lo = columns.front();
            hi = columns.back();
        }
        // Integer division leans to the left for an even number of columns: 4 to 7 gives 5.
        const int32_t mid = (lo + hi) / 2;
        struct Score {
            int32_t Column;
            int32_t SpanEnds;
            int32_t Distance;
            int32_t Standing;
        };
        // For spans 2 to 6, 4 to 9 and 0 to 12 the middle is 5. Columns 4 and 6 each meet one span
        // end and column 5 meets none, so 5 drops out first. Columns 4 and 6 are equally far from
        // the middle, so the one that already holds more links wins, and a draw settles a
        // remaining tie.
        std::vector<Score> scores;
        for (int32_t c = lo; c <= hi; ++c) {
            Score s{c, 0, std::abs(c - mid), 0};
            for (int32_t r : members) {
                const RoomDef& room = rooms[static_cast<size_t>(r)];
                if (room.StartCol == c || room.MaxCol() == c) ++s.SpanEnds;
            }
            for (const Vertical& v : links)
                if (connections[v.Index].FromCol == c) ++s.Standing;
            scores.push_back(s);
        }
        // Removes what is strictly worse than the best and keeps ties, so at least one score
        // survives. The best is copied because erase_if moves elements while it runs.
        const auto keep = [&](auto better) {
            const auto best = *std::min_element(scores.begin(), scores.end(), better);
            std::erase_if(scores, [&](const Score& s) { return better(best, s); });
        };
        // The three filters run in order of weight; swapping them would change which column wins.
        keep([](const Score& a, const Score& b) { return a.SpanEnds > b.SpanEnds; });
        keep([](const Score& a, const Score& b) { return a.Distance < b.Distance; });
        keep([](const Score& a, const Score& b) { return a.Standing > b.Standing; });
        // The draw is made even when a single score is left, so each shaft that gets here asks the
        // source exactly once.
        const int32_t column = scores[static_cast<size_t>(rng.Next(static_cast<int32_t>(scores.size())))].Column;
        for (const Vertical& v : links) {
            connections[v.Index].FromCol = column;
            connections[v.Index].ToCol = column;
        }
    }
}

// Returns the position in rooms of the first room that holds the cell, or -1 if none does.
int32_t ExitAssignment::RoomIndexContainingCell(const std::vector<RoomDef>& rooms, int32_t col, int32_t row) {
    for (size_t i = 0; i < rooms.size(); ++i)
        if (rooms[i].ContainsCell(col, row)) return static_cast<int32_t>(i);
    return -1;
}

// Intersects the spans of the rooms at both ends of the bucket's links. One end that lies in no
// room makes the whole call fail.
bool ExitAssignment::TryGetBestEffortShaftColumns(const std::vector<RoomDef>& rooms,
                                                  const std::vector<CellConnection>& connections,
                                                  const std::vector<size_t>& bucket, std::vector<int32_t>& columns) {
    columns.clear();
    int32_t lo = INT32_MIN, hi = INT32_MAX;
    for (size_t index : bucket) {
        const CellConnection& c = connections[index];
        for (int32_t r :
             {RoomIndexContainingCell(rooms, c.FromCol, c.FromRow), RoomIndexContainingCell(rooms, c.ToCol, c.ToRow)}) {
            if (r < 0) return false;
            lo = std::max(lo, rooms[static_cast<size_t>(r)].StartCol);
            hi = std::min(hi, rooms[static_cast<size_t>(r)].MaxCol());
        }
    }
    // Without the test for an empty bucket, lo and hi would still be the limits of the type and
    // the loop would try to list that whole range.
    for (int32_t col = lo; col <= hi && !bucket.empty(); ++col)
        columns.push_back(col);
    return !columns.empty();
}

} // namespace marlow
