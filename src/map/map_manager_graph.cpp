// The room graph: neighbour links, shaft links, and the path and reachability questions of a run.
#include <algorithm>
#include <cmath>
#include <deque>

#include "engine/core/random.h"
#include "layoutgen/graph/room_connection_graph.h"
#include "map/ai/realtime_map_ai_room_combat.h"
#include "map/map_manager.h"
#include "map/room_map.h"
#include "rooms/lockkey/lock_key_room_controller.h"
#include "run/player_instance.h"

namespace marlow {

namespace {

// Rooms closer than this in height stand on one floor.
constexpr float SameFloorHeightTolerance = 0.01f;
// A room stands at a position when it is closer than 0.1 to it.
constexpr float RoomAtPositionSquaredDistance = 0.01f;

// The character may be null, because FindPath passes its own on without a check.
bool IsLockRoomBlockedFor(const RoomMap* room, const PlayerInstance* character) {
    return LockKeyRoomController::IsLockRoomBlockedForPlayer(character, room);
}

bool IsRoomBlockedForEntryByFight(const RoomMap* room) { return RealtimeMapAIRoomCombat::IsRoomBlockedForEntry(room); }

// Compares raw pointers one by one. A null room would match an empty reference in the list, so
// both callers rule out null before asking.
bool Holds(const std::vector<engine::Ref<RoomMap>>& rooms, const RoomMap* room) {
    return std::any_of(rooms.begin(), rooms.end(), [room](const engine::Ref<RoomMap>& r) { return r.Get() == room; });
}

// Hop counts of every room reachable from the start over the plain neighbour lists, in discovery order.
std::vector<std::pair<RoomMap*, int>> HopCountsFrom(RoomMap* start) {
    // The vector serves as queue and visited set at once: head walks it while new rooms are
    // appended behind. This gives breadth-first order, so the first count stored for a room is its
    // smallest. Locks, fights and visits play no part here.
    std::vector<std::pair<RoomMap*, int>> hops{{start, 0}};
    for (size_t head = 0; head < hops.size(); ++head) {
        // The pair is copied on purpose. The emplace_back below can move the vector's storage, and
        // a reference into it would then dangle.
        auto [room, count] = hops[head];
        for (const auto& ref : room->NeightBors()) {
            RoomMap* next = ref.Get();
            if (!next) continue;
            if (std::any_of(hops.begin(), hops.end(), [next](const auto& h) { return h.first == next; })) continue;
            hops.emplace_back(next, count + 1);
        }
    }
    return hops;
}

// Rooms by layout id, in room-list order; a later room with the same id replaces an earlier one.
std::vector<std::pair<int, RoomMap*>> BuildLayoutRoomMapIndex(std::span<const engine::Ref<RoomMap>> rooms) {
    std::vector<std::pair<int, RoomMap*>> index;
    for (const auto& ref : rooms) {
        RoomMap* room = ref.Get();
        if (!room) continue;
        auto known =
            std::find_if(index.begin(), index.end(), [room](const auto& e) { return e.first == room->LayoutRoomId; });
        if (known != index.end())
            known->second = room;
        else
            index.emplace_back(room->LayoutRoomId, room);
    }
    return index;
}

} // namespace

// Entries are appended without looking for an existing one, so two rooms joined by two connections
// hold each other twice. The searches cope, since each takes a room only on its first discovery.
void MapManager::AppendBaseNeighborRoomMaps(const std::vector<CellConnection>& connections) {
    for (const CellConnection& c : connections) {
        RoomMap* from = FindRoomAt(c.FromCol, c.FromRow);
        RoomMap* to = FindRoomAt(c.ToCol, c.ToRow);
        if (!from || !to) continue;
        from->NeightBors().emplace_back(to);
        to->NeightBors().emplace_back(from);
    }
}

// An empty connection list leaves an adjacency that exists but has no edges, which is the state
// the teardown asks for. After that, TryVerticallyInSameColumnWithVisitedGatesOnly reaches no
// other room.
void MapManager::RebuildVerticalBaseAdjacency(const std::vector<CellConnection>& connections) {
    if (_verticalBaseAdjacency)
        _verticalBaseAdjacency->Clear();
    else
        _verticalBaseAdjacency.emplace();
    for (const CellConnection& c : connections) {
        if (!RoomConnectionGraph::IsVerticalSameColumnConnection(c)) continue;
        _verticalBaseAdjacency->AddUndirectedShaftEdge(FindRoomAt(c.FromCol, c.FromRow), FindRoomAt(c.ToCol, c.ToRow));
    }
}

// Turns the vertical connections into links between layout ids, the form the shaft grouping takes.
// A connection whose two cells belong to the same room links nothing and is dropped, as is one
// with a cell that has no room.
std::vector<RoomShaftLink>
MapManager::CollectVerticalShaftRoomLinks(const std::vector<CellConnection>& connections) const {
    std::vector<RoomShaftLink> links;
    for (const CellConnection& c : connections) {
        if (!RoomConnectionGraph::IsVerticalSameColumnConnection(c)) continue;
        RoomMap* from = FindRoomAt(c.FromCol, c.FromRow);
        RoomMap* to = FindRoomAt(c.ToCol, c.ToRow);
        if (!from || !to || from == to) continue;
        links.push_back({c.FromCol, from->LayoutRoomId, to->LayoutRoomId});
    }
    return links;
}

// Goes from connections to id links, from links to groups of ids, and from ids back to rooms
// through the layout index.
std::vector<RoomShaftGroup> MapManager::CollectShaftGroupRooms(const std::vector<CellConnection>& connections) const {
    std::vector<RoomConnectionGraph::VerticalRoomLink> links;
    for (const RoomShaftLink& link : CollectVerticalShaftRoomLinks(connections))
        links.push_back({link.Column, link.FromRoomId, link.ToRoomId});
    const auto index = BuildLayoutRoomMapIndex(currRoomMaps);
    std::vector<RoomShaftGroup> groups;
    for (const auto& group : RoomConnectionGraph::GetVerticalShaftInterconnectGroupsFromEdges(links)) {
        // A group of one room has no pair to join.
        if (group.RoomIds.size() < 2) continue;
        RoomShaftGroup rooms{group.Column, {}};
        // Rooms follow the order of the group's ids, and an id that no current room carries is
        // skipped. A group may therefore end with fewer than two rooms, for which the pair loops
        // in AppendInterconnectedNeighborRoomMaps simply do nothing.
        for (int id : group.RoomIds)
            for (const auto& [layoutId, room] : index)
                if (layoutId == id) rooms.Rooms.push_back(room);
        groups.push_back(std::move(rooms));
    }
    return groups;
}

// Makes every room of a shaft group a direct neighbour of every other: a group of 4 rooms gives 6
// pairs. FindPath then crosses a whole shaft in one step, and IsNeighborRoomCanMove has to judge
// the rooms in between.
void MapManager::AppendInterconnectedNeighborRoomMaps(const std::vector<CellConnection>& connections) {
    if (!enableInterconnectedRoomMovement || connections.empty()) return;
    for (const RoomShaftGroup& group : CollectShaftGroupRooms(connections))
        for (size_t i = 0; i < group.Rooms.size(); ++i)
            for (size_t j = i + 1; j < group.Rooms.size(); ++j)
                AddNeighborPairOnce(group.Rooms[i], group.Rooms[j]);
}

// Each direction is checked separately, so a link that exists on one side only is completed and a
// link from the base connections is not doubled.
void MapManager::AddNeighborPairOnce(RoomMap* a, RoomMap* b) {
    if (!a || !b || a == b) return;
    if (!Holds(a->NeightBors(), b)) a->NeightBors().emplace_back(b);
    if (!Holds(b->NeightBors(), a)) b->NeightBors().emplace_back(a);
}

// Builds a separate adjacency for one column and leaves _verticalBaseAdjacency as it is. The
// result has the type that NextRoomOnVerticalShaftPath searches.
RoomShaftAdjacency
MapManager::BuildVerticalShaftAdjacencyInColumn(int column, const std::vector<CellConnection>& connections) const {
    RoomShaftAdjacency shafts;
    for (const CellConnection& c : connections) {
        if (!RoomConnectionGraph::IsVerticalSameColumnConnection(c) || c.FromCol != column) continue;
        shafts.AddUndirectedShaftEdge(FindRoomAt(c.FromCol, c.FromRow), FindRoomAt(c.ToCol, c.ToRow));
    }
    return shafts;
}

// Breadth-first search that returns only the first room to enter on a shortest way to the goal.
// Null means that an argument is missing, start and goal are the same, or the shafts do not join
// them.
RoomMap* MapManager::NextRoomOnVerticalShaftPath(RoomMap* start, RoomMap* goal, const RoomShaftAdjacency* shaftMap) {
    if (!start || !goal || !shaftMap || start == goal || !shaftMap->Find(start)) return nullptr;
    RoomCameFromMap cameFrom;
    cameFrom.Set(start, nullptr);
    std::deque<RoomMap*> queue{start};
    while (!queue.empty()) {
        RoomMap* room = queue.front();
        queue.pop_front();
        const auto* links = shaftMap->Find(room);
        if (!links) continue;
        for (const auto& ref : *links) {
            RoomMap* next = ref.Get();
            if (!next || cameFrom.Contains(next)) continue;
            cameFrom.Set(next, room);
            // The goal cannot be the start here, so walking back always ends at the room whose
            // predecessor is the start. With shafts A-B-C, start A and goal C, step goes from C to
            // B, whose predecessor is A, and B is returned.
            if (next == goal) {
                RoomMap* step = goal;
                while (cameFrom.From(step) != start)
                    step = cameFrom.From(step);
                return step;
            }
            queue.push_back(next);
        }
    }
    return nullptr;
}

// Decides whether a search may go on through a room: the search's own start passes, and other
// rooms must have been visited. Without a character there is no such limit.
bool MapManager::IsOutgoingMoveGraphAllowed(const PlayerInstance* character, const RoomMap* from,
                                            const RoomMap* root) const {
    if (!from) return false;
    if (from == root || !character) return true;
    return character->IsVisitedNodeMap(from);
}

// The path found has the fewest steps and holds both ends, so start equal to target gives one
// room. An empty result means no way was found. The target's availability and any fight in it are
// not tested here; CanMoveToNode asks about the fight itself.
std::vector<RoomMap*> MapManager::FindPath(const PlayerInstance* character, RoomMap* start, RoomMap* target,
                                           int maxSteps, bool trimToFirstUnvisited, bool ignoreLockOnTarget) const {
    if (!start || !target) return {};
    if (!ignoreLockOnTarget && IsLockRoomBlockedFor(target, character)) return {};
    RoomCameFromMap cameFrom;
    cameFrom.Set(start, nullptr);
    std::deque<RoomMap*> queue{start};
    while (!queue.empty()) {
        RoomMap* room = queue.front();
        queue.pop_front();
        // Tested when taken from the queue, so the target is reached by the first path that discovered it.
        if (room == target) return ReconstructPath(character, cameFrom, target, maxSteps, trimToFirstUnvisited);
        // An unvisited room can end a path but not lead further. With S-U-T and U unvisited, U can
        // be reached from S but T cannot be reached through U.
        if (character && !IsOutgoingMoveGraphAllowed(character, room, start)) continue;
        for (const auto& ref : room->NeightBors()) {
            RoomMap* next = ref.Get();
            if (!next) continue;
            // The target is exempt from these tests, as its lock was settled at the top. Rooms on
            // the way must pass all three.
            if (next != target) {
                if (IsLockRoomBlockedFor(next, character)) continue;
                if (!next->IsNodeMapAvailable()) continue;
                if (IsRoomBlockedForEntryByFight(next)) continue;
            }
            if (cameFrom.Contains(next)) continue;
            cameFrom.Set(next, room);
            queue.push_back(next);
        }
    }
    return {};
}

// Walks the predecessors from the end back to the start, whose stored predecessor is null and
// stops the loop, then reverses the list.
std::vector<RoomMap*> MapManager::ReconstructPath(const PlayerInstance* character, const RoomCameFromMap& cameFrom,
                                                  RoomMap* end, int maxSteps, bool trimToFirstUnvisited) const {
    std::vector<RoomMap*> path;
    for (RoomMap* room = end; room; room = cameFrom.From(room))
        path.push_back(room);
    std::reverse(path.begin(), path.end());
    if (trimToFirstUnvisited && character) {
        auto firstUnvisited = std::find_if(
            path.begin(), path.end(), [character](const RoomMap* room) { return !character->IsVisitedNodeMap(room); });
        // The unvisited room itself stays as the last one of the path.
        if (firstUnvisited != path.end()) path.erase(firstUnvisited + 1, path.end());
    }
    // The limit counts moves, not rooms: 3 steps keep 4 rooms. Zero or less means no limit, which
    // is how CanMoveToNode uses it with -1. A path cut here no longer ends at the target.
    if (maxSteps > 0 && path.size() > static_cast<size_t>(maxSteps) + 1) path.resize(static_cast<size_t>(maxSteps) + 1);
    return path;
}

// A failed search also leaves edgeSteps at 0, the same as for a room compared with itself, so only
// the returned bool tells the two apart.
bool MapManager::TryGetShortestRoomGraphDistance(const RoomMap* from, const RoomMap* to, int& edgeSteps) const {
    edgeSteps = 0;
    if (!from || !to) return false;
    if (from == to) return true;
    for (const auto& [room, hops] : HopCountsFrom(const_cast<RoomMap*>(from)))
        if (room == to) {
            edgeSteps = hops;
            return true;
        }
    return false;
}

RoomMap* MapManager::TryGetRandomRoomAtLeastGraphDistance(RoomMap* room, int distance) const {
    if (!room || !Holds(currRoomMaps, room)) return nullptr;
    const auto hops = HopCountsFrom(room);
    // Exactly that distance: a room farther away is never chosen.
    std::vector<RoomMap*> candidates;
    // Going through the room list keeps the choice inside the current map. Distance 0 yields the
    // starting room itself.
    for (const auto& ref : currRoomMaps) {
        RoomMap* candidate = ref.Get();
        if (!candidate) continue;
        for (const auto& [reached, count] : hops)
            if (reached == candidate && count == distance) candidates.push_back(candidate);
    }
    if (candidates.empty()) return nullptr;
    return candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
}

bool MapManager::CanMoveToNode(const PlayerInstance* player, RoomMap* target) const {
    if (!player || !target || IsRoomBlockedForEntryByFight(target) || IsLockRoomBlockedFor(target, player))
        return false;
    RoomMap* current = player->CurrRoom();
    if (!current || current == target) return false;
    const auto path = FindPath(player, current, target, -1, false, false);
    if (path.size() < 2) return false;
    // Every leg of the one path that was found must be passable. When a leg fails, no other route
    // is tried.
    for (size_t i = 0; i + 1 < path.size(); ++i)
        if (!IsNeighborRoomCanMove(player, path[i], path[i + 1])) return false;
    return true;
}

// Judges one step between two rooms and does not check that they are neighbours; callers take the
// candidate from the neighbour lists.
bool MapManager::IsNeighborRoomCanMove(const PlayerInstance* player, RoomMap* current, RoomMap* candidate) const {
    if (allowElevatorPassUnvisitedRooms) return true;
    if (!current || !candidate) return false;
    const glm::vec3 currentPosition = current->GetNode().WorldPosition();
    const glm::vec3 candidatePosition = candidate->GetNode().WorldPosition();
    if (std::fabs(currentPosition.y - candidatePosition.y) < SameFloorHeightTolerance) return true;
    if (enableInterconnectedRoomMovement)
        return TryVerticallyInSameColumnWithVisitedGatesOnly(player, current, candidate);
    // Step from the candidate's floor toward the current room's, one row at a time; every floor passed on the way
    // must hold a visited neighbour. Without a positive row height no step can arrive.
    if (!(cellHeight > 0)) return false;
    // With the current room at height 0, the candidate at 6 and a cell height of 3, step is -3.
    // The walk looks for a visited room at height 3, then arrives at 0 and allows the move.
    const float step = currentPosition.y >= candidatePosition.y ? cellHeight : -cellHeight;
    const float distance = std::fabs(currentPosition.y - candidatePosition.y);
    float height = candidatePosition.y;
    // The bound allows one row beyond the distance, then ends the walk, so heights that never meet
    // the current floor give false instead of an endless loop.
    for (float walked = 0; walked <= distance + cellHeight; walked += cellHeight) {
        height += step;
        if (std::fabs(height - currentPosition.y) < SameFloorHeightTolerance) return true;
        RoomMap* between =
            FindRoomAtPosition({candidatePosition.x, height, candidatePosition.z}, current->NeightBors());
        if (!between || !player || !player->IsVisitedNodeMap(between)) return false;
    }
    return false;
}

// Searches the base shafts, not the neighbour lists, because the interconnected links would jump
// over the rooms whose visits matter here. Only the first shortest path found is judged.
bool MapManager::TryVerticallyInSameColumnWithVisitedGatesOnly(const PlayerInstance* player, RoomMap* from,
                                                               RoomMap* to) const {
    if (!player || !from || !to) return false;
    if (from == to) return true;
    if (!_verticalBaseAdjacency) return false;
    RoomCameFromMap cameFrom;
    cameFrom.Set(from, nullptr);
    std::deque<RoomMap*> queue{from};
    bool reached = false;
    while (!queue.empty()) {
        RoomMap* room = queue.front();
        queue.pop_front();
        if (room == to) {
            reached = true;
            break;
        }
        const auto* links = _verticalBaseAdjacency->Find(room);
        if (!links) continue;
        for (const auto& ref : *links) {
            RoomMap* next = ref.Get();
            if (!next || cameFrom.Contains(next)) continue;
            cameFrom.Set(next, room);
            queue.push_back(next);
        }
    }
    if (!reached) return false;
    // This buffer is a member that each call overwrites, so its content means nothing once the
    // call has returned.
    auto& path = _verticalPathCheckScratch;
    path.clear();
    for (RoomMap* room = to; room; room = cameFrom.From(room))
        path.push_back(room);
    // The scratch holds to ... from; every room but the destination must have been visited.
    for (size_t i = 1; i < path.size(); ++i)
        if (!player->IsVisitedNodeMap(path[i])) return false;
    return true;
}

// Distance is taken over all three axes, so a difference in z also counts. The first match in list
// order wins.
RoomMap* MapManager::FindRoomAtPosition(glm::vec3 position, std::span<const engine::Ref<RoomMap>> rooms) {
    for (const auto& ref : rooms) {
        RoomMap* room = ref.Get();
        if (!room) continue;
        const glm::vec3 d = room->GetNode().WorldPosition() - position;
        if (glm::dot(d, d) < RoomAtPositionSquaredDistance) return room;
    }
    return nullptr;
}

} // namespace marlow
