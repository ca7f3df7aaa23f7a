// Furnishing the rooms of a new map: the room template for each span, floor props one or two cells wide kept clear
// of shafts and exit doors, the heal-room visuals chosen by the elevators beside them, and where an exit door in a
// room's floor or ceiling is anchored.
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "foundation/core/seeded_random.h"
#include "foundation/core/spawn.h"
#include "map/elevator_controller.h"
#include "map/environment_floor_config.h"
#include "map/map_manager.h"
#include "map/room_decoration_plan.h"
#include "map/room_map.h"

namespace marlow {
namespace {

// These values feed the seed of the exit door anchor, so changing one can move the doors that a
// given map seed produces.
constexpr uint32_t RoomIdMix = 0x41C64E6Du;
constexpr uint32_t FaceMix = 0x9E3779B9u;
constexpr uint32_t ExitDoorAnchorSalt = 0x0E5D0ADDu;
// Stands in for a map seed of 0, which would make every exit door anchor alike.
constexpr uint32_t ZeroSeedStandIn = 0x5EEDFACEu;
// The numbers must match what TryGetExitOutwardHollowBoxFaceIndex reports for a room.
constexpr int FaceEast = 1, FaceWest = 2, FaceCeiling = 3, FaceFloor = 4;

// Seeds mix in unsigned 32-bit arithmetic and wrap.
int32_t Mix(uint32_t value) { return static_cast<int32_t>(value); }

} // namespace

MapManager::BlockedDecorColumns
MapManager::BuildVerticalGateBlockedColumns(const std::vector<CellConnection>& connections) const {
    BlockedDecorColumns blocked;
    for (const CellConnection& link : connections) {
        // Only a link between two rows of one column is a shaft. A link from column 3, row 1 to
        // column 3, row 2 blocks column 3 in the rooms at both ends.
        if (link.FromCol != link.ToCol || link.FromRow == link.ToRow) continue;
        for (int row : {link.FromRow, link.ToRow})
            if (const RoomMap* room = FindRoomAt(link.FromCol, row)) blocked[room->LayoutRoomId].insert(link.FromCol);
    }
    return blocked;
}

// Adds to the sets already built for the shafts, so it must run before the decoration reads them.
void MapManager::AppendExistDoorDecorBlockedColumns(BlockedDecorColumns& blocked) const {
    if (!CanSetupExistDoor) return;
    for (const auto& ref : currRoomMaps) {
        RoomMap* room = ref.Get();
        if (!room || !room->IsOpenDoor) continue;
        int face = -1;
        // Doors in the east and west walls block no floor column; only ceiling and floor doors go
        // on.
        if (!room->TryGetExitOutwardHollowBoxFaceIndex(face) || (face != FaceCeiling && face != FaceFloor)) continue;
        std::string prefab;
        int column = 0;
        glm::vec3 localPosition{0};
        glm::quat localRotation{1, 0, 0, 0};
        if (useExistDoorVerticalElevatorStylePrefab &&
            TryPickExistDoorVerticalElevatorStyleAnchor(room, face, prefab, column, localPosition, localRotation)) {
            // Asking for the anchor changes nothing in the map and uses a fresh stream, so the
            // same question gives the same column again as long as the room's anchors and
            // elevators stay as they are.
            blocked[room->LayoutRoomId].insert(column);
        } else if (TryGetExistDoorPrefabForHollowFaceIndex(face, room->CellSpan(), room->RoomPaletteIndex, room->Row,
                                                           prefab)) {
            // This kind of door is not tied to one column, so the whole width is kept clear: a
            // room from column 4 to 6 blocks 4, 5 and 6.
            for (int col = room->MinCol; col <= room->MaxCol; ++col)
                blocked[room->LayoutRoomId].insert(col);
        }
    }
}

// Picks a column for the door from the map seed, the face and the room's id. The outputs are reset
// first, so on failure the prefab is empty and the column 0.
bool MapManager::TryPickExistDoorVerticalElevatorStyleAnchor(const RoomMap* room, int face, std::string& prefab,
                                                             int& gridColumn, glm::vec3& localPosition,
                                                             glm::quat& localRotation) const {
    prefab.clear();
    gridColumn = 0;
    localPosition = {0, 0, 0};
    localRotation = {1, 0, 0, 0};
    if (!useExistDoorVerticalElevatorStylePrefab || !room || (face != FaceCeiling && face != FaceFloor)) return false;
    TryResolveExistDoorVerticalPrefab(face, room->CellSpan(), room->Row, true, prefab);
    if (prefab.empty()) return false;
    const uint32_t seed = _mapLayoutSeed != 0 ? static_cast<uint32_t>(_mapLayoutSeed) : ZeroSeedStandIn;
    // The stream belongs to this one door, so the pick neither uses up nor depends on random
    // numbers drawn elsewhere.
    SeededRandom stream(Mix(seed ^ (static_cast<uint32_t>(face) * FaceMix) ^
                            (static_cast<uint32_t>(room->LayoutRoomId) * RoomIdMix) ^ ExitDoorAnchorSalt));
    const int span = room->MaxCol - room->MinCol + 1;
    const int start = stream.Next(span);
    // The first pass passes over columns with a live elevator; the second accepts them, so a room
    // with elevators in all its columns can still get a door.
    for (bool skipElevators : {true, false}) {
        for (int k = 0; k < span; ++k) {
            // The search begins at the drawn column and wraps round the room: with MinCol 4, span
            // 3 and start 2 it tries 6, 4 and 5.
            const int column = room->MinCol + (start + k) % span;
            if (skipElevators && HasLiveElevatorAt(room, column)) continue;
            glm::vec3 anchor{0};
            if (!room->TryGetGateAnchor(column, RoomConnectionEdge::South, anchor)) continue;
            gridColumn = column;
            localPosition = anchor;
            return true;
        }
    }
    // A template was found but no column has an anchor. The prefab is cleared so that a caller
    // cannot take it for a usable door.
    prefab.clear();
    return false;
}

bool MapManager::TryGetExistDoorPrefabForHollowFaceIndex(int face, int roomSpan, int paletteIndex, int gridRow,
                                                         std::string& prefab) const {
    prefab.clear();
    if (face == FaceCeiling || face == FaceFloor) {
        return TryResolveExistDoorVerticalPrefab(face, roomSpan, gridRow, false, prefab);
    }
    // Any other face, such as the -1 a caller starts from, ends with false and an empty prefab.
    if (face != FaceWest && face != FaceEast) return false;
    const std::vector<std::string>* list =
        face == FaceWest ? ExistDoorLeftPrefabsForGridRow(gridRow) : ExistDoorRightPrefabsForGridRow(gridRow);
    return TryGetExistDoorPrefabByPaletteIndex(list, paletteIndex, prefab);
}

bool MapManager::RollWeightedFirstWins(SeededRandom& stream, float weightA, float weightB) {
    return RoomDecorationPlan::RollWeightedFirstWins(stream, weightA, weightB);
}

void MapManager::SpawnAllRoomDecorations(const std::vector<RoomDef>& rooms, const BlockedDecorColumns& blocked,
                                         int mapSeed) {
    const bool anyDecor = std::any_of(rooms.begin(), rooms.end(), [this](const RoomDef& def) {
        return ListHasAnyNonNullPrefab(DecorationPrefabs1xForGridRow(def.Row)) ||
               ListHasAnyNonNullPrefab(DecorationPrefabs2xForGridRow(def.Row));
    });
    // When no room's row has a prop template, the whole pass is skipped before any room is looked
    // up.
    if (!anyDecor) return;
    for (const RoomDef& roomDef : rooms) {
        RoomMap* room = FindRoomByLayoutId(roomDef.Id);
        if (!room) continue;
        auto it = blocked.find(roomDef.Id);
        // A room with nothing blocked is passed null instead of an empty set.
        SpawnRoomDecorations(room, roomDef, it == blocked.end() ? nullptr : &it->second, mapSeed);
    }
}

void MapManager::SpawnRoomDecorations(RoomMap* room, const RoomDef& roomDef, const std::set<int>* blocked,
                                      int mapSeed) {
    // A heal room with a visual of its own gets no props on top of it.
    if (ShouldUseHealRoomVisualVariant(room, roomDef)) return;
    const std::vector<std::string>* list1x = DecorationPrefabs1xForGridRow(roomDef.Row);
    const std::vector<std::string>* list2x = DecorationPrefabs2xForGridRow(roomDef.Row);
    SpawnFloorDecorations(room, roomDef, blocked, mapSeed, list1x, list2x, "Decor");
}

void MapManager::SpawnFloorDecorations(RoomMap* room, const RoomDef& roomDef, const std::set<int>* blocked, int mapSeed,
                                       const std::vector<std::string>* list1x, const std::vector<std::string>* list2x,
                                       std::string_view namePrefix) {
    if (!room || (RoomDecorationPlan::CountTemplates(list1x) == 0 && RoomDecorationPlan::CountTemplates(list2x) == 0))
        return;
    // Seeded by map and room id, so a room's props do not change with the order in which rooms are
    // furnished or with what the others draw.
    SeededRandom stream(RoomDecorationPlan::FloorDecorSeed(mapSeed, roomDef.Id));
    engine::Node* root = room->EnsureDecorationRoot();
    if (!root) return;
    // The plan is complete before the first spawn, so a prop that fails to spawn is left out
    // without shifting the others.
    for (const FloorPropPlacement& prop :
         RoomDecorationPlan::PlanFloorProps(roomDef.Span, roomDef.MinCol(), blocked, stream, list1x, list2x,
                                            _decorTry2xWeight, _decorUse1xWeight, namePrefix)) {
        engine::Node* spawned = Spawn(prop.Prefab, root->WorldPosition(), root);
        if (!spawned) continue;
        spawned->SetLocalPosition(room->GetDecorationFloorPivotLocal(prop.Cell, prop.Slot) + decorationPlacementOffset);
        spawned->SetLocalRotation(glm::quat(1, 0, 0, 0));
        // The pool hands the copy out at its template's world scale; in the room's frame a prop is 4 units a cell.
        spawned->SetLocalScale({1, 1, 1});
        spawned->SetName(prop.Name);
    }
}

bool MapManager::ShouldUseHealRoomVisualVariant(const RoomMap* room, const RoomDef& roomDef) const {
    (void)roomDef;
    // The heal visuals are for rooms exactly two cells wide. A heal room of another width, or one
    // in a parking row, is furnished with ordinary props instead.
    if (!room || !room->IsHealRoom || room->CellSpan() != 2) return false;
    return !UsesUndergroundParkingThemeForGridRow(room->Row);
}

// The flags tell whether a live elevator of this very room stands in its first or last column.
// Cars in columns between them set neither flag, and if both columns are the same, one car sets
// both.
void MapManager::CollectElevatorSideFlagsForRoom(const RoomMap* room, int minCol, int maxCol, bool& hasLeft,
                                                 bool& hasRight) const {
    hasLeft = false;
    hasRight = false;
    if (!room) return;
    _elevatorByRoomSouthCol.ForEach([&](const RoomMap* owner, int column, const engine::Ref<ElevatorController>& car) {
        if (owner != room || !car) return;
        if (column == minCol) hasLeft = true;
        if (column == maxCol) hasRight = true;
    });
}

bool MapManager::HasLiveElevatorAt(const RoomMap* room, int column) const {
    const engine::Ref<ElevatorController>* car = _elevatorByRoomSouthCol.Find(room, column);
    // An entry can outlast its elevator, so the handle is tested as well as the entry.
    return car && *car;
}

int MapManager::ResolveHealRoomVisualVariantIndex(const RoomMap* room) const {
    bool left = false, right = false;
    // A null room leaves both flags false and so gets the index for no elevators.
    CollectElevatorSideFlagsForRoom(room, room ? room->MinCol : 0, room ? room->MaxCol : 0, left, right);
    return RoomDecorationPlan::HealRoomVisualIndex(left, right);
}

// Run this after the elevators are registered in _elevatorByRoomSouthCol; before that, every heal
// room would look as if it had none beside it.
void MapManager::SpawnHealRoomVisualVariants(const std::vector<RoomDef>& rooms) {
    for (const RoomDef& roomDef : rooms) {
        RoomMap* room = FindRoomByLayoutId(roomDef.Id);
        if (!room || !ShouldUseHealRoomVisualVariant(room, roomDef)) continue;
        const std::vector<std::string>* variants = HealRoomVisualVariantsForGridRow(roomDef.Row);
        const int index = ResolveHealRoomVisualVariantIndex(room);
        // A list that is too short or an empty path leaves the room without a visual.
        // SpawnRoomDecorations still skips it, so it stays bare.
        if (!variants || index >= static_cast<int>(variants->size()) || (*variants)[index].empty()) continue;
        engine::Node* parent = room->ModelHolder() ? room->ModelHolder() : &room->GetNode();
        engine::Node* visual = Spawn((*variants)[index], parent->WorldPosition(), parent);
        if (!visual) continue;
        // Cancels whatever placement the spawned copy came with, so the visual sits exactly on its
        // parent.
        visual->SetLocalPosition({0, 0, 0});
        visual->SetLocalRotation(glm::quat(1, 0, 0, 0));
        visual->SetLocalScale({1, 1, 1});
        visual->SetName("HealRoomVisual");
    }
}

} // namespace marlow
