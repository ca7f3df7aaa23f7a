// One unit crossing one doorway or riding one elevator: it walks to the exit point of the room it leaves, steps
// through (or rides the car, or climbs the stair arc when no elevator takes it) and arrives at the entry point of
// the room it enters. A crossing always completes exactly once, also when its unit is destroyed or its tween is
// killed half-way, and a crossing that joined an elevator ride always tells the map that its unit got out, so
// neither the squad walk nor the shared ride ever waits for a unit that is gone.
#pragma once

#include <glm/vec3.hpp>

#include <functional>
#include <memory>
#include <optional>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "map/map_walker_cross_unit.h"

namespace engine {
class Node;
}

namespace marlow {

class RoomMap;

// What a crossing needs of the map's elevators. Each part may be left empty: no ride, no stand points, nobody to
// tell.
struct GateCrossElevatorAccess {
    // Joins the crossing to the map's shared ride; false when the map declines (then the unit climbs the stairs).
    std::function<bool(const std::shared_ptr<class SquadGateCrossing>&)> TryJoinRide;
    // The stand point inside the elevator of `room` that serves the connection toward `toward`.
    std::function<std::optional<glm::vec3>(RoomMap* room, RoomMap* toward)> InteriorStandPoint;
    std::function<void(RoomMap* toRoom)> NotifyUnitExitedToRoom;
    // The map's ride-reset event: a crossing still inside a reset ride steps out at B and completes.
    std::function<engine::ListenerToken(std::function<void()>)> ListenRideReset;
    std::function<void(engine::ListenerToken)> StopListeningRideReset;
};

struct GateCrossSettings {
    float unitStandWorldZ = 0;
    float horizontalGatePathZOffset = -0.5f;
    float verticalGateStairPeakYOffset = 0.45f;
};

class SquadGateCrossing : public std::enable_shared_from_this<SquadGateCrossing> {
public:
    // Legs shorter than this many seconds are not tweened.
    static constexpr float MinLegSeconds = 0.00001f;
    static constexpr float MinSpeed = 0.05f;

    struct Params {
        MapExploreGateCrossUnit Unit;
        glm::vec3 DestA{0};
        glm::vec3 DestB{0};
        bool VerticalStair = false;
        float Speed = 4;
        std::function<void()> OnComplete;
        std::function<void()> OnArrivedAtGateA;
        engine::Ref<RoomMap> FromRoom;
        engine::Ref<RoomMap> ToRoom;
        engine::Ref<RoomMap> SourceElevatorLinkedRoom;
        engine::Ref<RoomMap> DestinationElevatorLinkedRoom;
        int ElevatorFloorSteps = 1;
        // Walk on from A to B through a same-floor doorway instead of stepping through.
        bool TweenAcrossHorizontalGate = false;
        GateCrossSettings Settings;
        GateCrossElevatorAccess Elevator;
    };

    static std::shared_ptr<SquadGateCrossing> Start(Params params);
    ~SquadGateCrossing();

    // ---- the elevator's calls, in ride order
    void WalkIntoSourceElevator(std::function<void()> done);
    void RideToDestinationElevator(float duration, std::function<void()> done);
    void WalkOutOfDestinationElevator();

    bool Completed() const { return completed_; }
    bool RideRegistered() const { return rideRegistered_; }
    bool WeaponsHidden() const { return weaponsHidden_; }
    glm::vec3 DestA() const { return p_.DestA; }
    glm::vec3 DestB() const { return p_.DestB; }
    glm::vec3 StairMiddle() const { return middle_; }
    RoomMap* FromRoom() const { return p_.FromRoom.Get(); }
    RoomMap* ToRoom() const { return p_.ToRoom.Get(); }
    RoomMap* SourceElevatorLinkedRoom() const { return p_.SourceElevatorLinkedRoom.Get(); }
    RoomMap* DestinationElevatorLinkedRoom() const { return p_.DestinationElevatorLinkedRoom.Get(); }
    int ElevatorFloorSteps() const { return p_.ElevatorFloorSteps; }

private:
    explicit SquadGateCrossing(Params params);
    void Begin();
    // Calls the gate-A callback; false when the crossing ended instead (its unit is gone).
    bool ReachGateA();
    void OnHorizontalArrivedAtA();
    void OnVerticalArrivedAtA();
    // Tweens the unit to the target; `arrived` runs when it gets there, `interrupted` when the tween is killed or
    // the unit is destroyed on the way. A leg too short to tween places the unit and counts as arrived.
    void MoveLeg(glm::vec3 target, float seconds, std::function<void()> arrived, std::function<void()> interrupted);
    void HideWeapons();
    void RestoreWeapons();
    void ShowVisualAfterRide();
    // The shared ride was reset before this unit walked out: it steps out at B and the crossing completes.
    void OnRideReset();
    void StopListeningRideReset();
    void NotifyExitedOnce();
    // Ends the unit's move and completes.
    void Finish();
    void Complete();

    Params p_;
    glm::vec3 middle_{0};
    bool completed_ = false;
    bool rideRegistered_ = false;
    bool exitReported_ = false;
    bool weaponsHidden_ = false;
    bool visualHiddenForRide_ = false;
    // The ride was reset before the walk-out: the map's calls for it no longer count.
    bool rideAbandoned_ = false;
    std::optional<engine::ListenerToken> rideResetToken_;
};

} // namespace marlow
