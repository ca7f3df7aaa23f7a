#include "building_bench.h"

#include <fmt/format.h>
#include <time.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "layoutgen/generator/room_layout_generator.h"
#include "layoutgen/generator/room_layout_generator_params.h"
#include "layoutgen/model/building_layout.h"

namespace bench {

namespace {

constexpr double BudgetMilliseconds = 5.0;
constexpr int Seeds = 200;
// At least as large as any building a level asks for, with the game configuration's exits and room spans.
// TODO(campaign): take the size and shape of the largest shipped level from the campaign document.
constexpr int LargestWidth = 10;
constexpr int LargestHeight = 12;

double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) * 1e-6;
}

} // namespace

bool BuildingGeneration() {
    std::vector<double> times;
    int failed = 0;
    for (int seed = 1; seed <= Seeds; ++seed) {
        marlow::RoomLayoutGeneratorParams p(LargestWidth, LargestHeight, 1.0f, 2, seed, 8, 5, 1);
        p.MinExitRoomGraphDistance = 3;
        std::shared_ptr<marlow::BuildingLayout> layout;
        std::vector<std::string> errors;
        const double start = ThreadMilliseconds();
        if (!marlow::RoomLayoutGenerator::TryGenerate(p, layout, errors)) ++failed;
        times.push_back(ThreadMilliseconds() - start);
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    const double worst = times.back();
    const bool fast = worst <= BudgetMilliseconds && failed == 0;
    fmt::print("bench: {}x{} buildings, {} seeds ({} failed)\n", LargestWidth, LargestHeight, Seeds, failed);
    fmt::print("  generation: median {:.3f} ms, worst {:.3f} ms CPU, limit {:.1f} ms: {}\n", median, worst,
               BudgetMilliseconds, fast ? "ok" : "OVER");
    return fast;
}

} // namespace bench
