// The battle frame budget: the largest building the shipped layouts hold, built and lit, with a fight running in one of
// its rooms under the battle camera. A frame's update and batching take at most 2 ms of CPU and it draws in at most
// 80 draw calls. Prints the figures; false when over a limit.
#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench_common.h"
#include "campaign/run/campaign_run_context.h"
#include "campaign/sizes/building_layout_catalog.h"
#include "combat/battle/battle_turn_base_manager.h"
#include "combat/battle/group_unit.h"
#include "combat/templates/unit_templates.h"
#include "combat/units/agent.h"
#include "combat/units/unit_manager.h"
#include "engine/anim/clip.h"
#include "engine/anim/rig.h"
#include "engine/render/atlas.h"
#include "engine/render/camera_component.h"
#include "engine/render/quad_batcher.h"
#include "engine/render/scene_renderer.h"
#include "engine/scene/scene.h"
#include "foundation/config/config_manager.h"
#include "layoutgen/model/building_layout.h"
#include "map/camera/camera_pan_zoom_controller.h"
#include "map/map_manager.h"
#include "map/room_map.h"
#include "map/templates/map_templates.h"
#include "platform/resource_store.h"
#include "platform/window.h"
#include "run/run_scene.h"

namespace {

constexpr double BattleBudgetMilliseconds = 2.0;
constexpr int MaxBattleDrawCalls = 80;
constexpr int WarmUpFrames = 60;
constexpr int MeasuredFrames = 240;
constexpr double FrameSeconds = 1.0 / 60;
constexpr glm::ivec2 Screen{1080, 1920};
constexpr const char* HeroId = "Agent_Guard";
// A full room of the largest building's theme.
constexpr const char* RoomEnemies[] = {"Enemy_School_Slime", "Enemy_School_Goblin", "Enemy_School_Bully"};

// The shipped layout with the most cells, then the most rooms.
std::shared_ptr<const marlow::NamedBuildingLayout> LargestShippedLayout() {
    auto catalog = marlow::BuildingLayoutCatalogSO::Load();
    std::shared_ptr<const marlow::NamedBuildingLayout> largest;
    auto size = [](const marlow::NamedBuildingLayout& named) {
        return std::pair(named.Layout.Width * named.Layout.Height, named.Layout.Rooms.size());
    };
    if (catalog)
        for (const auto& layout : catalog->layouts)
            if (layout && (!largest || size(*layout) > size(*largest))) largest = layout;
    return largest;
}

marlow::GroupUnit& Squad(engine::Node& parent, const char* name, glm::vec3 at, std::span<const char* const> members) {
    engine::Node& node = parent.AddChild(name);
    node.SetWorldPosition(at);
    auto& squad = node.Add<marlow::GroupUnit>();
    for (const char* id : members)
        if (auto* agent = marlow::UnitManager::SpawnAgent<marlow::Agent>(id, at, &parent))
            squad.AddNewTeamMember(nullptr, agent);
    return squad;
}

} // namespace

bool BattleFrameBench(platform::Window& window) {
    auto read = [](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); };
    engine::render::PictureStore::Main().SetReader(read);
    engine::RigLibrary::Main().SetReader(read);
    engine::ClipLibrary::Main().SetReader(read);
    marlow::ConfigManager::Instance().ReadLocalConfigs();
    marlow::RegisterUnitTemplates();
    marlow::RegisterMapTemplates();

    const auto named = LargestShippedLayout();
    if (!named) {
        fmt::print("bench: battle frame: no shipped building layout\n");
        return false;
    }
    engine::World world;
    engine::render::SceneRenderer renderer(window);
    engine::Scene& scene = world.ActiveScene();
    scene.CreateNode("Main Camera").Add<engine::Camera>();
    marlow::AddRunObjects(scene);
    world.Frame(FrameSeconds, false);
    marlow::MapManager& map = *marlow::MapManager::Instance();
    map.LoadBackGroud("LevelMap1");
    auto context = std::make_shared<marlow::CampaignRunContext>();
    context->ThemeType = marlow::ThemeType::School;
    context->ParkingThemeType = marlow::ThemeType::School;
    context->RolledLayout.BuildingLayout = named->Layout.ToRuntime();
    context->MapSeed = 7;
    const auto& layout = *context->RolledLayout.BuildingLayout;
    map.SetUpMap(layout.Width(), layout.Height(), context);
    world.Frame(FrameSeconds, false);

    // The fight: the hero against a full room, in the middle of the building, under the battle camera.
    marlow::RoomMap* room = nullptr;
    const auto& rooms = map.AllRoomMaps();
    if (!rooms.empty()) room = rooms[rooms.size() / 2].Get();
    auto* battles = marlow::BattleTurnBaseManager::Instance();
    if (!room || !battles) {
        fmt::print("bench: battle frame: no room or no battle manager\n");
        return false;
    }
    const glm::vec3 centre = room->GetCenterFloorStandPoint();
    engine::Node& stage = scene.CreateNode("BenchBattle");
    const char* heroes[] = {HeroId};
    marlow::GroupUnit& a = Squad(stage, "Heroes", centre, heroes);
    marlow::GroupUnit& b = Squad(stage, "Enemies", centre, RoomEnemies);
    if (auto* camera = world.FindFirst<marlow::CameraPanZoomController>())
        camera->EnterBattleCameraForRoom(room, nullptr);
    // A battle that never ends while it is measured: the heroes and the room keep fighting.
    for (marlow::GroupUnit* squad : {&a, &b})
        for (const auto& unit : squad->ListUnits())
            if (unit && unit->Stats) unit->Stats->IsImmortal = true;
    battles->StartBattle(&a, &b, [](marlow::BattleInstance&) {}, false, true, glm::vec3(1, 0, 0));

    engine::render::QuadBatcher batcher;
    std::vector<double> times;
    int batches = 0, quads = 0;
    for (int frame = 0; frame < WarmUpFrames + MeasuredFrames; ++frame) {
        const double start = bench::ThreadMilliseconds();
        world.Frame(FrameSeconds, false);
        renderer.Collect(Screen);
        batches = 0;
        quads = 0;
        for (const auto& camera : renderer.Cameras()) {
            batcher.Prepare(camera.World);
            batches += int(batcher.Batches().size());
            quads += int(camera.World.Quads().size());
        }
        batcher.Prepare(renderer.Ui());
        batches += int(batcher.Batches().size());
        if (frame >= WarmUpFrames) times.push_back(bench::ThreadMilliseconds() - start);
    }
    const bool fighting = !battles->ActiveBattles().empty();
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    const double worst = times.back();
    int drawCalls = batches;
    const char* source = "batches";
    if (renderer.Render()) {
        drawCalls = renderer.Stats().DrawCalls;
        source = "GL";
    }
    const bool fast = median <= BattleBudgetMilliseconds;
    const bool few = drawCalls <= MaxBattleDrawCalls;
    fmt::print("bench: battle in {} ({}x{}, {} rooms, {} quads){}, medians of {} frames\n", named->Name, layout.Width(),
               layout.Height(), rooms.size(), quads, fighting ? "" : " - the battle ended early", MeasuredFrames);
    fmt::print("  update and batch: {:.3f} ms CPU a frame (worst {:.3f}), limit {:.1f} ms: {}\n", median, worst,
               BattleBudgetMilliseconds, fast ? "ok" : "OVER");
    fmt::print("  draw calls: {} ({}), limit {}: {}\n", drawCalls, source, MaxBattleDrawCalls, few ? "ok" : "OVER");
    world.Shutdown(false);
    return fast && few && fighting;
}
