// Which room of this run's building is the boss room, and whether its marker may show. A layout without one leaves
// the state inactive: then no room is the boss room and the win needs none cleared.
#pragma once

#include "engine/core/object.h"

namespace marlow {

class RoomMap;

class BossRoomRunState {
public:
    static RoomMap* BossRoom() { return bossRoom_.Get(); }
    static bool ShowIcons() { return showIcons_; }
    static bool IsActive() { return bossRoom_.Get() != nullptr; }
    static void Init(RoomMap* bossRoom, bool showIcons);
    static void Clear();
    // Not while the main player's squad stands in the boss room.
    static bool CanShowRoomIcon();
    static bool IsLayoutBossRoom(const RoomMap* room);

private:
    static inline engine::Ref<RoomMap> bossRoom_;
    static inline bool showIcons_ = true;
};

} // namespace marlow
