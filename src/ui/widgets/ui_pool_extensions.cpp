/*
 * Spawns a template under a parent, then sets the local transform outright, so the result does not
 * depend on what spawning left there; null when Spawn gives nothing.
 */
#include "ui/widgets/ui_pool_extensions.h"

#include "engine/scene/node.h"
#include "foundation/core/spawn.h"

namespace marlow {

engine::Node* UIPoolExtensions::SpawnUIChild(const engine::Node& templateNode, engine::Node& parent) {
    engine::Node* spawned = Spawn(templateNode, parent.WorldPosition(), &parent);
    if (!spawned) return nullptr;
    spawned->SetLocalPosition({0, 0, 0});
    spawned->SetLocalRotation(templateNode.LocalRotation());
    spawned->SetLocalScale(templateNode.LocalScale());
    return spawned;
}

} // namespace marlow
