#include "run/templates/run_squad_templates.h"

#include "engine/scene/scene.h"
#include "map/templates/map_template_paths.h"
#include "run/player_instance.h"

namespace marlow {

void RunSquadTemplates::Register() {
    const std::string mainPlayer(MainPlayer);
    if (engine::World::HasTemplate(mainPlayer)) return;
    engine::World::RegisterTemplate(mainPlayer, [](engine::Node& root) {
        root.Add<PlayerInstance>().notifyLootPrefab = MapTemplatePaths::LootMarker;
    });
}

} // namespace marlow
