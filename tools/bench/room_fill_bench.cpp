// The room-content budget: rolling the loot, enemies, roles, icons and difficulties of the largest building takes at
// most 5 ms. Prints the figures; false when over the limit.
#include <fmt/format.h>
#include <time.h>

#include <algorithm>
#include <vector>

#include "campaign/model/map_info.h"
#include "foundation/config/config_manager.h"
#include "layoutgen/enemies/pool_gen_enemy_config.h"
#include "layoutgen/model/room_def.h"
#include "layoutgen/rewards/room_reward_config.h"
#include "layoutgen/roles/building_room_content.h"

namespace {

constexpr double RoomFillBudgetMilliseconds = 5.0;
constexpr int RoomFillRuns = 200;
// Larger than any building the campaign hands out: 12 floors of 8 two-cell rooms.
constexpr int Floors = 12;
constexpr int RoomsPerFloor = 8;

double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

struct Building {
    std::vector<marlow::RoomDef> Rooms;
    marlow::LayoutRoomAssignmentResolver::Adjacency Adjacency;
    marlow::RoomDepthById Depth;
};

// Every floor a corridor of doorways, with a stair at both ends and in the middle.
// TODO(layoutgen): roll the largest shipped building with the layout generator instead.
Building MakeBuilding() {
    Building building;
    auto id = [](int floor, int index) { return floor * RoomsPerFloor + index; };
    auto link = [&](int a, int b) {
        building.Adjacency[a].push_back(b);
        building.Adjacency[b].push_back(a);
    };
    for (int floor = 0; floor < Floors; ++floor)
        for (int index = 0; index < RoomsPerFloor; ++index) {
            bool exit = floor == 0 && (index == 0 || index == RoomsPerFloor - 1);
            building.Rooms.push_back({id(floor, index), floor, index * 2, 2, exit});
            if (index > 0) link(id(floor, index - 1), id(floor, index));
            if (floor > 0 && (index == 0 || index == RoomsPerFloor / 2 || index == RoomsPerFloor - 1))
                link(id(floor - 1, index), id(floor, index));
        }
    // Hops from the spawn room, the bottom-left exit.
    std::vector<int> queue{0};
    building.Depth[0] = 0;
    for (size_t head = 0; head < queue.size(); ++head)
        for (int next : building.Adjacency[queue[head]])
            if (building.Depth.emplace(next, building.Depth[queue[head]] + 1).second) queue.push_back(next);
    return building;
}

} // namespace

bool RoomFillBench() {
    marlow::ConfigManager::Instance().ReadLocalConfigs();
    const auto& rewards = marlow::ConfigManager::RoomRewardConfig();
    const auto& enemies = marlow::ConfigManager::PoolGenEnemyConfig();
    auto reward = rewards.find("GenRewards_School");
    auto enemy = enemies.find("GenEnemys_School_10");
    if (reward == rewards.end() || enemy == enemies.end()) {
        fmt::print("bench: the School pools are missing\n");
        return false;
    }
    const Building building = MakeBuilding();
    std::vector<double> runs;
    size_t rolledRooms = 0;
    for (int run = 0; run < RoomFillRuns; ++run) {
        marlow::MapInfo info;
        info.Rescue.Enabled = true;
        info.KeyLockRoom.Enabled = true;
        const double start = CpuSeconds();
        auto content = marlow::BuildingRoomContent::Roll(
            building.Rooms, {}, RoomsPerFloor * 2, Floors, 0, building.Depth, building.Adjacency, nullptr, info,
            reward->second.get(), enemy->second.get(), {"Rifle", "Shotgun", "SMG"}, 1000 + run);
        runs.push_back((CpuSeconds() - start) * 1000);
        rolledRooms += content.RewardsByRoomId.size();
    }
    std::sort(runs.begin(), runs.end());
    const double median = runs[runs.size() / 2];
    const double worst = runs.back();
    const bool fast = worst <= RoomFillBudgetMilliseconds;
    fmt::print("bench: room content of a {}-room building, {} seeds ({} rooms rolled)\n", building.Rooms.size(),
               RoomFillRuns, rolledRooms);
    fmt::print("  median {:.3f} ms, worst {:.3f} ms, limit {:.1f} ms: {}\n", median, worst, RoomFillBudgetMilliseconds,
               fast ? "ok" : "OVER");
    return fast;
}
