// The whole-building rolls of RoomRewardGenerator.
#include <algorithm>

#include "layoutgen/graph/room_graph_depth_from_spawn.h"
#include "layoutgen/model/room_def.h"
#include "layoutgen/rewards/room_reward_generator.h"

namespace marlow {

// Without a configuration or a generator the map comes back with no entries at all, not with an
// empty list per room. Otherwise the rooms share one generator in list order, so reordering the
// list changes which draws a room gets.
RoomRewardsById RoomRewardGenerator::RollRewards(const std::vector<RoomDef>& rooms,
                                                 const std::vector<CellConnection>& connections, int width, int height,
                                                 const RoomRewardMergedConfig* config, SeededRandom* rng,
                                                 const RoomDepthById* roomDepthByRoomId,
                                                 const BuildingLayoutRoomGameplayConfig* gameplay,
                                                 float countMultiplier) {
    RoomRewardsById rewards;
    if (!config || !rng) return rewards;
    RoomDepthById built;
    if (!roomDepthByRoomId) {
        built = RoomGraphDepthFromSpawn::BuildDepthByRoomIdOrEmpty(&rooms, &connections, width, height, gameplay,
                                                                   nullptr, 0);
        // The pointer now aims at the local map, which is declared outside this block so that it
        // lives through the loop below.
        roomDepthByRoomId = &built;
    }
    const int fallback = GetFallbackDistanceWhenUnreachableFromExit(*config);
    for (const RoomDef& room : rooms) {
        auto found = roomDepthByRoomId->find(room.Id);
        // A room missing from the depth map rolls at the fallback: with bands whose maxDistance is
        // 4 and 6, it rolls as if at depth 6.
        const int depth = found != roomDepthByRoomId->end() ? found->second : fallback;
        rewards[room.Id] = RollRoomAtDepth(*config, depth, *rng, countMultiplier);
    }
    return rewards;
}

void RoomRewardGenerator::OverwriteRescueRoomRewards(
    RoomRewardsById* rewardsByRoomId, const std::vector<int>* rescueRoomIds, const std::vector<RoomDef>& rooms,
    const std::vector<CellConnection>& connections, int width, int height, const RoomRewardMergedConfig* rewardConfig,
    float countMultiplier, SeededRandom* rng, const RoomDepthById* roomDepthByRoomId,
    const BuildingLayoutRoomGameplayConfig* gameplay) {
    // On these early exits the caller's map stays as it was and the generator is not advanced.
    if (!rewardsByRoomId || !rescueRoomIds || rescueRoomIds->empty() || !rng || !rewardConfig) return;
    // The whole building is rolled so that a rescue room's loot does not depend on which rooms are rescue rooms.
    RoomRewardsById fresh =
        RollRewards(rooms, connections, width, height, rewardConfig, rng, roomDepthByRoomId, gameplay, countMultiplier);
    for (int id : *rescueRoomIds) {
        // An id that matches no room of the list ends up with an empty list, so whatever the
        // caller's map held for it is dropped.
        auto found = fresh.find(id);
        (*rewardsByRoomId)[id] = found != fresh.end() ? found->second : std::vector<RewardData>{};
    }
}

} // namespace marlow
