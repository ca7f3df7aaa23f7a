#include "run/player_instance.h"

#include <algorithm>

#include "map/room_map.h"

namespace marlow {

PlayerInstance::PlayerInstance() = default;
PlayerInstance::~PlayerInstance() = default;

void PlayerInstance::AssignVisitedRoomMap(RoomMap* room) {
    if (room && !IsVisitedNodeMap(room)) visitedNodeMaps.emplace_back(room);
}

void PlayerInstance::AddListVisitedNodeMaps(std::span<RoomMap* const> rooms) {
    for (RoomMap* room : rooms)
        AssignVisitedRoomMap(room);
}

bool PlayerInstance::IsVisitedNodeMap(const RoomMap* room) const {
    return room && std::any_of(visitedNodeMaps.begin(), visitedNodeMaps.end(),
                               [room](const engine::Ref<RoomMap>& ref) { return ref.Get() == room; });
}

void PlayerInstance::RestoreRunProgress(int turnCount, int rescueMilestoneIndex) {
    CurrentTurnCount = std::max(turnCount, 0);
    RescueMilestoneIndex = std::max(rescueMilestoneIndex, 0);
}

} // namespace marlow
