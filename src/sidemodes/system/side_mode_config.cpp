/*
 * Looks up stage tuning and works out which stage a player's progress leads to. The catalogue
 * entry caches its contiguous stage count on the first StageCount call or in NormalizeAfterLoad,
 * and GetStage and GetIgnoredStageKeys both go by that cached number, so a later edit of Stages
 * stays unnoticed until NormalizeAfterLoad runs again. The calculator functions keep no state and
 * take the count and the loop flag from their caller.
 */
#include "sidemodes/system/side_mode_config.h"

#include <algorithm>
#include <charconv>

namespace marlow {

float SideModeStageConfig::GetParam(std::string_view key, float defaultValue) const {
    if (key.empty()) return defaultValue;
    auto found = Params.find(std::string(key));
    return found == Params.end() ? defaultValue : found->second;
}

int SideModeConfig::StageCount() const {
    if (stageCount_ < 0) stageCount_ = CountContiguousStages();
    return stageCount_;
}

int SideModeConfig::CountContiguousStages() const {
    int count = 0;
    while (Stages.contains(std::to_string(count + 1)))
        ++count;
    return count;
}

const SideModeStageConfig* SideModeConfig::GetStage(int stage) const {
    const int n = StageCount();
    stage = SideModeStageCalculator::GetSourceStage(stage, n, LoopStages);
    if (stage <= 0 || stage > n) return nullptr;
    auto found = Stages.find(std::to_string(stage));
    return found == Stages.end() ? nullptr : found->second.get();
}

std::vector<std::string> SideModeConfig::GetIgnoredStageKeys() const {
    const int n = StageCount();
    std::vector<std::string> ignored;
    for (const auto& [key, stage] : Stages) {
        int number = 0;
        const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), number);
        // Converting back to text rejects a key such as "01": it parses as 1, but GetStage only
        // ever asks for "1".
        const bool whole = error == std::errc() && end == key.data() + key.size() && std::to_string(number) == key;
        if (!whole || number < 1 || number > n) ignored.push_back(key);
    }
    return ignored;
}

void SideModeConfig::NormalizeAfterLoad() {
    TicketCost = std::max(TicketCost, 0);
    std::erase_if(RewardPreviews, [](const RewardData& reward) { return !reward.HasRewardIdentity(); });
    // The map's iterator gives const access through it->second, so the replacement has to go
    // through it.value().
    for (auto it = Stages.begin(); it != Stages.end(); ++it)
        if (!it->second) it.value() = std::make_shared<SideModeStageConfig>();
    stageCount_ = CountContiguousStages();
}

int SideModeStageCalculator::GetStartStage(int highestStageCleared, int stageCount, bool loop) {
    if (stageCount < 1) return 0;
    const int next = std::max(highestStageCleared + 1, 1);
    return loop ? next : std::min(next, stageCount);
}

bool SideModeStageCalculator::IsAllCleared(int highestStageCleared, int stageCount, bool loop) {
    return !loop && stageCount > 0 && highestStageCleared >= stageCount;
}

int SideModeStageCalculator::ApplyWin(int highestStageCleared, int wonStage, int stageCount, bool loop) {
    const int highest = std::max(highestStageCleared, 0);
    if (wonStage < 1 || stageCount < 1) return highest;
    const int capped = loop ? wonStage : std::min(wonStage, stageCount);
    return std::max(highest, capped);
}

int SideModeStageCalculator::GetSourceStage(int stage, int stageCount, bool loop) {
    // Going zero-based before the modulo keeps the last stage reachable: with 3 stages, 6 gives 3
    // rather than 0, and 7 gives 1.
    if (loop && stageCount > 0 && stage > stageCount) return ((stage - 1) % stageCount) + 1;
    return stage;
}

} // namespace marlow
