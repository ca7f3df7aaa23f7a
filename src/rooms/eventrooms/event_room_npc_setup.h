// Puts an event room's NPC where the conversation layout says and hands it to the room's state.
#pragma once

#include <string_view>

namespace engine {
class Node;
}

namespace marlow {

class EventRoomInstanceState;
class RoomMap;

class EventRoomNpcSetup {
public:
    // The NPC, or none without a room, template or state, or when it cannot be spawned.
    static engine::Node* SpawnNpc(RoomMap* room, std::string_view npcPrefab, float npcOffsetFromCenter,
                                  EventRoomInstanceState* state);
};

} // namespace marlow
