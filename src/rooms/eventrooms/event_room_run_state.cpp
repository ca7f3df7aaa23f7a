/*
 * Holds what the run knows about each event room and finds it again by the room's layout id. A
 * state goes through Init, then Register, which needs the room set by Init for its key, and takes
 * its NPC through SetConversationLayout. Clearing the store also despawns the NPCs.
 */
#include "rooms/eventrooms/event_room_run_state.h"

#include <glm/geometric.hpp>

#include "engine/scene/node.h"
#include "foundation/core/spawn.h"
#include "map/map_walker_npc.h"
#include "map/room_map.h"

namespace marlow {

// ---- one room

void EventRoomInstanceState::Init(RoomMap* room, TypeEventRoom type, bool showIcons) {
    Room = room ? engine::Ref<RoomMap>(*room) : engine::Ref<RoomMap>();
    Type = type;
    ShowIcons = showIcons;
    UsedByMain = false;
    const glm::vec3 centre = room ? room->GetCenterFloorStandPoint() : glm::vec3(0);
    NpcPosition = centre;
    MainStandPosition = centre;
    NpcFacing = 1;
    MainFacing = -1;
    TowardNpcDirection = {1, 0, 0};
}

// Replaces the NPC reference without despawning an earlier one, so DestroyNpcIfAny has to come
// first when a room gets another NPC.
void EventRoomInstanceState::SetConversationLayout(engine::Node* npc, const ConversationLayout& layout) {
    npc_ = npc ? engine::Ref<engine::Node>(*npc) : engine::Ref<engine::Node>();
    NpcUnit* unit = npc ? npc->Get<NpcUnit>() : nullptr;
    npcUnit_ = unit ? engine::Ref<NpcUnit>(*unit) : engine::Ref<NpcUnit>();
    NpcPosition = layout.NpcPosition;
    MainStandPosition = layout.MainStandPosition;
    // Stored at length 1: (0, 0, 2) has the squared length 4 and becomes (0, 0, 1). A vector of
    // length 0.0001 or less gives no usable direction and becomes +x.
    const glm::vec3 d = layout.TowardNpcDirection;
    const float squared = glm::dot(d, d);
    if (squared <= 1e-8f)
        TowardNpcDirection = {1, 0, 0};
    else if (std::sqrt(squared) <= 1e-5f)
        TowardNpcDirection = glm::vec3(0);
    else
        TowardNpcDirection = d / std::sqrt(squared);
    NpcFacing = layout.NpcFacing;
    MainFacing = layout.MainFacing;
    // The spawned unit's real facing wins over the layout's, and the leader is turned against it:
    // an NPC at -1 gives a leader at 1.
    if (unit) {
        NpcFacing = unit->ReadFacingFromTransform();
        MainFacing = NpcFacing < 0 ? 1 : -1;
    }
}

int EventRoomInstanceState::GetNpcFacingFromTransform() const {
    if (NpcUnit* unit = npcUnit_.Get()) return unit->ReadFacingFromTransform();
    return NpcFacing;
}

void EventRoomInstanceState::DestroyNpcIfAny() {
    if (engine::Node* npc = npc_.Get()) Despawn(*npc);
    // With both references reset, a second call does nothing.
    npc_.Reset();
    npcUnit_.Reset();
}

void EventRoomInstanceState::Clear() {
    DestroyNpcIfAny();
    Room.Reset();
    Type = TypeEventRoom::None;
    UsedByMain = false;
    ShowIcons = false;
    NpcPosition = MainStandPosition = glm::vec3(0);
    NpcFacing = 1;
    MainFacing = -1;
    TowardNpcDirection = {1, 0, 0};
}

// ---- the store

void EventRoomRunState::Clear() {
    // Each state is cleared before its entry goes, because the despawn happens in the state's own
    // Clear. Anyone still sharing a state then sees kind None and no room.
    for (auto& [id, state] : states_)
        if (state) state->Clear();
    states_.clear();
}

void EventRoomRunState::Register(std::shared_ptr<EventRoomInstanceState> state) {
    RoomMap* room = state ? state->Room.Get() : nullptr;
    if (!room || room->LayoutRoomId < 0) return;
    // A later state with the same layout id replaces the earlier one.
    states_[room->LayoutRoomId] = std::move(state);
}

// Matches by layout id and not by pointer, so another RoomMap with the same id finds the same
// state.
bool EventRoomRunState::TryGet(const RoomMap* room, EventRoomInstanceState*& state) {
    state = nullptr;
    if (!room || room->LayoutRoomId < 0) return false;
    auto it = states_.find(room->LayoutRoomId);
    if (it == states_.end() || !it->second) return false;
    state = it->second.get();
    return true;
}

EventRoomInstanceState* EventRoomRunState::Get(const RoomMap* room) {
    EventRoomInstanceState* state = nullptr;
    TryGet(room, state);
    return state;
}

// The pointers are borrowed and hold until the store is cleared or a state is replaced.
std::vector<EventRoomInstanceState*> EventRoomRunState::AllStates() {
    std::vector<EventRoomInstanceState*> all;
    for (auto& [id, state] : states_)
        if (state) all.push_back(state.get());
    return all;
}

void EventRoomRunState::DestroyAllNpcs() {
    for (auto& [id, state] : states_)
        if (state) state->DestroyNpcIfAny();
}

bool EventRoomRunState::IsUsedByMain(const RoomMap* room) {
    const EventRoomInstanceState* state = Get(room);
    return state && state->UsedByMain;
}

void EventRoomRunState::MarkUsedByMain(const RoomMap* room) {
    if (EventRoomInstanceState* state = Get(room)) state->MarkUsedByMain();
}

// Works on registered rooms only, so the states must be in the store before saved flags are
// restored; an unknown id is ignored.
void EventRoomRunState::RestoreUsedByMain(int layoutRoomId, bool used) {
    auto it = states_.find(layoutRoomId);
    if (it != states_.end() && it->second) it->second->RestoreUsedByMain(used);
}

bool EventRoomRunState::ShouldUseFirstVisitConversationLayout(const RoomMap* room) {
    if (!room || !room->IsEventRoom()) return false;
    const EventRoomInstanceState* state = Get(room);
    // The pointer comparison rejects a state that was found by an equal layout id but belongs to
    // another RoomMap.
    return state && !state->UsedByMain && state->Room.Get() == room;
}

} // namespace marlow
