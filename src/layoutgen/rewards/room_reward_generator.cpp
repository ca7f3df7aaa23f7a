/*
 * Turns a zone's reward document into concrete rewards, taking a room's depth as input. A full
 * room roll draws a count from the band for that depth, scales it, then makes that many weighted
 * draws from the pool entries eligible there, and each drawn entry is converted into a reward.
 * Conversion can fail on an unreadable type, so the roll paths fall back to the first entry that
 * does convert. The count and the entry draws advance the caller's generator in a fixed sequence,
 * so reordering them changes the results for a given seed. The remaining functions convert one
 * chosen pool entry without a draw, or add to and replace a room's list in the caller's map.
 */
#include "layoutgen/rewards/room_reward_generator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/core/random_helper.h"
#include "foundation/core/seeded_random.h"

namespace marlow {

namespace {

// A multiplier this close to 1 leaves a count as it is.
constexpr double MultiplierTolerance = 0.0001;

bool IsPickableType(const std::optional<std::string>& rewardType) {
    return rewardType && engine::detail::EqualsIgnoringCase(*rewardType, "Pickable");
}

} // namespace

// Tiers are tested in document order, so the first match wins where they overlap. With tiers 0 to
// 10 and 10 to 0, a loss of 10 fails the first tier's exclusive top and lands in the second, which
// is open-ended.
int RoomRewardMergedConfig::GetBattleExpByHpLoss(float hpLossPercent) const {
    for (const auto& tier : battleExpByHpLoss) {
        if (hpLossPercent < tier.minHpLossPercent) continue;
        if (tier.maxHpLossPercent > 0 && hpLossPercent >= tier.maxHpLossPercent) continue;
        return tier.exp;
    }
    return -1;
}

// The deepest maxDistance among the bands, but at least 1. The depth-based rolls move here when no
// pool entry is eligible at the room's own depth.
int RoomRewardGenerator::GetFallbackDistanceWhenUnreachableFromExit(const RoomRewardMergedConfig& config) {
    int fallback = 1;
    for (const auto& band : config.countBands)
        fallback = std::max(fallback, band.maxDistance);
    return fallback;
}

// Returns a pointer into config.countBands, valid only while that vector stays unchanged; null
// when there are no bands.
const RoomRewardCountBandDto* RoomRewardGenerator::NearestCountBand(const RoomRewardMergedConfig& config, int depth) {
    for (const auto& band : config.countBands)
        if (band.minDistance <= depth && depth <= band.maxDistance) return &band;
    const RoomRewardCountBandDto* nearest = nullptr;
    int64_t nearestGap = 0;
    for (const auto& band : config.countBands) {
        // Widened to 64 bits so that extreme distances in the document cannot overflow the
        // subtraction.
        int64_t gap = depth < band.minDistance ? int64_t{band.minDistance} - depth : int64_t{depth} - band.maxDistance;
        // The strict comparison keeps the earlier band on a tie: with bands 0 to 2 and 4 to 6,
        // depth 3 has a gap of 1 to both and takes the first.
        if (!nearest || gap < nearestGap) {
            nearest = &band;
            nearestGap = gap;
        }
    }
    return nearest;
}

int RoomRewardGenerator::ApplyCountMultiplier(int count, float multiplier) {
    if (count < 1 || multiplier <= 0 || std::abs(static_cast<double>(multiplier) - 1.0) <= MultiplierTolerance)
        return count;
    // Rounds up, so 3 rewards at 1.5 become 5. The tolerance absorbs float error: 10 times 1.1f is
    // slightly above 11 and would otherwise round up to 12.
    double scaled = std::ceil(static_cast<double>(count) * static_cast<double>(multiplier) - MultiplierTolerance);
    // A document's multiplier cannot push a room past what a count can hold.
    return static_cast<int>(std::min(scaled, 1'000'000.0));
}

int RoomRewardGenerator::GetRollCount(const RoomRewardMergedConfig& config, int depth, SeededRandom& rng) {
    const RoomRewardCountBandDto* band = NearestCountBand(config, depth);
    // Without bands the room gets no rolls, and the generator is not advanced.
    if (!band) return 0;
    int low = std::min(band->minCount, band->maxCount);
    int high = std::max(band->minCount, band->maxCount);
    // Both bounds reachable; a band at the largest count keeps its top inside the range.
    return rng.Next(low, high == INT32_MAX ? high : high + 1);
}

bool RoomRewardGenerator::TryGetTotalEligibleWeight(const RoomRewardMergedConfig& config, int depth, double& total) {
    total = 0;
    for (const auto& entry : config.pool)
        if (entry.IsEligibleAt(depth)) total += static_cast<double>(entry.weight);
    // Eligible entries have a positive weight, so false means that no entry is eligible at this
    // depth.
    return total > 0;
}

// Empty when the type is missing or does not parse, so a caller has to expect a drawn entry to
// yield nothing.
std::optional<RewardData> RoomRewardGenerator::RewardDataFromPoolEntry(const RoomRewardPoolEntryDto& entry) {
    if (!entry.rewardType) return std::nullopt;
    auto type = engine::ParseEnum<RewardType>(*entry.rewardType);
    if (!type) return std::nullopt;
    RewardData reward;
    reward.RewardType = *type;
    reward.CodeReward = entry.codeReward.value_or("");
    reward.Rarity = Rarity::None;
    reward.RewardValue = entry.quantity;
    // A null level list counts as the default [1]: every reward at level 1.
    static const std::vector<float> DefaultLevelWeights{1};
    const std::vector<float>& levelWeights = entry.weightlevel ? *entry.weightlevel : DefaultLevelWeights;
    // The index counts from 0 and levels from 1, so the first weight belongs to level 1.
    reward.Level = 1 + RandomHelper::GetRandomIndexInList(levelWeights);
    return reward;
}

// Takes pool order instead of chance: weights matter only for eligibility, and entries that do not
// convert are skipped.
std::optional<RewardData> RoomRewardGenerator::RollFirstEligiblePoolEntry(const RoomRewardMergedConfig& config,
                                                                          int depth) {
    for (const auto& entry : config.pool) {
        if (!entry.IsEligibleAt(depth)) continue;
        if (auto reward = RewardDataFromPoolEntry(entry)) return reward;
    }
    return std::nullopt;
}

std::optional<RewardData> RoomRewardGenerator::RollOnePoolEntry(const RoomRewardMergedConfig& config, int depth,
                                                                SeededRandom& rng) {
    double total = 0;
    if (!TryGetTotalEligibleWeight(config, depth, total)) return std::nullopt;
    // A point on the line of summed weights; the loop walks it entry by entry. With weights 1 and
    // 3 and a draw of 0.5, r starts at 2, drops to 1 after the first entry and to -2 at the
    // second, which is picked.
    double r = total * rng.NextDouble();
    for (const auto& entry : config.pool) {
        if (!entry.IsEligibleAt(depth)) continue;
        r -= static_cast<double>(entry.weight);
        // The picked entry ends the draw even when it does not convert; the result is then empty.
        if (r <= 0) return RewardDataFromPoolEntry(entry);
    }
    // Reached only when rounding leaves r slightly above 0 after the last entry.
    return RollFirstEligiblePoolEntry(config, depth);
}

// A null depth lifts the distance limits, and an empty codeFilter accepts every code. The filter
// sees only entries that passed the other tests.
std::optional<RewardData> RoomRewardGenerator::RollOneFilteredPickable(const RoomRewardMergedConfig& config,
                                                                       std::optional<int> depth, SeededRandom& rng,
                                                                       const CodeFilter& codeFilter) {
    std::vector<const RoomRewardPoolEntryDto*> candidates;
    double total = 0;
    for (const auto& entry : config.pool) {
        if (entry.weight <= 0 || !entry.codeReward || entry.codeReward->empty() || !IsPickableType(entry.rewardType))
            continue;
        if (depth && (*depth < entry.minDistance || *depth > entry.maxDistance)) continue;
        if (codeFilter && !codeFilter(*entry.codeReward)) continue;
        candidates.push_back(&entry);
        total += static_cast<double>(entry.weight);
    }
    if (candidates.empty()) return std::nullopt;
    double r = total * rng.NextDouble();
    for (const auto* entry : candidates) {
        r -= static_cast<double>(entry->weight);
        if (r <= 0) return RewardDataFromPoolEntry(*entry);
    }
    // Rounding can leave a remainder above 0, which goes to the last candidate.
    return RewardDataFromPoolEntry(*candidates.back());
}

std::vector<RewardData> RoomRewardGenerator::RollRoomAtDepth(const RoomRewardMergedConfig& config, int depth,
                                                             SeededRandom& rng, float countMultiplier) {
    std::vector<RewardData> rewards;
    int count = ApplyCountMultiplier(GetRollCount(config, depth, rng), countMultiplier);
    for (int i = 0; i < count; ++i)
        if (auto reward = RollOnePoolEntry(config, depth, rng)) rewards.push_back(std::move(*reward));
    double total = 0;
    // Rolls that fail to convert are dropped, so the list can be shorter than count. When all of
    // them failed, one more draw and then the first convertible entry try to keep the room from
    // ending up empty.
    if (count > 0 && rewards.empty() && TryGetTotalEligibleWeight(config, depth, total)) {
        auto reward = RollOnePoolEntry(config, depth, rng);
        if (!reward) reward = RollFirstEligiblePoolEntry(config, depth);
        if (reward) rewards.push_back(std::move(*reward));
    }
    return rewards;
}

std::vector<RewardData> RoomRewardGenerator::RollRewardsForRoomDepth(int roomDepth, bool /*isExitRoom*/,
                                                                     const RoomRewardMergedConfig* config,
                                                                     SeededRandom* rng, float countMultiplier) {
    if (!config || !rng) return {};
    int depth = std::max(0, roomDepth);
    double total = 0;
    // The replacement depth drives both the count and the pool draw. With entries for depths 1 to
    // 5 and bands ending at 5, a room at depth 9 is rolled as if at depth 5.
    if (!TryGetTotalEligibleWeight(*config, depth, total) && !config->countBands.empty())
        depth = GetFallbackDistanceWhenUnreachableFromExit(*config);
    return RollRoomAtDepth(*config, depth, *rng, countMultiplier);
}

std::optional<RewardData> RoomRewardGenerator::RollOneRewardForRoomDepth(int roomDepth, bool /*isExitRoom*/,
                                                                         const RoomRewardMergedConfig* config,
                                                                         SeededRandom* rng) {
    if (!config || !rng) return std::nullopt;
    int depth = std::max(0, roomDepth);
    double total = 0;
    if (!TryGetTotalEligibleWeight(*config, depth, total) && !config->countBands.empty())
        depth = GetFallbackDistanceWhenUnreachableFromExit(*config);
    if (auto reward = RollOnePoolEntry(*config, depth, *rng)) return reward;
    // Covers a draw that landed on an entry which does not convert.
    return RollFirstEligiblePoolEntry(*config, depth);
}

std::optional<RewardData> RoomRewardGenerator::RollOnePickableForRoomDepth(int roomDepth,
                                                                           const RoomRewardMergedConfig* config,
                                                                           SeededRandom* rng,
                                                                           const CodeFilter& codeFilter) {
    if (!config || !rng) return std::nullopt;
    if (auto reward = RollOneFilteredPickable(*config, std::max(0, roomDepth), *rng, codeFilter)) return reward;
    // The second pass ignores depth but still applies the filter, so a pickable meant for other
    // depths is preferred to none.
    return RollOneFilteredPickable(*config, std::nullopt, *rng, codeFilter);
}

std::vector<RewardData> RoomRewardGenerator::RollFixedPoolEntryRewards(const RoomRewardMergedConfig* config,
                                                                       int poolEntryIndex, SeededRandom* rng) {
    if (!config || !rng || poolEntryIndex < 0 || static_cast<size_t>(poolEntryIndex) >= config->pool.size()) return {};
    const auto& entry = config->pool[static_cast<size_t>(poolEntryIndex)];
    // A weight of 0 or less disables an entry even when it is addressed by index; its distance
    // limits are not checked here.
    if (entry.weight <= 0) return {};
    auto reward = RewardDataFromPoolEntry(entry);
    if (!reward) return {};
    return {std::move(*reward)};
}

void RoomRewardGenerator::AppendFixedPoolEntryReward(RoomRewardsById* rewardsByRoomId, int roomId,
                                                     const RoomRewardMergedConfig* config, int poolEntryIndex,
                                                     SeededRandom* rng) {
    AppendFixedRewards(rewardsByRoomId, roomId, RollFixedPoolEntryRewards(config, poolEntryIndex, rng));
}

void RoomRewardGenerator::AppendFixedRewards(RoomRewardsById* rewardsByRoomId, int roomId,
                                             const std::vector<RewardData>& fixedRewards) {
    // Returning before the lookup matters, because operator[] would create an empty list for the
    // room.
    if (!rewardsByRoomId || fixedRewards.empty()) return;
    auto& list = (*rewardsByRoomId)[roomId];
    list.insert(list.end(), fixedRewards.begin(), fixedRewards.end());
}

// Replaces whatever the room had. Unlike appending, a null or empty list still leaves the room
// with an entry in the map, holding no rewards.
void RoomRewardGenerator::SetFixedRewards(RoomRewardsById* rewardsByRoomId, int roomId,
                                          const std::vector<RewardData>* fixedRewards) {
    if (!rewardsByRoomId) return;
    (*rewardsByRoomId)[roomId] = fixedRewards ? *fixedRewards : std::vector<RewardData>{};
}

} // namespace marlow
