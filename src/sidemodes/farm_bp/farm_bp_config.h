// The blueprint farm's tuning: the building clock of its runs, the bag, the fragment tier values, the reward pool,
// the theme it borrows and its stages, each with a fixed layout, exit loot and timed dangers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/json/record.h"
#include "layoutgen/enemies/pool_gen_enemy_config.h"

namespace marlow {

struct FarmBPDangerConfig {
    int32_t Hour = 0;
    int32_t Minute = 0;
    float DangerMultiplier = 1;
    // Weighted candidate teams; only weight and listEnemy are read.
    std::vector<std::shared_ptr<GenEnemyInfo>> EnemyPool;
    RECORD(Hour, Minute, DangerMultiplier, EnemyPool)
};

struct FarmBPStageConfig {
    std::string LayoutId;
    float StageMultiplier = 1;
    // Granted when the run is won; negative counts as 0.
    int32_t GemAtExit = 0;
    int32_t HammerAtExit = 0;
    // In any order.
    std::vector<std::shared_ptr<FarmBPDangerConfig>> Dangers;
    RECORD(LayoutId, StageMultiplier, GemAtExit, HammerAtExit, Dangers)
};

struct SideModeFarmBPConfig {
    int32_t EntryHour = 18;
    int32_t EntryMinute = 0;
    // Every danger lies a whole number of units after the entry.
    int32_t MinutesPerTimeUnit = 15;
    int32_t BagWidth = 4;
    int32_t BagHeight = 4;
    // Blueprints per fragment by tier (tier 1 first).
    std::vector<int32_t> TierValues{1, 3, 7, 15};
    std::string RewardPoolId = "PoolGenReward_FarmBP";
    // Growth of the stage multiplier per stage beyond the last configured one.
    float LoopPowerScale = 1.1f;
    std::string ThemeChapterId;
    int32_t ThemeLevelInChapter = 1;
    std::vector<std::shared_ptr<FarmBPStageConfig>> Stages;
    RECORD(EntryHour, EntryMinute, MinutesPerTimeUnit, BagWidth, BagHeight, TierValues, RewardPoolId, LoopPowerScale,
           ThemeChapterId, ThemeLevelInChapter, Stages)
};

// A stage number resolved to its configured stage.
struct FarmBPResolvedStage {
    // The stage asked for, at least 1.
    int Stage = 0;
    // 1-based: the configured stage that supplies layout, exit loot and dangers.
    int SourceStage = 0;
    std::shared_ptr<const FarmBPStageConfig> Source;
    float StageMultiplier = 0;
};

struct FarmBPStageResolver {
    static bool TryResolve(const SideModeFarmBPConfig* config, int stage, FarmBPResolvedStage& resolved,
                           std::string& error);
    static float GetDangerStatScale(const FarmBPResolvedStage& resolved, const FarmBPDangerConfig* danger);
    static float PositiveOr(float value, float fallback) { return value > 0 ? value : fallback; }
};

} // namespace marlow
