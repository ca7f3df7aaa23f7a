// The entry points through which the game takes pooled copies and gives them back; all go through
// PoolManager::Instance(). A template is a registered template path, or a node built from one.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string_view>

#include "engine/scene/node.h"
#include "foundation/core/pool_manager.h"

namespace marlow {

// World position; the copy keeps the template's rotation.
engine::Node* Spawn(std::string_view templatePath, glm::vec3 worldPosition, engine::Node* parent = nullptr);
engine::Node* Spawn(std::string_view templatePath, glm::vec3 worldPosition, glm::quat rotation,
                    engine::Node* parent = nullptr);
engine::Node* Spawn(const engine::Node& templateNode, glm::vec3 worldPosition, engine::Node* parent = nullptr);
engine::Node* Spawn(const engine::Node& templateNode, glm::vec3 worldPosition, glm::quat rotation,
                    engine::Node* parent = nullptr);

// Spawns the template of the component's node; returns the T on the copy.
template <class T>
    requires std::is_base_of_v<engine::Component, T>
T* Spawn(const T& templateComponent, glm::vec3 worldPosition, engine::Node* parent = nullptr) {
    return PoolManager::Instance().Spawn(templateComponent, worldPosition, NoRotation, parent);
}
template <class T>
    requires std::is_base_of_v<engine::Component, T>
T* Spawn(const T& templateComponent, glm::vec3 worldPosition, glm::quat rotation, engine::Node* parent = nullptr) {
    return PoolManager::Instance().Spawn(templateComponent, worldPosition, rotation, parent);
}

engine::Node* SpawnUI(std::string_view templatePath, glm::vec3 worldPosition = glm::vec3(0),
                      bool isWorldPosition = true, engine::Node* parent = nullptr);
engine::Node* SpawnUI(const engine::Node& templateNode, glm::vec3 worldPosition = glm::vec3(0),
                      bool isWorldPosition = true, engine::Node* parent = nullptr);
template <class T>
    requires std::is_base_of_v<engine::Component, T>
T* SpawnUI(const T& templateComponent, glm::vec3 position = glm::vec3(0), bool isWorldPosition = true,
           engine::Node* parent = nullptr) {
    engine::Node* copy = SpawnUI(templateComponent.GetNode(), position, isWorldPosition, parent);
    return copy ? copy->Get<T>() : nullptr;
}

// Back to its pool; an object that no pool handed out is destroyed when active or when surpassWarning is set.
void Despawn(engine::Node& object, bool surpassWarning = false);
void Despawn(engine::Node* object, bool surpassWarning = false);
// Every direct child back to its pool, from the last child to the first.
void DespawnChildren(engine::Node& transform);

} // namespace marlow
