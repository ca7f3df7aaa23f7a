/*
 * Forwards the game's spawn and despawn calls to the one PoolManager, keeping no state here.
 * Overloads that take a node first ask TemplateOf for its template, then continue through the
 * overload that takes a path. Despawning children goes through TransformExtensions, which calls
 * back into Despawn for each child, so the two sources depend on each other.
 */
#include "foundation/core/spawn.h"

#include "foundation/core/transform_extensions.h"

namespace marlow {

engine::Node* Spawn(std::string_view templatePath, glm::vec3 worldPosition, engine::Node* parent) {
    return PoolManager::Instance().Spawn(templatePath, worldPosition, NoRotation, parent);
}

engine::Node* Spawn(std::string_view templatePath, glm::vec3 worldPosition, glm::quat rotation, engine::Node* parent) {
    return PoolManager::Instance().Spawn(templatePath, worldPosition, rotation, parent);
}

engine::Node* Spawn(const engine::Node& templateNode, glm::vec3 worldPosition, engine::Node* parent) {
    return Spawn(PoolManager::TemplateOf(templateNode), worldPosition, parent);
}

engine::Node* Spawn(const engine::Node& templateNode, glm::vec3 worldPosition, glm::quat rotation,
                    engine::Node* parent) {
    return Spawn(PoolManager::TemplateOf(templateNode), worldPosition, rotation, parent);
}

engine::Node* SpawnUI(std::string_view templatePath, glm::vec3 worldPosition, bool isWorldPosition,
                      engine::Node* parent) {
    return PoolManager::Instance().SpawnUI(templatePath, worldPosition, isWorldPosition, parent);
}

engine::Node* SpawnUI(const engine::Node& templateNode, glm::vec3 worldPosition, bool isWorldPosition,
                      engine::Node* parent) {
    return SpawnUI(PoolManager::TemplateOf(templateNode), worldPosition, isWorldPosition, parent);
}

void Despawn(engine::Node& object, bool surpassWarning) { PoolManager::Instance().Kill(&object, surpassWarning); }

void Despawn(engine::Node* object, bool surpassWarning) {
    // A null pointer is ignored, so callers need not test a reference that may already be empty.
    // The reference overload does the actual return.
    if (object) Despawn(*object, surpassWarning);
}

// Children go back with surpassWarning false; a caller that needs it set must call Despawn on each
// child itself.
void DespawnChildren(engine::Node& transform) { TransformExtensions::DespawnChildren(transform); }

} // namespace marlow
