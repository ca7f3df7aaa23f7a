/*
 * Runs one car's doors, direction model and room pairs. The closed door positions are read once on
 * waking, and every later slide or snap is measured from them, so repeated opening does not drift.
 * While enabled the car is in the map's registry, where rides find it by its owner and pairs.
 * Going back to the pool clears the rooms but keeps the closed positions for the next use.
 */
#include "map/elevator_controller.h"

#include <algorithm>

#include "engine/anim/tween.h"
#include "engine/scene/node.h"
#include "map/map_manager.h"
#include "map/room_map.h"

namespace marlow {

namespace tween = engine::tween;

// Must run while the doors stand shut, since their x at this moment becomes the closed position.
void ElevatorController::Awake() {
    if (leftDoor) _leftDoorClosedX = leftDoor->LocalPosition().x;
    if (rightDoor) _rightDoorClosedX = rightDoor->LocalPosition().x;
}

void ElevatorController::OnEnable() {
    if (MapManager* map = MapManager::Instance()) map->RegisterElevator(this);
}

void ElevatorController::OnDisable() {
    KillDoorTweens();
    if (MapManager* map = MapManager::Instance()) map->UnregisterElevator(this);
}

void ElevatorController::OnDespawn() {
    _roomPairs.clear();
    _ownerRoom.Reset();
    ForceSnapDoorsClosed();
}

void ElevatorController::Initialize(RoomMap* roomA, RoomMap* roomB, RoomMap* ownerRoom, bool canGoUp, bool canGoDown) {
    _ownerRoom = engine::Ref<RoomMap>(ownerRoom);
    RegisterRoomPair(roomA, roomB);
    ApplyDirectionModels(canGoUp, canGoDown);
}

void ElevatorController::RegisterRoomPair(RoomMap* a, RoomMap* b) {
    // A pair already held in either order is skipped, and so is one with a null room.
    if (!a || !b || MatchesRoomPair(a, b)) return;
    _roomPairs.emplace_back(a, b);
}

// Shows one model and hides the others. With no model set nothing is touched, and a single model
// is shown whatever the directions are.
void ElevatorController::ApplyDirectionModels(bool canGoUp, bool canGoDown) {
    engine::Node* down = modelDownOnly.Get();
    engine::Node* up = modelUpOnly.Get();
    engine::Node* both = modelBothWays.Get();
    const int setCount = (down ? 1 : 0) + (up ? 1 : 0) + (both ? 1 : 0);
    if (setCount == 0) return;
    engine::Node* pick = nullptr;
    if (setCount == 1) {
        pick = down ? down : up ? up : both;
    } else {
        // The preferred model for the directions, falling back along the list to the next one the template has.
        std::array<engine::Node*, 3> order{both, up, down};
        // A car that only goes up tries up, both, down. When both flags are set, or neither is,
        // the order stays both, up, down.
        if (canGoUp && !canGoDown) order = {up, both, down};
        if (canGoDown && !canGoUp) order = {down, both, up};
        for (engine::Node* model : order)
            if (model) {
                pick = model;
                break;
            }
    }
    for (engine::Node* model : {down, up, both})
        if (model) model->SetActive(model == pick);
}

bool ElevatorController::MatchesRoomPair(const RoomMap* from, const RoomMap* to) const {
    // An empty Ref gives null and could equal a null argument, so the match counts only when both
    // rooms of the pair exist.
    for (const auto& [a, b] : _roomPairs)
        if ((a.Get() == from && b.Get() == to) || (a.Get() == to && b.Get() == from)) return a && b;
    return false;
}

bool ElevatorController::OwnsRoom(const RoomMap* room) const { return room && _ownerRoom.Get() == room; }

bool ElevatorController::TryGetUnitStandInsideWorldPosition(glm::vec3& worldPosition) const {
    worldPosition = glm::vec3(0);
    if (!unitStandInsideElevator) return false;
    worldPosition = unitStandInsideElevator->WorldPosition();
    return true;
}

std::optional<float> ElevatorController::DoorsWorldZ() const {
    std::optional<float> front;
    // The smaller z is the front: doors at -0.2 and -0.3 give -0.3, and a single door gives its
    // own z.
    for (const engine::Node* door : {leftDoor.Get(), rightDoor.Get()})
        if (door) front = std::min(front.value_or(door->WorldPosition().z), door->WorldPosition().z);
    return front;
}

void ElevatorController::PlayOpenDoors(std::function<void()> onComplete) { RunDoorTween(true, std::move(onComplete)); }

void ElevatorController::PlayCloseDoors(std::function<void()> onComplete) {
    RunDoorTween(false, std::move(onComplete));
}

void ElevatorController::RunDoorTween(bool open, std::function<void()> onComplete) {
    engine::Node* left = leftDoor.Get();
    engine::Node* right = rightDoor.Get();
    // Without doors the action runs before this call returns, so callers must have their state
    // ready beforehand.
    if (!left && !right) {
        if (onComplete) onComplete();
        return;
    }
    const float seconds = open ? doorOpenDuration : doorCloseDuration;
    const tween::Ease ease = open ? tween::Ease::OutQuad : tween::Ease::InQuad;
    // A new slide does not stop one still running: the later one wins where they overlap.
    auto sequence = tween::Sequence();
    sequence.SetTarget(this);
    bool first = true;
    auto place = [&](engine::Node* door, float x) {
        glm::vec3 to = door->LocalPosition();
        to.x = x;
        auto slide = tween::MoveLocal(*door, to, seconds).SetEase(ease);
        if (first)
            sequence.Append(slide);
        else
            sequence.Join(slide);
        first = false;
    };
    // The doors part: closed at -0.5 and 0.5 with a slide of 0.25, they open to -0.75 and 0.75.
    if (left) place(left, open ? _leftDoorClosedX - doorOpenSlideX : _leftDoorClosedX);
    if (right) place(right, open ? _rightDoorClosedX + doorOpenSlideX : _rightDoorClosedX);
    if (onComplete) sequence.OnComplete(std::move(onComplete));
}

void ElevatorController::KillDoorTweens() {
    // The sequence is targeted at the car and the slides move the door nodes, so both kinds of
    // target are killed.
    tween::Kill(this);
    if (leftDoor) tween::Kill(leftDoor.Get());
    if (rightDoor) tween::Kill(rightDoor.Get());
}

void ElevatorController::ForceSnapDoorsClosed() {
    // The slides are killed before the positions are set, or a running one would move the doors
    // away again.
    KillDoorTweens();
    for (auto [door, x] :
         {std::pair{leftDoor.Get(), _leftDoorClosedX}, std::pair{rightDoor.Get(), _rightDoorClosedX}}) {
        if (!door) continue;
        glm::vec3 position = door->LocalPosition();
        position.x = x;
        door->SetLocalPosition(position);
    }
}

} // namespace marlow
