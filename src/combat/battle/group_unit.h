// A squad on the map: an ordered list of member units with a leader, a state, the room it stands in and a grid
// formation facing +1 or -1 along world X. Every side of a battle is a squad. Its node's position is the squad's
// position on the map.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

#include "engine/core/object.h"
#include "engine/json/record.h"
#include "engine/scene/component.h"

namespace marlow {

class UnitBase;
class RoomMap;

enum class StateGroupUnit : int32_t { Idle = 0, Moving = 1, Combat = 2, Dead = 3 };
ENUM_NAMES(StateGroupUnit, Idle, Moving, Combat, Dead)

// The axis along which the members of one formation line spread.
enum class FormationSpreadAxis : int32_t { Z = 0, X = 1 };
ENUM_NAMES(FormationSpreadAxis, Z, X)

class GroupUnit : public engine::Component {
public:
    GroupUnit();
    ~GroupUnit() override;

    marlow::StateGroupUnit CurrentStateCharacter = marlow::StateGroupUnit::Idle;

    // ---- formation settings (set per template)
    FormationSpreadAxis formationSpreadAxis = FormationSpreadAxis::Z;
    // The spacing unit of the grid, world units.
    float unitSpacing = 0.35f;
    int formationMaxUnitsPerRow = 2;
    // Shift of every member along the spread axis.
    float formationLineOffset = 0;
    // World shift of every member's place: x to X, y to Z.
    glm::vec2 formationWorldOffset{0, 0};
    // How far the two end members of a line of three or more stand back.
    float sideUnitBackwardOffset = 0;
    int formationMaxRows = 2;
    // A squad that fills only one line stands on the back line.
    bool placeSingleRowAtBack = false;
    bool drawFormationSlotGizmos = true;
    // The direction last used, +1 or -1.
    int lastFormationDirection = 1;

    // ---- squad
    RoomMap* CurrRoom() const { return currRoom.Get(); }
    // The members in formation order; a slot may be empty.
    const std::vector<engine::Ref<UnitBase>>& ListUnits() const { return listUnits; }
    UnitBase* Leader() const { return UnitLeader.Get(); }
    int TotalExpCombat() const { return totalExpCombat_; }
    bool MapEncounterSuppressed() const { return mapEncounterSuppressed_; }
    void SetMapEncounterSuppressed(bool suppressed) { mapEncounterSuppressed_ = suppressed; }
    int MaxUnitsPerRow() const { return std::max(formationMaxUnitsPerRow, 1); }
    int MaxFormationRows() const { return std::max(formationMaxRows, 1); }

    virtual void SetGroupUnitState(marlow::StateGroupUnit next);
    virtual void Init();
    // The owner is the squad's player (a player of the run) when the squad is one.
    virtual void SetLeader(GroupUnit* playerInstanceOwner, UnitBase* unit);
    virtual void SetCurrRoom(RoomMap* nodeMap);
    // Despawns the members, leaves the room and despawns the squad's own object.
    virtual void RemoveGroupUnit();

    // Despawns every existing member, clears the leader and empties the list.
    void ClearUnits();
    void AddNewTeamMember(GroupUnit* playerInstanceOwner, UnitBase* agent);
    void ReserveFormationSlots(int slotCount);
    void AddTeamMemberAtFormationSlot(GroupUnit* playerInstanceOwner, UnitBase* agent, int slotIndex);
    // After a battle: drops dead and vanished members, picks a new leader, re-forms; a squad without survivors is
    // Dead and removed. The main player's squad is left alone.
    void ValidateTeamMembers();
    void SetMapGameplayVisualsVisible(bool visible);

    // ---- formation
    void UpdateTeamFormation(int direction);
    bool TryGetTeamFormationWorldPosition(int indexInTeam, glm::vec3& world, int direction);
    glm::vec3 GetTeamFormationWorldPosition(int indexInTeam, int direction);
    bool TryGetTeamFormationWorldPositionAtAnchor(int indexInTeam, glm::vec3& world, glm::vec3 anchorWorld,
                                                  glm::vec3 forwardIntoRoomWorld, int direction);
    glm::vec3 ComputeGridFormationWorldPosition(int index, int count, int direction);
    glm::vec3 ComputeGridFormationWorldPositionAtAnchor(int index, int count, int direction, glm::vec3 anchor,
                                                        glm::quat rotation);
    glm::vec3 GetGridFormationLocalOffset(int index, int count, int direction, bool applySingleRowAtBack);
    bool TryGetGridSlot(int index, int total, int& line, int& posInRow, int& countInRow) const;
    int GetFormationColumnCount(int total) const;
    static bool IsSideUnitInRow(int posInRow, int countInRow);
    bool HasOnlyOneOccupiedFormationRow(int total) const;
    void ApplyFormationWorldOffset(glm::vec3& world) const;
    static glm::quat FormationAlignRotationArrowAlongX(glm::vec3 forward);
    static int ClampFormationDirection(int direction) { return direction < 0 ? -1 : 1; }

protected:
    engine::Ref<RoomMap> currRoom;
    std::vector<engine::Ref<UnitBase>> listUnits;
    engine::Ref<UnitBase> UnitLeader;

    // Whether the squad is the main player's (the run controller knows).
    bool IsMainPlayerSquad() const;
    // Drops a member from the list's bookkeeping: a unit that left its battle dead may now return to its pool.
    static void DropMember(UnitBase* unit);

private:
    bool mapEncounterSuppressed_ = false;
    int totalExpCombat_ = 0;
};

} // namespace marlow
