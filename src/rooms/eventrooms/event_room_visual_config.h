// How an event room of one kind looks on the map: its NPC and how far from the centre it stands (and a marker and
// icon, which the map does not use yet). One asset per kind, named "<Kind>VisualConfig"; without it the room works
// with no NPC.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/json/record.h"
#include "rooms/eventrooms/type_event_room.h"

namespace marlow {

struct EventRoomVisualConfig {
    static constexpr float DefaultNpcOffsetFromCenter = 0.55f;

    // Template paths and a picture path.
    std::string notifyRoomMarkerPrefab;
    std::string roomIconSprite;
    std::string npcPrefab;
    float npcOffsetFromCenter = DefaultNpcOffsetFromCenter;
    RECORD(notifyRoomMarkerPrefab, roomIconSprite, npcPrefab, npcOffsetFromCenter)

    // "MerchantRoomVisualConfig" and the like; empty for None.
    static std::string ResourceName(TypeEventRoom kind);
    // Cached once found; while missing every call looks again and answers null.
    static std::shared_ptr<const EventRoomVisualConfig> Load(TypeEventRoom kind);
    static void ResetCache();

    // What the kinds' handlers answer from their asset.
    static std::string NpcPrefabOf(TypeEventRoom kind);
    static float NpcOffsetOf(TypeEventRoom kind);
};

} // namespace marlow
