/*
 * Registers a builder for each of the three squad kinds with the engine's World; a builder adds
 * the squad's controller to the root node and gives it the names of its marker templates.
 */
#include "run/templates/run_squad_templates.h"

#include "engine/scene/scene.h"
#include "map/ai/ai_controller.h"
#include "map/ai/boss_controller.h"
#include "map/templates/map_template_paths.h"
#include "run/player_instance.h"

namespace marlow {

void RunSquadTemplates::Register() {
    const std::string mainPlayer(MainPlayer);
    // The check makes Register repeatable: a name already registered keeps the builder it has.
    if (!engine::World::HasTemplate(mainPlayer))
        engine::World::RegisterTemplate(mainPlayer, [](engine::Node& root) {
            root.Add<PlayerInstance>().notifyLootPrefab = MapTemplatePaths::LootMarker;
        });
    const std::string rival(Rival);
    if (!engine::World::HasTemplate(rival))
        engine::World::RegisterTemplate(rival, [](engine::Node& root) {
            // Rival and boss squads also get a notice marker, which the main player's squad is not
            // given here.
            auto& bot = root.Add<AIController>();
            bot.notifyLootPrefab = MapTemplatePaths::LootMarker;
            bot.notifyTemplate = MapTemplatePaths::NotifyAIMarker;
        });
    const std::string boss(Boss);
    if (!engine::World::HasTemplate(boss))
        engine::World::RegisterTemplate(boss, [](engine::Node& root) {
            auto& squad = root.Add<BossController>();
            squad.notifyLootPrefab = MapTemplatePaths::LootMarker;
            squad.notifyTemplate = MapTemplatePaths::NotifyAIMarker;
        });
}

} // namespace marlow
