// Single units and whole squads moving to a point: the gate crossings of the walk (with their stagger), the
// formation a squad takes inside a room, and the one-unit move of the event and heal rooms.
#include <glm/geometric.hpp>

#include <algorithm>

#include "combat/units/agent.h"
#include "engine/anim/tween.h"
#include "engine/scene/node.h"
#include "map/map_manager.h"
#include "map/room_map.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "run/squad_formation_direction.h"
#include "run/squad_gate_crossing.h"

namespace marlow {

namespace tween = engine::tween;

namespace {
// Floor for walking speeds used as divisors: a speed of 0 becomes 0.05, so a leg of 1 unit takes
// 20 seconds instead of dividing by zero.
constexpr float MinMoveSpeed = 0.05f;
// A leg shorter than this many seconds is not tweened.
constexpr float MinFormationLegSeconds = 0.0001f;
// A single unit this close to its target does not move.
constexpr float UnitToWorldArriveDistance = 0.05f;
} // namespace

// ---- elevator access of a crossing

namespace {
// Wraps the map's elevator functions in callbacks, so a crossing reaches the lift without calling
// the map itself. With no map the access goes back as constructed, with none of the callbacks
// below assigned.
GateCrossElevatorAccess MapElevatorAccess() {
    GateCrossElevatorAccess access;
    engine::Ref<MapManager> map(MapManager::Instance());
    if (!map) return access;
    // The crossing joins the map's one ride and lets the ride drive it through its three calls.
    access.TryJoinRide = [map](const std::shared_ptr<SquadGateCrossing>& crossing) {
        // The map is tested again in every callback, because they are stored and may run long
        // after the test above.
        if (!map || !crossing) return false;
        // Each of the three lambdas holds the shared pointer, so the crossing lives at least as
        // long as the ride keeps one of them.
        return map->TryPlayElevatorRide(
            crossing->FromRoom(), crossing->ToRoom(), crossing->SourceElevatorLinkedRoom(),
            crossing->DestinationElevatorLinkedRoom(), crossing->ElevatorFloorSteps(),
            [crossing](std::function<void()> done) { crossing->WalkIntoSourceElevator(std::move(done)); },
            [crossing](float seconds, std::function<void()> done) {
                crossing->RideToDestinationElevator(seconds, std::move(done));
            },
            [crossing] { crossing->WalkOutOfDestinationElevator(); });
    };
    // The point starts out unset and is read only after a successful lookup; a failure becomes an
    // empty optional, which the caller cannot mistake for a position.
    access.InteriorStandPoint = [map](RoomMap* room, RoomMap* toward) -> std::optional<glm::vec3> {
        glm::vec3 point;
        if (map && map->TryGetElevatorInteriorStandWorldPosition(room, toward, point)) return point;
        return std::nullopt;
    };
    access.NotifyUnitExitedToRoom = [map](RoomMap* toRoom) {
        if (map) map->ElevatorNotifyUnitExitedToRoom(toRoom);
    };
    // The token returned here is what StopListeningRideReset needs to take the listener off again.
    // Without a map nothing is registered and a default token comes back.
    access.ListenRideReset = [map](std::function<void()> restore) -> engine::ListenerToken {
        return map ? map->OnElevatorRideStateReset.Add(std::move(restore)) : engine::ListenerToken{};
    };
    access.StopListeningRideReset = [map](engine::ListenerToken token) {
        if (map) map->OnElevatorRideStateReset.Remove(token);
    };
    return access;
}
} // namespace

// Both the agent and the NPC variant below end here. It returns no handle, so onComplete is how a
// caller learns that the unit is across.
void GamePlayManager::StartUnitCrossSegment(const MapExploreGateCrossUnit& u, glm::vec3 destA, glm::vec3 destB,
                                            bool verticalStair, float speed, std::function<void()> onComplete,
                                            std::function<void()> onArrivedAtGateA, RoomMap* fromRoom, RoomMap* toRoom,
                                            RoomMap* sourceElevatorLinkedRoom, RoomMap* destinationElevatorLinkedRoom,
                                            int elevatorFloorSteps, bool tweenAcrossHorizontalGate) {
    SquadGateCrossing::Params params;
    params.Unit = u;
    params.DestA = destA;
    params.DestB = destB;
    params.VerticalStair = verticalStair;
    params.Speed = speed;
    params.OnComplete = std::move(onComplete);
    params.OnArrivedAtGateA = std::move(onArrivedAtGateA);
    params.FromRoom = engine::Ref<RoomMap>(fromRoom);
    params.ToRoom = engine::Ref<RoomMap>(toRoom);
    // Null is an ordinary value for the two elevator rooms: the NPC variant passes it for both.
    params.SourceElevatorLinkedRoom = engine::Ref<RoomMap>(sourceElevatorLinkedRoom);
    params.DestinationElevatorLinkedRoom = engine::Ref<RoomMap>(destinationElevatorLinkedRoom);
    params.ElevatorFloorSteps = elevatorFloorSteps;
    params.TweenAcrossHorizontalGate = tweenAcrossHorizontalGate;
    // Filled by position: the order of these three values must match the order of the fields in
    // the settings type.
    params.Settings = {unitStandWorldZ, horizontalGatePathZOffset, verticalGateStairPeakYOffset};
    params.Elevator = MapElevatorAccess();
    // The crossing keeps itself alive through its tween and elevator callbacks.
    SquadGateCrossing::Start(std::move(params));
}

void GamePlayManager::StartUnitCrossSegmentForAgent(Agent* u, glm::vec3 destA, glm::vec3 destB, bool verticalStair,
                                                    float speed, std::function<void()> onComplete,
                                                    std::function<void()> onArrivedAtGateA, RoomMap* fromRoom,
                                                    RoomMap* toRoom, RoomMap* sourceElevatorLinkedRoom,
                                                    RoomMap* destinationElevatorLinkedRoom, int elevatorFloorSteps) {
    // A null agent becomes an empty unit, with neither node nor agent, and is still handed on, so
    // the start has to cope with an invalid unit.
    MapExploreGateCrossUnit unit = u ? MapExploreGateCrossUnit::ForAgent(*u) : MapExploreGateCrossUnit{};
    StartUnitCrossSegment(unit, destA, destB, verticalStair, speed, std::move(onComplete), std::move(onArrivedAtGateA),
                          fromRoom, toRoom, sourceElevatorLinkedRoom, destinationElevatorLinkedRoom, elevatorFloorSteps,
                          false);
}

// An NPC crosses without a gate arrival callback and without elevator rooms. It also sets the
// final flag, which the agent variant leaves false, to tween across a horizontal gate.
void GamePlayManager::StartNpcEscapeCrossSegment(const MapExploreGateCrossUnit& u, glm::vec3 destA, glm::vec3 destB,
                                                 bool verticalStair, float speed, std::function<void()> onComplete,
                                                 RoomMap* fromRoom, RoomMap* toRoom) {
    StartUnitCrossSegment(u, destA, destB, verticalStair, speed, std::move(onComplete), nullptr, fromRoom, toRoom,
                          nullptr, nullptr, 1, true);
}

// Runs one unit's crossing after its own delay and reports through onSegmentDone on both exits.
// The references are taken by value because the routine outlives the call that started it, and the
// unit may be destroyed while it waits.
engine::Routine
GamePlayManager::CoGateCrossAfterStagger(engine::Ref<Agent> u, float delaySeconds, glm::vec3 destA, glm::vec3 destB,
                                         bool verticalStair, float speed, std::function<void()> onSegmentDone,
                                         std::function<void()> onArrivedAtGateA, engine::Ref<RoomMap> fromRoom,
                                         engine::Ref<RoomMap> toRoom, engine::Ref<RoomMap> sourceElevatorLinkedRoom,
                                         engine::Ref<RoomMap> destinationElevatorLinkedRoom, int elevatorFloorSteps) {
    // A delay of 0.0001 seconds or less skips the wait altogether, so the first unit of a stagger
    // can leave at once.
    if (delaySeconds > 0.0001f) co_await engine::GameSeconds(delaySeconds);
    // A unit lost during the delay still reports its segment as done, so that a caller counting
    // finished segments is not left waiting. The gate arrival callback is not called in this case.
    if (!u) {
        if (onSegmentDone) onSegmentDone();
        co_return;
    }
    // The flag is shared with the crossing's callback, which may still fire after this routine has
    // been stopped and its locals are gone.
    auto crossed = std::make_shared<bool>(false);
    StartUnitCrossSegmentForAgent(
        u.Get(), destA, destB, verticalStair, speed, [crossed] { *crossed = true; }, std::move(onArrivedAtGateA),
        fromRoom.Get(), toRoom.Get(), sourceElevatorLinkedRoom.Get(), destinationElevatorLinkedRoom.Get(),
        elevatorFloorSteps);
    // Waiting on a flag also covers a crossing that completes inside the start call above: the
    // condition is then already true.
    co_await engine::Until([crossed] { return *crossed; });
    if (onSegmentDone) onSegmentDone();
}

// ---- formation and single units

engine::Routine GamePlayManager::CoTweenSquadToFormationAtAnchor(engine::Ref<PlayerInstance> playerInstanceTarget,
                                                                 engine::Ref<RoomMap> roomEntered, glm::vec3 anchor,
                                                                 glm::vec3 intoRoom, float speed) {
    speed = std::max(speed, MinMoveSpeed);
    if (!playerInstanceTarget || !roomEntered) co_return;
    // Number of units still walking. It is shared because the tween callbacks may outlive this
    // routine.
    auto moving = std::make_shared<int>(0);
    const auto units = playerInstanceTarget->ListUnits();
    // The index chooses the formation slot, so a skipped unit leaves its slot empty and the others
    // keep theirs.
    for (size_t i = 0; i < units.size(); ++i) {
        UnitBase* unit = units[i].Get();
        if (!unit || !playerInstanceTarget->CurrRoom()) continue;
        glm::vec3 slot;
        if (!playerInstanceTarget->TryGetTeamFormationWorldPositionAtAnchor(static_cast<int>(i), slot, anchor, intoRoom,
                                                                            1))
            continue;
        // Speed is shared, not time: at speed 3 a unit 6 away walks for 2 seconds and one 3 away
        // for 1, so nearer units arrive first.
        const float seconds = glm::distance(unit->GetNode().WorldPosition(), slot) / speed;
        // Skipped before the begin call and the count, so a unit already in its slot gets neither
        // a begin nor an end.
        if (seconds < MinFormationLegSeconds) continue;
        // A unit that is not an agent gives null here; it is still moved and counted, only without
        // the move notifications.
        engine::Ref<Agent> agent(dynamic_cast<Agent*>(unit));
        if (agent) agent->NotifyExploreMoveBegin(slot);
        // Counted before the tween is made, so its end callback cannot run ahead of the count it
        // takes back.
        ++*moving;
        // Every end of the tween (a destroyed unit too) counts the unit as arrived, so the squad never waits on it.
        tween::Move(unit->GetNode(), slot, seconds).SetEase(engine::tween::Ease::Linear).OnKill([moving, agent] {
            if (agent) agent->NotifyExploreMoveEnd();
            --*moving;
        });
    }
    // Nobody has to walk, so the routine ends before the footstep loop is started.
    if (*moving == 0) co_return;
    engine::Ref<PlayerInstance> player = playerInstanceTarget;
    StartMapFootstepLoopForPlayer(player.Get());
    co_await engine::Until([moving] { return *moving <= 0; });
    // The player may have been destroyed during the wait, hence the second test before the loop is
    // stopped.
    if (player) StopMapFootstepLoopForPlayer(player.Get());
}

engine::Routine GamePlayManager::CoTweenSquadToAnchorInRoom(engine::Ref<PlayerInstance> playerInstanceTarget,
                                                            engine::Ref<RoomMap> roomEntered, glm::vec3 anchor,
                                                            glm::vec3 intoRoom) {
    // The direction is flattened and normalised first: (3, 5, 4) becomes (0.6, 0, 0.8), so a
    // sloping entry does not tilt the formation.
    co_await CoTweenSquadToFormationAtAnchor(playerInstanceTarget, roomEntered, anchor,
                                             SquadIntoRoomDirection(intoRoom), SquadFormationMoveSpeed());
}

engine::Routine GamePlayManager::CoTweenUnitToWorld(engine::Ref<UnitBase> unit, glm::vec3 target, float speed) {
    speed = std::max(speed, MinMoveSpeed);
    if (!unit) co_return;
    engine::Ref<Agent> agent(dynamic_cast<Agent*>(unit.Get()));
    // Sent even when the unit turns out to be close enough to stay put; the guard below then
    // supplies the matching end at once.
    if (agent) agent->NotifyExploreMoveBegin(target);
    // The walk ends also when the room's routine is stopped midway: the unit must not keep running on the spot.
    struct Arrive {
        engine::Ref<Agent> agent;
        ~Arrive() {
            if (agent) agent->NotifyExploreMoveEnd();
        }
    } arrive{agent};
    const float distance = glm::distance(unit->GetNode().WorldPosition(), target);
    // Within 0.05 the unit stays exactly where it is and is not snapped to the target. Beyond
    // that, a distance of 2 at speed 4 takes half a second.
    if (distance > UnitToWorldArriveDistance) {
        auto move = tween::Move(unit->GetNode(), target, distance / speed).SetEase(engine::tween::Ease::Linear);
        co_await move;
    }
}

} // namespace marlow
