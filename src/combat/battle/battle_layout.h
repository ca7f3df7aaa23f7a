// Where squads stand in a battle: the two squads on a battle line through the room's centre, each on its own side
// along world X, facing each other; and the battle line that follows the gate a squad came in by.
#pragma once

#include <glm/vec3.hpp>

#include <optional>

namespace marlow {

class GroupUnit;
class RoomMap;

class BattleLayout {
public:
    static constexpr float WallThicknessEstimate = 0.1f;

    // Positions of both squads' objects and their facing; false when a squad is missing.
    static bool TryComputeOpposingGroupLayout(GroupUnit* ga, GroupUnit* gb, RoomMap* room,
                                              std::optional<glm::vec3> dirAToBOnXZ, glm::vec3& posA, glm::vec3& posB,
                                              int& formationDirA, float separation, int& formationDirB);
    static void PlaceOpposingGroups(GroupUnit* ga, GroupUnit* gb, RoomMap* room, float separation,
                                    std::optional<glm::vec3> dirAToBOnXZ = std::nullopt);
    // The floor-plane direction from A's object to B's; +X when they stand on one spot.
    static glm::vec3 FallbackDirAToB(GroupUnit* ga, GroupUnit* gb);
    static glm::vec3 DirectionIntoRoomFromGate(RoomMap* combatRoom, RoomMap* enteredFrom, glm::vec3 worldHint);
    static glm::vec3 DirectionBattleLineTeamAToTeamB(RoomMap* combatRoom, RoomMap* enteredFrom, glm::vec3 worldHint);
    static glm::vec3 DirectionFromRoomToRoom(RoomMap* from, RoomMap* to);
    static void PlaceEnemyGroupOnFarSide(GroupUnit* enemyGroup, RoomMap* room, float separation,
                                         glm::vec3 battleLineDirTeamAToTeamB);
    // The grid columns two rooms share.
    static int GetNeighborOverlapCellCount(RoomMap* a, RoomMap* b);
    // How far a gate lies from the room's centre along the wall it pierces: |dy| for rooms side by side on one row,
    // |dx| for rooms on neighbouring rows; false for any other pair.
    static bool TryGetAlongWallOffsetFromCenter(RoomMap* to, RoomMap* from, float gxRelCenter, float gyRelCenter,
                                                float& absAlong);
    static float GetInnerAlongWallHalfExtent(RoomMap* room, RoomMap* fromNeighbor);
};

} // namespace marlow
