/*
 * Spawns a unit by id: its template is looked up and checked by the caller's filter, then the copy
 * is spawned and initialised.
 */
#include "combat/units/unit_manager.h"

#include "combat/units/unit_base.h"
#include "combat/units/unit_loader_so.h"
#include "engine/core/log.h"
#include "foundation/core/spawn.h"

namespace marlow {

UnitBase* UnitManager::SpawnUnit(std::string_view enemyId, glm::vec3 pos, engine::Node* parent, float multipleStat,
                                 bool (*isWanted)(UnitBase&)) {
    UnitBase* unitTemplate = UnitLoaderSO::Instance().GetUnit(enemyId);
    // The filter sees the template, so a rejected unit is never spawned; isWanted must not be
    // null.
    if (!unitTemplate || !isWanted(*unitTemplate)) return nullptr;
    if (!parent)
        if (UnitManager* manager = Instance()) parent = &manager->GetNode();
    UnitBase* unit = Spawn(*unitTemplate, pos, parent);
    if (!unit) {
        engine::Log::Error("SpawnAgent '{}' failed.", enemyId);
        return nullptr;
    }
    unit->Init(multipleStat);
    return unit;
}

} // namespace marlow
