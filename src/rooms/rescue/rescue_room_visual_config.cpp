#include "rooms/rescue/rescue_room_visual_config.h"

#include <optional>

#include "engine/core/log.h"
#include "engine/json/json.h"
#include "engine/scene/node.h"
#include "foundation/core/spawn.h"
#include "map/map_walker_npc.h"
#include "platform/resource_store.h"

namespace marlow {

namespace {

std::shared_ptr<const RescueRoomVisualConfig>& Cached() {
    static std::shared_ptr<const RescueRoomVisualConfig> cached;
    return cached;
}

} // namespace

std::shared_ptr<const RescueRoomVisualConfig> RescueRoomVisualConfig::Load() {
    auto& cached = Cached();
    if (cached) return cached;
    const std::string file = std::string(ResourceName) + ".json";
    std::optional<std::string> text = platform::ResourceStore::Main().ReadText(file);
    if (!text) return nullptr;
    auto asset = std::make_shared<RescueRoomVisualConfig>();
    if (engine::json::Status status = engine::json::Populate(*asset, *text, file); !status) {
        status.Log();
        return nullptr;
    }
    cached = asset;
    return cached;
}

void RescueRoomVisualConfig::ResetCache() { Cached().reset(); }

NpcUnit* RescueNpcSpawner::Spawn(glm::vec3 worldPos, engine::Node* parent) {
    auto config = RescueRoomVisualConfig::Load();
    if (!config || config->npcPrefab.empty()) {
        engine::Log::Error("[RescueNpcSpawner] No rescue NPC prefab. Assign on RescueRoomVisualConfig "
                           "(Resources/RescueRoomVisualConfig).");
        return nullptr;
    }
    engine::Node* node = marlow::Spawn(config->npcPrefab, worldPos, parent);
    NpcUnit* unit = node ? node->Get<NpcUnit>() : nullptr;
    if (!unit) {
        if (node) Despawn(*node);
        engine::Log::Error("[RescueNpcSpawner] Spawn failed.");
        return nullptr;
    }
    return unit;
}

} // namespace marlow
