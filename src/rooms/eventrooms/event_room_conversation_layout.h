// Where an event room's NPC and the visiting leader stand: the NPC on the far side of the room as seen from its
// entrance, facing the centre, and the leader on the mirror point on the entrance side.
#pragma once

#include <glm/vec3.hpp>

namespace marlow {

class RoomMap;

struct ConversationLayout {
    glm::vec3 NpcPosition{0};
    glm::vec3 MainStandPosition{0};
    int NpcFacing = 0;
    int MainFacing = 0;
    glm::vec3 TowardNpcDirection{0};
};

class EventRoomConversationLayout {
public:
    static constexpr float WallThickness = 0.1f;
    static constexpr float WallInset = 0.12f;
    static constexpr float MinOffset = 0.3f;

    // False only without a room. The entrance is the override, else the room's shallowest neighbour.
    static bool TryComputeConversationLayout(RoomMap* room, float npcOffsetFromCenter, ConversationLayout& layout,
                                             RoomMap* entranceOverride = nullptr);
    // The neighbour with the smallest graph depth, the first of equals in neighbour order; none without one.
    static RoomMap* PickEntranceNeighbor(RoomMap* room);
    // How far from the centre the NPC stands along an axis of the given outer size.
    static float ResolveOffset(float npcOffsetFromCenter, float outerSizeAlongAxis);
};

// The merchant room's own name for the same geometry, from the days when only the merchant had a figure.
struct MerchantConversationLayout {
    glm::vec3 NpcPosition{0};
    glm::vec3 MainStandPosition{0};
    int NpcFacing = 0;
    int MainFacing = 0;
    glm::vec3 TowardMerchantDirection{0};
};

class MerchantRoomLayout {
public:
    static bool TryComputeConversationLayout(RoomMap* room, float npcOffsetFromCenter,
                                             MerchantConversationLayout& layout, RoomMap* entranceOverride = nullptr);
};

} // namespace marlow
