// A zone's enemy pool document ("Configs/RoomGenerator/GenEnemys/<id>"): the chance that a room holds enemies by its
// depth from the spawn room, the weighted enemy groups by depth, and an optional table of battle difficulties.
#pragma once

#include <optional>
#include <vector>

#include "engine/json/record.h"
#include "layoutgen/gameplay/enemy_info.h"

namespace marlow {

class SeededRandom;

struct GenEnemyInfo {
    float weight = 0;
    // The group may stand at depths minDistance..maxDistance, both included.
    int32_t minDistance = 0;
    int32_t maxDistance = 0;
    std::vector<EnemyInfo> listEnemy;
    RECORD(weight, minDistance, maxDistance, listEnemy)

    bool HoldsDepth(int depth) const { return minDistance <= depth && depth <= maxDistance; }
};

enum class RoomBattleDifficulty : int32_t { None = 0, Easy = 1, Normal = 2, Hard = 3 };
ENUM_NAMES(RoomBattleDifficulty, None, Easy, Normal, Hard)

struct BattleDifficultyTier {
    // 0 or less: never chosen.
    float Weight = 0;
    // Target share of the squad's maximum HP lost in the battle, in percent.
    float HpLossPercent = 0;
    // The target varies by up to this much either way.
    float HpLossVariance = 2;
    RECORD(Weight, HpLossPercent, HpLossVariance)

    // HpLossPercent moved by up to the variance either way, never below 0; one draw, none without a generator.
    float RollHpLossPercent(SeededRandom* rng) const;
};

struct RoomBattleDifficultyConfig {
    // A missing tier counts as weight 0.
    std::optional<BattleDifficultyTier> Easy = BattleDifficultyTier{0, 10, 2};
    std::optional<BattleDifficultyTier> Normal = BattleDifficultyTier{0, 20, 2};
    std::optional<BattleDifficultyTier> Hard = BattleDifficultyTier{0, 30, 2};
    RECORD(Easy, Normal, Hard)

    const BattleDifficultyTier* GetTier(RoomBattleDifficulty difficulty) const;
    float WeightOf(RoomBattleDifficulty difficulty) const;
    // The sum of the weights above 0.
    float TotalWeight() const;
    bool IsEnabled() const { return TotalWeight() > 0; }
    // None without a generator or weight; one draw otherwise.
    RoomBattleDifficulty Roll(SeededRandom* rng) const;
};

struct PoolGenEnemyConfig {
    // Element i is the chance that a room at depth i holds enemies; later depths use the last element, negative
    // depths the first; empty means 0.5 everywhere.
    std::vector<float> RateSpawnEnemy;
    std::vector<GenEnemyInfo> listGenEnemy;
    std::optional<RoomBattleDifficultyConfig> BattleDifficulty;
    RECORD(RateSpawnEnemy, listGenEnemy, BattleDifficulty)

    float GetSpawnRateForDepth(int depth) const;
};

} // namespace marlow
