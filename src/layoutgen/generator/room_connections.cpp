/*
 * Chooses the cell links that join rooms into one connected layout. Candidate links between two
 * rooms are collected, narrowed towards columns that vertical links already use, ranked, and
 * settled by a draw. The build runs in a fixed order: links along a row, links that join separate
 * components, column leaps over a limited budget, and last the optional shortcuts. Sets of seen
 * room pairs, seen cell pairs and used link cells grow together with the link list, and later
 * picks depend on them, so changing the order of steps changes the layout for the same random
 * source.
 */
#include "layoutgen/generator/room_connections.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <deque>

#include "foundation/core/list_sort.h"
#include "foundation/core/seeded_random.h"
#include "layoutgen/generator/room_layout_generator_params.h"
#include "layoutgen/generator/room_placement.h"
#include "layoutgen/graph/room_connection_graph.h"

namespace marlow {

// Each element starts as its own root; a negative n gives an empty set. The size of _rank is read
// from _parent, so _parent must be declared before _rank in the class.
DisjointSet::DisjointSet(int32_t n) : _parent(static_cast<size_t>(std::max(n, 0))), _rank(_parent.size(), 0) {
    for (size_t i = 0; i < _parent.size(); ++i)
        _parent[i] = static_cast<int32_t>(i);
}

// The first loop finds the root, the second points each element on the path straight at it, so
// later lookups are short. For a chain 3 to 2 to 1 to 0, Find(3) returns 0 and leaves 3 and 2
// attached to 0 directly. The index is not checked and must be within the size given at
// construction.
int32_t DisjointSet::Find(int32_t i) {
    int32_t root = i;
    while (_parent[root] != root)
        root = _parent[root];
    while (_parent[i] != root) {
        // The old parent has to be read before it is overwritten, or the rest of the path would be
        // lost.
        const int32_t next = _parent[i];
        _parent[i] = root;
        i = next;
    }
    return root;
}

// Hangs the root of lower rank under the other, which keeps the trees shallow. Only a tie raises a
// rank, because only then can the joined tree become taller than both.
void DisjointSet::Union(int32_t a, int32_t b) {
    const int32_t rootA = Find(a), rootB = Find(b);
    if (rootA == rootB) return;
    if (_rank[rootA] < _rank[rootB]) {
        _parent[rootA] = rootB;
    } else if (_rank[rootA] > _rank[rootB]) {
        _parent[rootB] = rootA;
    } else {
        _parent[rootB] = rootA;
        ++_rank[rootA];
    }
}

// An empty set counts as a single component. The method cannot be const because Find rewrites
// parents.
bool DisjointSet::SingleComponent() {
    if (_parent.empty()) return true;
    const int32_t root = Find(0);
    for (size_t i = 1; i < _parent.size(); ++i)
        if (Find(static_cast<int32_t>(i)) != root) return false;
    return true;
}

namespace {

bool IsVertical(const CellConnection& c) { return c.FromCol == c.ToCol && c.FromRow != c.ToRow; }

// The bookkeeping of one links step: the list, its room pairs, cell pairs and link cells, and the components.
class LinkBuilder {
public:
    // The builder keeps references to the parameters, the rooms and the random source, so these
    // must outlive it.
    LinkBuilder(const RoomLayoutGeneratorParams& p, const std::vector<RoomDef>& rooms, SeededRandom& rng)
        : p_(p), rooms_(rooms), rng_(rng), components_(static_cast<int32_t>(rooms.size())) {}

    // Here a and b are positions in rooms, while the room pair is stored by id. Either everything
    // is updated or nothing is: a refused room pair takes its cell pair out again, and the
    // components are merged only for a link that was really added.
    bool RegisterAndAdd(const CellConnection& conn, int32_t a, int32_t b, bool countsAsNonNeighbor) {
        const auto cellKey = RoomConnections::CellKey(conn);
        if (!cellPairSeen_.insert(cellKey).second) return false;
        if (!roomPairSeen_.insert(RoomConnections::PairKey(rooms_[a].Id, rooms_[b].Id)).second) {
            cellPairSeen_.erase(cellKey);
            return false;
        }
        links_.push_back(conn);
        linkEndpointCells_.insert({conn.FromCol, conn.FromRow});
        linkEndpointCells_.insert({conn.ToCol, conn.ToRow});
        components_.Union(a, b);
        if (countsAsNonNeighbor) ++kNon_;
        return true;
    }

    // Links two neighbours only when they are in different components, so this step adds no loops.
    // The component test comes before the pick, so a pair that is already joined costs no draw.
    bool TryAddNeighbor(int32_t a, int32_t b) {
        if (components_.Find(a) == components_.Find(b)) return false;
        CellConnection conn;
        if (!RoomConnections::TryPickNeighborCellConnection(rooms_[a], rooms_[b], rng_, linkEndpointCells_,
                                                            p_.PreferConnectionsAtRoomSpanEndpoints, &links_, conn))
            return false;
        return RegisterAndAdd(conn, a, b, false);
    }

    bool TryAddColumnLeap(int32_t a, int32_t b, int32_t nonNeighborBudget) {
        if (components_.Find(a) == components_.Find(b)) return false;
        // The budget is tested before the pick, so a leap that cannot be afforded uses no draw.
        // With a budget of 1, the first leap passes as 0 + 1 and the second is refused as 1 + 1.
        if (kNon_ + 1 > nonNeighborBudget) return false;
        CellConnection conn;
        if (!RoomConnections::TryPickSameColumnLeapConnection(rooms_[a], rooms_[b], rng_, linkEndpointCells_,
                                                              p_.PreferConnectionsAtRoomSpanEndpoints, &links_, conn))
            return false;
        if (!BuildingLayout::IsSameColumnNonNeighborCellLink(conn.FromCol, conn.FromRow, conn.ToCol, conn.ToRow))
            return false;
        return RegisterAndAdd(conn, a, b, true);
    }

    // Returns false with an error when there are no rooms, a row link cannot be placed, the
    // components cannot be joined, or the leap count ends above the budget. Links added before a
    // failure stay in the list.
    bool Build(std::optional<std::string>& error) {
        const int32_t n = static_cast<int32_t>(rooms_.size());
        if (n == 0) {
            error = "No rooms to connect.";
            return false;
        }
        // The pairs have i below j, so each pair of rooms appears once.
        std::vector<std::pair<int32_t, int32_t>> adjacent, nonAdjacent, sameRow;
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = i + 1; j < n; ++j)
                (BuildingLayout::AreGridAdjacent(rooms_[i], rooms_[j]) ? adjacent : nonAdjacent).emplace_back(i, j);
        // The shuffles share one source with the picks below. Dropping or moving one shifts the
        // draws that follow, even for nonAdjacent, which is shuffled again later.
        Shuffle(adjacent, rng_);
        Shuffle(nonAdjacent, rng_);

        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = i + 1; j < n; ++j)
                if (rooms_[i].Row == rooms_[j].Row && BuildingLayout::AreGridAdjacent(rooms_[i], rooms_[j]))
                    sameRow.emplace_back(i, j);
        Shuffle(sameRow, rng_);
        // Neighbours on a row are linked whether or not they are already in the same component,
        // and failing to find a link between them ends the build. No existing links are passed, so
        // the pick is not narrowed by columns.
        for (const auto& [a, b] : sameRow) {
            CellConnection conn;
            if (!RoomConnections::TryPickNeighborCellConnection(rooms_[a], rooms_[b], rng_, linkEndpointCells_,
                                                                p_.PreferConnectionsAtRoomSpanEndpoints, nullptr,
                                                                conn)) {
                error = "Could not place mandatory same-row horizontal link between adjacent rooms.";
                return false;
            }
            RegisterAndAdd(conn, a, b, false);
        }

        // Pairs linked along a row share a component by now and are passed over. A failed pick is
        // no error here, since the leaps below may still join the two parts.
        for (const auto& [a, b] : adjacent)
            if (components_.Find(a) != components_.Find(b)) TryAddNeighbor(a, b);

        // Each round adds one leap, which merges two components, or gives up, so n rooms need at
        // most n - 1 rounds. After a leap the list is shuffled again and searched from the start.
        while (!components_.SingleComponent()) {
            Shuffle(nonAdjacent, rng_);
            bool added = false;
            for (const auto& [a, b] : nonAdjacent) {
                if (components_.Find(a) == components_.Find(b)) continue;
                if (TryAddColumnLeap(a, b, p_.NonNeighborLinkCount)) {
                    added = true;
                    break;
                }
            }
            if (!added) {
                error = "Could not bridge disconnected components with column-shaft links within max "
                        "NonNeighborLinkCount.";
                return false;
            }
        }

        // Shortcuts come last because they measure hops on the finished graph. They extend the
        // same lists and sets but leave components_ and kNon_ alone; the layout is already in one
        // piece by then.
        if (p_.ShortcutHopThreshold > 0 && p_.MaxShortcutLinks > 0)
            RoomConnections::AddShortcutConnections(p_, rooms_, rng_, links_, roomPairSeen_, cellPairSeen_,
                                                    linkEndpointCells_,
                                                    RoomConnections::CountNonNeighborCellLinks(links_));

        // The count is taken from the links themselves, because kNon_ does not include leaps added
        // as shortcuts.
        const int32_t k = RoomConnections::CountNonNeighborCellLinks(links_);
        if (k > p_.NonNeighborLinkCount) {
            error = fmt::format("Column-shaft link count {} exceeds max {}.", k, p_.NonNeighborLinkCount);
            return false;
        }
        return true;
    }

    std::vector<CellConnection>& Links() { return links_; }

private:
    const RoomLayoutGeneratorParams& p_;
    const std::vector<RoomDef>& rooms_;
    SeededRandom& rng_;
    // The link list and the three sets of seen items must change together; components_ follows
    // only the links added through RegisterAndAdd.
    std::vector<CellConnection> links_;
    DisjointSet components_;
    RoomPairSet roomPairSeen_;
    CellPairSet cellPairSeen_;
    CellSet linkEndpointCells_;
    int32_t kNon_ = 0;
};

} // namespace

// The links are moved out even when the build fails, so connections then holds a partial list and
// its former content is gone.
bool RoomConnections::TryBuildConnections(const RoomLayoutGeneratorParams& p, const std::vector<RoomDef>& rooms,
                                          SeededRandom& rng, std::vector<CellConnection>& connections,
                                          std::optional<std::string>& error) {
    error.reset();
    LinkBuilder builder(p, rooms, rng);
    const bool built = builder.Build(error);
    connections = std::move(builder.Links());
    return built;
}

// The emptiness test matters because the check for vertical links is true for an empty list. If
// the rooms have no link between them, the call returns false with conn reset.
bool RoomConnections::TryPickNeighborCellConnection(const RoomDef& a, const RoomDef& b, SeededRandom& rng,
                                                    const CellSet& usedEndpoints, bool preferSpanEndpoints,
                                                    const std::vector<CellConnection>* existingConnections,
                                                    CellConnection& conn) {
    std::vector<CellConnection> candidates;
    BuildingLayout::CollectNeighborCellLinks(a, b, candidates);
    if (!candidates.empty() && CandidatesAreAllVerticalSameColumn(candidates))
        NarrowColumnShaftCandidatesToAlignWithExistingVerticals(a, b, existingConnections, candidates);
    return PickConnectionWithEndpointPolicy(candidates, usedEndpoints, a, b, preferSpanEndpoints, false, rng, conn);
}

// The candidates are always narrowed here, without first checking that they are vertical. When
// there are none, it returns before conn is touched, unlike the neighbour pick.
bool RoomConnections::TryPickSameColumnLeapConnection(const RoomDef& a, const RoomDef& b, SeededRandom& rng,
                                                      const CellSet& usedEndpoints, bool preferSpanEndpoints,
                                                      const std::vector<CellConnection>* existingConnections,
                                                      CellConnection& conn) {
    std::vector<CellConnection> candidates;
    BuildingLayout::CollectColumnShaftCellLinks(a, b, candidates);
    if (candidates.empty()) return false;
    NarrowColumnShaftCandidatesToAlignWithExistingVerticals(a, b, existingConnections, candidates);
    return PickConnectionWithEndpointPolicy(candidates, usedEndpoints, a, b, preferSpanEndpoints, true, rng, conn);
}

// Vertical links are ranked by how well their column meets the ends of both rooms, then by the
// fewest new link cells, then by nearness to the middle of the overlap. Other links are ranked by
// the fewest new cells alone. For spans 2 to 6 and 4 to 9, columns 4 and 6 rank 1 and column 5
// ranks 2; if neither or both reuse the same number of cells, 4 and 6 lie equally far from the
// middle and a draw decides.
bool RoomConnections::PickConnectionWithEndpointPolicy(const std::vector<CellConnection>& candidates,
                                                       const CellSet& usedEndpoints, const RoomDef& roomA,
                                                       const RoomDef& roomB, bool, bool columnShaft, SeededRandom& rng,
                                                       CellConnection& conn) {
    conn = CellConnection{};
    if (candidates.empty()) return false;
    std::vector<CellConnection> tier;
    if (columnShaft || CandidatesAreAllVerticalSameColumn(candidates)) {
        int32_t bestRank = 0, bestNew = 0;
        bool first = true;
        for (const CellConnection& c : candidates) {
            const int32_t rank = ColumnShaftAlignmentRank(c.FromCol, roomA, roomB);
            const int32_t fresh = CountNewLinkEndpoints(c, usedEndpoints);
            // The number of new cells is compared only between equal ranks, so a better aligned
            // column wins even if it adds more cells.
            if (first || rank < bestRank || (rank == bestRank && fresh < bestNew)) {
                bestRank = rank;
                bestNew = fresh;
                first = false;
            }
        }
        for (const CellConnection& c : candidates)
            if (ColumnShaftAlignmentRank(c.FromCol, roomA, roomB) == bestRank &&
                CountNewLinkEndpoints(c, usedEndpoints) == bestNew)
                tier.push_back(c);
        NarrowTierByOverlapColumnMidpoint(tier, roomA, roomB);
    } else {
        // A link has two ends and so adds at most 2 new cells; starting at 3 lets the first
        // candidate replace the value.
        int32_t fewest = 3;
        for (const CellConnection& c : candidates)
            fewest = std::min(fewest, CountNewLinkEndpoints(c, usedEndpoints));
        for (const CellConnection& c : candidates)
            if (CountNewLinkEndpoints(c, usedEndpoints) == fewest) tier.push_back(c);
    }
    // The tier holds at least the best candidate, so the index is valid. A tier of one still asks
    // the source for a number.
    conn = tier[static_cast<size_t>(rng.Next(static_cast<int32_t>(tier.size())))];
    return true;
}

// Keeps the candidates in columns where a vertical link already touches one of the rooms, so that
// links stack up in one column. Only columns in the overlap of both rooms count: for spans 2 to 6
// and 4 to 9, a link in column 3 is ignored and one in column 5 leaves just column 5. This is a
// preference, not a demand.
void RoomConnections::NarrowColumnShaftCandidatesToAlignWithExistingVerticals(
    const RoomDef& a, const RoomDef& b, const std::vector<CellConnection>* existingConnections,
    std::vector<CellConnection>& candidates) {
    if (!existingConnections || existingConnections->empty() || candidates.size() <= 1) return;
    if (!BuildingLayout::IntervalsOverlap(a.MinCol(), a.MaxCol(), b.MinCol(), b.MaxCol())) return;
    const int32_t lo = std::max(a.StartCol, b.StartCol), hi = std::min(a.MaxCol(), b.MaxCol());
    std::set<int32_t> columns;
    for (const CellConnection& c : *existingConnections)
        if (IsVertical(c) && c.FromCol >= lo && c.FromCol <= hi &&
            (VerticalConnectionTouchesRoom(c, a) || VerticalConnectionTouchesRoom(c, b)))
            columns.insert(c.FromCol);
    if (columns.empty()) return;
    std::vector<CellConnection> kept;
    for (const CellConnection& c : candidates)
        if (columns.contains(c.FromCol)) kept.push_back(c);
    // If no candidate lies in such a column the list stays as it was, because emptying it would
    // turn a possible link into a failure.
    if (!kept.empty()) candidates = std::move(kept);
}

// With an overlap of 4 to 7 the middle is 5, since the division drops the remainder. Columns 4 and
// 7 are then 1 and 2 away, so 4 stays; columns 4 and 6 are both 1 away, so both stay for the draw.
void RoomConnections::NarrowTierByOverlapColumnMidpoint(std::vector<CellConnection>& tier, const RoomDef& roomA,
                                                        const RoomDef& roomB) {
    if (tier.size() < 2) return;
    const int32_t lo = std::max(roomA.StartCol, roomB.StartCol), hi = std::min(roomA.MaxCol(), roomB.MaxCol());
    const int32_t mid = (lo + hi) / 2;
    int32_t nearest = std::abs(tier[0].FromCol - mid);
    for (const CellConnection& c : tier)
        nearest = std::min(nearest, std::abs(c.FromCol - mid));
    std::vector<CellConnection> kept;
    for (const CellConnection& c : tier)
        if (std::abs(c.FromCol - mid) == nearest) kept.push_back(c);
    tier = std::move(kept);
}

// Gives 0, 1 or 2. Callers prefer low values, which favours links that start or end where another
// link already does.
int32_t RoomConnections::CountNewLinkEndpoints(const CellConnection& c, const CellSet& usedEndpoints) {
    return (usedEndpoints.contains({c.FromCol, c.FromRow}) ? 0 : 1) +
           (usedEndpoints.contains({c.ToCol, c.ToRow}) ? 0 : 1);
}

// Each link must be vertical in its own column, but the columns may differ from one candidate to
// the next. An empty list gives true.
bool RoomConnections::CandidatesAreAllVerticalSameColumn(const std::vector<CellConnection>& candidates) {
    return std::all_of(candidates.begin(), candidates.end(), IsVertical);
}

bool RoomConnections::IsColAtRoomSpanEnd(int32_t col, const RoomDef& room) {
    return col == room.StartCol || col == room.MaxCol();
}

// Gives 0 when the column is an end of both rooms, 1 for one of them and 2 for neither, so lower
// is better. A room one column wide meets the test with its only column.
int32_t RoomConnections::ColumnShaftAlignmentRank(int32_t col, const RoomDef& roomA, const RoomDef& roomB) {
    return 2 - (IsColAtRoomSpanEnd(col, roomA) ? 1 : 0) - (IsColAtRoomSpanEnd(col, roomB) ? 1 : 0);
}

bool RoomConnections::VerticalConnectionTouchesRoom(const CellConnection& c, const RoomDef& r) {
    return r.ContainsCell(c.FromCol, c.FromRow) || r.ContainsCell(c.ToCol, c.ToRow);
}

// Counts from the cells alone, so it gives the same answer no matter which step added a link.
int32_t RoomConnections::CountNonNeighborCellLinks(const std::vector<CellConnection>& connections) {
    return static_cast<int32_t>(std::count_if(connections.begin(), connections.end(), [](const CellConnection& c) {
        return BuildingLayout::IsSameColumnNonNeighborCellLink(c.FromCol, c.FromRow, c.ToCol, c.ToRow);
    }));
}

// Goes through the rooms in list order and gives each at most one shortcut to a room more than
// ShortcutHopThreshold hops away. With a threshold of 4, a room 5 hops off qualifies and one 4
// hops off does not. The caller's sets and links are updated in place, while the leap count is
// kept in a local copy.
void RoomConnections::AddShortcutConnections(const RoomLayoutGeneratorParams& p, const std::vector<RoomDef>& rooms,
                                             SeededRandom& rng, std::vector<CellConnection>& connections,
                                             RoomPairSet& roomPairSeen, CellPairSet& cellPairSeen,
                                             CellSet& linkEndpointCells, int32_t kNonInitial) {
    int32_t kNon = kNonInitial;
    int32_t added = 0;
    const auto buildAdjacency = [&] {
        return RoomConnectionGraph::BuildAdjacency(connections, BuildOccupancyGrid(p.Width, p.Height, rooms), true);
    };
    // Takes room ids, not positions, and changes nothing if it refuses the link.
    const auto registerShortcut = [&](const CellConnection& conn, int32_t idA, int32_t idB, bool isNonNeighbor) {
        const auto cellKey = CellKey(conn);
        if (!cellPairSeen.insert(cellKey).second) return false;
        if (!roomPairSeen.insert(PairKey(idA, idB)).second) {
            cellPairSeen.erase(cellKey);
            return false;
        }
        connections.push_back(conn);
        linkEndpointCells.insert({conn.FromCol, conn.FromRow});
        linkEndpointCells.insert({conn.ToCol, conn.ToRow});
        if (isNonNeighbor) ++kNon;
        ++added;
        return true;
    };
    RoomAdjacency adj = buildAdjacency();
    // The pointer refers into rooms, which stays unchanged while shortcuts are added.
    struct Far {
        const RoomDef* Room;
        int32_t Hops;
    };
    for (const RoomDef& a : rooms) {
        if (added >= p.MaxShortcutLinks) break;
        const std::map<int32_t, int32_t> hops = BfsHopDistances(a.Id, adj);
        std::vector<Far> candidates;
        for (const RoomDef& b : rooms) {
            if (&b == &a) continue;
            const auto reached = hops.find(b.Id);
            // Rooms that cannot be reached are left out, so a shortcut shortens an existing path
            // and never joins separate parts.
            if (reached == hops.end() || reached->second <= p.ShortcutHopThreshold) continue;
            if (roomPairSeen.contains(PairKey(a.Id, b.Id))) continue;
            candidates.push_back({&b, reached->second});
        }
        if (candidates.empty()) continue;
        // The comparison is positive when y is farther than x, which puts the farthest rooms
        // first.
        ListSort(candidates, [](const Far& x, const Far& y) { return (y.Hops > x.Hops) - (y.Hops < x.Hops); });

        bool joined = false;
        // Neighbours are tried before leaps because they use none of the leap budget. A nearer
        // neighbour is therefore preferred to a farther room that needs a leap.
        for (const Far& far : candidates) {
            if (!BuildingLayout::AreGridAdjacent(a, *far.Room)) continue;
            CellConnection conn;
            if (TryPickNeighborCellConnection(a, *far.Room, rng, linkEndpointCells,
                                              p.PreferConnectionsAtRoomSpanEndpoints, &connections, conn) &&
                registerShortcut(conn, a.Id, far.Room->Id, false)) {
                joined = true;
                break;
            }
        }
        // The leap limit is tested once for the room, which is enough because the loop stops after
        // its first added leap.
        if (!joined && added < p.MaxShortcutLinks && kNon < p.NonNeighborLinkCount) {
            for (const Far& far : candidates) {
                if (BuildingLayout::AreGridAdjacent(a, *far.Room)) continue;
                CellConnection conn;
                if (!TryPickSameColumnLeapConnection(a, *far.Room, rng, linkEndpointCells,
                                                     p.PreferConnectionsAtRoomSpanEndpoints, &connections, conn))
                    continue;
                if (!BuildingLayout::IsSameColumnNonNeighborCellLink(conn.FromCol, conn.FromRow, conn.ToCol,
                                                                     conn.ToRow))
                    continue;
                if (registerShortcut(conn, a.Id, far.Room->Id, true)) {
                    joined = true;
                    break;
                }
            }
        }
        // The next room must measure hops with the new link in place; on the old graph it could
        // add a shortcut that is no longer needed.
        if (joined) adj = buildAdjacency();
    }
}

// Breadth-first, so the first count stored for a room is its shortest, and try_emplace keeps
// later, longer ones from replacing it. The start is in the result with 0 even without links;
// rooms that cannot be reached are missing.
std::map<int32_t, int32_t> RoomConnections::BfsHopDistances(int32_t startId, const RoomAdjacency& adj) {
    std::map<int32_t, int32_t> hops{{startId, 0}};
    std::deque<int32_t> queue{startId};
    while (!queue.empty()) {
        const int32_t room = queue.front();
        queue.pop_front();
        const auto neighbours = adj.find(room);
        if (neighbours == adj.end()) continue;
        for (int32_t next : neighbours->second)
            if (hops.try_emplace(next, hops[room] + 1).second) queue.push_back(next);
    }
    return hops;
}

// Parts of a room outside the grid are cut off. Where two rooms cover the same cell, the later one
// in the list wins.
RoomIdGrid RoomConnections::BuildOccupancyGrid(int32_t w, int32_t h, const std::vector<RoomDef>& rooms) {
    RoomIdGrid grid(w, h);
    for (const RoomDef& room : rooms) {
        if (room.Row < 0 || room.Row >= h) continue;
        for (int32_t col = room.StartCol; col <= room.MaxCol(); ++col)
            if (col >= 0 && col < w) grid.Set(col, room.Row, room.Id);
    }
    return grid;
}

// The smaller id goes in the upper half, so the order of the arguments does not matter: 7 and 3
// give the same key as 3 and 7, which is 12884901895. The cast to 32 unsigned bits comes first so
// that a negative id cannot spill its sign into the other half.
uint64_t RoomConnections::PairKey(int32_t a, int32_t b) {
    const int32_t lo = std::min(a, b), hi = std::max(a, b);
    return (static_cast<uint64_t>(static_cast<uint32_t>(lo)) << 32) | static_cast<uint64_t>(static_cast<uint32_t>(hi));
}

// The seen cell pairs of the build, the shortcuts and the exit repair all use this key, so they
// agree on when two links are the same.
std::array<int32_t, 4> RoomConnections::CellKey(const CellConnection& c) {
    return BuildingLayout::NormalizeCellEndpoints(c.FromCol, c.FromRow, c.ToCol, c.ToRow);
}

} // namespace marlow
