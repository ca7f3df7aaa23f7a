// Spawns a pooled UI template as a child: at the parent's origin, with the template's own rotation and scale.
#pragma once

namespace engine {
class Node;
}

namespace marlow {

class UIPoolExtensions {
public:
    static engine::Node* SpawnUIChild(const engine::Node& templateNode, engine::Node& parent);
};

} // namespace marlow
