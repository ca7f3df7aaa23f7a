/*
 * Places two squads on either side of a room's centre and works out which way the battle line
 * runs. Directions point from side A to side B on the floor plane, and the ones derived from rooms
 * and gates can be passed to the placement methods. Placement uses only the X component of such a
 * direction: its sign chooses the sides and facings, and its size scales the gap. Missing rooms
 * and near-zero vectors mostly fall back to world +X, so callers get a usable direction.
 */
#include "combat/battle/battle_layout.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

#include "combat/battle/group_unit.h"
#include "engine/core/random.h"
#include "engine/scene/node.h"
#include "map/map_manager.h"
#include "map/room_map.h"

namespace marlow {

namespace {
constexpr glm::vec3 PlusX{1, 0, 0};

// A vector with almost no floor length becomes zero instead of being divided by a tiny number, so
// callers test the length first when they need a real direction.
glm::vec3 FlatNormalised(glm::vec3 v) {
    v.y = 0;
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : glm::vec3(0);
}
} // namespace

glm::vec3 BattleLayout::FallbackDirAToB(GroupUnit* ga, GroupUnit* gb) {
    if (!ga || !gb) return PlusX;
    glm::vec3 delta = gb->GetNode().WorldPosition() - ga->GetNode().WorldPosition();
    delta.y = 0;
    // This compares a squared length, so groups less than 0.01 apart on the floor count as
    // standing on one spot.
    if (glm::dot(delta, delta) < 1e-4f) return PlusX;
    return FlatNormalised(delta);
}

bool BattleLayout::TryComputeOpposingGroupLayout(GroupUnit* ga, GroupUnit* gb, RoomMap* room,
                                                 std::optional<glm::vec3> dirAToBOnXZ, glm::vec3& posA, glm::vec3& posB,
                                                 int& formationDirA, float separation, int& formationDirB) {
    // The outputs are filled before the first check, so they hold defined values even when the
    // result is false.
    posA = posB = glm::vec3(0);
    formationDirA = 1;
    formationDirB = -1;
    if (!ga || !gb) return false;
    if (!room) room = ga->CurrRoom() ? ga->CurrRoom() : gb->CurrRoom();
    const glm::vec3 centre = room ? room->GetCenterFloorStandPoint()
                                  : (ga->GetNode().WorldPosition() + gb->GetNode().WorldPosition()) * 0.5f;
    float e = 0;
    // A given direction counts only if it has some floor length; otherwise the line follows the
    // groups' current positions.
    if (dirAToBOnXZ && dirAToBOnXZ->x * dirAToBOnXZ->x + dirAToBOnXZ->z * dirAToBOnXZ->z >= 1e-8f)
        e = FlatNormalised(*dirAToBOnXZ).x;
    else
        e = FallbackDirAToB(ga, gb).x;
    // A line running almost purely along Z has no X part and would put both squads on the centre,
    // so it is treated as +X.
    if (std::fabs(e) < 1e-4f) e = 1;
    // The half gap keeps the sign of e. With separation 4 and direction +X, A stands at -2 and B
    // at +2 from the centre, facing 1 and -1; with -X, A stands at +2 and B at -2 and the facings
    // swap. For a slanted direction with x 0.6 the half gap is 1.2. A separation of 0 or less
    // counts as 0.01.
    const float half = std::max(separation, 0.01f) * 0.5f * e;
    posA = centre - glm::vec3(half, 0, 0);
    posB = centre + glm::vec3(half, 0, 0);
    formationDirA = e > 0 ? 1 : -1;
    formationDirB = -formationDirA;
    return true;
}

void BattleLayout::PlaceOpposingGroups(GroupUnit* ga, GroupUnit* gb, RoomMap* room, float separation,
                                       std::optional<glm::vec3> dirAToBOnXZ) {
    glm::vec3 posA, posB;
    int dirA = 1, dirB = -1;
    // When a squad is missing, neither group is moved or turned.
    if (!TryComputeOpposingGroupLayout(ga, gb, room, dirAToBOnXZ, posA, posB, dirA, separation, dirB)) return;
    ga->GetNode().SetWorldPosition(posA);
    gb->GetNode().SetWorldPosition(posB);
    ga->UpdateTeamFormation(dirA);
    gb->UpdateTeamFormation(dirB);
}

glm::vec3 BattleLayout::DirectionFromRoomToRoom(RoomMap* from, RoomMap* to) {
    if (!from || !to) return PlusX;
    glm::vec3 delta = to->GetCenterFloorStandPoint() - from->GetCenterFloorStandPoint();
    delta.y = 0;
    if (glm::dot(delta, delta) < 1e-8f) return PlusX;
    return FlatNormalised(delta);
}

namespace {
// The gate on from's border toward the room, nearest the hint when one is found that way.
bool TryFindGate(RoomMap* from, RoomMap* room, glm::vec3 hint, glm::vec3& gate) {
    const MapManager* map = MapManager::Instance();
    if (!map) return false;
    return map->TryGetGateWorldBetweenRooms(from, room, hint, gate) ||
           map->TryGetGateWorldBetweenRooms(from, room, std::nullopt, gate);
}
} // namespace

// Points from the gate towards the room's centre, the way a squad walks in. Without a gate it
// falls back to the direction between the two room centres.
glm::vec3 BattleLayout::DirectionIntoRoomFromGate(RoomMap* combatRoom, RoomMap* enteredFrom, glm::vec3 hint) {
    if (!combatRoom || !enteredFrom) return PlusX;
    glm::vec3 gate;
    if (!TryFindGate(enteredFrom, combatRoom, hint, gate)) return DirectionFromRoomToRoom(enteredFrom, combatRoom);
    glm::vec3 v = combatRoom->GetCenterFloorStandPoint() - gate;
    v.y = 0;
    if (glm::dot(v, v) > 1e-8f) return FlatNormalised(v);
    // The gate sits on the centre: any floor direction will do.
    const float x = engine::Random::Range(-1.0f, 1.0f);
    const float z = engine::Random::Range(-1.0f, 1.0f);
    glm::vec3 random{x, 0, z};
    if (glm::dot(random, random) < 1e-8f) return PlusX;
    return FlatNormalised(random);
}

glm::vec3 BattleLayout::DirectionBattleLineTeamAToTeamB(RoomMap* combatRoom, RoomMap* enteredFrom,
                                                        glm::vec3 worldHint) {
    // This is the answer for every case the checks below turn away. The gate is looked up again
    // afterwards because only its direction, not its position, comes back from here.
    const glm::vec3 g0 = DirectionIntoRoomFromGate(combatRoom, enteredFrom, worldHint);
    if (!combatRoom || !enteredFrom) return g0;
    glm::vec3 gate;
    if (!TryFindGate(enteredFrom, combatRoom, worldHint, gate)) return g0;
    // Rooms side by side on one row share no columns and stop here, so only rooms overlapping by
    // at least two columns go on.
    if (GetNeighborOverlapCellCount(enteredFrom, combatRoom) < 2) return g0;
    const engine::Node& node = combatRoom->GetNode();
    const glm::vec3 localGate = node.InverseTransformPoint(gate);
    const glm::vec3 localCentre = node.InverseTransformPoint(combatRoom->GetCenterFloorStandPoint());
    float along = 0;
    if (!TryGetAlongWallOffsetFromCenter(combatRoom, enteredFrom, localGate.x - localCentre.x,
                                         localGate.y - localCentre.y, along))
        return g0;
    // A gate far enough from the middle already gives the line a sideways run. For a room 4.2 wide
    // on a neighbouring row the inner half is 2, so the limit is 0.44; in very narrow rooms it
    // never drops below 0.08.
    if (along > std::max(0.22f * GetInnerAlongWallHalfExtent(combatRoom, enteredFrom), 0.08f)) return g0;
    // Turning the gate-to-centre vector by 90 degrees in the room's XY plane gives the line. A
    // gate 2 below the centre has dx 0 and dy 2, which becomes (-1, 0, 0): along the room.
    const float dx = localCentre.x - localGate.x, dy = localCentre.y - localGate.y;
    if (dx * dx + dy * dy < 1e-10f) return g0;
    // A floor or ceiling gate near the middle of the room: the squads fight along the room, not across its floor.
    glm::vec3 perpendicular{-dy, dx, 0};
    const float length = glm::length(perpendicular);
    perpendicular = length > 1e-5f ? perpendicular / length : glm::vec3(0);
    glm::vec3 world = node.TransformDirection(perpendicular);
    world.y = 0;
    if (glm::dot(world, world) < 1e-8f) return g0;
    return FlatNormalised(world);
}

// Uses the same half-gap rule as TryComputeOpposingGroupLayout, for one group only: with
// separation 4 and direction +X the enemy stands 2 to the right of the centre and faces -1.
void BattleLayout::PlaceEnemyGroupOnFarSide(GroupUnit* enemyGroup, RoomMap* room, float separation,
                                            glm::vec3 battleLineDirTeamAToTeamB) {
    if (!enemyGroup || !room) return;
    const glm::vec3 d = battleLineDirTeamAToTeamB;
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    float x = 1;
    if (d.x * d.x + d.z * d.z >= 1e-8f) x = flat > 1e-5f ? d.x / flat : 0.0f;
    // Where side B of a battle along the line would stand, facing side A.
    enemyGroup->GetNode().SetWorldPosition(room->GetCenterFloorStandPoint() +
                                           glm::vec3(std::max(separation, 0.01f) * 0.5f * x, 0, 0));
    enemyGroup->UpdateTeamFormation(x > 0 ? -1 : 1);
}

int BattleLayout::GetNeighborOverlapCellCount(RoomMap* a, RoomMap* b) {
    if (!a || !b) return 0;
    // Column ranges include both ends, hence the + 1: 2..5 and 4..8 share 5 - 4 + 1 = 2. Ranges
    // apart give a negative number, raised to 0. Rows are not compared.
    return std::max(0, std::min(a->MaxCol, b->MaxCol) - std::max(a->MinCol, b->MinCol) + 1);
}

bool BattleLayout::TryGetAlongWallOffsetFromCenter(RoomMap* to, RoomMap* from, float gxRelCenter, float gyRelCenter,
                                                   float& absAlong) {
    absAlong = 0;
    if (!to || !from) return false;
    // On one row the rooms must touch with no column between them, such as one ending at 3 and the
    // other starting at 4, in either order.
    if (to->Row == from->Row && (to->MaxCol + 1 == from->MinCol || from->MaxCol + 1 == to->MinCol)) {
        absAlong = std::fabs(gyRelCenter);
        return true;
    }
    // Only the row distance is tested, so a caller that needs the rooms to overlap in columns has
    // to check that itself, as DirectionBattleLineTeamAToTeamB does.
    if (std::abs(to->Row - from->Row) == 1) {
        absAlong = std::fabs(gxRelCenter);
        return true;
    }
    return false;
}

float BattleLayout::GetInnerAlongWallHalfExtent(RoomMap* room, RoomMap* fromNeighbor) {
    if (!room || !fromNeighbor) return 0;
    // Rooms on one row meet at an upright wall, so its length is the room's height; otherwise they
    // meet at a floor or ceiling as long as the width. Taking off both walls, a width of 4.2 gives
    // (4.2 - 0.2) / 2 = 2.
    const float extent = room->Row == fromNeighbor->Row ? room->OuterHeightY : room->OuterWidthX;
    return std::max(0.0f, extent - 2 * WallThicknessEstimate) * 0.5f;
}

} // namespace marlow
