// How the rescue rooms look: the survivor's template. The asset "RescueRoomVisualConfig" is loaded on first use and
// kept; while it is missing every use looks again. RescueNpcSpawner takes copies of the template.
#pragma once

#include <glm/vec3.hpp>

#include <memory>
#include <string>

#include "engine/json/record.h"

namespace engine {
class Node;
}

namespace marlow {

class NpcUnit;

struct RescueRoomVisualConfig {
    static constexpr const char* ResourceName = "RescueRoomVisualConfig";

    // A map character template (NpcUnit) path.
    std::string npcPrefab;
    RECORD(npcPrefab)

    static std::shared_ptr<const RescueRoomVisualConfig> Load();
    static void ResetCache();
};

class RescueNpcSpawner {
public:
    // The survivor at the position under the parent; none (with an error) without a template or when spawning fails.
    static NpcUnit* Spawn(glm::vec3 worldPos, engine::Node* parent);
};

} // namespace marlow
