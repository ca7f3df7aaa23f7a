/*
 * Answers what a run asks of its map settings: the turn a rescue milestone falls on, the weapons
 * in its pool and the chest it earns. The milestone methods share one sorted copy of the
 * thresholds, made by whichever of them runs first, so the thresholds must be final before that
 * call. The weapon and chest methods keep no state and work from the settings on each call.
 */
#include "campaign/model/map_info.h"

#include <algorithm>
#include <limits>

#include "campaign/model/campaign_config.h"
#include "engine/core/random.h"
#include "run/game_play_manager.h"

namespace marlow {

float LevelWeaponMultiple::Resolve(const std::vector<LevelWeaponMultiple>* list, std::string_view weaponId) {
    if (!list || weaponId.empty()) return 1;
    // The first match ends the search even when its Multiple is unusable: with entries (A, 0) and
    // (A, 2), A resolves to 1, not 2.
    for (const LevelWeaponMultiple& entry : *list)
        if (!entry.WeaponId.empty() && entry.WeaponId == weaponId) return entry.Multiple > 0 ? entry.Multiple : 1;
    return 1;
}

// ---- rescue milestones

const std::vector<int32_t>& MapInfo::SortedRescueThresholds() const {
    // An empty list is cached as well, as an optional holding an empty vector, so callers test for
    // empty before they use back().
    if (!sortedRescueThresholds_) {
        sortedRescueThresholds_ = RequiredTurnsBeforeRescue;
        std::sort(sortedRescueThresholds_->begin(), sortedRescueThresholds_->end());
    }
    return *sortedRescueThresholds_;
}

int MapInfo::GetRescueTurnSpacingAfterConfiguredMilestones() const {
    const std::vector<int32_t>& sorted = SortedRescueThresholds();
    if (sorted.empty()) return 1;
    // Thresholds 5, 12 and 20 give 8; a lone 7 gives 7. Two equal last thresholds give 0, which
    // the next line raises to 1 so that later milestones still move forward.
    const int spacing = sorted.size() == 1 ? sorted.back() : sorted.back() - sorted[sorted.size() - 2];
    return std::max(spacing, 1);
}

bool MapInfo::TryGetRescueMilestoneTurnThreshold(int milestoneIndex, int& turnThreshold) const {
    turnThreshold = 0;
    const std::vector<int32_t>& sorted = SortedRescueThresholds();
    if (sorted.empty() || milestoneIndex < 0) return false;
    const int count = static_cast<int>(sorted.size());
    // With 20, 5 and 12 configured, index 1 gives 12. Index 3 is the first past the end and gives
    // 20 + 8 * (3 - 3 + 1) = 28; index 4 gives 36.
    if (milestoneIndex < count) {
        turnThreshold = sorted[static_cast<size_t>(milestoneIndex)];
    } else {
        // 64 bits: a far milestone index must not wrap the turn around.
        const int64_t turn = static_cast<int64_t>(sorted.back()) +
                             static_cast<int64_t>(GetRescueTurnSpacingAfterConfiguredMilestones()) *
                                 (static_cast<int64_t>(milestoneIndex) - count + 1);
        turnThreshold = static_cast<int>(std::min<int64_t>(turn, std::numeric_limits<int32_t>::max()));
    }
    return true;
}

bool MapInfo::IsRescueTurnThresholdReached(int turnCount, int milestoneIndex, int& currentThreshold) const {
    currentThreshold = 0;
    if (SortedRescueThresholds().empty()) return false;
    TryGetRescueMilestoneTurnThreshold(milestoneIndex, currentThreshold);
    // The threshold turn itself counts: a threshold of 12 is reached on turn 12.
    return turnCount >= currentThreshold;
}

bool MapInfo::TryGetNextRescueMilestone(int currentMilestoneIndex, int& nextOrdinal1Based,
                                        int& nextTurnThreshold) const {
    nextOrdinal1Based = nextTurnThreshold = 0;
    // An index of -1 is valid and asks for the first milestone; anything lower is refused.
    if (SortedRescueThresholds().empty() || currentMilestoneIndex + 1 < 0) return false;
    TryGetRescueMilestoneTurnThreshold(currentMilestoneIndex + 1, nextTurnThreshold);
    // The ordinal counts from 1: after index 1 comes index 2, the third milestone.
    nextOrdinal1Based = currentMilestoneIndex + 2;
    return true;
}

// ---- weapons

std::vector<std::string> MapInfo::ResolveWeaponIds(const std::vector<std::string>& list, int maxCount) {
    std::vector<std::string> result;
    // The cut is made before empty entries are dropped, so A, empty, B, C with a limit of 3 gives
    // A and B; C does not move up.
    const size_t take = std::min(list.size(), static_cast<size_t>(std::max(maxCount, 1)));
    for (size_t i = 0; i < take; ++i)
        if (!list[i].empty()) result.push_back(list[i]);
    return result;
}

std::vector<std::string> MapInfo::GetResolvedLevelWeaponIds() const {
    return ResolveWeaponIds(LevelWeaponIds, ResolvedRunWeaponCountLimit());
}

std::vector<std::string> MapInfo::GetResolvedTutorialWeaponIds() const {
    return ResolveWeaponIds(TutorialWeaponIds, MaxTutorialWeaponCount);
}

std::vector<std::string> MapInfo::ResolveRunWeaponPool(std::string_view zoneId) const {
    std::vector<std::string> level = GetResolvedLevelWeaponIds();
    if (!level.empty()) return level;
    GamePlayManager* run = GamePlayManager::Instance();
    // There may be no active run, so the zone id is tested first and the run only if it exists.
    const bool tutorial =
        zoneId.empty() || CampaignConfig::IsTutorialChapterId(zoneId) || (run && run->IsTutorialRun());
    return tutorial ? GetResolvedTutorialWeaponIds() : std::vector<std::string>{};
}

// ---- chests

std::string MapInfo::GetRandomChestRewardIdFromWeights(const tsl::ordered_map<std::string, int32_t>& weights) {
    int64_t total = 0;
    for (const auto& [id, weight] : weights)
        total += weight;
    // The sum is held in 64 bits so it can be checked before the cast to int; a sum too large for
    // an int gives an empty id.
    if (weights.empty() || total <= 0 || total > std::numeric_limits<int32_t>::max()) return {};
    const int r = engine::Random::Range(0, static_cast<int>(total));
    int64_t running = 0;
    for (const auto& [id, weight] : weights) {
        running += weight;
        // With weights A 1 and B 3, r = 0 gives A and r = 1 to 3 gives B. A weight of 0 never
        // wins, because it does not raise the running sum.
        if (running > r) return id;
    }
    return {};
}

std::string MapInfo::GetRandomOneMilestoneChestRewardId() const {
    return GetRandomChestRewardIdFromWeights(ChestRewardOneMilestone);
}

std::string MapInfo::GetRandomTwoMilestoneChestRewardId() const {
    return GetRandomChestRewardIdFromWeights(ChestRewardTwoMilestone);
}

std::string MapInfo::GetRandomChestRewardId() const {
    return GetRandomChestRewardIdFromWeights(ChestRewardOneMilestone);
}

} // namespace marlow
