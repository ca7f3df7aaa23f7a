// The battle frame budget: the largest building the game generates, built and lit, with a fight running in one of
// its rooms as a run shows it: the battle screen up, HP bars over every figure, damage numbers rising and the battle
// camera closed in. A frame's update and batching take at most 2 ms of CPU and it draws in at most 80 draw calls,
// the building's lit boxes included. Prints the figures; false when over a limit.
#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench_common.h"
#include "campaign/run/campaign_run_context.h"
#include "combat/battle/battle_turn_base_manager.h"
#include "combat/battle/group_unit.h"
#include "combat/templates/unit_templates.h"
#include "combat/units/agent.h"
#include "combat/units/unit_manager.h"
#include "draw_figures.h"
#include "engine/anim/clip.h"
#include "engine/anim/rig.h"
#include "engine/input/event_system.h"
#include "engine/render/atlas.h"
#include "engine/render/camera_component.h"
#include "engine/render/quad_batcher.h"
#include "engine/render/scene_renderer.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "foundation/config/config_manager.h"
#include "foundation/core/pool_manager.h"
#include "foundation/core/prefab_manager.h"
#include "foundation/localization/kit_hooks.h"
#include "foundation/localization/localization_manager.h"
#include "map/camera/camera_pan_zoom_controller.h"
#include "map/map_manager.h"
#include "map/room_map.h"
#include "map/templates/map_templates.h"
#include "platform/resource_store.h"
#include "platform/window.h"
#include "run/run_scene.h"
#include "run/view/hp_bar.h"
#include "run/view/hud_battle.h"
#include "ui/effects/effect_templates.h"
#include "ui/effects/text_popup.h"
#include "ui/hud/base_manager_hud.h"

namespace {

constexpr double BattleBudgetMilliseconds = 2.0;
constexpr int MaxBattleDrawCalls = 80;
constexpr int WarmUpFrames = 60;
constexpr int MeasuredFrames = 240;
constexpr double FrameSeconds = 1.0 / 60;
constexpr glm::ivec2 Screen{1080, 1920};
constexpr uint32_t MapSeed = 7;
// Enough health for both sides to outlast the measured frames.
constexpr float LongFightHealthFactor = 1000;
constexpr const char* HeroId = "Agent_Guard";
// A full room of the building's theme.
constexpr const char* RoomEnemies[] = {"Enemy_School_Slime", "Enemy_School_Goblin", "Enemy_School_Bully"};

marlow::GroupUnit& Squad(engine::Node& parent, const char* name, glm::vec3 at, std::span<const char* const> members) {
    engine::Node& node = parent.AddChild(name);
    node.SetWorldPosition(at);
    auto& squad = node.Add<marlow::GroupUnit>();
    for (const char* id : members)
        if (auto* agent = marlow::UnitManager::SpawnAgent<marlow::Agent>(id, at, &parent))
            squad.AddNewTeamMember(nullptr, agent);
    return squad;
}

// The templates, texts and tuning a run's battle draws with, as the game registers and loads them.
void LoadGameContent() {
    auto read = [](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); };
    engine::render::PictureStore::Main().SetReader(read);
    engine::RigLibrary::Main().SetReader(read);
    engine::ClipLibrary::Main().SetReader(read);
    marlow::ConfigManager::Instance().ReadLocalConfigs();
    marlow::LocalizationManager::Instance().Load();
    marlow::ConnectKitHooks();
    marlow::RegisterEffectTemplates();
    marlow::RegisterHudBattleViews();
    marlow::RegisterUnitTemplates();
    marlow::RegisterMapTemplates();
}

int CountDamageNumbers(engine::Scene& scene) {
    std::vector<marlow::TextDamage*> found;
    scene.Root().GetAllInChildren<marlow::TextDamage>(found);
    return int(found.size());
}

// The bars ride on the battle screen, wherever its canvas lives: they are counted from the figures that wear them.
// An enemy's bar shows once it is hurt.
struct HpBarCount {
    int Fighters = 0;
    int Worn = 0;
    int Shown = 0;
};

HpBarCount CountHpBars(std::initializer_list<const marlow::GroupUnit*> squads) {
    HpBarCount count;
    for (const marlow::GroupUnit* squad : squads)
        for (const auto& unit : squad->ListUnits()) {
            if (!unit) continue;
            ++count.Fighters;
            if (!unit->hpBarCurrent) continue;
            ++count.Worn;
            if (unit->hpBarCurrent->IsVisible()) ++count.Shown;
        }
    return count;
}

} // namespace

bool BattleFrameBench(platform::Window& window) {
    LoadGameContent();
    engine::World world;
    engine::render::SceneRenderer renderer(window);
    engine::input::EventSystem events;
    events.Attach(world);
    engine::ui::UiSystem ui;
    ui.Attach(world, &events);
    engine::Scene& scene = world.ActiveScene();
    // The main scene's camera, pools and screens, then the run's map, camera rig and battle manager.
    engine::Node& eye = scene.CreateNode("Main Camera");
    eye.SetTag("MainCamera");
    eye.Add<engine::Camera>();
    auto& pools = scene.CreateNode("PoolManager").Add<marlow::PoolManager>();
    pools.canvasUIContainer = engine::Ref<engine::ui::Canvas>(marlow::AddHudManagers(scene));
    marlow::PrefabManager::Instance().Init();
    marlow::AddRunObjects(scene);
    world.Frame(FrameSeconds, false);

    // The largest building a level asks for, generated as a run generates it.
    marlow::MapManager& map = *marlow::MapManager::Instance();
    map.LoadBackGroud("LevelMap1");
    auto context = std::make_shared<marlow::CampaignRunContext>();
    context->ThemeType = marlow::ThemeType::School;
    context->ParkingThemeType = marlow::ThemeType::School;
    context->MapSeed = MapSeed;
    map.SetUpMap(bench::LargestWidth, bench::LargestHeight, context);
    world.Frame(FrameSeconds, false);
    const auto& rooms = map.AllRoomMaps();
    marlow::RoomMap* room = rooms.empty() ? nullptr : rooms[rooms.size() / 2].Get();
    auto* battles = marlow::BattleTurnBaseManager::Instance();
    auto* screens = marlow::ScreenManagerHUD::Instance();
    if (!room || !battles || !screens) {
        fmt::print("bench: battle frame: no room, battle manager or screens\n");
        return false;
    }

    // Late in a run, when the most of the building shows: every room visited, its cover lifted.
    for (const auto& visited : rooms)
        if (visited) {
            visited->SetIsVisited(true);
            visited->GetVisualByStatus(true);
        }

    // The battle screen first, so that the figures' HP bars go under its panels as in a run.
    marlow::HUDBattle* hud = screens->ShowHUD<marlow::HUDBattle>();
    const glm::vec3 centre = room->GetCenterFloorStandPoint();
    engine::Node& stage = scene.CreateNode("BenchBattle");
    const char* heroes[] = {HeroId};
    marlow::GroupUnit& a = Squad(stage, "Heroes", centre, heroes);
    marlow::GroupUnit& b = Squad(stage, "Enemies", centre, RoomEnemies);
    if (hud) hud->SetupStatPlayer(a.Leader());
    if (auto* camera = world.FindFirst<marlow::CameraPanZoomController>())
        camera->EnterBattleCameraForRoom(room, nullptr);
    // A battle that lasts while it is measured: every blow still takes health, so the bars drain and trail.
    for (marlow::GroupUnit* squad : {&a, &b})
        for (const auto& unit : squad->ListUnits())
            if (unit && unit->Stats) unit->Stats->Health.MultiplyBaseAndCurrent(LongFightHealthFactor);
    battles->StartBattle(&a, &b, [](marlow::BattleInstance&) {}, false, true, glm::vec3(1, 0, 0));

    engine::render::QuadBatcher batcher;
    std::vector<double> times;
    bench::DrawFigures figures;
    HpBarCount hpBars;
    int damageTexts = 0;
    for (int frame = 0; frame < WarmUpFrames + MeasuredFrames; ++frame) {
        const double start = bench::ThreadMilliseconds();
        world.Frame(FrameSeconds, false);
        renderer.Collect(Screen);
        figures = bench::Batch(renderer, batcher);
        if (frame >= WarmUpFrames) times.push_back(bench::ThreadMilliseconds() - start);
        const HpBarCount bars = CountHpBars({&a, &b});
        if (bars.Shown >= hpBars.Shown) hpBars = bars;
        damageTexts = std::max(damageTexts, CountDamageNumbers(scene));
    }
    const bool fighting = !battles->ActiveBattles().empty();
    const bool hudShown = hud && hud->GetNode().ActiveInHierarchy();
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    const double worst = times.back();
    int drawCalls = figures.Total();
    const char* source = "batches";
    if (renderer.Render()) {
        drawCalls = renderer.Stats().DrawCalls;
        source = "GL";
    }
    const bool fast = median <= BattleBudgetMilliseconds;
    const bool few = drawCalls <= MaxBattleDrawCalls;
    const bool whole = fighting && hudShown && hpBars.Fighters > 0 && hpBars.Worn == hpBars.Fighters &&
                       hpBars.Shown > 0 && damageTexts > 0 && figures.LitCalls > 0;
    fmt::print("bench: battle in a generated {}x{} building ({} rooms), medians of {} frames\n", bench::LargestWidth,
               bench::LargestHeight, rooms.size(), MeasuredFrames);
    fmt::print(
        "  on screen: battle screen {}, {} fighters wearing {} HP bars ({} shown), up to {} damage numbers, {} lit "
        "triangles, {} quads{}\n",
        hudShown ? "up" : "MISSING", hpBars.Fighters, hpBars.Worn, hpBars.Shown, damageTexts, figures.LitTriangles,
        figures.Quads, fighting ? "" : " - the battle ended early");
    fmt::print("  update and batch: {:.3f} ms CPU a frame (worst {:.3f}), limit {:.1f} ms: {}\n", median, worst,
               BattleBudgetMilliseconds, fast ? "ok" : "OVER");
    fmt::print("  draw calls: {} ({}; batched: {} lit, {} world, {} UI), limit {}: {}\n", drawCalls, source,
               figures.LitCalls, figures.WorldBatches, figures.UiBatches, MaxBattleDrawCalls, few ? "ok" : "OVER");
    if (!whole) fmt::print("  the battle is not whole on screen: FAILED\n");
    world.Shutdown(false);
    return fast && few && whole;
}
