// The map-build budget: building the largest building a level asks for at once (generation, content, rooms from their
// pool, links, gates, elevators, furniture, the shell and the backdrop fit) takes at most 10 ms of CPU once the pools
// are warm. A run started without the search's preload builds its map inside one frame, and 10 ms leaves the rest of
// a 60 Hz frame for drawing; during the search the build is spread over frames. Prints the figures; false when over
// the limit.
#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench_common.h"
#include "campaign/run/campaign_run_context.h"
#include "engine/render/atlas.h"
#include "engine/scene/scene.h"
#include "map/map_manager.h"
#include "map/room_map.h"
#include "map/templates/map_templates.h"
#include "platform/resource_store.h"
#include "run/run_scene.h"

namespace {

constexpr double MapBuildBudgetMilliseconds = 10.0;
constexpr int MapBuildRuns = 60;
// As large as the building generation budget's building.
using bench::LargestHeight;
using bench::LargestWidth;
using bench::ThreadMilliseconds;

} // namespace

bool MapBuildBench() {
    // The game's own map, templates, pictures and theme documents.
    engine::render::PictureStore::Main().SetReader(
        [](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); });
    marlow::RegisterMapTemplates();
    engine::World world;
    marlow::AddRunObjects(world.ActiveScene());
    world.Frame(1.0 / 60, false);
    marlow::MapManager& map = *marlow::MapManager::Instance();
    map.LoadBackGroud("LevelMap1");

    std::vector<double> times;
    size_t rooms = 0;
    for (int run = 0; run <= MapBuildRuns; ++run) {
        auto context = std::make_shared<marlow::CampaignRunContext>();
        context->MapSeed = 1000 + run;
        const double start = ThreadMilliseconds();
        map.SetUpMap(LargestWidth, LargestHeight, context);
        const double spent = ThreadMilliseconds() - start;
        world.Frame(1.0 / 60, false);
        // The first build fills the pools.
        if (run == 0) continue;
        times.push_back(spent);
        rooms += map.AllRoomMaps().size();
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    const double worst = times.back();
    const bool fast = worst <= MapBuildBudgetMilliseconds;
    fmt::print("bench: map build of {}x{} buildings, {} runs, {:.1f} rooms each\n", LargestWidth, LargestHeight,
               times.size(), double(rooms) / double(times.size()));
    fmt::print("  map build: median {:.3f} ms, worst {:.3f} ms CPU, limit {:.1f} ms: {}\n", median, worst,
               MapBuildBudgetMilliseconds, fast ? "ok" : "OVER");
    world.Shutdown(false);
    return fast;
}
