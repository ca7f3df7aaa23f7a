// The survivor as a character on the map: it waits in its rescue room calling for help, and once the main player's
// squad has beaten its guards it walks up beside the squad's leader, thanks it, leaves through a gate or an
// elevator and, a few seconds later, joins the queue of freed survivors on the building's rooftop. Freed by a rival
// it simply vanishes. One move routine at a time runs on the survivor's own node.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/scene/component.h"

namespace marlow {

class NpcUnit;
class PlayerInstance;
class RescueNpcDialogue;
class RoomMap;
class UnitBase;

class RescueNpcController : public engine::Component {
public:
    // World units beside the leader; with the wall inset it is the free room a side needs (0.57).
    static constexpr float BesideOffsetX = 0.45f;
    static constexpr float RoomWallInset = 0.12f;
    // Toward the open face from the back of the room, local units.
    static constexpr float InRoomPreviewStandLocalZOffset = -0.3f;
    static constexpr float DefaultThankDialogueSeconds = 1;
    static constexpr float MinMoveSpeed = 0.05f;
    static constexpr float FallbackMoveSpeed = 4;
    // Closer than this to a walk's target is there already.
    static constexpr float ArriveDistance = 0.05f;
    // A stair crossing keeps its ends this far toward the open face.
    static constexpr float StairGateZNudge = -0.05f;
    // Two sides whose free room differs by no more than this are alike.
    static constexpr float SideSpaceTieMargin = 0.05f;
    // Survivor and leader closer than this along x face by the leader's facing.
    static constexpr float SameXTolerance = 0.02f;

    engine::Ref<RoomMap> OriginRescueRoom;
    bool IsOnRooftop = false;

    // The survivor in its room, standing at the point facing `facing` (negative: -x); none without a room or when
    // the template cannot be spawned.
    static RescueNpcController* SpawnPreview(RoomMap* room, glm::vec3 worldPos, int facing);
    void InitPreview(RoomMap* room, NpcUnit* unit);
    void InitRooftop(NpcUnit* unit);

    // The guards of its room were beaten by `winner`: the main player's squad starts the rescue sequence, a rival
    // carries it off unseen. Nothing for a room whose encounter is not active or is resolved.
    void OnCombatWon(PlayerInstance* winner, RoomMap* combatRoom);
    void BeginPlayerRescueEscape();
    // The survivor is out of its room (or could not walk out): the main player's held loot is released.
    void NotifyNpcExitedRescueRoom();
    void PlaceOnRooftop(glm::vec3 worldPos);
    bool ShouldBeVisible() const;
    void ApplyVisibility();
    // Stops it, hides its bubbles and gives the figure back to its pool.
    void Teardown();

    NpcUnit* Unit() const;
    RescueNpcDialogue* Dialogue() const;
    bool IsEscapeInProgress() const { return _escapeInProgress; }
    RoomMap* ExitNeighbor() const { return _exitNeighbor.Get(); }

    // The side of the leader (+1 east, -1 west) with room for the survivor; leaderLocalX is the leader's x in the
    // room's frame.
    static int PickBesideSideX(float leaderLocalX, float roomOuterWidth, int leaderFacing);
    static int PickBesideSideX(const RoomMap* room, const UnitBase* leader);
    static glm::vec3 ComputeBesidePosition(const RoomMap* room, const UnitBase* leader);
    // Survivor and leader turn to each other.
    static void ResolveFacingEachOther(float survivorX, float leaderX, int leaderFacing, int& survivorFacing,
                                       int& leaderNewFacing);
    static float ResolveMoveSpeed(const NpcUnit* unit);

protected:
    void Awake() override;

private:
    void StartMoveRoutine(engine::Routine routine);
    void StopMoveRoutine();
    engine::Routine CoPlayerRescueEscape();
    engine::Routine CoTweenToWorld(glm::vec3 target, float speed);
    engine::Routine CoExitRoomAndTeleportToRooftop();
    engine::Routine CoTeleportToRooftopFallback();
    engine::Routine CoSpawnOnRooftopAfterDelay();
    void ResolveComponents();

    engine::Ref<NpcUnit> _unit;
    engine::Ref<RescueNpcDialogue> _dialogue;
    engine::RoutineHandle _moveCoroutine;
    engine::Ref<PlayerInstance> _rescuer;
    bool _escapeInProgress = false;
    engine::Ref<RoomMap> _exitNeighbor;
};

} // namespace marlow
