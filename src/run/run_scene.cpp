#include "run/run_scene.h"

#include "engine/scene/scene.h"
#include "map/map_manager.h"
#include "run/game_play_manager.h"
#include "run/templates/run_squad_templates.h"

namespace marlow {

void AddRunObjects(engine::Scene& scene) {
    // ---- the map
    scene.CreateNode("MapManager").Add<MapManager>();
    // ---- the map camera
    // ---- the run controller
    RunSquadTemplates::Register();
    auto& run = scene.CreateNode("GamePlayManager").Add<GamePlayManager>();
    run.playerPrefab = std::string(RunSquadTemplates::MainPlayer);
}

} // namespace marlow
