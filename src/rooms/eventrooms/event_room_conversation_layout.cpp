/*
 * Places the NPC and the leader on opposite sides of a room's centre. The direction from the
 * entrance into the room is flattened, turned into the room's own axes and snapped to the stronger
 * one; a clamped offset along that axis then gives both points, and the world x of the NPC decides
 * which way the two face. The merchant variant copies the same result.
 */
#include "rooms/eventrooms/event_room_conversation_layout.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "combat/battle/battle_layout.h"
#include "engine/scene/node.h"
#include "map/room_map.h"

namespace marlow {

namespace {

constexpr glm::vec3 PlusX{1, 0, 0};

// Flat on the floor and of unit length; +X when there is no direction to speak of.
glm::vec3 FlatDirection(glm::vec3 d) {
    d.y = 0;
    // The test is on the squared length, so a direction shorter than 0.0001 counts as none.
    if (d.x * d.x + d.z * d.z < 1e-8f) return PlusX;
    const float length = glm::length(d);
    return length > 1e-5f ? d / length : glm::vec3(0);
}

} // namespace

RoomMap* EventRoomConversationLayout::PickEntranceNeighbor(RoomMap* room) {
    if (!room) return nullptr;
    RoomMap* best = nullptr;
    for (const auto& ref : room->NeightBors()) {
        RoomMap* neighbor = ref.Get();
        if (neighbor && (!best || neighbor->Depth() < best->Depth())) best = neighbor;
    }
    return best;
}

float EventRoomConversationLayout::ResolveOffset(float npcOffsetFromCenter, float outerSizeAlongAxis) {
    // For an outer size of 4 this is 3.8 * 0.5 - 0.12 = 1.78: a wanted offset of 2.5 is cut to
    // 1.78, while 1 stays 1.
    float half = std::max(outerSizeAlongAxis - 2 * WallThickness, 0.0f) * 0.5f - WallInset;
    half = std::max(half, MinOffset);
    return npcOffsetFromCenter < MinOffset ? MinOffset : std::min(npcOffsetFromCenter, half);
}

bool EventRoomConversationLayout::TryComputeConversationLayout(RoomMap* room, float npcOffsetFromCenter,
                                                               ConversationLayout& layout, RoomMap* entranceOverride) {
    // Cleared first, so a caller that gets false sees zeros and not an earlier result.
    layout = {};
    if (!room) return false;
    const glm::vec3 centre = room->GetCenterFloorStandPoint();
    RoomMap* entrance = entranceOverride ? entranceOverride : PickEntranceNeighbor(room);
    const glm::vec3 into =
        entrance ? BattleLayout::DirectionIntoRoomFromGate(room, entrance, entrance->GetCenterFloorStandPoint())
                 : PlusX;
    const glm::vec3 d = FlatDirection(into);
    layout.TowardNpcDirection = d;

    const glm::vec3 local = glm::inverse(room->GetNode().WorldRotation()) * d;
    // The floor spans the room's local x and y. A local direction of (0.6, -0.8) picks y with sign
    // -1, so the NPC stands at minus the offset and the leader at plus; a tie goes to x.
    const bool alongX = std::fabs(local.x) >= std::fabs(local.y);
    const float sign = alongX ? (local.x >= 0 ? 1.0f : -1.0f) : (local.y >= 0 ? 1.0f : -1.0f);
    const float offset = sign * ResolveOffset(npcOffsetFromCenter, alongX ? room->OuterWidthX : room->OuterHeightY);
    layout.NpcPosition =
        alongX ? room->GetWorldFloorStandPoint(offset, 0, true) : room->GetWorldFloorStandPoint(0, offset, true);
    layout.MainStandPosition =
        alongX ? room->GetWorldFloorStandPoint(-offset, 0, true) : room->GetWorldFloorStandPoint(0, -offset, true);

    const float dx = layout.NpcPosition.x - centre.x;
    const float dz = layout.NpcPosition.z - centre.z;
    // Facing knows only left and right. An NPC at 1.5 on the +x side faces -1, back to the centre,
    // and the leader faces 1; if the NPC is practically at the centre, the entrance direction
    // decides instead.
    const float test = dx * dx + dz * dz > 1e-6f ? dx : d.x;
    layout.NpcFacing = test >= 0 ? -1 : 1;
    layout.MainFacing = -layout.NpcFacing;
    return true;
}

bool MerchantRoomLayout::TryComputeConversationLayout(RoomMap* room, float npcOffsetFromCenter,
                                                      MerchantConversationLayout& layout, RoomMap* entranceOverride) {
    ConversationLayout shared;
    const bool computed =
        EventRoomConversationLayout::TryComputeConversationLayout(room, npcOffsetFromCenter, shared, entranceOverride);
    // Filled by position, so the fields of MerchantConversationLayout must keep this order.
    layout = {shared.NpcPosition, shared.MainStandPosition, shared.NpcFacing, shared.MainFacing,
              shared.TowardNpcDirection};
    return computed;
}

} // namespace marlow
