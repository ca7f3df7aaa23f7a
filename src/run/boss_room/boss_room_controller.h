// The boss room's marker on the map: set up with the building, shown whenever the main squad is elsewhere, gone with
// the building.
#pragma once

#include "engine/core/object.h"

namespace marlow {

class NotifyRoomMarker;
class RoomMap;

class BossRoomController {
public:
    static void SetupAfterMapBuilt(RoomMap* bossRoom);
    static void ApplyPostMainPlayerSpawn() { UpdateVisualNotify(); }
    static void OnMainPlayerRoomChanged(RoomMap* fromRoom, RoomMap* toRoom);
    static void UpdateVisualNotify();
    static void TearDown();
    static void TearDownNotifies();
    static void SpawnNotify(RoomMap* bossRoom);
    static NotifyRoomMarker* Marker() { return marker_.Get(); }

private:
    static inline engine::Ref<NotifyRoomMarker> marker_;
};

} // namespace marlow
