// A whole run of the campaign's last level, played by the autoplayer on a late player's profile: every frame of the
// run updated and batched as the game draws it, with the memory the game holds then and after more runs. Then the
// same profile launched again to the home screen, every popup opened for the first time, and the profile saved.
#include <fmt/format.h>
#include <malloc.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "app/app.h"
#include "bench_common.h"
#include "engine/render/atlas.h"
#include "engine/render/scene_renderer.h"
#include "frame_meter.h"
#include "game_bench.h"
#include "game_session.h"
#include "platform/resource_store.h"

namespace bench {
namespace {

constexpr double MedianBudgetMilliseconds = 1.0;
constexpr double P99BudgetMilliseconds = 4.0;
constexpr int MaxRunDrawCalls = 80;
constexpr double MinSpeedWithoutDrawing = 100;
constexpr double MemoryBudgetMegabytes = 150;
constexpr double MemoryGrowthBudgetPercent = 5;
// The later runs draw one frame in this many (ten seconds of play).
constexpr int SoakDrawEvery = 600;

const char* Verdict(bool ok) { return ok ? "ok" : "OVER"; }

// What the allocator holds. A software GL allocates through it too: its copies of the textures are among the blocks
// of their own.
struct HeapFigures {
    double InUse = 0, Free = 0, OwnBlocks = 0;
    size_t OwnBlockCount = 0;
};

HeapFigures Heap() {
#ifdef __GLIBC__
    constexpr double Megabyte = 1024 * 1024;
    const struct mallinfo2 heap = mallinfo2();
    return {double(heap.uordblks) / Megabyte, double(heap.fordblks) / Megabyte, double(heap.hblkhd) / Megabyte,
            heap.hblks};
#else
    return {};
#endif
}

void PrintHeap(const char* when, const HeapFigures& heap) {
    fmt::print("  the heap after the {} run: {:.0f} MB in use, {:.0f} MB free inside it, "
               "{:.0f} MB more in {} blocks of their own\n",
               when, heap.InUse, heap.Free, heap.OwnBlocks, heap.OwnBlockCount);
}

} // namespace

// launch_bench.cpp
bool LaunchBenches(const std::filesystem::path& folder);

bool GameBenches(const GameBenchOptions& options) {
    DataFolder folder;
    if (!folder) {
        fmt::print("bench: no temporary folder for the game's profile\n");
        return false;
    }
    std::string error;
    FrameMeter meter;
    bool runFast = false;
    bool memoryOk = false;
    {
        auto game = StartGame(folder.Path(), true, error);
        if (!game || !MakeLateProfile(*game, error)) {
            fmt::print("bench: the game did not start on a late profile: {}\n", error);
            return false;
        }
        game->SetFrameStepper(meter.Stepper());
        if (!Play(*game, "autoplay 1", error)) {
            fmt::print("bench: the run of the last level failed: {}\n", error);
            return false;
        }
        const FrameMeter::Figures run = meter.Summary();
        const double afterRun = ResidentMegabytes() - options.EmptyWindowMegabytes;
        const HeapFigures heapAfterRun = Heap();
        const int pagesAfterRun = engine::render::PictureStore::Main().Pictures().PageCount();
        const bool fast =
            run.Frames > 0 && run.MedianMs <= MedianBudgetMilliseconds && run.P99Ms <= P99BudgetMilliseconds;
        const int drawCalls = std::max(run.MostBatches, run.MostGlDrawCalls);
        const bool few = drawCalls <= MaxRunDrawCalls;
        const bool quick = run.SpeedWithoutDrawing >= MinSpeedWithoutDrawing;
        fmt::print("bench: a whole run of the last level on a late profile, {} frames ({:.0f} s of game time)\n",
                   run.Frames, run.Frames / 60.0);
        fmt::print("  update and batch: median {:.3f} ms, 99th percentile {:.3f} ms, worst {:.3f} ms CPU, limits "
                   "{:.1f} / {:.1f} ms: {}\n",
                   run.MedianMs, run.P99Ms, run.WorstMs, MedianBudgetMilliseconds, P99BudgetMilliseconds,
                   Verdict(fast));
        fmt::print(
            "  draw calls: most {} (batched: median {}, most {}; GL on {} frames drawn: most {}), limit {}: {}\n",
            drawCalls, run.MedianBatches, run.MostBatches, run.GlFramesDrawn, run.MostGlDrawCalls, MaxRunDrawCalls,
            Verdict(few));
        fmt::print("  without drawing: {:.1f}x real time ({:.1f}x with batching), at least {:.0f}x: {}\n",
                   run.SpeedWithoutDrawing, run.SpeedWithBatching, MinSpeedWithoutDrawing, Verdict(quick));

        // More runs of the same level: what they leave behind shows as growth.
        int played = 1;
        // The pictures read to be drawn during those runs, by path: each read makes a picture at a size not made
        // before.
        std::map<std::string, int> madeLater;
        auto read = [](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); };
        if (options.SoakRuns > 0) {
            // Played unmeasured, but drawn now and then as the game draws every frame: the pictures made meanwhile
            // go up to their pages and let their waiting pixels go, as they would on a phone.
            game->SetFrameStepper([frames = 0](marlow::App& played, double seconds) mutable {
                played.Frame(seconds, false);
                if (++frames % SoakDrawEvery == 0) played.Renderer().Render();
            });
            engine::render::PictureStore::Main().SetReader([&madeLater, read](const std::string& path) {
                ++madeLater[path];
                return read(path);
            });
            const bool soaked = Play(*game, fmt::format("autoplay {}", options.SoakRuns), error);
            engine::render::PictureStore::Main().SetReader(read);
            if (!soaked) {
                fmt::print("bench: the runs after the first failed: {}\n", error);
                return false;
            }
            played += options.SoakRuns;
        }
        const double afterRuns = ResidentMegabytes() - options.EmptyWindowMegabytes;
        const double growth = afterRun > 0 ? (afterRuns - afterRun) * 100 / afterRun : 0;
        const bool small = afterRun <= MemoryBudgetMegabytes;
        const bool steady = growth <= MemoryGrowthBudgetPercent;
        memoryOk = small && steady;
        fmt::print("  memory beyond an empty GL window ({:.0f} MB): {:.0f} MB after the run (peak {:.0f} MB), limit "
                   "{:.0f} MB: {}\n",
                   options.EmptyWindowMegabytes, afterRun, PeakResidentMegabytes() - options.EmptyWindowMegabytes,
                   MemoryBudgetMegabytes, Verdict(small));
        fmt::print("  after {} runs: {:.0f} MB, {:+.1f}%, limit {:.0f}%: {}\n", played, afterRuns, growth,
                   MemoryGrowthBudgetPercent, Verdict(steady));
        PrintHeap("first", heapAfterRun);
        if (played > 1) PrintHeap("last", Heap());
        // Once drawn, the pictures' atlas pages live on the GPU alone; a software GL holds them in this process.
        const engine::render::Atlas& pictures = engine::render::PictureStore::Main().Pictures();
        fmt::print("  the pictures' atlas: {} pages of {:.0f} MB after the first run, {} after the last\n",
                   pagesAfterRun, double(pictures.PageSize()) * pictures.PageSize() * 4 / (1024 * 1024),
                   pictures.PageCount());
        std::vector<std::pair<int, std::string>> often;
        for (const auto& [path, count] : madeLater)
            often.emplace_back(count, path);
        std::sort(often.rbegin(), often.rend());
        std::string pictureList;
        for (size_t i = 0; i < often.size() && i < 4; ++i)
            pictureList += fmt::format("{}{} x{}", i ? ", " : "", often[i].second, often[i].first);
        if (!often.empty()) fmt::print("  pictures made anew in the later runs: {}\n", pictureList);
        runFast = fast && few && quick;
    }
    const bool launched = LaunchBenches(folder.Path());
    return runFast && memoryOk && launched;
}

} // namespace bench
