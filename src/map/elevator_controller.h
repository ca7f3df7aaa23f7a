// One elevator car on a room's floor: the room that owns it, the room pairs it connects, the model that shows which
// ways it travels, its two sliding doors and the point where a passenger stands inside. The map's one ride drives it
// (MapManager's elevator operations); the car only knows its doors and its pairs.
#pragma once

#include <glm/vec3.hpp>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "foundation/core/pool_object.h"

namespace engine {
class Node;
}

namespace marlow {

class RoomMap;

class ElevatorController : public engine::Component, public IPoolObject {
public:
    // ---- set in the template
    engine::Ref<engine::Node> modelDownOnly, modelUpOnly, modelBothWays;
    engine::Ref<engine::Node> leftDoor, rightDoor;
    // Seconds.
    float doorOpenDuration = 0.35f;
    float doorCloseDuration = 0.35f;
    // Seconds per floor.
    float rideDuration = 0.85f;
    // Pause once the passengers are inside, before the doors close.
    float doorEnterSettleSeconds = 0.12f;
    // Local x distance each door slides when open.
    float doorOpenSlideX = 0.25f;
    engine::Ref<engine::Node> unitStandInsideElevator;

    float DoorOpenDuration() const { return doorOpenDuration; }
    float DoorCloseDuration() const { return doorCloseDuration; }
    float RideDuration() const { return rideDuration; }
    float DoorEnterSettleSeconds() const { return doorEnterSettleSeconds; }

    // Sets the owner, registers the pair and shows the model for the directions.
    void Initialize(RoomMap* roomA, RoomMap* roomB, RoomMap* ownerRoom, bool canGoUp, bool canGoDown);
    // Unordered and without repeats.
    void RegisterRoomPair(RoomMap* a, RoomMap* b);
    void RegisterAdditionalRoomPair(RoomMap* a, RoomMap* b) { RegisterRoomPair(a, b); }
    void ApplyDirectionModels(bool canGoUp, bool canGoDown);
    // Either order.
    bool MatchesRoomPair(const RoomMap* from, const RoomMap* to) const;
    bool OwnsRoom(const RoomMap* room) const;
    RoomMap* OwnerRoom() const { return _ownerRoom.Get(); }
    size_t RoomPairCount() const { return _roomPairs.size(); }
    bool TryGetUnitStandInsideWorldPosition(glm::vec3& worldPosition) const;
    // The depth of the doors' front, the nearer one to the camera; none without doors.
    std::optional<float> DoorsWorldZ() const;
    void PlayOpenDoors(std::function<void()> onComplete);
    void PlayCloseDoors(std::function<void()> onComplete);
    // Stops the doors where they are and puts them shut, completing nothing.
    void ForceSnapDoorsClosed();
    float LeftDoorClosedX() const { return _leftDoorClosedX; }
    float RightDoorClosedX() const { return _rightDoorClosedX; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // A car goes back to the pool between maps, and so do the rooms it served: it forgets them and shuts its doors.
    void OnDespawn() override;
    void OnSpawn() override {}
    void OnCreated() override {}

private:
    void RunDoorTween(bool open, std::function<void()> onComplete);
    void KillDoorTweens();

    std::vector<std::pair<engine::Ref<RoomMap>, engine::Ref<RoomMap>>> _roomPairs;
    engine::Ref<RoomMap> _ownerRoom;
    float _leftDoorClosedX = 0;
    float _rightDoorClosedX = 0;
};

} // namespace marlow
