// Elevators while the map is built: which ways each car travels, and the room pairs every car serves.
#include "layoutgen/graph/room_connection_graph.h"
#include "map/elevator_controller.h"
#include "map/map_manager.h"
#include "map/room_map.h"

namespace marlow {

ElevatorDirectionMap MapManager::BuildElevatorDirectionMap(const std::vector<CellConnection>& connections) const {
    ElevatorDirectionMap directions;
    for (const CellConnection& c : connections) {
        if (!RoomConnectionGraph::IsVerticalSameColumnConnection(c)) continue;
        RoomMap* a = FindRoomAt(c.FromCol, c.FromRow);
        RoomMap* b = FindRoomAt(c.ToCol, c.ToRow);
        if (!a || !b) continue;
        glm::vec3 anchor;
        int columnA = 0, columnB = 0;
        if (!TryGetVerticalElevatorSouthAnchor(a, b, c.FromCol, anchor, columnA)) continue;
        if (!TryGetVerticalElevatorSouthAnchor(b, a, c.FromCol, anchor, columnB)) continue;
        // A car whose room has links both up and down in one column travels both ways.
        const bool bAbove = b->Row > a->Row;
        (bAbove ? directions.GetOrAdd(a, columnA).CanGoUp : directions.GetOrAdd(a, columnA).CanGoDown) = true;
        (bAbove ? directions.GetOrAdd(b, columnB).CanGoDown : directions.GetOrAdd(b, columnB).CanGoUp) = true;
    }
    return directions;
}

void MapManager::RegisterInterconnectedElevatorPairs(const std::vector<CellConnection>& connections) {
    if (connections.empty() || !HasAnyElevatorPrefabConfigured() || _elevatorByRoomSouthCol.Empty()) return;
    for (const RoomShaftGroup& group : CollectShaftGroupRooms(connections)) {
        const RoomShaftAdjacency shaft = BuildVerticalShaftAdjacencyInColumn(group.Column, connections);
        for (size_t i = 0; i < group.Rooms.size(); ++i)
            for (size_t j = i + 1; j < group.Rooms.size(); ++j) {
                RoomMap* a = group.Rooms[i];
                RoomMap* b = group.Rooms[j];
                // Each end's car, found by the column of its anchor toward the first hop, learns the far room.
                for (auto [end, next] : {std::pair{a, NextRoomOnVerticalShaftPath(a, b, &shaft)},
                                         std::pair{b, NextRoomOnVerticalShaftPath(b, a, &shaft)}}) {
                    glm::vec3 anchor;
                    int column = 0;
                    if (!next || !TryGetVerticalElevatorSouthAnchor(end, next, group.Column, anchor, column)) continue;
                    if (const auto* car = _elevatorByRoomSouthCol.Find(end, column); car && *car)
                        (*car)->RegisterRoomPair(a, b);
                }
            }
    }
}

} // namespace marlow
