// The run's event rooms: one state per room (its kind, whether the main player has used it, where its NPC and the
// visiting leader stand) in a store keyed by the room's layout id. The store lives as long as the map.
#pragma once

#include <glm/vec3.hpp>

#include <map>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "rooms/eventrooms/event_room_conversation_layout.h"
#include "rooms/eventrooms/type_event_room.h"

namespace engine {
class Node;
}

namespace marlow {

class NpcUnit;
class RoomMap;

class EventRoomInstanceState {
public:
    engine::Ref<RoomMap> Room;
    TypeEventRoom Type = TypeEventRoom::None;
    bool UsedByMain = false;
    bool ShowIcons = false;
    glm::vec3 NpcPosition{0};
    glm::vec3 MainStandPosition{0};
    // -1 or 1.
    int NpcFacing = 1;
    int MainFacing = -1;
    // From the entrance into the room.
    glm::vec3 TowardNpcDirection{1, 0, 0};

    // Both stand points at the room's centre until a conversation layout is set.
    void Init(RoomMap* room, TypeEventRoom type, bool showIcons);
    // Keeps the NPC (owned from now on) and takes the layout's points and facings.
    void SetConversationLayout(engine::Node* npc, const ConversationLayout& layout);
    void MarkUsedByMain() { UsedByMain = true; }
    void RestoreUsedByMain(bool used) { UsedByMain = used; }
    int GetNpcFacingFromTransform() const;
    // The leader faces the NPC.
    int ResolvePlayerFacingOppositeNpc() const { return GetNpcFacingFromTransform() < 0 ? 1 : -1; }
    NpcUnit* GetNpcUnit() const { return npcUnit_.Get(); }
    engine::Node* GetNpc() const { return npc_.Get(); }
    // Returns the NPC to its pool.
    void DestroyNpcIfAny();
    void Clear();

private:
    engine::Ref<engine::Node> npc_;
    engine::Ref<NpcUnit> npcUnit_;
};

class EventRoomRunState {
public:
    static bool HasAny() { return !states_.empty(); }
    static void Clear();
    // Ignores a state without a room or with a negative layout id.
    static void Register(std::shared_ptr<EventRoomInstanceState> state);
    static bool TryGet(const RoomMap* room, EventRoomInstanceState*& state);
    static EventRoomInstanceState* Get(const RoomMap* room);
    // In layout-id order.
    static std::vector<EventRoomInstanceState*> AllStates();
    static void DestroyAllNpcs();
    static bool IsUsedByMain(const RoomMap* room);
    static void MarkUsedByMain(const RoomMap* room);
    static void RestoreUsedByMain(int layoutRoomId, bool used);
    // A first, unused visit ends without the usual formation: the visit places the leader itself.
    static bool ShouldUseFirstVisitConversationLayout(const RoomMap* room);

private:
    static inline std::map<int, std::shared_ptr<EventRoomInstanceState>> states_;
};

} // namespace marlow
