// Gates between rooms: the doorways, shaft openings and elevators placed on both sides of every link while the map
// is built, the block gates that close outer side walls, and the gate points that walks and battle lines use.
#include <algorithm>
#include <cmath>

#include "engine/render/debug_lines.h"
#include "engine/scene/node.h"
#include "foundation/core/seeded_random.h"
#include "foundation/core/spawn.h"
#include "layoutgen/graph/room_connection_graph.h"
#include "map/elevator_controller.h"
#include "map/map_manager.h"
#include "map/room_map.h"

namespace marlow {

namespace {

// Without gates, the pair of points sits just either side of the middle of the line between the two rooms.
constexpr float FallbackGateFromFraction = 0.48f;
constexpr float FallbackGateToFraction = 0.52f;
// The debug view of the links: a pale blue that reads over the building, kept a minute.
constexpr glm::vec4 LinkLineColor{0.27f, 0.66f, 1.0f, 1.0f};
constexpr float LinkLineSeconds = 60;

// Blank entries are allowed in the lists, so the list's size alone does not tell whether there is
// anything to place.
bool AnySet(const std::vector<std::string>& prefabs) {
    return std::any_of(prefabs.begin(), prefabs.end(), [](const std::string& p) { return !p.empty(); });
}

bool IsSideLink(const CellConnection& c) { return c.FromRow == c.ToRow && std::abs(c.FromCol - c.ToCol) == 1; }

engine::Node* SideGateParent(RoomMap* room) {
    engine::Node* holder = room->ModelHolder();
    return holder ? holder : &room->GetNode();
}

// The offset is multiplied by the holder's scale once the gate hangs under it, so the room's width
// is divided by that scale first. With a width of 12 and a scale of 2 the local x is -6, which
// comes out 12 units from the west wall. A scale near zero counts as 1 to avoid the division.
glm::vec3 SideGateLocalPosition(RoomMap* room, RoomConnectionEdge edge) {
    if (edge != RoomConnectionEdge::East) return glm::vec3(0);
    // The model holder runs east along its local -X from the west wall.
    const engine::Node* holder = room->ModelHolder();
    const float scaleX = holder && std::fabs(holder->LocalScale().x) > 1e-6f ? holder->LocalScale().x : 1.0f;
    return {-room->OuterWidthX / scaleX, 0, 0};
}

// Spawned under the parent at a local point, with the identity local rotation and the template's own local scale.
engine::Node* SpawnLocal(const std::string& prefab, engine::Node* parent, glm::vec3 localPosition) {
    engine::Node* copy = Spawn(prefab, glm::vec3(0), nullptr);
    if (!copy) return nullptr;
    // Parked copies keep the template's pose, so the scale read before parenting is the template's.
    const glm::vec3 templateScale = copy->LocalScale();
    // Parenting comes before the pose, because the position and rotation written next are relative
    // to the new parent.
    copy->SetParent(parent, false);
    copy->SetLocalPose(localPosition, glm::quat(1, 0, 0, 0), templateScale);
    return copy;
}

// The k-th set entry in list order, k drawn from the stream; no draw when the list has none.
std::string PickRandomNonNullPrefabFromList(const std::vector<std::string>& list, SeededRandom& rng) {
    const int setCount = static_cast<int>(std::count_if(list.begin(), list.end(), [](auto& p) { return !p.empty(); }));
    if (setCount == 0) return {};
    // The countdown passes only over set entries, because the blank test short-circuits before k
    // is lowered. For the list "", A, "", B the count is 2, and a draw of 1 passes A and returns
    // B.
    int k = rng.Next(setCount);
    for (const std::string& prefab : list)
        if (!prefab.empty() && k-- == 0) return prefab;
    return {};
}

// The engine draws lines as debug lines (one pixel wide); the template, when set, marks the pair in the scene so
// that the next drawing clears it with the holder's children.
void CreateLine(const std::string& linePrefab, engine::Node* holder, glm::vec3 from, glm::vec3 to) {
    if (!linePrefab.empty()) Spawn(linePrefab, glm::vec3(0), holder);
    engine::DebugLines::Add(from, to, LinkLineColor, LinkLineSeconds, false);
}

} // namespace

// ---- template choice

bool MapManager::IsUndergroundParkingRow(int row) const {
    // Rows count upward from the lowest one, so with an underground height of 2, rows 0 and 1 are
    // parking rows. A minimum depth of 0 turns parking off even when the building has rows below
    // ground.
    return _undergroundParkingMinDepthFromGround > 0 && row < _underGroundHeight;
}

std::string MapManager::ElevatorPrefabForGridRow(int row) const {
    // A parking row without an elevator of its own falls back to the theme's elevator, so an empty
    // result means that neither applies to this row.
    if (IsUndergroundParkingRow(row) && !undergroundParkingElevatorPrefab.empty())
        return undergroundParkingElevatorPrefab;
    return _activeElevatorPrefab;
}

// Tells whether the room's row has an elevator template, not whether a car was really placed. Both
// the placing of vertical gates and the later gate hints branch on it, so the two agree about
// which rooms use cars.
bool MapManager::RoomUsesElevatorPrefab(const RoomMap* room) const {
    return room && !ElevatorPrefabForGridRow(room->Row).empty();
}

bool MapManager::HasAnyElevatorPrefabConfigured() const {
    return !_activeElevatorPrefab.empty() || !undergroundParkingElevatorPrefab.empty();
}

// An elevator replaces the gates of both vertical edges, so North and South give the same template
// in such a room. The up and down gate templates count only where the row has no elevator.
std::string MapManager::VerticalPrefabOrElevator(RoomConnectionEdge edge, const RoomMap* room) const {
    std::string elevator = room ? ElevatorPrefabForGridRow(room->Row) : _activeElevatorPrefab;
    if (!elevator.empty()) return elevator;
    return VerticalPrefabForEdge(edge);
}

std::string MapManager::VerticalPrefabForEdge(RoomConnectionEdge edge) const {
    if (edge == RoomConnectionEdge::North) return gateVerticalUpPrefab;
    if (edge == RoomConnectionEdge::South) return gateVerticalDownPrefab;
    return {};
}

std::string MapManager::HorizontalPrefabForEdge(RoomConnectionEdge edge, const RoomMap* room) const {
    if (edge != RoomConnectionEdge::West && edge != RoomConnectionEdge::East) return {};
    const bool underground = room && IsUndergroundParkingRow(room->Row);
    const bool west = edge == RoomConnectionEdge::West;
    const auto& list = underground ? (west ? _undergroundParkingGateHorizontalLeftPrefabs
                                           : _undergroundParkingGateHorizontalRightPrefabs)
                                   : (west ? _activeGateHorizontalLeftPrefabs : _activeGateHorizontalRightPrefabs);
    if (list.empty()) return {};
    const int palette = room ? room->RoomPaletteIndex : 0;
    // The palette picks the slot and is clamped to the list, so palette 5 with three entries takes
    // index 2. The chosen slot may be blank, which callers take as no gate here; other slots are
    // not tried.
    return list[static_cast<size_t>(std::clamp(palette, 0, static_cast<int>(list.size()) - 1))];
}

bool MapManager::HasAnyHorizontalGatePrefab() const {
    return AnySet(_activeGateHorizontalLeftPrefabs) || AnySet(_activeGateHorizontalRightPrefabs) ||
           AnySet(_undergroundParkingGateHorizontalLeftPrefabs) ||
           AnySet(_undergroundParkingGateHorizontalRightPrefabs);
}

bool MapManager::HasAnyHorizontalBlockGatePrefab() const {
    return AnySet(blockGateBlinkLeftPrefabs) || AnySet(blockGateBlinkRightPrefabs) ||
           AnySet(blockGateBlueLeftPrefabs) || AnySet(blockGateBlueRightPrefabs) || AnySet(blockGateGreenLeftPrefabs) ||
           AnySet(blockGateGreenRightPrefabs);
}

// ---- anchors

bool MapManager::TryGetVerticalGateAnchorForRoom(const RoomMap* room, const RoomMap* other, RoomConnectionEdge edge,
                                                 int linkColumn, glm::vec3& localAnchor) const {
    localAnchor = glm::vec3(0);
    if (!room || !other) return false;
    // The rooms can only meet in columns both cover: spans 0 to 2 and 2 to 4 share column 2 alone,
    // while spans 0 to 1 and 2 to 3 share none and fail.
    const int first = std::max(room->MinCol, other->MinCol);
    const int last = std::min(room->MaxCol, other->MaxCol);
    if (first > last) return false;
    // The link's own column is preferred, then the two ends of the overlap. With an overlap of 1
    // to 4 and a link in column 2, the columns tried are 2, 1 and 4; column 3 is not.
    if (room->TryGetGateAnchor(std::clamp(linkColumn, first, last), edge, localAnchor)) return true;
    if (room->TryGetGateAnchor(first, edge, localAnchor)) return true;
    return last != first && room->TryGetGateAnchor(last, edge, localAnchor);
}

// A car stands at its room's South anchor whether the link leads up or down, which is why no edge
// is passed in. The column that gave the anchor is returned too, since it can differ from the
// link's column and the caller files its cars under it.
bool MapManager::TryGetVerticalElevatorSouthAnchor(const RoomMap* room, const RoomMap* other, int linkColumn,
                                                   glm::vec3& localAnchor, int& resolvedColumn) const {
    localAnchor = glm::vec3(0);
    resolvedColumn = linkColumn;
    if (!room || !other) return false;
    const int first = std::max(room->MinCol, other->MinCol);
    const int last = std::min(room->MaxCol, other->MaxCol);
    if (first > last) return false;
    for (int column : {std::clamp(linkColumn, first, last), first, last})
        if (room->TryGetGateAnchor(column, RoomConnectionEdge::South, localAnchor)) {
            resolvedColumn = column;
            return true;
        }
    return false;
}

// Column steps are tested before row steps, so a link one column east and one row up counts as
// East to West. In the same column any row distance will do: row 0 to row 3 is North to South. A
// link from a cell to itself gives None on both sides.
void MapManager::GetGateEdges(const CellConnection& c, RoomConnectionEdge& edgeFrom, RoomConnectionEdge& edgeTo) {
    using Edge = RoomConnectionEdge;
    if (c.ToCol == c.FromCol + 1) {
        edgeFrom = Edge::East, edgeTo = Edge::West;
    } else if (c.ToCol == c.FromCol - 1) {
        edgeFrom = Edge::West, edgeTo = Edge::East;
    } else if (c.ToRow == c.FromRow + 1 || (c.ToCol == c.FromCol && c.ToRow > c.FromRow)) {
        edgeFrom = Edge::North, edgeTo = Edge::South;
    } else if (c.ToRow == c.FromRow - 1 || (c.ToCol == c.FromCol && c.ToRow < c.FromRow)) {
        edgeFrom = Edge::South, edgeTo = Edge::North;
    } else {
        edgeFrom = Edge::None, edgeTo = Edge::None;
    }
}

// ---- gate visuals

void MapManager::SpawnGateVisuals(const std::vector<CellConnection>& connections) {
    // Cleared before the early return, so a build without links does not keep the elevator entries
    // of an earlier one.
    _elevatorByRoomSouthCol.Clear();
    if (connections.empty()) return;
    ElevatorByRoomColumn spawned;
    ElevatorDirectionMap directions;
    // Built from the whole link list before the first car is placed, because a single car may
    // serve several links. Without any elevator template the map stays empty, and no room then
    // takes the elevator branch that reads it.
    if (HasAnyElevatorPrefabConfigured()) directions = BuildElevatorDirectionMap(connections);
    const bool anyVerticalVisual =
        HasAnyElevatorPrefabConfigured() || !gateVerticalUpPrefab.empty() || !gateVerticalDownPrefab.empty();
    for (const CellConnection& c : connections) {
        RoomMap* a = FindRoomAt(c.FromCol, c.FromRow);
        RoomMap* b = FindRoomAt(c.ToCol, c.ToRow);
        if (!a || !b) continue;
        if (RoomConnectionGraph::IsVerticalSameColumnConnection(c)) {
            if (anyVerticalVisual && a != b) SpawnGateVisualsForVerticalLink(a, b, c, directions, spawned);
        } else if (IsSideLink(c)) {
            // Side links are handled even when no horizontal gate template is set, because parking
            // rooms open their walls regardless. Unlike vertical links, a side link may also join
            // two cells of the same room.
            SpawnGateVisualsForSideLink(a, b, c);
        }
    }
}

void MapManager::SpawnGateVisualsForVerticalLink(RoomMap* a, RoomMap* b, const CellConnection& c,
                                                 const ElevatorDirectionMap& directions,
                                                 ElevatorByRoomColumn& spawned) {
    // The upper room gets the South edge and the lower one the North edge, whichever way the link
    // was written. Each side then chooses its own visual, so a parking room can get a car while
    // the room above it gets a plain downward gate.
    const bool bAbove = b->Row > a->Row;
    struct Side {
        RoomMap* Room;
        RoomMap* Other;
        RoomConnectionEdge Edge;
        int Column;
        std::string Prefab;
        bool Elevator = false;
        bool Found = false;
        glm::vec3 Anchor{0};
        int ResolvedColumn = 0;
    };
    Side sides[2] = {{a, b, bAbove ? RoomConnectionEdge::North : RoomConnectionEdge::South, c.FromCol, {}},
                     {b, a, bAbove ? RoomConnectionEdge::South : RoomConnectionEdge::North, c.ToCol, {}}};
    // Both anchors are found before anything is placed.
    for (Side& side : sides) {
        // A side without a template keeps Found false and is skipped when placing, while the other
        // side may still get its gate.
        side.Prefab = VerticalPrefabOrElevator(side.Edge, side.Room);
        if (side.Prefab.empty()) continue;
        side.Elevator = RoomUsesElevatorPrefab(side.Room);
        side.ResolvedColumn = side.Column;
        side.Found = side.Elevator
                         ? TryGetVerticalElevatorSouthAnchor(side.Room, side.Other, side.Column, side.Anchor,
                                                             side.ResolvedColumn)
                         : TryGetVerticalGateAnchorForRoom(side.Room, side.Other, side.Edge, side.Column, side.Anchor);
    }
    for (Side& side : sides) {
        if (!side.Found) continue;
        engine::Node& roomNode = side.Room->GetNode();
        if (side.Elevator) {
            // One car serves every shaft link of its room in one column and collects all their room pairs.
            engine::Node* instance = nullptr;
            // Keyed by the resolved column rather than the link's, because clamping may have moved
            // it. A room linked both up and down through column 2 finds its first car here on the
            // second link instead of placing another over it. On reuse the node is the
            // controller's own, which may lie below the template's root.
            if (const auto* known = spawned.Find(side.Room, side.ResolvedColumn); known && *known)
                instance = &(*known)->GetNode();
            if (!instance) {
                instance = SpawnLocal(side.Prefab, &roomNode, side.Anchor);
                if (instance)
                    if (auto* car = instance->GetInChildren<ElevatorController>(true))
                        spawned.GetOrAdd(side.Room, side.ResolvedColumn) = engine::Ref<ElevatorController>(car);
            }
            if (!instance) continue;
            // Taken from the anchor rather than from the car's node, so the point is found the
            // same way for a new car and a reused one. It is stored for each link, since every
            // neighbor needs its own entry.
            side.Room->RegisterGateWorldTowardNeighbor(side.Other, roomNode.TransformPoint(side.Anchor));
            TryInitElevator(instance, a, b, side.Room, directions, side.ResolvedColumn);
        } else if (engine::Node* gate = SpawnLocal(side.Prefab, &roomNode, side.Anchor)) {
            side.Room->RegisterGateWorldTowardNeighbor(side.Other, gate->WorldPosition());
        }
    }
}

void MapManager::SpawnGateVisualsForSideLink(RoomMap* a, RoomMap* b, const CellConnection& c) {
    if (a == b) {
        // Two cells of one room: its own East wall at the lower column opens, and no gate point is kept.
        const int column = std::min(c.FromCol, c.ToCol);
        glm::vec3 anchor;
        if (!a->TryGetGateAnchor(column, RoomConnectionEdge::East, anchor)) return;
        const bool underground = IsUndergroundParkingRow(a->Row);
        if (underground) a->SetActiveHollowBoxHorizontalGateSegment(RoomConnectionEdge::East, column, false);
        const std::string prefab = HorizontalPrefabForEdge(RoomConnectionEdge::East, a);
        if (prefab.empty()) return;
        // The order within the condition matters: the gate is spawned first, and the wall above
        // ground opens only if that worked. Underground the segment was already opened, before the
        // template was even looked up.
        if (SpawnLocal(prefab, SideGateParent(a), SideGateLocalPosition(a, RoomConnectionEdge::East)) && !underground)
            a->SetActiveHollowBoxHorizontalGateSegment(RoomConnectionEdge::East, column, false);
        return;
    }
    const bool bEast = c.ToCol > c.FromCol;
    struct Side {
        RoomMap* Room;
        RoomMap* Other;
        RoomConnectionEdge Edge;
        int Column;
        bool Underground = false;
        bool Found = false;
        glm::vec3 Anchor{0};
        std::string Prefab;
    };
    Side sides[2] = {{a, b, bEast ? RoomConnectionEdge::East : RoomConnectionEdge::West, c.FromCol},
                     {b, a, bEast ? RoomConnectionEdge::West : RoomConnectionEdge::East, c.ToCol}};
    for (Side& side : sides) {
        side.Underground = IsUndergroundParkingRow(side.Room->Row);
        // The anchor's position is not used for side gates; finding one only proves that a gate
        // may stand in this column. The place itself comes from SideGateLocalPosition.
        side.Found = side.Room->TryGetGateAnchor(side.Column, side.Edge, side.Anchor);
        // Underground the wall opens wherever a gate could stand, gate or not.
        if (side.Underground && side.Found)
            side.Room->SetActiveHollowBoxHorizontalGateSegment(side.Edge, side.Column, false);
        side.Prefab = HorizontalPrefabForEdge(side.Edge, side.Room);
    }
    for (Side& side : sides) {
        if (!side.Found || side.Prefab.empty()) continue;
        engine::Node* gate =
            SpawnLocal(side.Prefab, SideGateParent(side.Room), SideGateLocalPosition(side.Room, side.Edge));
        if (!gate) continue;
        // The stored point is where the gate node ended up after parenting, so the holder's
        // transform is included. Each room stores the gate on its own side, which lets a walk
        // leave by one point and enter by the other.
        side.Room->RegisterGateWorldTowardNeighbor(side.Other, gate->WorldPosition());
        // Above ground the wall stays closed unless a gate stands in it.
        if (!side.Underground) side.Room->SetActiveHollowBoxHorizontalGateSegment(side.Edge, side.Column, false);
    }
}

// ---- block gates

void MapManager::SpawnHorizontalBlockGatesForWallsWithoutNeighbors(const std::vector<CellConnection>& connections,
                                                                   SeededRandom* blockGateRng) {
    // Leaves before any draw, so a build without block gate templates does not advance the random
    // stream.
    if (currRoomMaps.empty() || !blockGateRng || !HasAnyHorizontalBlockGatePrefab()) return;
    std::vector<int> eastLinked, westLinked;
    for (const CellConnection& c : connections) {
        if (!IsSideLink(c)) continue;
        const bool fromIsWest = c.FromCol < c.ToCol;
        const int westCol = fromIsWest ? c.FromCol : c.ToCol;
        const int eastCol = fromIsWest ? c.ToCol : c.FromCol;
        // Only a link that crosses a room's outer column marks that side as joined. With rooms
        // over columns 0 to 1 and 2 to 3, the link 1 to 2 marks the first room's east and the
        // second room's west, while the link 0 to 1 inside the first room marks nothing.
        if (RoomMap* west = FindRoomAt(westCol, c.FromRow); west && west->MaxCol == westCol)
            eastLinked.push_back(west->LayoutRoomId);
        if (RoomMap* east = FindRoomAt(eastCol, c.FromRow); east && east->MinCol == eastCol)
            westLinked.push_back(east->LayoutRoomId);
    }
    auto holds = [](const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    // Walks a copy, so a change to the member list during spawning cannot upset the loop. Room
    // order, and West before East within a room, decide which draw each wall gets; reordering them
    // changes the gates for the same seed.
    for (const auto& ref : std::vector(currRoomMaps)) {
        RoomMap* room = ref.Get();
        if (!room) continue;
        // Exit rooms keep their outer side open for the exit.
        if (!holds(westLinked, room->LayoutRoomId) && !(room->IsExitRoom() && room->MinCol == 0))
            TrySpawnHorizontalBlockGateOnEdge(room, RoomConnectionEdge::West, room->MinCol, *blockGateRng);
        // The last column is the width minus one, so in a map 6 wide an exit room ending in column
        // 5 keeps its east side open. The width must be at least 1 for this exception to apply.
        if (!holds(eastLinked, room->LayoutRoomId) &&
            !(widthMap_ >= 1 && room->IsExitRoom() && room->MaxCol + 1 == widthMap_))
            TrySpawnHorizontalBlockGateOnEdge(room, RoomConnectionEdge::East, room->MaxCol, *blockGateRng);
    }
}

void MapManager::TrySpawnHorizontalBlockGateOnEdge(RoomMap* room, RoomConnectionEdge edge, int column,
                                                   SeededRandom& rng) {
    if (!room) return;
    // The draw comes first, so every attempted edge advances the stream the same way.
    const std::string prefab = HorizontalBlockGatePrefabForEdge(edge, room, rng);
    glm::vec3 anchor;
    if (prefab.empty() || !room->TryGetGateAnchor(column, edge, anchor)) return;
    room->SetActiveHollowBoxHorizontalGateSegment(edge, column, false);
    SpawnLocal(prefab, SideGateParent(room), SideGateLocalPosition(room, edge));
}

std::string MapManager::HorizontalBlockGatePrefabForEdge(RoomConnectionEdge edge, const RoomMap* room,
                                                         SeededRandom& rng) const {
    if (edge != RoomConnectionEdge::West && edge != RoomConnectionEdge::East) return {};
    // There are three tiers, so palette 5 uses the green lists and a negative palette the blink
    // lists. A tier with only blank entries gives no gate and takes no draw; other tiers do not
    // stand in for it.
    const int tier = room ? std::clamp(room->RoomPaletteIndex, 0, 2) : 0;
    const bool west = edge == RoomConnectionEdge::West;
    const std::vector<std::string>* lists[3][2] = {{&blockGateBlinkLeftPrefabs, &blockGateBlinkRightPrefabs},
                                                   {&blockGateBlueLeftPrefabs, &blockGateBlueRightPrefabs},
                                                   {&blockGateGreenLeftPrefabs, &blockGateGreenRightPrefabs}};
    return PickRandomNonNullPrefabFromList(*lists[tier][west ? 0 : 1], rng);
}

// ---- gate points

void MapManager::RegisterInterconnectedGateWorldHints(const std::vector<CellConnection>& connections) {
    if (connections.empty()) return;
    for (const RoomShaftGroup& group : CollectShaftGroupRooms(connections)) {
        const RoomShaftAdjacency shaft = BuildVerticalShaftAdjacencyInColumn(group.Column, connections);
        // Takes every pair in the shaft, not just rooms on adjoining floors, and registers both
        // directions. Three rooms make three pairs and six calls, so a ride that passes a floor by
        // also has a gate point to start from.
        for (size_t i = 0; i < group.Rooms.size(); ++i)
            for (size_t j = i + 1; j < group.Rooms.size(); ++j) {
                RoomMap* a = group.Rooms[i];
                RoomMap* b = group.Rooms[j];
                RoomMap* nextA = NextRoomOnVerticalShaftPath(a, b, &shaft);
                RoomMap* nextB = NextRoomOnVerticalShaftPath(b, a, &shaft);
                const bool anyElevator = RoomUsesElevatorPrefab(a) || RoomUsesElevatorPrefab(b);
                RegisterInterconnectedGateHintFor(a, b, anyElevator ? nextA : nullptr, group.Column);
                RegisterInterconnectedGateHintFor(b, a, anyElevator ? nextB : nullptr, group.Column);
            }
    }
}

// The point is stored under the final room but looked up toward the next one. For a ride from
// floor 0 to floor 3 by way of floor 1, the overlap with floor 1 settles the car's column, as the
// distant room may share other columns or none.
void MapManager::RegisterInterconnectedGateHintFor(RoomMap* room, RoomMap* other, RoomMap* nextOnShaft, int column) {
    // A room with its own car: the walk point at the car, found toward the first hop of the shaft.
    if (nextOnShaft && RoomUsesElevatorPrefab(room)) {
        glm::vec3 anchor;
        int resolved = 0;
        if (TryGetVerticalElevatorSouthAnchor(room, nextOnShaft, column, anchor, resolved)) {
            room->RegisterGateWorldTowardNeighbor(
                other, room->GetWorldGateWalkPosition(room->GetNode().TransformPoint(anchor)));
            return;
        }
    }
    glm::vec3 gate;
    // Rooms without a car, and those whose car anchor was not found, come here. If this fails too,
    // nothing is registered and later queries work the gate out for themselves.
    if (TryGetGateWorldBetweenRooms(room, other, room->GetWorldFloorStandPoint(0, 0, false), gate))
        room->RegisterGateWorldTowardNeighbor(other, room->GetWorldGateWalkPosition(gate));
}

bool MapManager::TryGetGateWorldBetweenRooms(const RoomMap* a, const RoomMap* b, std::optional<glm::vec3> worldHint,
                                             glm::vec3& worldPosition) const {
    worldPosition = glm::vec3(0);
    if (!a || !b) return false;
    auto& neighbors = const_cast<RoomMap*>(a)->NeightBors();
    // Rooms that merely touch are not enough: b must be listed as a neighbor of a, or the query
    // fails even if a gate point was stored.
    if (std::none_of(neighbors.begin(), neighbors.end(), [b](const auto& ref) { return ref.Get() == b; })) return false;
    const glm::vec3 hint = worldHint ? *worldHint : a->GetWorldFloorStandPoint(0, 0, false);
    // Points stored when gates were placed win over the anchors worked out below, which serve only
    // links without a stored point.
    if (a->TryGetStoredGateWorldToward(b, hint, worldPosition)) return true;
    glm::vec3 local;
    if (a->Row == b->Row) {
        // In one row the rooms must stand directly side by side: columns 0 to 1 and 2 to 3 meet at
        // the East edge of column 1, while a gap of one column fails.
        if (b->MinCol == a->MaxCol + 1) {
            if (!a->TryGetGateAnchor(a->MaxCol, RoomConnectionEdge::East, local)) return false;
        } else if (a->MinCol == b->MaxCol + 1) {
            if (!a->TryGetGateAnchor(a->MinCol, RoomConnectionEdge::West, local)) return false;
        } else {
            return false;
        }
    } else {
        if (std::max(a->MinCol, b->MinCol) > std::min(a->MaxCol, b->MaxCol)) return false;
        const RoomConnectionEdge edge = a->Row < b->Row ? RoomConnectionEdge::North : RoomConnectionEdge::South;
        // The anchor belongs to a, so the result lies on a's side of the link. Swapping the two
        // rooms gives the matching point on the other side.
        if (!a->TryGetGateAnchor(PickOverlapColumnClosestToHint(a, b, edge, hint), edge, local)) return false;
    }
    worldPosition = a->GetNode().TransformPoint(local);
    return true;
}

int MapManager::PickOverlapColumnClosestToHint(const RoomMap* from, const RoomMap* to, RoomConnectionEdge edge,
                                               glm::vec3 worldHint) const {
    if (!from || !to) return from ? from->MinCol : 0;
    const int first = std::max(from->MinCol, to->MinCol);
    const int last = std::min(from->MaxCol, to->MaxCol);
    if (first > last) return from->MinCol;
    // Anchors are local to the room, so the hint is brought into the same space before distances
    // are compared. Depth is ignored and the distance stays squared, which is enough for ranking.
    const glm::vec3 hint = from->GetNode().InverseTransformPoint(worldHint);
    int best = first;
    float bestDistance = 0;
    bool found = false;
    for (int column = first; column <= last; ++column) {
        glm::vec3 anchor;
        if (!from->TryGetGateAnchor(column, edge, anchor)) continue;
        const float dx = anchor.x - hint.x, dy = anchor.y - hint.y;
        const float distance = dx * dx + dy * dy;
        // Strictly nearer: the westmost of equally near columns wins.
        if (!found || distance < bestDistance) {
            best = column;
            bestDistance = distance;
            found = true;
        }
    }
    // If no shared column has an anchor this is still the first one, so the caller must ask for
    // the anchor again and handle a refusal, as TryGetGateWorldBetweenRooms does.
    return best;
}

bool MapManager::TryResolveGatePairBetweenRooms(const RoomMap* from, const RoomMap* to,
                                                std::optional<glm::vec3> primaryHint,
                                                std::optional<glm::vec3> secondaryHint, glm::vec3& gateOnFrom,
                                                glm::vec3& gateOnTo) const {
    gateOnFrom = gateOnTo = glm::vec3(0);
    if (!from || !to) return false;
    const glm::vec3 standFrom = from->GetWorldFloorStandPoint(0, 0, false);
    // Hints are tried in order of preference, ending with the stand point of the starting room,
    // and one counts only if both sides resolve. The gate found on the first side serves as the
    // hint for the second, which keeps the two points near each other when the rooms share several
    // columns.
    for (std::optional<glm::vec3> hint : {primaryHint, secondaryHint, std::optional<glm::vec3>(standFrom)}) {
        if (!hint) continue;
        glm::vec3 onFrom, onTo;
        if (TryGetGateWorldBetweenRooms(from, to, *hint, onFrom) &&
            TryGetGateWorldBetweenRooms(to, from, onFrom, onTo)) {
            gateOnFrom = onFrom;
            gateOnTo = onTo;
            return true;
        }
    }
    const glm::vec3 standTo = to->GetWorldFloorStandPoint(0, 0, false);
    // Reached when no hint gave a full pair, so the method fails only for a missing room. With
    // stand points at x 0 and 10, the points handed to the rooms' walk adjustment are at 4.8 and
    // 5.2, each on its own side of the middle.
    gateOnFrom = from->GetWorldGateWalkPosition(standFrom + FallbackGateFromFraction * (standTo - standFrom));
    gateOnTo = to->GetWorldGateWalkPosition(standFrom + FallbackGateToFraction * (standTo - standFrom));
    return true;
}

// Each room gives its stand point, followed by one point toward the next room, so three rooms in a
// row give five points. Only the gate on the leaving side is added; the walk then heads for the
// next stand point. A missing room adds nothing, nor does the step into it.
std::vector<glm::vec3> MapManager::BuildPathWaypointsThroughGates(std::span<RoomMap* const> path) const {
    std::vector<glm::vec3> points;
    for (size_t i = 0; i < path.size(); ++i) {
        RoomMap* room = path[i];
        if (!room) continue;
        const glm::vec3 stand = room->GetWorldFloorStandPoint(0, 0, false);
        points.push_back(stand);
        if (i + 1 >= path.size() || !path[i + 1]) continue;
        glm::vec3 gate;
        if (TryGetGateWorldBetweenRooms(room, path[i + 1], stand, gate))
            points.push_back(room->GetWorldGateWalkPosition(gate));
        else
            points.push_back((stand + path[i + 1]->GetWorldFloorStandPoint(0, 0, false)) * 0.5f);
    }
    return points;
}

void MapManager::DrawConnections() {
    engine::Node* holder = lineHolder.Get();
    if (holder)
        for (size_t i = holder->ChildCount(); i-- > 0;)
            holder->Child(i).Destroy();
    drawn.clear();
    for (const auto& ref : currRoomMaps) {
        RoomMap* room = ref.Get();
        if (!room) continue;
        for (const auto& neighborRef : room->NeightBors()) {
            RoomMap* neighbor = neighborRef.Get();
            if (!neighbor) continue;
            // Neighbors may list each other, so the pair is compared both ways round and each link
            // is drawn once.
            const bool seen = std::any_of(drawn.begin(), drawn.end(), [&](const auto& pair) {
                return (pair.first.Get() == room && pair.second.Get() == neighbor) ||
                       (pair.first.Get() == neighbor && pair.second.Get() == room);
            });
            if (seen) continue;
            drawn.emplace_back(room, neighbor);
            CreateLine(linePrefab, holder, room->GetNode().WorldPosition(), neighbor->GetNode().WorldPosition());
        }
    }
}

} // namespace marlow
