#include "run/run_scene.h"

#include "engine/scene/scene.h"
#include "map/map_manager.h"
#include "run/game_play_manager.h"

namespace marlow {

void AddRunObjects(engine::Scene& scene) {
    // ---- the map
    scene.CreateNode("MapManager").Add<MapManager>();
    // ---- the map camera
    // ---- the run controller
    scene.CreateNode("GamePlayManager").Add<GamePlayManager>();
}

} // namespace marlow
