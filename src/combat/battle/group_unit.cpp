/*
 * Keeps a squad's members, leader, room and grid places in step. Members enter through
 * AddNewTeamMember, which re-forms at once, or AddTeamMemberAtFormationSlot, which may leave empty
 * slots and moves nobody; ValidateTeamMembers later removes those out of action. A member's index
 * in listUnits fixes its place: GetGridFormationLocalOffset turns the index and the list size into
 * a local offset, and the Compute methods carry it into the world from the squad's node or from a
 * given anchor. The registered main player squad is state shared by the whole process, and
 * ValidateTeamMembers reads it to leave that squad alone.
 */
#include "combat/battle/group_unit.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "combat/battle/main_player_squad.h"
#include "combat/units/agent.h"
#include "combat/units/unit_base.h"
#include "engine/scene/node.h"
#include "foundation/core/spawn.h"
#include "map/room_map.h"
#include "run/player_instance.h"

namespace marlow {

namespace {
engine::Ref<GroupUnit> mainPlayerSquad;

bool IsUsable(UnitBase* unit) {
    return unit && unit->Stats && !unit->Stats->isDead && unit->GetNode().ActiveInHierarchy();
}
} // namespace

GroupUnit* MainPlayerSquad::Get() { return mainPlayerSquad.Get(); }
void MainPlayerSquad::Set(GroupUnit* squad) { mainPlayerSquad = engine::Ref<GroupUnit>(squad); }
// The null test matters while no squad is registered: Get then returns null, and a null argument
// would match it.
bool MainPlayerSquad::Is(const GroupUnit* squad) { return squad && squad == mainPlayerSquad.Get(); }

GroupUnit::GroupUnit() = default;
GroupUnit::~GroupUnit() = default;

bool GroupUnit::IsMainPlayerSquad() const { return MainPlayerSquad::Is(this); }

void GroupUnit::DropMember(UnitBase* unit) {
    if (unit) unit->ReleaseFromSquad();
}

void GroupUnit::SetGroupUnitState(marlow::StateGroupUnit next) { CurrentStateCharacter = next; }

void GroupUnit::Init() {
    SetGroupUnitState(marlow::StateGroupUnit::Idle);
    ClearUnits();
    totalExpCombat_ = 0;
    if (RoomMap* room = currRoom.Get()) {
        room->UnAssignPlayerInstance(this);
        currRoom.Reset();
    }
}

void GroupUnit::ClearUnits() {
    for (auto it = listUnits.rbegin(); it != listUnits.rend(); ++it)
        if (UnitBase* unit = it->Get()) Despawn(unit->GetNode());
    UnitLeader.Reset();
    listUnits.clear();
}

void GroupUnit::AddNewTeamMember(GroupUnit* playerInstanceOwner, UnitBase* agent) {
    if (!agent) return;
    // A unit listed twice would hold two places and count its experience twice, so a repeat is
    // ignored.
    if (std::any_of(listUnits.begin(), listUnits.end(), [&](const auto& m) { return m.Get() == agent; })) return;
    listUnits.emplace_back(*agent);
    totalExpCombat_ += agent->ExpCombat;
    if (!UnitLeader) SetLeader(playerInstanceOwner, agent);
    // The whole squad moves, not just the newcomer, because the grid is centred on its line count:
    // at two per row, a third member shifts the first line from depth 0 to half a spacing off
    // centre.
    UpdateTeamFormation(+1);
}

void GroupUnit::ReserveFormationSlots(int slotCount) {
    if (slotCount <= 0) return;
    while (static_cast<int>(listUnits.size()) < slotCount)
        listUnits.emplace_back();
}

void GroupUnit::AddTeamMemberAtFormationSlot(GroupUnit* playerInstanceOwner, UnitBase* agent, int slotIndex) {
    if (slotIndex < 0 || !agent) return;
    if (std::any_of(listUnits.begin(), listUnits.end(), [&](const auto& m) { return m.Get() == agent; })) return;
    // Slot 3 in a list of one grows it to four entries, with 1 and 2 left empty. The reference
    // below is taken after this because growth can move the vector's storage.
    ReserveFormationSlots(slotIndex + 1);
    auto& slot = listUnits[static_cast<size_t>(slotIndex)];
    if (slot) return;
    slot = engine::Ref<UnitBase>(agent);
    totalExpCombat_ += agent->ExpCombat;
    if (!UnitLeader) SetLeader(playerInstanceOwner, agent);
}

void GroupUnit::SetLeader(GroupUnit* playerInstanceOwner, UnitBase* unit) {
    UnitLeader = engine::Ref<UnitBase>(unit);
    if (auto* agent = dynamic_cast<Agent*>(unit)) agent->SetPlayerInstanceOwner(playerInstanceOwner);
}

void GroupUnit::SetCurrRoom(RoomMap* nodeMap) {
    // Setting the same room again would otherwise unassign and reassign the squad and pull its
    // node back to the floor point.
    if (nodeMap == currRoom.Get()) return;
    if (RoomMap* old = currRoom.Get()) old->UnAssignPlayerInstance(this);
    currRoom = engine::Ref<RoomMap>(nodeMap);
    if (!nodeMap) return;
    nodeMap->AssignPlayerInstance(this);
    GetNode().SetWorldPosition(nodeMap->GetCenterFloorStandPoint());
}

void GroupUnit::RemoveGroupUnit() {
    ClearUnits();
    if (RoomMap* room = currRoom.Get()) room->UnAssignPlayerInstance(this);
    Despawn(GetNode());
}

void GroupUnit::ValidateTeamMembers() {
    if (IsMainPlayerSquad()) return;
    int survivor = -1;
    // Walks backwards so that an erase shifts only entries already visited. For [dead, A, empty,
    // B] survivor becomes 3 and then 1 while the list shrinks to [A, B], so afterwards it tells
    // only whether anyone is left and is no longer an index.
    for (int i = static_cast<int>(listUnits.size()) - 1; i >= 0; --i) {
        UnitBase* unit = listUnits[static_cast<size_t>(i)].Get();
        if (!IsUsable(unit)) {
            listUnits.erase(listUnits.begin() + i);
            DropMember(unit);
            continue;
        }
        survivor = i;
    }
    if (survivor < 0) {
        SetGroupUnitState(marlow::StateGroupUnit::Dead);
        RemoveGroupUnit();
        return;
    }
    // Indices shifted as empty slots went: the survivor with the lowest index is now the first entry.
    UnitBase* first = listUnits.front().Get();
    // The leader may have been dropped above while UnitLeader still refers to it, so it must be
    // found in the list, not merely be set.
    const bool leaderListed = UnitLeader && std::any_of(listUnits.begin(), listUnits.end(),
                                                        [&](const auto& m) { return m.Get() == UnitLeader.Get(); });
    if (!leaderListed) {
        // A run player's new leader learns whose squad it leads; other squads assign plainly.
        if (dynamic_cast<PlayerInstance*>(this))
            SetLeader(this, first);
        else
            UnitLeader = engine::Ref<UnitBase>(first);
    }
    UpdateTeamFormation(+1);
}

void GroupUnit::SetMapGameplayVisualsVisible(bool visible) {
    for (auto& member : listUnits)
        if (UnitBase* unit = member.Get()) unit->SetMapGameplayVisualVisible(visible);
}

// ---- formation

bool GroupUnit::TryGetGridSlot(int index, int total, int& line, int& posInRow, int& countInRow) const {
    line = posInRow = countInRow = 0;
    if (total <= 0 || index < 0 || index >= total) return false;
    const int perRow = MaxUnitsPerRow();
    line = index / perRow;
    posInRow = index % perRow;
    countInRow = std::min(perRow, total - perRow * line);
    return true;
}

int GroupUnit::GetFormationColumnCount(int total) const {
    if (total < 1) return 0;
    const int perRow = MaxUnitsPerRow();
    // Rounds up: 5 slots at two per row give (5 + 1) / 2 = 3 lines.
    return (total + perRow - 1) / perRow;
}

bool GroupUnit::IsSideUnitInRow(int posInRow, int countInRow) {
    return countInRow >= 3 && (posInRow == 0 || posInRow == countInRow - 1);
}

// Empty slots do not occupy a row: four slots at two per row with only slot 3 filled count as one
// occupied row.
bool GroupUnit::HasOnlyOneOccupiedFormationRow(int total) const {
    if (total <= 0) return false;
    const int perRow = MaxUnitsPerRow();
    const int lines = GetFormationColumnCount(total);
    const int listed = static_cast<int>(listUnits.size());
    int occupied = 0;
    for (int k = 0; k < lines; ++k) {
        const int end = std::min(std::min(perRow * (k + 1), total), listed);
        for (int i = perRow * k; i < end; ++i)
            if (listUnits[static_cast<size_t>(i)]) {
                ++occupied;
                break;
            }
    }
    return occupied == 1;
}

glm::vec3 GroupUnit::GetGridFormationLocalOffset(int index, int count, int direction, bool applySingleRowAtBack) {
    if (count < 1 || index < 0 || index >= count) return glm::vec3(0);
    const int d = ClampFormationDirection(direction);
    const int perRow = MaxUnitsPerRow();
    int line = index / perRow;
    const int pos = index % perRow;
    const int inLine = std::min(perRow, count - perRow * line);
    int lines = GetFormationColumnCount(count);
    // Centres the line on zero: two units at spacing 0.35 get -0.21 and +0.21, a lone one gets 0.
    const float lateral = inLine >= 2 ? (pos - (inLine - 1) / 2.0f) * 1.2f * unitSpacing : 0.0f;
    if (applySingleRowAtBack && placeSingleRowAtBack && formationMaxRows > 1 && HasOnlyOneOccupiedFormationRow(count)) {
        // The lone occupied row is treated as the last of at least MaxFormationRows lines. With
        // two lines its depth becomes half a spacing instead of 0, wherever in the list its
        // members sit.
        lines = std::max(lines, MaxFormationRows());
        line = lines - 1;
    }
    const float depth = lines >= 2 ? (line - (lines - 1) / 2.0f) * unitSpacing : 0.0f;
    const float back = inLine >= 3 && sideUnitBackwardOffset > 0 && (pos == 0 || pos == inLine - 1)
                           ? sideUnitBackwardOffset * static_cast<float>(-d)
                           : 0.0f;
    if (formationSpreadAxis == FormationSpreadAxis::Z)
        return {depth * static_cast<float>(-d) + back, 0, lateral + formationLineOffset};
    return {back + lateral + formationLineOffset, 0, depth};
}

void GroupUnit::ApplyFormationWorldOffset(glm::vec3& world) const {
    // Callers add this after the node transform or rotation, so the shift keeps to the world axes
    // whichever way the squad is turned.
    world += glm::vec3(formationWorldOffset.x, 0, formationWorldOffset.y);
}

glm::vec3 GroupUnit::ComputeGridFormationWorldPosition(int index, int count, int direction) {
    glm::vec3 world = GetNode().TransformPoint(GetGridFormationLocalOffset(index, count, direction, true));
    ApplyFormationWorldOffset(world);
    return world;
}

glm::vec3 GroupUnit::ComputeGridFormationWorldPositionAtAnchor(int index, int count, int direction, glm::vec3 anchor,
                                                               glm::quat rotation) {
    glm::vec3 world = anchor + rotation * GetGridFormationLocalOffset(index, count, direction, true);
    ApplyFormationWorldOffset(world);
    return world;
}

glm::quat GroupUnit::FormationAlignRotationArrowAlongX(glm::vec3 forward) {
    glm::vec3 flat(forward.x, 0, forward.z);
    // A forward with almost no horizontal part cannot be normalised, so +Z stands in for it.
    if (glm::dot(flat, flat) < 1e-8f) flat = glm::vec3(0, 0, 1);
    flat = glm::normalize(flat);
    // In the Z layout local +X is the front for direction +1, so turning it onto forward makes the
    // first line lead.
    return glm::rotation(glm::vec3(1, 0, 0), flat);
}

void GroupUnit::UpdateTeamFormation(int direction) {
    // Empty slots are counted too, so each member keeps its own place when others are missing.
    const int count = static_cast<int>(listUnits.size());
    if (count == 0) return;
    const int d = ClampFormationDirection(direction);
    lastFormationDirection = d;
    for (int i = 0; i < count; ++i) {
        UnitBase* unit = listUnits[static_cast<size_t>(i)].Get();
        if (!unit) continue;
        unit->GetNode().SetWorldPosition(ComputeGridFormationWorldPosition(i, count, d));
        unit->SetFacing(d);
    }
}

bool GroupUnit::TryGetTeamFormationWorldPosition(int indexInTeam, glm::vec3& world, int direction) {
    world = glm::vec3(0);
    const int count = static_cast<int>(listUnits.size());
    if (count == 0 || indexInTeam < 0 || indexInTeam >= count) return false;
    // Even a query records its direction here; the anchor variant does not.
    lastFormationDirection = ClampFormationDirection(direction);
    world = ComputeGridFormationWorldPosition(indexInTeam, count, lastFormationDirection);
    return true;
}

glm::vec3 GroupUnit::GetTeamFormationWorldPosition(int indexInTeam, int direction) {
    glm::vec3 world;
    return TryGetTeamFormationWorldPosition(indexInTeam, world, direction) ? world : GetNode().WorldPosition();
}

bool GroupUnit::TryGetTeamFormationWorldPositionAtAnchor(int indexInTeam, glm::vec3& world, glm::vec3 anchorWorld,
                                                         glm::vec3 forwardIntoRoomWorld, int direction) {
    world = glm::vec3(0);
    const int count = static_cast<int>(listUnits.size());
    if (count == 0 || indexInTeam < 0 || indexInTeam >= count) return false;
    const int d = ClampFormationDirection(direction);
    world = ComputeGridFormationWorldPositionAtAnchor(indexInTeam, count, d, anchorWorld,
                                                      FormationAlignRotationArrowAlongX(forwardIntoRoomWorld));
    return true;
}

} // namespace marlow
