/*
 * Generates one building for each seed from 1 to 200, timing each in CPU time, and passes only
 * when the slowest is within the limit and no seed failed; the median is printed but not judged.
 */
#include "building_bench.h"

#include "bench_common.h"

#include <fmt/format.h>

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
        // A failed attempt is timed too, so there is one time per seed and the vector is not empty
        // when it is indexed below.
        if (!marlow::RoomLayoutGenerator::TryGenerate(p, layout, errors)) ++failed;
        times.push_back(ThreadMilliseconds() - start);
    }
    std::sort(times.begin(), times.end());
    // With 200 sorted times this is index 100, the upper of the two middle readings and not their
    // mean.
    const double median = times[times.size() / 2];
    const double worst = times.back();
    const bool fast = worst <= BudgetMilliseconds && failed == 0;
    fmt::print("bench: {}x{} buildings, {} seeds ({} failed)\n", LargestWidth, LargestHeight, Seeds, failed);
    fmt::print("  generation: median {:.3f} ms, worst {:.3f} ms CPU, limit {:.1f} ms: {}\n", median, worst,
               BudgetMilliseconds, fast ? "ok" : "OVER");
    return fast;
}

} // namespace bench
