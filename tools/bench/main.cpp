// The frame budget: 2,000 moving sprites and 200 UI labels must update and batch in at most 1 ms of CPU a frame, and
// draw in at most 20 draw calls; the building budget (building_bench.h), and a battle in the largest building in at
// most 2 ms and 80 draw calls (battle_frame_bench.cpp). Prints the figures; exits non-zero when
// over any of these limits. Each is CPU time, and one over its limit is measured again, up to three times, and judged
// by its best reading (budget_readings.h).
//
// First the real game is measured (game_bench.h): a whole run of the last level, the launch, the popups, a late
// profile's save and the memory held. Those figures hang on the machine and its load, so they are printed against
// their limits without deciding the exit code; a game that fails or stalls before it is measured does fail the bench.
// `bench --runs N` plays N runs of the last level to see the memory after them (3 by default).
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench_common.h"
#include "budget_readings.h"
#include "building_bench.h"
#include "engine/core/random.h"
#include "engine/input/event_system.h"
#include "engine/render/atlas.h"
#include "engine/render/camera_component.h"
#include "engine/render/quad_batcher.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_system.h"
#include "game_bench.h"
#include "game_session.h"
#include "platform/device.h"
#include "platform/window.h"

namespace {

constexpr int SpriteCount = 2000;
constexpr int LabelCount = 200;
constexpr double BudgetMilliseconds = 1.0;
constexpr int MaxDrawCalls = 20;
constexpr int WarmUpFrames = 30;
constexpr int MeasuredFrames = 300;
constexpr glm::ivec2 Screen{1080, 1920};
constexpr double FrameSeconds = 1.0 / 60;
// Labels whose number changes each frame (counters, timers): they lay out again.
constexpr int ChangingLabelsPerFrame = 10;

// Seconds of CPU this thread has used: the budget is CPU time, so a busy machine does not fail the bench.
double ThreadSeconds() { return bench::ThreadMilliseconds() / 1000.0; }

// Moves its node around a small circle, as idle animations and walking figures do.
class Drifter : public engine::Component {
public:
    glm::vec3 Centre{0};
    float Phase = 0;

protected:
    void Update() override {
        Phase += 2.0f * float(FrameSeconds);
        GetNode().SetLocalPosition(Centre + glm::vec3(std::cos(Phase), std::sin(Phase), 0) * 12.0f);
    }
};

std::vector<uint8_t> Disc(int size, glm::u8vec4 color) {
    std::vector<uint8_t> pixels(size_t(size * size * 4));
    const float radius = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = x + 0.5f - radius, dy = y + 0.5f - radius;
            const bool inside = dx * dx + dy * dy <= radius * radius;
            uint8_t* pixel = &pixels[size_t((y * size + x) * 4)];
            pixel[0] = color.r, pixel[1] = color.g, pixel[2] = color.b, pixel[3] = inside ? color.a : 0;
        }
    return pixels;
}

struct Scene {
    std::vector<engine::render::Region> Pictures;
    std::vector<engine::ui::Label*> Labels;
};

void Build(engine::World& world, engine::render::Atlas& atlas, Scene& built) {
    for (glm::u8vec4 color :
         {glm::u8vec4(255, 197, 51, 255), glm::u8vec4(95, 211, 95, 255), glm::u8vec4(69, 168, 255, 255),
          glm::u8vec4(255, 90, 95, 255), glm::u8vec4(181, 108, 255, 255), glm::u8vec4(170, 178, 200, 255)})
        built.Pictures.push_back(atlas.Add(48, 48, Disc(48, color)));

    engine::Scene& scene = world.ActiveScene();
    engine::Node& cameraNode = scene.CreateNode("Camera");
    cameraNode.SetLocalPosition({0, 0, -10});
    auto& camera = cameraNode.Add<engine::Camera>();
    camera.SetKind(engine::render::Projection::Orthographic);
    camera.SetOrthographicSize(Screen.y * 0.5f);

    auto anywhere = [] {
        const float x = engine::Random::Range(-500.0f, 500.0f);
        const float y = engine::Random::Range(-900.0f, 900.0f);
        return glm::vec3(x, y, 0);
    };
    for (int i = 0; i < SpriteCount; ++i) {
        engine::Node& node = scene.CreateNode("Sprite");
        auto& sprite = node.Add<engine::SpriteRenderer>();
        sprite.SetSprite(built.Pictures[size_t(i) % built.Pictures.size()]);
        sprite.SetSize({40, 40});
        sprite.SetSortingOrder(i % 4); // a few orders, as a room has floor, furniture, figures and effects
        auto& drifter = node.Add<Drifter>();
        drifter.Centre = anywhere();
        drifter.Phase = engine::Random::Range(0.0f, 6.28f);
    }
    // The labels are UI over the room, as counters and names are.
    engine::Node& canvasNode = scene.CreateNode("Canvas");
    canvasNode.Add<engine::ui::Canvas>();
    canvasNode.Add<engine::ui::CanvasScaler>();
    for (int i = 0; i < LabelCount; ++i) {
        engine::Node& node = canvasNode.AddChild("Label");
        const glm::vec3 at = anywhere();
        engine::ui::RectTransform::Of(node).Place({0.5f, 0.5f}, {at.x, at.y}, {240, 60});
        auto& label = node.Add<engine::ui::Label>();
        label.Style.Size = 36;
        label.SetText(fmt::format("Coins {}", i * 37));
        auto& drifter = node.Add<Drifter>();
        drifter.Centre = at;
        built.Labels.push_back(&label);
    }
}

// CPU milliseconds of each part of a frame.
struct FrameTimes {
    double Update = 0; // texts changed, then the world's frame without drawing
    double Gather = 0; // the renderer collects every shown drawable into its passes
    double Batch = 0;  // each pass sorted and cut into batches of vertices
    double Total() const { return Update + Gather + Batch; }
};

struct FrameCounts {
    int Batches = 0;
    int Quads = 0;
};

FrameTimes FrameWork(engine::World& world, engine::render::SceneRenderer& renderer,
                     engine::render::QuadBatcher& batcher, Scene& built, int frame, FrameCounts& counts) {
    FrameTimes times;
    double mark = ThreadSeconds();
    auto lap = [&](double& into) {
        const double now = ThreadSeconds();
        into = (now - mark) * 1000;
        mark = now;
    };
    for (int i = 0; i < ChangingLabelsPerFrame; ++i) {
        auto* label = built.Labels[size_t(frame * ChangingLabelsPerFrame + i) % built.Labels.size()];
        label->SetText(fmt::format("Coins {}", frame * 7 + i));
    }
    world.Frame(FrameSeconds, false);
    lap(times.Update);
    renderer.Collect(Screen);
    lap(times.Gather);
    counts = {};
    auto batch = [&](const engine::render::Pass& pass) {
        batcher.Prepare(pass);
        counts.Batches += int(batcher.Batches().size());
        counts.Quads += int(pass.Quads().size());
    };
    for (const auto& camera : renderer.Cameras())
        batch(camera.World);
    batch(renderer.Ui());
    lap(times.Batch);
    return times;
}

double Median(std::vector<FrameTimes>& frames, double (*part)(const FrameTimes&)) {
    std::sort(frames.begin(), frames.end(), [&](const auto& a, const auto& b) { return part(a) < part(b); });
    return part(frames[frames.size() / 2]);
}

} // namespace

// room_fill_bench.cpp
bool RoomFillBench();
// map_build_bench.cpp
bool MapBuildBench();
bool BattleFrameBench(platform::Window& window);

constexpr int DefaultGameRuns = 3;

// The sprite frame: the busy scene updated and batched on the CPU, timed, then drawn once to count its draw calls.
bool SpriteFrameBench(platform::Window& window) {
    engine::Random::Seed(1);
    engine::World world;
    auto renderer = std::make_unique<engine::render::SceneRenderer>(window);
    engine::ui::Screen::SetSize(Screen);
    engine::input::EventSystem events;
    events.Attach(world);
    engine::ui::UiSystem ui;
    ui.Attach(world, &events);
    engine::render::Atlas atlas;
    Scene built;
    Build(world, atlas, built);
    engine::render::QuadBatcher batcher;

    std::vector<FrameTimes> frames;
    FrameCounts counts;
    for (int frame = 0; frame < WarmUpFrames + MeasuredFrames; ++frame) {
        const FrameTimes times = FrameWork(world, *renderer, batcher, built, frame, counts);
        if (frame >= WarmUpFrames) frames.push_back(times);
    }
    const double update = Median(frames, [](const FrameTimes& t) { return t.Update; });
    const double gather = Median(frames, [](const FrameTimes& t) { return t.Gather; });
    const double batch = Median(frames, [](const FrameTimes& t) { return t.Batch; });
    const double total = Median(frames, [](const FrameTimes& t) { return t.Total(); });
    const double worst = frames.back().Total();

    // The GPU's own count, when there is GL to draw with; the batches otherwise.
    int drawCalls = counts.Batches;
    const char* source = "batches";
    if (renderer->Render()) {
        drawCalls = renderer->Stats().DrawCalls;
        source = "GL";
    }

    const bool fast = total <= BudgetMilliseconds;
    const bool few = drawCalls <= MaxDrawCalls;
    fmt::print("bench: {} sprites and {} labels ({} quads), medians of {} frames\n", SpriteCount, LabelCount,
               counts.Quads, MeasuredFrames);
    fmt::print("  update {:.3f} ms, gather {:.3f} ms, batch {:.3f} ms\n", update, gather, batch);
    fmt::print("  update and batch: {:.3f} ms CPU a frame (worst {:.3f}), limit {:.1f} ms: {}\n", total, worst,
               BudgetMilliseconds, fast ? "ok" : "OVER");
    fmt::print("  draw calls: {} ({}), limit {}: {}\n", drawCalls, source, MaxDrawCalls, few ? "ok" : "OVER");
    world.Shutdown(false);
    // The battle bench draws on this window with a renderer of its own. Each renderer knows only what it uploaded
    // itself, so this one goes first, handing back the pixels that only its driver held (the text page's).
    renderer.reset();
    return fast && few;
}

// Megabytes held with an empty GL window open and drawn once: what the game's memory is measured beyond.
double EmptyWindowMegabytes() {
    std::string error;
    auto window = platform::Window::Open({.FixedSize = Screen}, error);
    if (!window) return bench::ResidentMegabytes();
    engine::World world;
    engine::render::SceneRenderer renderer(*window);
    if (renderer.Render()) window->Present();
    const double held = bench::ResidentMegabytes();
    world.Shutdown(false);
    return held;
}

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The game holds its memory this way from its start; the empty window it is measured against is held the same.
    platform::Device::ReturnLargeBlocksWhenFreed();
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    int gameRuns = DefaultGameRuns;
    if (argc == 3 && std::string_view(argv[1]) == "--runs")
        gameRuns = std::max(1, std::atoi(argv[2]));
    else if (argc != 1) {
        fmt::print(stderr, "usage: {} [--runs N]\n", argv[0]);
        return 2;
    }
    const bench::GameBenchOutcome game =
        bench::GameBenches({.SoakRuns = gameRuns - 1, .EmptyWindowMegabytes = EmptyWindowMegabytes()});
    if (!game.Played) fmt::print("bench: the game could not be played through: FAILED\n");

    std::string error;
    auto window = platform::Window::Open({.FixedSize = Screen}, error);
    if (!window) {
        fmt::print(stderr, "bench: {}\n", error);
        return 1;
    }
    const bool sprites = bench::HeldAtBestReading("sprites", [&] { return SpriteFrameBench(*window); });
    const bool buildings = bench::HeldAtBestReading("buildings", [] { return bench::BuildingGeneration(); });
    const bool rooms = bench::HeldAtBestReading("room fill", [] { return RoomFillBench(); });
    const bool map = bench::HeldAtBestReading("map build", [] { return MapBuildBench(); });
    const bool battle = bench::HeldAtBestReading("battle", [&] { return BattleFrameBench(*window); });
    return bench::BenchExitCode(sprites && buildings && rooms && map && battle, game);
}
