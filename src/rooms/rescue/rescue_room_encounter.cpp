// The encounter of a rescue room: spawning its guards and survivor, where they stand, the way out a freed survivor
// takes, and the reveal once the main player has spawned.
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>

#include "campaign/model/map_info.h"
#include "combat/battle/battle_layout.h"
#include "combat/battle/group_unit.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "map/room_map.h"
#include "rooms/eventrooms/event_room_conversation_layout.h"
#include "rooms/rescue/rescue_npc_controller.h"
#include "rooms/rescue/rescue_room_setup.h"
#include "rooms/rescue/rescue_run_state.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"

namespace marlow {

namespace {

// Stands in for the direction into the room when there is no entrance or the computed direction
// has no length on the ground.
constexpr glm::vec3 PlusX{1, 0, 0};
// The survivor stands this share of the way from the centre toward the inner walls, clear of the wall itself.
constexpr float CornerShare = 0.85f;
// Taken off the whole width and height, so each side gives up half of it.
constexpr float CornerWallMargin = 0.2f;

bool MechanicEnabled(const MapInfo* mapInfo) { return mapInfo && mapInfo->IsRescueNpcMechanicEnabled(); }

} // namespace

// With the flag off the room is only marked, and EnsureEncounterSpawned fills it later.
void RescueRoomSetup::SpawnPreview(RoomMap* room, const MapInfo* mapInfo, bool showContentBeforeVisit) {
    if (!room || !MechanicEnabled(mapInfo) || room->RescuePreviewSpawned) return;
    room->SetRescueRoom(true);
    room->SetRescueContentVisibleBeforeVisit(showContentBeforeVisit);
    if (showContentBeforeVisit) SpawnPreviewContent(room, mapInfo);
}

// Unlike SpawnPreview this also checks the resolved flag, so a room whose encounter is over is not
// filled again.
void RescueRoomSetup::EnsureEncounterSpawned(RoomMap* room, const MapInfo* mapInfo) {
    if (!room || !MechanicEnabled(mapInfo) || room->RescuePreviewSpawned || room->RescueEncounterResolved) return;
    room->SetRescueRoom(true);
    SpawnPreviewContent(room, mapInfo);
}

void RescueRoomSetup::SpawnPreviewContent(RoomMap* room, const MapInfo* mapInfo) {
    if (!room || !mapInfo || room->RescuePreviewSpawned) return;
    room->HideFogCoverSprite(true, false);
    GroupUnit* guards = room->SpawnRescuePreviewEnemyGroup();
    // RescuePreviewSpawned stays unset here, so a later call tries again.
    if (!guards) {
        engine::Log::Warning("[RescueRoomSetup] Rescue room {} has no enemies to preview.", room->GetNode().Name());
        return;
    }
    RescuePreviewLayout layout;
    // The result can be ignored: the layout fails for a null room alone, and that was ruled out
    // above.
    TryGetRescuePreviewLayout(room, layout);
    guards->GetNode().SetWorldPosition(layout.EnemyPosition);
    guards->UpdateTeamFormation(layout.EnemyFacing);
    guards->SetMapGameplayVisualsVisible(true);
    RescueNpcController* npc = RescueNpcController::SpawnPreview(room, layout.NpcPosition, layout.NpcFacing);
    if (!npc) {
        engine::Log::Error("[RescueRoomSetup] Failed to spawn rescue NPC in room {}.", room->GetNode().Name());
        return;
    }
    // From here on both entry points return early for this room.
    room->SetRescuePreviewSpawned(true);
    // This also puts the room on the list that ApplyPostSpawnReveal walks.
    RescueRunState::RegisterNpc(room, npc);
    if (GamePlayManager* gpm = GamePlayManager::Instance()) gpm->RefreshNonMainAndStrayEnemyVisuals();
}

// Everything follows from `into`, the direction from the entrance into the room: the survivor goes
// to the corner it points away from and faces along it, and the guards face back. A null room
// returns false with the default layout.
bool RescueRoomSetup::TryGetRescuePreviewLayout(RoomMap* room, RescuePreviewLayout& layout, RoomMap* entranceOverride) {
    layout = {};
    if (!room) return false;
    layout.EnemyPosition = room->GetCenterFloorStandPoint();
    RoomMap* entrance = entranceOverride ? entranceOverride : PickEntranceNeighbor(room);
    glm::vec3 into = entrance ? BattleLayout::DirectionIntoRoomFromGate(room, entrance, layout.EnemyPosition) : PlusX;
    into.y = 0;
    // With y dropped the vector may be almost zero, and normalizing that would give no usable
    // direction, so +X takes over.
    into = into.x * into.x + into.z * into.z < 1e-8f ? PlusX : glm::normalize(into);
    // The corner offsets below are in the room's own axes, so the world direction is turned back
    // by the room's rotation first.
    const glm::vec3 local = glm::inverse(room->GetNode().WorldRotation()) * into;
    // For a width of 10 this is 9.8 * 0.5 * 0.85 = 4.165 from the centre. A room smaller than the
    // margin gives 0, the centre itself.
    const float hx = std::max(room->OuterWidthX - CornerWallMargin, 0.0f) * 0.5f * CornerShare;
    const float hy = std::max(room->OuterHeightY - CornerWallMargin, 0.0f) * 0.5f * CornerShare;
    // The signs are opposite to the direction of entry: coming in toward local +x puts the
    // survivor at -hx, on the entrance side. A component of 0 counts as positive.
    layout.NpcPosition = room->GetWorldFloorStandPoint(local.x >= 0 ? -hx : hx, local.y >= 0 ? -hy : hy, false);
    // Facing goes by world x, not by the room's axes; a direction with no x part faces 1.
    layout.NpcFacing = into.x < 0 ? -1 : 1;
    layout.EnemyFacing = -layout.NpcFacing;
    return true;
}

RoomMap* RescueRoomSetup::PickEntranceNeighbor(RoomMap* room) {
    return EventRoomConversationLayout::PickEntranceNeighbor(room);
}

bool RescueRoomSetup::IsNeighbor(RoomMap* room, const RoomMap* neighbor) {
    if (!room || !neighbor) return false;
    const auto& list = room->NeightBors();
    return std::any_of(list.begin(), list.end(), [neighbor](const auto& ref) { return ref.Get() == neighbor; });
}

// A room taken from the rescuer's own track must border the rescue room, or the survivor would
// have no gate to walk through. Without a manager or a rescuer the choice starts at the shallowest
// neighbour.
bool RescueRoomSetup::TryPickExitGate(RoomMap* rescueRoom, PlayerInstance* rescuer, RoomMap*& exitNeighbor) {
    exitNeighbor = nullptr;
    if (!rescueRoom) return false;
    GamePlayManager* gpm = GamePlayManager::Instance();
    if (gpm && rescuer) {
        RoomMap* from = nullptr;
        if (gpm->TryGetPlayerEntranceToRoom(rescuer, rescueRoom, from) && IsNeighbor(rescueRoom, from)) {
            exitNeighbor = from;
            return true;
        }
        // The first lookup may have left a room here that is not a neighbour.
        from = nullptr;
        if (gpm->TryGetLastGateFromRoom(rescuer, from) && from != rescueRoom && IsNeighbor(rescueRoom, from)) {
            exitNeighbor = from;
            return true;
        }
    }
    exitNeighbor = PickEntranceNeighbor(rescueRoom);
    // Takes the first neighbour reference that resolves to a room; false comes back when none
    // does.
    if (!exitNeighbor)
        for (const auto& ref : rescueRoom->NeightBors())
            if ((exitNeighbor = ref.Get())) break;
    return exitNeighbor != nullptr;
}

// Rooms that stay hidden until a visit are skipped, so their cover does not give the rescue away.
// The enemy visuals are refreshed once, after the loop, rather than per room.
void RescueRoomSetup::ApplyPostSpawnReveal() {
    for (RoomMap* room : RescueRunState::RescueRooms()) {
        if (!room->RescuePreviewSpawned || !room->RescueContentVisibleBeforeVisit) continue;
        room->HideFogCoverSprite(true, false);
        if (RescueNpcController* npc = RescueRunState::GetNpcForRoom(room)) npc->ApplyVisibility();
    }
    if (GamePlayManager* gpm = GamePlayManager::Instance()) gpm->RefreshNonMainAndStrayEnemyVisuals();
}

} // namespace marlow
