/*
 * Loads the rescue look once and spawns survivors from the template it names. Spawn asks Load each
 * time, so the first survivor triggers the read and later ones share the kept asset until
 * ResetCache drops it.
 */
#include "rooms/rescue/rescue_room_visual_config.h"

#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "foundation/config/resource_asset.h"
#include "foundation/core/spawn.h"
#include "map/map_walker_npc.h"

namespace marlow {

namespace {

std::shared_ptr<const RescueRoomVisualConfig>& Cached() {
    static std::shared_ptr<const RescueRoomVisualConfig> cached;
    return cached;
}

} // namespace

std::shared_ptr<const RescueRoomVisualConfig> RescueRoomVisualConfig::Load() {
    auto& cached = Cached();
    if (!cached) cached = ReadResourceAsset<RescueRoomVisualConfig>(ResourceName);
    return cached;
}

// Anyone still holding the shared pointer keeps the old asset alive; the next Load reads it anew.
void RescueRoomVisualConfig::ResetCache() { Cached().reset(); }

NpcUnit* RescueNpcSpawner::Spawn(glm::vec3 worldPos, engine::Node* parent) {
    auto config = RescueRoomVisualConfig::Load();
    if (!config || config->npcPrefab.empty()) {
        engine::Log::Error("[RescueNpcSpawner] No rescue NPC prefab. Assign on RescueRoomVisualConfig "
                           "(Resources/RescueRoomVisualConfig).");
        return nullptr;
    }
    // Qualified because the plain name would find this class's own Spawn.
    engine::Node* node = marlow::Spawn(config->npcPrefab, worldPos, parent);
    NpcUnit* unit = node ? node->Get<NpcUnit>() : nullptr;
    if (!unit) {
        // A node without an NpcUnit is of no use to the caller, so it is removed rather than left
        // in the scene.
        if (node) Despawn(*node);
        engine::Log::Error("[RescueNpcSpawner] Spawn failed.");
        return nullptr;
    }
    return unit;
}

} // namespace marlow
