/*
 * Takes a survivor from its preview in the room through the walk out to the rooftop. SpawnPreview
 * ties figure, dialogue and room together; OnCombatWon resolves the encounter and, for the main
 * player, starts a chain of routines that await one another: beside the leader, thanks, exit,
 * delayed rooftop spawn. _escapeInProgress marks the walk, and the escape routines clear it before
 * they call NotifyNpcExitedRescueRoom, which lets the squad's held loot go. The figure can
 * disappear during a wait, so the routines read their references again afterwards.
 */
#include "rooms/rescue/rescue_npc_controller.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

#include "combat/units/unit_base.h"
#include "engine/anim/tween.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "foundation/sound/sound_manager.h"
#include "map/map_manager.h"
#include "map/map_walker_cross_unit.h"
#include "map/map_walker_npc.h"
#include "map/room_map.h"
#include "rooms/rescue/rescue_npc_dialogue.h"
#include "rooms/rescue/rescue_rooftop_layout.h"
#include "rooms/rescue/rescue_room_setup.h"
#include "rooms/rescue/rescue_room_visual_config.h"
#include "rooms/rescue/rescue_run_state.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "run/view/hud_battle.h"

namespace marlow {

namespace {

constexpr const char* SurvivorRescuedLogKey = "log_survivor_rescued";
// The free room a side of the leader needs for the survivor.
constexpr float BesideNeededSpace = RescueNpcController::BesideOffsetX + RescueNpcController::RoomWallInset;

} // namespace

// ---- spawn and set-up

RescueNpcController* RescueNpcController::SpawnPreview(RoomMap* room, glm::vec3 worldPos, int facing) {
    if (!room) return nullptr;
    const engine::Node& roomNode = room->GetNode();
    const glm::vec3 local = roomNode.InverseTransformPoint(worldPos);
    // The depth offset is applied in the room's own frame, so it follows the room's transform; the
    // height is then replaced by the room's floor height at that spot.
    glm::vec3 at = roomNode.TransformPoint({local.x, local.y, local.z + InRoomPreviewStandLocalZOffset});
    at.y = room->GetWorldFloorStandPoint(local.x, local.y, false).y;
    MapManager* map = MapManager::Instance();
    NpcUnit* unit = RescueNpcSpawner::Spawn(at, map ? &map->GetNode() : nullptr);
    if (!unit) return nullptr;
    // Zero counts as facing right; only a negative value turns the figure to -1.
    unit->SetFacing(facing < 0 ? -1 : 1);
    auto& controller = unit->GetNode().GetOrAdd<RescueNpcController>();
    controller.InitPreview(room, unit);
    return &controller;
}

void RescueNpcController::Awake() { ResolveComponents(); }

// Can be called repeatedly: references already held are kept. The dialogue is added when the node
// has none, while a missing unit just stays empty.
void RescueNpcController::ResolveComponents() {
    if (!_unit)
        if (NpcUnit* unit = GetNode().Get<NpcUnit>()) _unit = engine::Ref<NpcUnit>(*unit);
    if (!_dialogue) _dialogue = engine::Ref<RescueNpcDialogue>(GetNode().GetOrAdd<RescueNpcDialogue>());
}

NpcUnit* RescueNpcController::Unit() const { return _unit.Get(); }

RescueNpcDialogue* RescueNpcController::Dialogue() const { return _dialogue.Get(); }

// Resets the state of any earlier use before the help calls begin, so a reused figure carries over
// no rescuer, exit or rooftop flag.
void RescueNpcController::InitPreview(RoomMap* room, NpcUnit* unit) {
    ResolveComponents();
    if (unit) _unit = engine::Ref<NpcUnit>(*unit);
    OriginRescueRoom = room ? engine::Ref<RoomMap>(*room) : engine::Ref<RoomMap>();
    IsOnRooftop = false;
    _escapeInProgress = false;
    _rescuer = {};
    _exitNeighbor = {};
    if (NpcUnit* npc = _unit.Get()) {
        npc->ForceMapLocomotionIdle();
        npc->SetMapGameplayVisualVisible(true);
    }
    if (RescueNpcDialogue* dialogue = _dialogue.Get()) dialogue->BeginHelpCycle();
}

// Sets state only: the figure is neither moved nor shown here. With no origin room, IsOnRooftop
// alone is what makes ShouldBeVisible return true.
void RescueNpcController::InitRooftop(NpcUnit* unit) {
    ResolveComponents();
    if (unit) _unit = engine::Ref<NpcUnit>(*unit);
    OriginRescueRoom = {};
    IsOnRooftop = true;
    _escapeInProgress = false;
    _rescuer = {};
    _exitNeighbor = {};
    if (RescueNpcDialogue* dialogue = _dialogue.Get()) dialogue->Shutdown();
}

// ---- the guards are beaten

void RescueNpcController::OnCombatWon(PlayerInstance* winner, RoomMap* combatRoom) {
    if (!winner || !combatRoom || !combatRoom->HasActiveRescueEncounter()) return;
    // Resolved before anything else happens, so from here on the survivor no longer counts as a
    // visible preview; only the escape or the rooftop keeps it in view.
    combatRoom->SetRescueEncounterResolved(true);
    if (HUDBattle* hud = HUDBattle::Instance()) hud->AddLogKey(SurvivorRescuedLogKey);
    GamePlayManager* gpm = GamePlayManager::Instance();
    if (gpm && gpm->IsMainPlayer(winner)) {
        _rescuer = engine::Ref<PlayerInstance>(*winner);
        RoomMap* exit = nullptr;
        // The result is read through `exit`, which stays null when no gate is picked. That is no
        // failure yet, as the exit routine tries once more.
        RescueRoomSetup::TryPickExitGate(combatRoom, winner, exit);
        _exitNeighbor = exit ? engine::Ref<RoomMap>(*exit) : engine::Ref<RoomMap>();
        BeginPlayerRescueEscape();
        return;
    }
    if (RescueNpcDialogue* dialogue = _dialogue.Get()) dialogue->OnRescued();
    if (NpcUnit* unit = _unit.Get()) unit->SetMapGameplayVisualVisible(false);
    RescueRunState::AddHiddenSurvivor(winner);
}

void RescueNpcController::BeginPlayerRescueEscape() {
    RescueRunState::RecordMainPlayerRescue(1);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundFX(SoundFXID::SOUND_FX_SurvivorRescued);
    // Set before the routine starts, so a call to ApplyVisibility in between does not hide a
    // survivor whose encounter is already resolved.
    _escapeInProgress = true;
    if (RescueNpcDialogue* dialogue = _dialogue.Get()) dialogue->OnRescued();
    if (NpcUnit* unit = _unit.Get()) unit->SetMapGameplayVisualVisible(true);
    if (!GetNode().ActiveInHierarchy()) {
        // A figure back in its pool runs no routine: the squad's loot and taps must not wait for it.
        _escapeInProgress = false;
        NotifyNpcExitedRescueRoom();
        return;
    }
    StartMoveRoutine(CoPlayerRescueEscape());
}

void RescueNpcController::NotifyNpcExitedRescueRoom() {
    if (GamePlayManager* gpm = GamePlayManager::Instance()) gpm->CompleteDeferredMainPlayerLootAfterRescueEscape();
}

// ---- the rescue sequence

engine::Routine RescueNpcController::CoPlayerRescueEscape() {
    if (!_unit || !_rescuer) {
        // Nothing can walk out; the squad must not wait for it.
        _escapeInProgress = false;
        NotifyNpcExitedRescueRoom();
        co_return;
    }
    const float speed = ResolveMoveSpeed(_unit.Get());
    if (UnitBase* leader = _rescuer->Leader()) {
        // Held as a reference because the leader may be gone by the time the walk ends; the turn
        // towards each other is then skipped and the thanks still follow.
        engine::Ref<UnitBase> leaderRef(*leader);
        // The spot is computed once, before the walk, so a leader who moves meanwhile is not
        // followed.
        co_await CoTweenToWorld(ComputeBesidePosition(_rescuer->CurrRoom(), leader), speed);
        if (NpcUnit* unit = _unit.Get(); unit && leaderRef) {
            int survivorFacing = 1, leaderFacing = 1;
            ResolveFacingEachOther(unit->GetNode().WorldPosition().x, leaderRef->GetNode().WorldPosition().x,
                                   UnitBase::FacingFromLocalEulerY(leaderRef->GetNode().LocalEuler().y), survivorFacing,
                                   leaderFacing);
            unit->SetFacing(survivorFacing);
            leaderRef->SetFacing(leaderFacing);
        }
    }
    if (!_unit) {
        _escapeInProgress = false;
        NotifyNpcExitedRescueRoom();
        co_return;
    }
    // Without a leader the walk is skipped and the survivor gives its thanks where it stands.
    _unit->ForceMapLocomotionIdle();
    RescueNpcDialogue* dialogue = _dialogue.Get();
    if (dialogue) dialogue->ShowThankDialogue();
    const float thankSeconds = dialogue ? dialogue->thankVisibleSeconds : DefaultThankDialogueSeconds;
    // The lower bound keeps a zero or negative setting from cutting the thanks to nothing.
    co_await engine::GameSeconds(std::max(thankSeconds, RescueNpcDialogue::MinStepSeconds));
    if (RescueNpcDialogue* still = _dialogue.Get()) still->HideThankDialogue();
    co_await CoExitRoomAndTeleportToRooftop();
}

// Walks in a straight line at constant speed: 2 units at speed 4 take 0.5 seconds. Raising the
// speed to MinMoveSpeed first keeps the division below from meeting zero.
engine::Routine RescueNpcController::CoTweenToWorld(glm::vec3 target, float speed) {
    speed = std::max(speed, MinMoveSpeed);
    NpcUnit* unit = _unit.Get();
    if (!unit) co_return;
    // Begin and end are reported even when the target is within ArriveDistance and no tween runs,
    // so the unit sees a matched pair as long as it survives the walk.
    unit->NotifyExploreMoveBegin(target);
    const float distance = glm::distance(unit->GetNode().WorldPosition(), target);
    if (distance > ArriveDistance)
        co_await engine::tween::Move(unit->GetNode(), target, distance / speed).SetEase(engine::tween::Ease::Linear);
    if (NpcUnit* still = _unit.Get()) still->NotifyExploreMoveEnd();
}

// Each way out of this routine clears the escape flag and releases the squad's loot, either here
// or in the fallback. Keep that when adding a branch, or the squad stays held.
engine::Routine RescueNpcController::CoExitRoomAndTeleportToRooftop() {
    RoomMap* origin = OriginRescueRoom.Get();
    if (!_unit || !origin) {
        _escapeInProgress = false;
        NotifyNpcExitedRescueRoom();
        co_return;
    }
    RoomMap* exit = _exitNeighbor.Get();
    // Second attempt, from the origin room, for when no neighbour was stored at the victory or the
    // stored one is gone.
    if (!exit) RescueRoomSetup::TryPickExitGate(origin, _rescuer.Get(), exit);
    if (!exit) {
        engine::Log::Warning("[RescueNpc] No exit neighbor for room {}; teleporting to rooftop.",
                             origin->GetNode().Name());
        co_await CoTeleportToRooftopFallback();
        co_return;
    }
    MapManager* map = MapManager::Instance();
    GamePlayManager* gpm = GamePlayManager::Instance();
    if (!map || !gpm) {
        co_await CoTeleportToRooftopFallback();
        co_return;
    }
    glm::vec3 gateOnFrom{0}, gateOnTo{0};
    if (!map->TryResolveGatePairBetweenRooms(origin, exit, _unit->GetNode().WorldPosition(),
                                             origin->GetCenterFloorStandPoint(), gateOnFrom, gateOnTo)) {
        engine::Log::Warning("[RescueNpc] Could not resolve gate between {} and {}; teleporting to rooftop.",
                             origin->GetNode().Name(), exit->GetNode().Name());
        co_await CoTeleportToRooftopFallback();
        co_return;
    }
    // Rooms on different rows are joined by a stair or elevator, rooms on the same row by a side
    // gate; the two kinds stand their end points differently.
    const bool stair = origin->Row != exit->Row;
    glm::vec3 destA = origin->GetWorldGateWalkPosition(gateOnFrom);
    glm::vec3 destB = exit->GetWorldGateWalkPosition(gateOnTo);
    if (stair) {
        destA.z += StairGateZNudge;
        destB.z += StairGateZNudge;
    } else {
        destA = gpm->HorizontalGateStandPosition(destA);
        destB = gpm->HorizontalGateStandPosition(destB);
    }
    const float speed = ResolveMoveSpeed(_unit.Get());
    // The survivor must stand at the near side of the gate before the crossing starts, since the
    // crossing segment runs from destA to destB.
    if (glm::distance(_unit->GetNode().WorldPosition(), destA) > ArriveDistance) co_await CoTweenToWorld(destA, speed);
    NpcUnit* unit = _unit.Get();
    origin = OriginRescueRoom.Get();
    // A neighbour picked by the second attempt was never stored in _exitNeighbor, so the local
    // pointer is kept in that case.
    exit = _exitNeighbor ? _exitNeighbor.Get() : exit;
    if (!unit || !origin) {
        _escapeInProgress = false;
        NotifyNpcExitedRescueRoom();
        co_return;
    }
    // Shared between this routine and the callback: if the routine is stopped first, a late
    // callback still writes to a live flag rather than to a destroyed frame.
    auto crossed = std::make_shared<bool>(false);
    if (stair && map->CanPlayElevatorEnterVisual(origin, exit)) {
        map->PlayElevatorEnterVisualForNpc(origin, exit, unit, speed, [crossed] { *crossed = true; });
    } else {
        MapExploreGateCrossUnit crossing(unit);
        crossing.IsRescueNpc = true;
        gpm->StartNpcEscapeCrossSegment(
            crossing, destA, destB, stair, speed, [crossed] { *crossed = true; }, origin, exit);
    }
    co_await engine::Until([crossed] { return *crossed; });
    // The loot is released as soon as the crossing ends, before the rooftop delay, so the squad
    // does not wait for the hidden survivor to reappear.
    _escapeInProgress = false;
    if (NpcUnit* still = _unit.Get()) still->SetMapGameplayVisualVisible(false);
    NotifyNpcExitedRescueRoom();
    co_await CoSpawnOnRooftopAfterDelay();
}

// Skips the walk but keeps the order of the normal exit: flag cleared, figure hidden, loot
// released, then the delayed rooftop spawn.
engine::Routine RescueNpcController::CoTeleportToRooftopFallback() {
    _escapeInProgress = false;
    if (NpcUnit* unit = _unit.Get()) unit->SetMapGameplayVisualVisible(false);
    // Released even without a figure: the squad's loot and taps must never stay held.
    NotifyNpcExitedRescueRoom();
    if (!_unit) co_return;
    co_await CoSpawnOnRooftopAfterDelay();
}

engine::Routine RescueNpcController::CoSpawnOnRooftopAfterDelay() {
    if (!_unit) co_return;
    _escapeInProgress = false;
    co_await engine::GameSeconds(RescueRooftopLayout::SampleRooftopSpawnDelaySeconds());
    // Checked again because Teardown or a despawn may have emptied the reference during the delay.
    if (!_unit) co_return;
    // Set before the placement, so visibility asked for from here on already treats the survivor
    // as a rooftop one.
    IsOnRooftop = true;
    RescueRooftopLayout::SpawnOnRooftop(this);
    if (NpcUnit* unit = _unit.Get()) {
        unit->SetMapGameplayVisualVisible(true);
        unit->ForceMapLocomotionIdle();
    }
}

// ---- positions and facing

int RescueNpcController::PickBesideSideX(float leaderLocalX, float roomOuterWidth, int leaderFacing) {
    const int facing = leaderFacing < 0 ? -1 : 1;
    // Usable half width: 0.4 of the outer width on each side of the room's centre, never under
    // 0.2, which takes over for widths below 0.5.
    const float h = std::max(0.4f * roomOuterWidth, 0.2f);
    const float right = h - leaderLocalX;
    const float left = leaderLocalX + h;
    const float facingSpace = facing > 0 ? right : left;
    const float otherSpace = facing > 0 ? left : right;
    if (facingSpace >= BesideNeededSpace) return facing;
    if (otherSpace >= BesideNeededSpace) return -facing;
    if (right > left + SideSpaceTieMargin) return 1;
    if (left > right + SideSpaceTieMargin) return -1;
    return facing;
}

int RescueNpcController::PickBesideSideX(const RoomMap* room, const UnitBase* leader) {
    if (!leader) return 1;
    const int facing = UnitBase::FacingFromLocalEulerY(leader->GetNode().LocalEuler().y);
    if (!room) return facing;
    const float localX = room->GetNode().InverseTransformPoint(leader->GetNode().WorldPosition()).x;
    return PickBesideSideX(localX, room->OuterWidthX, facing);
}

// Only x shifts, by 0.45 to the chosen side. Depth stays the leader's, and height comes from the
// room's floor so that a leader off the ground does not lift the survivor.
glm::vec3 RescueNpcController::ComputeBesidePosition(const RoomMap* room, const UnitBase* leader) {
    if (!leader) return room ? room->GetCenterFloorStandPoint() : glm::vec3(0);
    glm::vec3 at = leader->GetNode().WorldPosition();
    at.x += BesideOffsetX * static_cast<float>(PickBesideSideX(room, leader));
    if (room) at.y = room->GetCenterFloorStandPoint().y;
    return at;
}

// The two results are always opposite. A survivor at x 1 and a leader at x 2 give +1 and -1. At
// nearly equal x the positions decide nothing, so the leader keeps its facing and the survivor
// takes the reverse.
void RescueNpcController::ResolveFacingEachOther(float survivorX, float leaderX, int leaderFacing, int& survivorFacing,
                                                 int& leaderNewFacing) {
    if (std::fabs(leaderX - survivorX) < SameXTolerance)
        survivorFacing = leaderFacing < 0 ? 1 : -1;
    else
        survivorFacing = survivorX <= leaderX ? 1 : -1;
    leaderNewFacing = -survivorFacing;
}

// The squad's gate speed comes first, so the survivor walks at the squad's pace; the unit's own
// speed counts only without a GamePlayManager, and the constant only without either.
float RescueNpcController::ResolveMoveSpeed(const NpcUnit* unit) {
    float speed = FallbackMoveSpeed;
    if (const GamePlayManager* gpm = GamePlayManager::Instance())
        speed = gpm->SquadGateMoveSpeed();
    else if (unit)
        speed = unit->MapMoveSpeed();
    return std::max(speed, MinMoveSpeed);
}

// ---- rooftop, visibility and tear-down

void RescueNpcController::PlaceOnRooftop(glm::vec3 worldPos) {
    NpcUnit* unit = _unit.Get();
    if (!unit) return;
    // Running tweens are ended first, as one still active would pull the figure away from its new
    // place.
    unit->KillMoveTweens();
    engine::Node& node = unit->GetNode();
    node.SetWorldPosition(worldPos);
    glm::vec3 local = node.LocalPosition();
    // The local depth is overwritten after the world position is set; in the reverse order the
    // world position would replace it.
    local.z = RescueRooftopLayout::RooftopPositionLocalZ;
    node.SetLocalPosition(local);
    unit->SetFacing(1);
    unit->SetMapGameplayVisualVisible(true);
    unit->ForceMapLocomotionIdle();
}

// The rooftop and the escape outrank the room's state, because the encounter is already resolved
// by then and the last test would hide the survivor.
bool RescueNpcController::ShouldBeVisible() const {
    if (!_unit) return false;
    if (IsOnRooftop || _escapeInProgress) return true;
    const RoomMap* room = OriginRescueRoom.Get();
    return room && room->RescuePreviewSpawned && !room->RescueEncounterResolved;
}

void RescueNpcController::ApplyVisibility() {
    if (NpcUnit* unit = _unit.Get()) unit->SetMapGameplayVisualVisible(ShouldBeVisible());
}

// Stops the previous routine first, so two routines never move the same figure. Stopping also puts
// the figure in its idle pose.
void RescueNpcController::StartMoveRoutine(engine::Routine routine) {
    StopMoveRoutine();
    _moveCoroutine = StartRoutine(std::move(routine));
}

void RescueNpcController::StopMoveRoutine() {
    _moveCoroutine.Stop();
    _moveCoroutine = {};
    if (NpcUnit* unit = _unit.Get()) {
        unit->KillMoveTweens();
        unit->ForceMapLocomotionIdle();
    }
}

// The routine is stopped while _unit is still set, since stopping needs it to end the tweens. The
// pointer is then kept aside, the state cleared, and the figure despawned last, so it goes back
// holding no references from this rescue.
void RescueNpcController::Teardown() {
    StopMoveRoutine();
    _exitNeighbor = {};
    _escapeInProgress = false;
    if (RescueNpcDialogue* dialogue = _dialogue.Get()) dialogue->Shutdown();
    NpcUnit* unit = _unit.Get();
    _unit = {};
    _rescuer = {};
    OriginRescueRoom = {};
    IsOnRooftop = false;
    if (unit) unit->DespawnSelf();
}

} // namespace marlow
