// The room-content budget: rolling the loot, enemies, roles, icons and difficulties of the largest generated building
// takes at most 5 ms. Prints the figures; false when over the limit.
#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "bench_common.h"
#include "campaign/model/map_info.h"
#include "foundation/config/config_manager.h"
#include "layoutgen/enemies/pool_gen_enemy_config.h"
#include "layoutgen/rewards/room_reward_config.h"
#include "layoutgen/roles/building_room_content.h"
#include "room_fill_building.h"

namespace {

// Held against the slowest run, not the median.
constexpr double RoomFillBudgetMilliseconds = 5.0;
constexpr int RoomFillRuns = 200;

// In seconds; the caller multiplies the difference by 1000, so the runs are kept in milliseconds.
double CpuSeconds() { return bench::ThreadMilliseconds() / 1000.0; }

} // namespace

// False also when a pool is missing or no building could be generated, so a bench that measured
// nothing does not pass.
bool RoomFillBench() {
    marlow::ConfigManager::Instance().ReadLocalConfigs();
    const auto& rewards = marlow::ConfigManager::RoomRewardConfig();
    const auto& enemies = marlow::ConfigManager::PoolGenEnemyConfig();
    auto reward = rewards.find("GenRewards_School");
    auto enemy = enemies.find("GenEnemys_School_10");
    // Checked before the loop, because both iterators are dereferenced in every timed roll.
    if (reward == rewards.end() || enemy == enemies.end()) {
        fmt::print("bench: the School pools are missing\n");
        return false;
    }
    std::vector<double> runs;
    size_t rooms = 0;
    int failed = 0;
    for (int run = 0; run < RoomFillRuns; ++run) {
        bench::FilledBuilding building;
        // Seeds run from 1 to 200, the same number feeding the building and its content, so a slow
        // run can be traced to its seed. A seed that yields no building is counted and left out of
        // the timings; it does not fail the bench by itself.
        if (!bench::GenerateLargestBuilding(1 + run, building)) {
            ++failed;
            continue;
        }
        marlow::MapInfo info;
        info.Rescue.Enabled = true;
        info.KeyLockRoom.Enabled = true;
        // The clock starts after the building and the map info are ready, so their cost stays out
        // of the figure.
        const double start = CpuSeconds();
        auto content = marlow::BuildingRoomContent::Roll(building.Rooms, building.Connections, building.Width,
                                                         building.Height, building.SpawnRoomId, building.Depth,
                                                         &building.Adjacency, nullptr, info, reward->second.get(),
                                                         enemy->second.get(), {"Rifle", "Shotgun", "SMG"}, 1 + run);
        runs.push_back((CpuSeconds() - start) * 1000);
        rooms = std::max(rooms, content.RewardsByRoomId.size());
    }
    // The median and the worst below need at least one run.
    if (runs.empty()) {
        fmt::print("bench: no building to fill\n");
        return false;
    }
    std::sort(runs.begin(), runs.end());
    // With an even number of runs this is the upper of the two middle ones: of 200, index 100, the
    // 101st smallest.
    const double median = runs[runs.size() / 2];
    const double worst = runs.back();
    // A single run of 5.1 ms fails the bench however low the median; exactly 5.0 ms still passes.
    const bool fast = worst <= RoomFillBudgetMilliseconds;
    fmt::print("bench: room content of the largest generated buildings (up to {} rooms), {} seeds ({} failed)\n", rooms,
               RoomFillRuns, failed);
    fmt::print("  median {:.3f} ms, worst {:.3f} ms, limit {:.1f} ms: {}\n", median, worst, RoomFillBudgetMilliseconds,
               fast ? "ok" : "OVER");
    return fast;
}
