// Turns a unit id into a live unit: the template from the registry, a copy from its pool, then the unit's Init with
// a stat multiplier. Its node is the default parent of spawned units.
#pragma once

#include <glm/vec3.hpp>

#include <string_view>

#include "foundation/core/singleton.h"

namespace engine {
class Node;
}

namespace marlow {

class UnitBase;

class UnitManager : public Singleton<UnitManager> {
public:
    // Null when the id has no template (logged by the registry), when the template is not a T (silently), or when
    // the pool cannot hand out a copy (logged).
    template <class T>
    static T* SpawnAgent(std::string_view enemyId, glm::vec3 pos, engine::Node* parent = nullptr,
                         float multipleStat = 1) {
        return static_cast<T*>(SpawnUnit(enemyId, pos, parent, multipleStat,
                                         [](UnitBase& unit) { return dynamic_cast<T*>(&unit) != nullptr; }));
    }

private:
    static UnitBase* SpawnUnit(std::string_view enemyId, glm::vec3 pos, engine::Node* parent, float multipleStat,
                               bool (*isWanted)(UnitBase&));
};

} // namespace marlow
