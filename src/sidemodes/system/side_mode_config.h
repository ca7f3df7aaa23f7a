// The side-mode catalogue: one entry per mode code, with its unlock key, texts, ticket cost, quick-raid kind and the
// stages "1".."N". The stage rules (which stage a start plays, how a win moves the progress) sit beside it.
#pragma once

#include <tsl/ordered_map.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/record.h"
#include "items/reward_data.h"

namespace marlow {

// What a quick raid grants.
enum class SideModeQuickRaidReward : int32_t {
    // The rewards of the highest cleared stage.
    StageRewards = 0,
    // The best coin record, as coins.
    BestCoin = 1,
    // The best blueprint record of the stages before the current one, as random blueprints.
    PreviousStageBestBlueprint = 2,
};
ENUM_NAMES(SideModeQuickRaidReward, StageRewards, BestCoin, PreviousStageBestBlueprint)

// The answer of a stage start or a quick raid; refusals are never exceptions.
enum class SideModeStartResult : int32_t {
    Success = 0,
    NotFound = 1,
    Locked = 2,
    NoStage = 3,
    NotEnoughTicket = 4,
    NotCleared = 5,
};
ENUM_NAMES(SideModeStartResult, Success, NotFound, Locked, NoStage, NotEnoughTicket, NotCleared)

struct SideModeStageConfig {
    // Named tuning numbers of the stage.
    tsl::ordered_map<std::string, float> Params;
    // Granted by a quick raid of kind StageRewards and by the settlement of a mode without a run.
    std::vector<RewardData> Rewards;

    // The default for an empty or missing key.
    float GetParam(std::string_view key, float defaultValue) const;
    RECORD(Params, Rewards)
};

struct SideModeConfig {
    int32_t Order = 0;
    // A feature id needed besides "SideMode"; empty for none.
    std::string UnlockKey;
    std::string Description;
    // Empty: the start popup shows Description.
    std::string StartDescription;
    std::vector<RewardData> RewardPreviews;
    int32_t TicketCost = 1;
    SideModeQuickRaidReward QuickRaidReward = SideModeQuickRaidReward::StageRewards;
    bool ShowStage = true;
    // Stages past the last one go on, wrapping back to stage 1's tuning.
    bool LoopStages = false;
    // Keyed "1", "2", ... "N"; keys behind a gap are never reached.
    tsl::ordered_map<std::string, std::shared_ptr<SideModeStageConfig>> Stages;

    // The contiguous stage count from "1", counted on first use and again after NormalizeAfterLoad.
    int StageCount() const;
    // The stage's tuning (wrapping when looping); null outside 1..count.
    const SideModeStageConfig* GetStage(int stage) const;
    int CountContiguousStages() const;
    // The keys no stage lookup reaches, in the map's order.
    std::vector<std::string> GetIgnoredStageKeys() const;
    // Clamps the cost, drops previews without an identity, fills empty stages and recounts.
    void NormalizeAfterLoad();

    RECORD(Order, UnlockKey, Description, StartDescription, RewardPreviews, TicketCost, QuickRaidReward, ShowStage,
           LoopStages, Stages)

private:
    mutable int stageCount_ = -1;
};

// The pure stage rules, on the highest stage cleared (h) and the stage count (n).
struct SideModeStageCalculator {
    // 0 without stages; the next stage, held at n unless looping.
    static int GetStartStage(int highestStageCleared, int stageCount, bool loop);
    static bool IsAllCleared(int highestStageCleared, int stageCount, bool loop);
    // The highest stage cleared after winning a stage.
    static int ApplyWin(int highestStageCleared, int wonStage, int stageCount, bool loop);
    // The configured stage that a (possibly looped) stage plays.
    static int GetSourceStage(int stage, int stageCount, bool loop);
};

} // namespace marlow
