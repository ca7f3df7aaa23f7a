// A zone's room reward document ("Configs/RoomGenerator/GenRewards/<id>"): how many rewards a room gets by its depth
// from the spawn room, the weighted pool they are drawn from, the experience of a won battle by the HP the squad lost,
// and the experience of a room without enemies.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/json/record.h"

namespace marlow {

struct RoomRewardPoolEntryDto {
    // A reward type name, matched ignoring case.
    std::optional<std::string> rewardType;
    // 0 or less never takes part in a draw.
    float weight = 0;
    // The entry is eligible at depths minDistance..maxDistance, both included.
    int32_t minDistance = 0;
    int32_t maxDistance = 0;
    // Becomes the reward's value.
    float quantity = 1;
    std::optional<std::string> codeReward;
    // Weights of reward levels 1, 2, 3...; null reads as the default [1].
    std::optional<std::vector<float>> weightlevel = std::vector<float>{1};
    RECORD(rewardType, weight, minDistance, maxDistance, quantity, codeReward, weightlevel)

    bool IsEligibleAt(int depth) const { return weight > 0 && minDistance <= depth && depth <= maxDistance; }
};

struct RoomRewardCountBandDto {
    int32_t minDistance = 0;
    int32_t maxDistance = 0;
    // Either order; the smaller is the lower bound, and both are reachable.
    int32_t minCount = 0;
    int32_t maxCount = 0;
    RECORD(minDistance, maxDistance, minCount, maxCount)
};

struct BattleExpHpLossTierDto {
    // Inclusive.
    float minHpLossPercent = 0;
    // Exclusive; 0 or less means no upper bound.
    float maxHpLossPercent = 0;
    int32_t exp = 0;
    RECORD(minHpLossPercent, maxHpLossPercent, exp)
};

struct RoomRewardMergedConfig {
    // Experience of a room without enemies (the map truncates it).
    float rewardExpLoot = 0;
    // Carried with the document; nothing here reads it.
    float loseRunCollectableBrokenChance = 0;
    std::vector<RoomRewardPoolEntryDto> pool;
    std::vector<RoomRewardCountBandDto> countBands;
    std::vector<BattleExpHpLossTierDto> battleExpByHpLoss;
    RECORD(rewardExpLoot, loseRunCollectableBrokenChance, pool, countBands, battleExpByHpLoss)

    // The experience of the first tier that holds the loss, or -1 when none does.
    int GetBattleExpByHpLoss(float hpLossPercent) const;
};

} // namespace marlow
