#include "combat/battle/battle_layout.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

#include "combat/battle/group_unit.h"
#include "engine/scene/node.h"

namespace marlow {

namespace {
constexpr glm::vec3 PlusX{1, 0, 0};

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
    if (glm::dot(delta, delta) < 1e-4f) return PlusX;
    return FlatNormalised(delta);
}

bool BattleLayout::TryComputeOpposingGroupLayout(GroupUnit* ga, GroupUnit* gb, RoomMap* room,
                                                 std::optional<glm::vec3> dirAToBOnXZ, glm::vec3& posA, glm::vec3& posB,
                                                 int& formationDirA, float separation, int& formationDirB) {
    posA = posB = glm::vec3(0);
    formationDirA = 1;
    formationDirB = -1;
    if (!ga || !gb) return false;
    if (!room) room = ga->CurrRoom() ? ga->CurrRoom() : gb->CurrRoom();
    // TODO(map): with a room, the centre is room->GetCenterFloorStandPoint().
    const glm::vec3 centre = (ga->GetNode().WorldPosition() + gb->GetNode().WorldPosition()) * 0.5f;
    float e = 0;
    if (dirAToBOnXZ && dirAToBOnXZ->x * dirAToBOnXZ->x + dirAToBOnXZ->z * dirAToBOnXZ->z >= 1e-8f)
        e = FlatNormalised(*dirAToBOnXZ).x;
    else
        e = FallbackDirAToB(ga, gb).x;
    if (std::fabs(e) < 1e-4f) e = 1;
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
    if (!TryComputeOpposingGroupLayout(ga, gb, room, dirAToBOnXZ, posA, posB, dirA, separation, dirB)) return;
    ga->GetNode().SetWorldPosition(posA);
    gb->GetNode().SetWorldPosition(posB);
    ga->UpdateTeamFormation(dirA);
    gb->UpdateTeamFormation(dirB);
}

glm::vec3 BattleLayout::DirectionFromRoomToRoom(RoomMap* from, RoomMap* to) {
    if (!from || !to) return PlusX;
    // TODO(map): the floor-plane direction between the rooms' centre floor points (+X when closer than 1e-4).
    return PlusX;
}

glm::vec3 BattleLayout::DirectionIntoRoomFromGate(RoomMap* combatRoom, RoomMap* enteredFrom, glm::vec3 /*hint*/) {
    if (!combatRoom || !enteredFrom) return PlusX;
    // TODO(map): from the gate between the rooms (MapManager::TryGetGateWorldBetweenRooms, with the hint, then
    // without) to the room's centre floor point; a random floor direction when they coincide.
    return DirectionFromRoomToRoom(enteredFrom, combatRoom);
}

glm::vec3 BattleLayout::DirectionBattleLineTeamAToTeamB(RoomMap* combatRoom, RoomMap* enteredFrom,
                                                        glm::vec3 worldHint) {
    // TODO(map): a floor or ceiling gate near the middle of the room turns the line along the room (the
    // perpendicular of the local centre-minus-gate vector) when the rooms share at least two columns.
    return DirectionIntoRoomFromGate(combatRoom, enteredFrom, worldHint);
}

void BattleLayout::PlaceEnemyGroupOnFarSide(GroupUnit* enemyGroup, RoomMap* room, float /*separation*/,
                                            glm::vec3 /*battleLineDirTeamAToTeamB*/) {
    if (!enemyGroup || !room) return;
    // TODO(map): the enemy squad on the far half of the room's battle line, facing back along it.
}

int BattleLayout::GetNeighborOverlapCellCount(RoomMap* a, RoomMap* b) {
    if (!a || !b) return 0;
    // TODO(map): min of the rooms' MaxCol - max of their MinCol + 1, at least 0.
    return 0;
}

} // namespace marlow
