/*
 * Turns links between cells into links between rooms by looking up both end cells in the room
 * grid, then answers distance and path questions with breadth-first search. Vertical links can
 * also be grouped by column with a union-find, so that rooms on one chain of links become
 * neighbours of each other. Neighbour lists keep the order in which links were first seen, and
 * this order settles ties between equally short paths. The methods share no state: the caller
 * builds the adjacency first and passes it to the searches.
 */
#include "layoutgen/graph/room_connection_graph.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <set>

namespace marlow {

namespace {

// Gives no value both for a cell outside the grid and for one that holds no room, so callers need
// a single test for the two.
std::optional<int32_t> RoomAt(const RoomIdGrid& grid, int32_t col, int32_t row) {
    if (!grid.Contains(col, row)) return std::nullopt;
    return grid.At(col, row);
}

// Keeps the first position of an id, so repeated links neither lengthen a neighbour list nor
// change its order.
void AppendUnique(std::vector<int32_t>& list, int32_t id) {
    if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}

} // namespace

bool RoomConnectionGraph::IsVerticalSameColumnConnection(const CellConnection& c) {
    return c.FromCol == c.ToCol && c.FromRow != c.ToRow;
}

// The cells of a are tried From first, so if both cells are shared, a's From cell is reported.
// Without a shared cell both outputs are -1.
bool RoomConnectionGraph::TryGetSharedEndpointCell(const CellConnection& a, const CellConnection& b, int32_t& sharedCol,
                                                   int32_t& sharedRow) {
    sharedCol = -1;
    sharedRow = -1;
    const std::pair<int32_t, int32_t> cellsA[] = {{a.FromCol, a.FromRow}, {a.ToCol, a.ToRow}};
    const std::pair<int32_t, int32_t> cellsB[] = {{b.FromCol, b.FromRow}, {b.ToCol, b.ToRow}};
    for (const auto& cellA : cellsA)
        for (const auto& cellB : cellsB)
            if (cellA == cellB) {
                sharedCol = cellA.first;
                sharedRow = cellA.second;
                return true;
            }
    return false;
}

// Rooms are joined within one column at a time, so the same room can appear in groups of several
// columns. In one column the links 1-2, 2-3 and 5-6 give the groups {1, 2, 3} and {5, 6}.
std::vector<RoomConnectionGraph::ShaftGroup> RoomConnectionGraph::GetVerticalShaftInterconnectGroupsFromEdges(
    const std::vector<VerticalRoomLink>& verticalRoomLinks) {
    std::vector<ShaftGroup> groups;
    // Columns in order of their first link, each with its room pairs in order.
    std::vector<std::pair<int32_t, std::vector<std::pair<int32_t, int32_t>>>> columns;
    for (const VerticalRoomLink& link : verticalRoomLinks) {
        if (link.RoomA == link.RoomB) continue;
        auto column = std::find_if(columns.begin(), columns.end(), [&](auto& c) { return c.first == link.Column; });
        // The insertion may move the vector's storage, so the iterator is taken anew from its
        // result.
        if (column == columns.end()) column = columns.insert(columns.end(), {link.Column, {}});
        column->second.emplace_back(link.RoomA, link.RoomB);
    }
    for (const auto& [column, pairs] : columns) {
        // Union-find over the column's rooms: each id points towards the root of its group, and a
        // root points to itself.
        std::map<int32_t, int32_t> parent;
        const auto find = [&](int32_t x) {
            if (!parent.contains(x)) parent[x] = x;
            int32_t root = x;
            while (parent[root] != root)
                root = parent[root];
            // Points every id on the walked chain straight at the root, which keeps later lookups
            // short.
            while (parent[x] != root) {
                const int32_t next = parent[x];
                parent[x] = root;
                x = next;
            }
            return root;
        };
        for (const auto& [a, b] : pairs) {
            const int32_t rootA = find(a), rootB = find(b);
            if (rootA != rootB) parent[rootA] = rootB;
        }
        // Ids are gathered in order of first mention, so the groups of a column come out in link
        // order and don't depend on which id became the root.
        std::vector<int32_t> ids;
        for (const auto& [a, b] : pairs) {
            AppendUnique(ids, a);
            AppendUnique(ids, b);
        }
        std::vector<std::pair<int32_t, std::vector<int32_t>>> byRoot;
        for (int32_t id : ids) {
            const int32_t root = find(id);
            auto group = std::find_if(byRoot.begin(), byRoot.end(), [&](auto& g) { return g.first == root; });
            if (group == byRoot.end()) group = byRoot.insert(byRoot.end(), {root, {}});
            group->second.push_back(id);
        }
        for (auto& [root, members] : byRoot) {
            if (members.size() < 2) continue;
            // Sorting makes a group's list independent of link order, which the equality of
            // ShaftGroup relies on.
            std::sort(members.begin(), members.end());
            groups.push_back({column, std::move(members)});
        }
    }
    return groups;
}

// Adds an edge for every pair in a group, so rooms at the two ends of a shaft are one hop apart.
// The links 1-2 and 2-3 in one column also yield 1-3; pairs that are already joined stay single.
void RoomConnectionGraph::AppendInterconnectedVerticalRoomEdges(const std::vector<CellConnection>& connections,
                                                                const RoomIdGrid& cellToRoomId, RoomAdjacency& adj) {
    std::vector<VerticalRoomLink> records;
    for (const CellConnection& c : connections) {
        if (!IsVerticalSameColumnConnection(c)) continue;
        const auto from = RoomAt(cellToRoomId, c.FromCol, c.FromRow);
        const auto to = RoomAt(cellToRoomId, c.ToCol, c.ToRow);
        if (from && to && *from != *to) records.push_back({c.FromCol, *from, *to});
    }
    for (const ShaftGroup& group : GetVerticalShaftInterconnectGroupsFromEdges(records))
        for (size_t i = 0; i < group.RoomIds.size(); ++i)
            for (size_t j = i + 1; j < group.RoomIds.size(); ++j)
                AddUndirectedEdge(adj, group.RoomIds[i], group.RoomIds[j]);
}

void RoomConnectionGraph::AddUndirectedEdge(RoomAdjacency& adj, int32_t a, int32_t b) {
    if (a == b) return;
    // Both references are held while the second lookup may insert an entry, so RoomAdjacency has
    // to be a map whose references survive insertion.
    auto& listA = adj[a];
    auto& listB = adj[b];
    AppendUnique(listA, b);
    AppendUnique(listB, a);
}

// Rooms without a usable link get no entry here; BuildingLayout::BuildRoomAdjacency adds them
// afterwards.
RoomAdjacency RoomConnectionGraph::BuildAdjacency(const std::vector<CellConnection>& connections,
                                                  const RoomIdGrid& cellToRoomId, bool includeInterconnectedVertical) {
    RoomAdjacency adjacency;
    for (const CellConnection& c : connections) {
        const auto from = RoomAt(cellToRoomId, c.FromCol, c.FromRow);
        const auto to = RoomAt(cellToRoomId, c.ToCol, c.ToRow);
        if (!from || !to || *from == *to) continue;
        AddUndirectedEdge(adjacency, *from, *to);
    }
    // This runs after the direct links, so direct neighbours stand ahead of the added shaft
    // neighbours in each list.
    if (includeInterconnectedVertical) AppendInterconnectedVerticalRoomEdges(connections, cellToRoomId, adjacency);
    return adjacency;
}

// Breadth-first search: rooms leave the queue in order of distance, so the first hop count written
// for a room is its smallest.
std::map<int32_t, int32_t> RoomConnectionGraph::BuildHopDistancesFrom(int32_t startRoomId,
                                                                      const RoomAdjacency& adjacency) {
    std::map<int32_t, int32_t> hops;
    if (!adjacency.contains(startRoomId)) return hops;
    std::deque<int32_t> queue{startRoomId};
    hops[startRoomId] = 0;
    while (!queue.empty()) {
        const int32_t room = queue.front();
        queue.pop_front();
        const auto neighbours = adjacency.find(room);
        if (neighbours == adjacency.end()) continue;
        // The insertion succeeds only for a room not seen before, so each room is queued once and
        // cycles end.
        for (int32_t next : neighbours->second)
            if (hops.try_emplace(next, hops[room] + 1).second) queue.push_back(next);
    }
    return hops;
}

bool RoomConnectionGraph::TryFindPath(int32_t startRoomId, int32_t goalRoomId, const RoomAdjacency& adjacency,
                                      std::vector<int32_t>& path) {
    path.clear();
    // This answer comes before the graph is consulted, so a room that isn't in the graph still has
    // a path to itself.
    if (startRoomId == goalRoomId) {
        path.push_back(startRoomId);
        return true;
    }
    if (!adjacency.contains(startRoomId)) return false;
    std::set<int32_t> visited{startRoomId};
    std::map<int32_t, int32_t> parent;
    std::deque<int32_t> queue{startRoomId};
    while (!queue.empty()) {
        const int32_t room = queue.front();
        queue.pop_front();
        const auto neighbours = adjacency.find(room);
        if (neighbours == adjacency.end()) continue;
        for (int32_t next : neighbours->second) {
            // Rooms are marked when queued rather than when taken out, so each gets one parent,
            // the one nearest to the start that found it first.
            if (!visited.insert(next).second) continue;
            parent[next] = room;
            // In breadth-first order the first time the goal is seen is already along a shortest
            // path, so the search can stop here.
            if (next == goalRoomId) {
                path = Reconstruct(goalRoomId, startRoomId, parent);
                return true;
            }
            queue.push_back(next);
        }
    }
    return false;
}

// Follows the parents from the goal back to the start, then reverses. With parents 3→2 and 2→1,
// goal 3 and start 1 collect 3, 2, 1 and return 1, 2, 3.
std::vector<int32_t> RoomConnectionGraph::Reconstruct(int32_t goal, int32_t start,
                                                      const std::map<int32_t, int32_t>& parent) {
    std::vector<int32_t> path{goal};
    while (path.back() != start) {
        const auto up = parent.find(path.back());
        if (up == parent.end()) break; // a broken chain ends the path rather than looping
        path.push_back(up->second);
    }
    std::reverse(path.begin(), path.end());
    return path;
}

} // namespace marlow
