/*
 * Makes the weighted choices behind a room's enemies: the group for a depth, the battle tier and
 * its target loss. Both weighted picks add up the usable weights, scale one draw by the total and
 * walk the candidates in a fixed order, so the order of tiers and groups is part of what a seed
 * produces. A chosen group is then spread into single-unit slots, the form in which
 * ForceEnemyListForDepth returns it.
 */
#include "layoutgen/enemies/room_enemy_generator.h"

#include <algorithm>

#include "foundation/core/seeded_random.h"

namespace marlow {

namespace {
constexpr float DefaultSpawnRate = 0.5f;
} // namespace

// Maps a draw of 0.75 to half the variance upwards, so 20 with variance 2 becomes 21. A negative
// variance counts as 0.
float BattleDifficultyTier::RollHpLossPercent(SeededRandom* rng) const {
    float variance = std::max(0.0f, HpLossVariance);
    float offset = 0;
    if (rng) offset = variance * static_cast<float>(2.0 * rng->NextDouble() - 1.0);
    return std::max(0.0f, HpLossPercent + offset);
}

const BattleDifficultyTier* RoomBattleDifficultyConfig::GetTier(RoomBattleDifficulty difficulty) const {
    const std::optional<BattleDifficultyTier>* tier = nullptr;
    switch (difficulty) {
    case RoomBattleDifficulty::Easy:
        tier = &Easy;
        break;
    case RoomBattleDifficulty::Normal:
        tier = &Normal;
        break;
    case RoomBattleDifficulty::Hard:
        tier = &Hard;
        break;
    default:
        return nullptr;
    }
    return *tier ? &**tier : nullptr;
}

// Negative weights and missing tiers become 0 here, so TotalWeight and Roll work from the same
// numbers.
float RoomBattleDifficultyConfig::WeightOf(RoomBattleDifficulty difficulty) const {
    const BattleDifficultyTier* tier = GetTier(difficulty);
    return tier && tier->Weight > 0 ? tier->Weight : 0.0f;
}

float RoomBattleDifficultyConfig::TotalWeight() const {
    return WeightOf(RoomBattleDifficulty::Easy) + WeightOf(RoomBattleDifficulty::Normal) +
           WeightOf(RoomBattleDifficulty::Hard);
}

RoomBattleDifficulty RoomBattleDifficultyConfig::Roll(SeededRandom* rng) const {
    float total = TotalWeight();
    if (!rng || total <= 0) return RoomBattleDifficulty::None;
    // With weights 1, 2 and 1 a draw of 0.5 gives r = 2; taking off Easy leaves 1, which is less
    // than Normal's 2, so Normal is chosen.
    float r = static_cast<float>(rng->NextDouble() * static_cast<double>(total));
    float x = r - WeightOf(RoomBattleDifficulty::Easy);
    if (x < 0) return RoomBattleDifficulty::Easy;
    if (x - WeightOf(RoomBattleDifficulty::Normal) < 0) return RoomBattleDifficulty::Normal;
    // Rounding to float can make r equal the total. Testing the weights from the last tier back
    // keeps a tier of weight 0 from being returned then.
    if (WeightOf(RoomBattleDifficulty::Hard) > 0) return RoomBattleDifficulty::Hard;
    if (WeightOf(RoomBattleDifficulty::Normal) > 0) return RoomBattleDifficulty::Normal;
    return RoomBattleDifficulty::Easy;
}

float PoolGenEnemyConfig::GetSpawnRateForDepth(int depth) const {
    if (RateSpawnEnemy.empty()) return DefaultSpawnRate;
    // Must come before the cast below, which would turn a negative depth into a huge index and
    // pick the last element.
    if (depth < 0) return RateSpawnEnemy.front();
    if (static_cast<size_t>(depth) >= RateSpawnEnemy.size()) return RateSpawnEnemy.back();
    return RateSpawnEnemy[static_cast<size_t>(depth)];
}

// A named entry with a number below 1 still gives one slot, and an empty entry gives one whatever
// its number: {A, 2}, {empty, 3}, {B, 0} become A, A, empty, B.
std::vector<EnemyInfo> EnemyFormationLayout::ExpandToFormationSlots(const std::vector<EnemyInfo>& listEnemy) {
    std::vector<EnemyInfo> slots;
    for (const EnemyInfo& entry : listEnemy) {
        if (IsEmptySlot(&entry)) {
            slots.push_back(EnemyInfo{"", 1});
            continue;
        }
        for (int i = 0; i < std::max(1, entry.number); ++i)
            slots.push_back(EnemyInfo{entry.nameID, 1});
    }
    return slots;
}

const GenEnemyInfo* RoomEnemyGenerator::RollOneGenEntry(const PoolGenEnemyConfig& config, int depth,
                                                        SeededRandom& rng) {
    float total = 0;
    for (const auto& group : config.listGenEnemy)
        if (group.weight > 0 && group.HoldsDepth(depth)) total += group.weight;
    if (total <= 0) return nullptr;
    float r = static_cast<float>(rng.NextDouble() * static_cast<double>(total));
    for (const auto& group : config.listGenEnemy) {
        if (group.weight <= 0 || !group.HoldsDepth(depth)) continue;
        // With weights 1 and 3 a draw of 0.5 gives r = 2, which falls to 1 and then to -2,
        // choosing the second group. The returned pointer refers into config.
        r -= group.weight;
        if (r <= 0) return &group;
    }
    return nullptr;
}

std::vector<EnemyInfo> RoomEnemyGenerator::ForceEnemyListForDepth(const PoolGenEnemyConfig* config, int depth,
                                                                  SeededRandom* rng) {
    if (!config || !rng) return {};
    const GenEnemyInfo* chosen = RollOneGenEntry(*config, depth, *rng);
    // The fallback ignores weights, so a group of weight 0 can still be used here, though
    // RollOneGenEntry skips it.
    if (!chosen) {
        auto first = std::find_if(config->listGenEnemy.begin(), config->listGenEnemy.end(),
                                  [&](const GenEnemyInfo& group) { return group.HoldsDepth(depth); });
        if (first != config->listGenEnemy.end()) chosen = &*first;
    }
    return chosen ? EnemyFormationLayout::ExpandToFormationSlots(chosen->listEnemy) : std::vector<EnemyInfo>{};
}

} // namespace marlow
