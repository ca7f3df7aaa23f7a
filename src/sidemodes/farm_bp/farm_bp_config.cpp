/*
 * Turns any stage number into a configured stage and a power multiplier, which GetDangerStatScale
 * combines with the danger's own.
 */
#include "sidemodes/farm_bp/farm_bp_config.h"

#include <algorithm>
#include <cmath>

#include "engine/core/format.h"

namespace marlow {

bool FarmBPStageResolver::TryResolve(const SideModeFarmBPConfig* config, int stage, FarmBPResolvedStage& resolved,
                                     std::string& error) {
    resolved = {};
    error.clear();
    if (!config || config->Stages.empty()) {
        error = "SideModeFarmBPConfig has no Stages.";
        return false;
    }
    const int s = std::max(1, stage);
    const int n = static_cast<int>(config->Stages.size());
    // Stages past the list wrap round: with 5 configured, stage 7 gives index 1, so SourceStage is
    // 2.
    const int index = (s - 1) % n;
    const auto& source = config->Stages[static_cast<size_t>(index)];
    if (!source) {
        error = engine::Format("SideModeFarmBPConfig.Stages[{0}] is null.", index);
        return false;
    }
    float multiplier = PositiveOr(source->StageMultiplier, 1);
    // Beyond the list the base is the last stage's multiplier, not the source stage's. With 5
    // stages, a last multiplier of 2 and a scale of 1.1, stage 7 gets 2 * 1.1 * 1.1 = 2.42.
    if (s > n) {
        const auto& last = config->Stages.back();
        const float m = last ? last->StageMultiplier : 1;
        multiplier = static_cast<float>(static_cast<double>(PositiveOr(m, 1)) *
                                        std::pow(static_cast<double>(PositiveOr(config->LoopPowerScale, 1)), s - n));
    }
    resolved.Stage = s;
    resolved.SourceStage = index + 1;
    resolved.Source = source;
    resolved.StageMultiplier = multiplier;
    return true;
}

float FarmBPStageResolver::GetDangerStatScale(const FarmBPResolvedStage& resolved, const FarmBPDangerConfig* danger) {
    return PositiveOr(resolved.StageMultiplier, 1) * PositiveOr(danger ? danger->DangerMultiplier : 1, 1);
}

} // namespace marlow
