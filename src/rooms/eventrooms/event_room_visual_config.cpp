/*
 * Loads the look of an event room kind from its asset and caches it by kind. The two NPC getters
 * go through Load on each call and fall back to a default when there is no asset, so callers need
 * no null check.
 */
#include "rooms/eventrooms/event_room_visual_config.h"

#include <map>

#include "foundation/config/resource_asset.h"

namespace marlow {

namespace {

// A function-local static is built on first use, so start-up order between source files does not
// matter.
std::map<TypeEventRoom, std::shared_ptr<const EventRoomVisualConfig>>& Cache() {
    static std::map<TypeEventRoom, std::shared_ptr<const EventRoomVisualConfig>> cache;
    return cache;
}

} // namespace

std::string EventRoomVisualConfig::ResourceName(TypeEventRoom kind) {
    if (kind == TypeEventRoom::None) return {};
    return std::string(engine::EnumName(kind)) + "VisualConfig";
}

std::shared_ptr<const EventRoomVisualConfig> EventRoomVisualConfig::Load(TypeEventRoom kind) {
    auto& cache = Cache();
    if (auto it = cache.find(kind); it != cache.end()) return it->second;
    const std::string name = ResourceName(kind);
    if (name.empty()) return nullptr;
    std::shared_ptr<const EventRoomVisualConfig> asset = ReadResourceAsset<EventRoomVisualConfig>(name);
    if (!asset) return nullptr;
    // Only a found asset is stored, so one that turns up later is still picked up. Callers share
    // ownership, and a config they hold outlives ResetCache.
    cache[kind] = asset;
    return asset;
}

void EventRoomVisualConfig::ResetCache() { Cache().clear(); }

std::string EventRoomVisualConfig::NpcPrefabOf(TypeEventRoom kind) {
    auto config = Load(kind);
    // An empty path makes EventRoomNpcSetup::SpawnNpc return no NPC.
    return config ? config->npcPrefab : std::string();
}

float EventRoomVisualConfig::NpcOffsetOf(TypeEventRoom kind) {
    auto config = Load(kind);
    return config ? config->npcOffsetFromCenter : DefaultNpcOffsetFromCenter;
}

} // namespace marlow
