// Rolls the loot of a building's rooms from the zone's reward document and each room's depth from the spawn room.
// Every seeded draw is made on the SeededRandom the caller passes, so the same seed gives the same rooms; the one
// exception is a reward's level, which the shared weighted pick draws.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "items/reward_data.h"
#include "layoutgen/rewards/room_reward_config.h"

namespace marlow {

class SeededRandom;
struct BuildingLayoutRoomGameplayConfig;
struct RoomDef;
struct CellConnection;

using RoomDepthById = std::map<int32_t, int32_t>;
using RoomRewardsById = std::map<int32_t, std::vector<RewardData>>;

class RoomRewardGenerator {
public:
    using CodeFilter = std::function<bool(std::string_view code)>;

    // Every room of the list gets an entry (possibly empty). Without a depth map one is built from the rooms and
    // links, with the spawn room taken from the gameplay configuration.
    static RoomRewardsById RollRewards(const std::vector<RoomDef>& rooms,
                                       const std::vector<CellConnection>& connections, int width, int height,
                                       const RoomRewardMergedConfig* config, SeededRandom* rng,
                                       const RoomDepthById* roomDepthByRoomId,
                                       const BuildingLayoutRoomGameplayConfig* gameplay, float countMultiplier);
    // Rolls the whole building again and replaces only the rescue rooms' lists.
    static void OverwriteRescueRoomRewards(RoomRewardsById* rewardsByRoomId, const std::vector<int>* rescueRoomIds,
                                           const std::vector<RoomDef>& rooms,
                                           const std::vector<CellConnection>& connections, int width, int height,
                                           const RoomRewardMergedConfig* rewardConfig, float countMultiplier,
                                           SeededRandom* rng, const RoomDepthById* roomDepthByRoomId,
                                           const BuildingLayoutRoomGameplayConfig* gameplay);
    static std::vector<RewardData> RollRewardsForRoomDepth(int roomDepth, bool isExitRoom,
                                                           const RoomRewardMergedConfig* config, SeededRandom* rng,
                                                           float countMultiplier);
    static std::optional<RewardData> RollOneRewardForRoomDepth(int roomDepth, bool isExitRoom,
                                                               const RoomRewardMergedConfig* config, SeededRandom* rng);
    static std::optional<RewardData> RollOnePickableForRoomDepth(int roomDepth, const RoomRewardMergedConfig* config,
                                                                 SeededRandom* rng, const CodeFilter& codeFilter = {});
    // The entry's reward alone (its level still drawn); no seeded draw is made.
    static std::vector<RewardData> RollFixedPoolEntryRewards(const RoomRewardMergedConfig* config, int poolEntryIndex,
                                                             SeededRandom* rng);
    static void AppendFixedPoolEntryReward(RoomRewardsById* rewardsByRoomId, int roomId,
                                           const RoomRewardMergedConfig* config, int poolEntryIndex, SeededRandom* rng);
    static void AppendFixedRewards(RoomRewardsById* rewardsByRoomId, int roomId,
                                   const std::vector<RewardData>& fixedRewards);
    static void SetFixedRewards(RoomRewardsById* rewardsByRoomId, int roomId,
                                const std::vector<RewardData>* fixedRewards);
    static std::vector<RewardData> CloneRewardList(const std::vector<RewardData>& rewards) { return rewards; }
    static RewardData CloneReward(const RewardData& reward) { return reward; }

    // The steps the operations above are made of.
    // The largest maxDistance of the bands, at least 1.
    static int GetFallbackDistanceWhenUnreachableFromExit(const RoomRewardMergedConfig& config);
    // The first band that holds the depth, else the nearest (the earliest on a tie); null without bands.
    static const RoomRewardCountBandDto* NearestCountBand(const RoomRewardMergedConfig& config, int depth);
    static int ApplyCountMultiplier(int count, float multiplier);
    // One draw when any band exists.
    static int GetRollCount(const RoomRewardMergedConfig& config, int depth, SeededRandom& rng);
    static bool TryGetTotalEligibleWeight(const RoomRewardMergedConfig& config, int depth, double& total);
    static std::optional<RewardData> RewardDataFromPoolEntry(const RoomRewardPoolEntryDto& entry);
    static std::optional<RewardData> RollFirstEligiblePoolEntry(const RoomRewardMergedConfig& config, int depth);
    static std::optional<RewardData> RollOnePoolEntry(const RoomRewardMergedConfig& config, int depth,
                                                      SeededRandom& rng);
    // Pickables with a code, by weight; no depth limit when `depth` is empty.
    static std::optional<RewardData> RollOneFilteredPickable(const RoomRewardMergedConfig& config,
                                                             std::optional<int> depth, SeededRandom& rng,
                                                             const CodeFilter& codeFilter);

private:
    static std::vector<RewardData> RollRoomAtDepth(const RoomRewardMergedConfig& config, int depth, SeededRandom& rng,
                                                   float countMultiplier);
};

} // namespace marlow
