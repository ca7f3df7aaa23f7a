/*
 * Computes the conversation layout first, because the spawn needs its position and facing, and
 * hands the NPC to the room's state only once the spawn has worked.
 */
#include "rooms/eventrooms/event_room_npc_setup.h"

#include "engine/scene/node.h"
#include "rooms/eventrooms/event_room_conversation_layout.h"
#include "rooms/eventrooms/event_room_run_state.h"
#include "rooms/eventrooms/merchant_npc_controller.h"

namespace marlow {

engine::Node* EventRoomNpcSetup::SpawnNpc(RoomMap* room, std::string_view npcPrefab, float npcOffsetFromCenter,
                                          EventRoomInstanceState* state) {
    if (!room || npcPrefab.empty() || !state) return nullptr;
    ConversationLayout layout;
    // Without a layout nothing is spawned and the state keeps its room-centre stand points from
    // Init.
    if (!EventRoomConversationLayout::TryComputeConversationLayout(room, npcOffsetFromCenter, layout)) return nullptr;
    MerchantNpcController* npc = MerchantNpcController::SpawnInRoom(npcPrefab, layout.NpcPosition, layout.NpcFacing);
    if (!npc) return nullptr;
    state->SetConversationLayout(&npc->GetNode(), layout);
    return &npc->GetNode();
}

} // namespace marlow
