// The run's entry points for event rooms: set up with the building (a state and an NPC per room), a visit started
// when the main squad comes to rest in an unused room (the leader walks up to the NPC, then the kind's popup opens),
// resumed after a popup closes, and torn down with the building.
#pragma once

#include <vector>

#include "engine/core/routine.h"
#include "rooms/eventrooms/type_event_room.h"

namespace marlow {

class PlayerInstance;
class RoomMap;
struct MapInfo;

class EventRoomController {
public:
    struct SetupEntry {
        RoomMap* Room = nullptr;
        TypeEventRoom Type = TypeEventRoom::None;
    };

    static void SetupAfterMapBuilt(const std::vector<SetupEntry>& entries, const MapInfo* mapInfo);
    static void ApplyPostMainPlayerSpawn() { RefreshMapMarkers(); }
    static void OnMainPlayerRoomChanged(RoomMap* fromRoom, RoomMap* toRoom);
    static void UpdateVisualNotify() { RefreshMapMarkers(); }
    static void UpdateLockEventRoomNotify() { RefreshMapMarkers(); }

    static bool CanStartMainFlow(PlayerInstance* player, RoomMap* room);
    static void TryStartMainFlow(PlayerInstance* player, RoomMap* room);
    // A visit refused on arrival, or whose popup closed without a choice, starts now when the squad is still there.
    static void TryResumeDeferredMainFlow();
    static bool IsUsedByMain(const RoomMap* room);
    static bool IsAnyBlockingPopupOpen();
    static bool HasUnusedEventRoomPending();
    static bool IsLockEventRoom(const RoomMap* room);
    static bool IsFlowRunning() { return !flow_.Done(); }
    static void StopFlowRoutine();
    static void TearDown();

private:
    static engine::Routine CoEventMainFlow(PlayerInstance* main, RoomMap* room);
    static void RefreshMapMarkers();

    static inline engine::RoutineHandle flow_;
};

} // namespace marlow
