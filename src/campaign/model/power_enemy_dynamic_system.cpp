/*
 * Adjusts a saved enemy power factor after a run, by how many attack turns its battles took on
 * average: short battles raise it, long ones lower it. TryApplyAfterRun filters out runs that must
 * not count and passes the average to TryApplyForAverageTurns, which scales, clamps and stores the
 * factor. The factor lives in the current player data and the tuning values in the campaign
 * document; nothing is kept here. The opponent helpers classify a battle's opponent by its runtime
 * type, and the rest report values for the log or a debug view.
 */
#include "campaign/model/power_enemy_dynamic_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "campaign/model/campaign_config.h"
#include "campaign/model/campaign_system.h"
#include "combat/battle/group_unit.h"
#include "combat/units/unit_base.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "foundation/player/player_data.h"
#include "items/profile_access.h"
#include "map/ai/boss_controller.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"

namespace marlow {
namespace {

bool Approximately(float a, float b) {
    // The tolerance grows with the values, about 0.0000015 at 1.5. The tiny floor is needed
    // because the comparison is strict: without it two zeros would not count as equal.
    return std::fabs(b - a) <
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8);
}

} // namespace

// The pointer leads into the campaign document and is not owned by the caller; it is null while
// there is no document.
const PowerEnemyDynamicConfig* PowerEnemyDynamicSystem::Config() {
    const CampaignConfig* campaign = CampaignSystem::Config();
    return campaign ? &campaign->PowerEnemyDynamic : nullptr;
}

// The log text of the other methods goes through here, so each line carries the same tag.
void PowerEnemyDynamicSystem::Log(std::string_view message) { engine::Log::Info("{} {}", LogTag, message); }

float PowerEnemyDynamicSystem::GetInitialValue() {
    const PowerEnemyDynamicConfig* config = Config();
    return config && config->InitialValue > 0 ? config->InitialValue : DefaultValue;
}

float PowerEnemyDynamicSystem::GetCurrentValue() {
    const PlayerData* data = CurrentPlayerData();
    // A stored value of 0 or less counts as not set yet. This only reads; EnsureInitialized is
    // what writes the starting value into the profile.
    return data && data->PowerEnemyDynamic > 0 ? data->PowerEnemyDynamic : GetInitialValue();
}

void PowerEnemyDynamicSystem::EnsureInitialized(PlayerData& data) {
    // A factor already above 0 is kept, so repeated calls do no harm to a player's progress.
    if (data.PowerEnemyDynamic > 0) return;
    data.PowerEnemyDynamic = GetInitialValue();
    Log(engine::Format("EnsureInitialized | set initial value -> {0:F4}", data.PowerEnemyDynamic));
}

PowerEnemyDynamicSystem::DebugSnapshot PowerEnemyDynamicSystem::GetDebugSnapshot() {
    DebugSnapshot snapshot;
    const PowerEnemyDynamicConfig* config = Config();
    snapshot.HasConfig = config != nullptr;
    snapshot.Current = GetCurrentValue();
    // Without a config the turn limits and percents keep the snapshot's defaults, while Current is
    // still filled from the profile or the default value.
    if (config) {
        snapshot.MinTurn = config->MinTurn;
        snapshot.MaxTurn = config->MaxTurn;
        snapshot.IncreasePercent = config->GetIncreasePercent();
        snapshot.DecreasePercent = config->GetDecreasePercent();
    }
    if (GamePlayManager* run = GamePlayManager::Instance())
        snapshot.HasRunAverage =
            run->TryGetPowerEnemyDynamicRunAverage(snapshot.RunAverageTurnsPerBattle, snapshot.RunBattleCount);
    return snapshot;
}

// Turns 3 and 5 give "[3, 5]"; no turns give "[]".
std::string PowerEnemyDynamicSystem::FormatTurnList(std::span<const int> turns) {
    std::string text = "[";
    for (size_t i = 0; i < turns.size(); ++i)
        text += (i ? ", " : "") + std::to_string(turns[i]);
    return text + "]";
}

std::string PowerEnemyDynamicSystem::DescribeConfig(const PowerEnemyDynamicConfig* config) {
    // Null is expected here: a run skipped for its missing config is logged through this method
    // too.
    if (!config) return "config=null";
    return engine::Format("InitialValue={0:F4} MinTurn={1:F2} MaxTurn={2:F2} ", config->InitialValue, config->MinTurn,
                          config->MaxTurn) +
           engine::Format("IncreasePercent={0:P2} DecreasePercent={1:P2} RoomLootCondition={2}",
                          config->GetIncreasePercent(), config->GetDecreasePercent(), config->RoomLootCondition);
}

void PowerEnemyDynamicSystem::LogRunEndSkipped(std::string_view reason, int lootedRooms, std::span<const int> turns,
                                               const PowerEnemyDynamicConfig* config) {
    // The factor printed is the one that stays in force, since a skipped run changes nothing.
    Log(engine::Format("RunEnd | skipped | reason={0} | lootedRooms={1} | battles={2} | ", reason, lootedRooms,
                       static_cast<int>(turns.size())) +
        engine::Format("attackTurns={0} | currentDynamic={1:F4} | {2}", FormatTurnList(turns), GetCurrentValue(),
                       DescribeConfig(config)));
}

void PowerEnemyDynamicSystem::LogRunEndEvaluation(int lootedRooms, std::span<const int> turns, float total,
                                                  float average, bool runWon, bool chestReward, bool skipDecrease,
                                                  bool skipIncrease, const PowerEnemyDynamicConfig& config) {
    // Called before the change is applied, so currentDynamic is the factor the run was played
    // against unless something else changed it meanwhile.
    Log(engine::Format("RunEnd | lootedRooms={0} | battles={1} | ", lootedRooms, static_cast<int>(turns.size())) +
        engine::Format("attackTurns={0} | totalTurns={1:F2} | ", FormatTurnList(turns), total) +
        engine::Format("avgTurnsPerBattle={0:F2} | currentDynamic={1:F4} | ", average, GetCurrentValue()) +
        engine::Format("runWon={0} | chestReward={1} | skipDecreaseOnChestWin={2} | ", runWon, chestReward,
                       skipDecrease) +
        engine::Format("skipIncreaseOnRaidLoss={0}", skipIncrease));
    Log(engine::Format("RunEndConfig | InitialValue={0:F4} | MinTurn={1:F2} | MaxTurn={2:F2} | ", config.InitialValue,
                       config.MinTurn, config.MaxTurn) +
        engine::Format("IncreasePercent={0:P2} | DecreasePercent={1:P2} | RoomLootCondition={2}",
                       config.GetIncreasePercent(), config.GetDecreasePercent(), config.RoomLootCondition));
}

// Returns true only when the stored factor really moved. The checks run in a fixed order and the
// first that fails gives the logged reason, so a tutorial run is reported as such even when the
// config is missing too.
bool PowerEnemyDynamicSystem::TryApplyAfterRun(int lootedRooms, std::span<const int> turns, bool isTutorialRun,
                                               bool runWon, bool qualifiesForChestReward, bool skipIncreaseOnRaidLoss) {
    const PowerEnemyDynamicConfig* config = Config();
    if (isTutorialRun) {
        LogRunEndSkipped("tutorial run", lootedRooms, turns, config);
        return false;
    }
    if (!config) {
        LogRunEndSkipped("missing CampaignConfig.PowerEnemyDynamic", lootedRooms, turns, config);
        return false;
    }
    // This also protects the division by the number of battles below.
    if (turns.empty()) {
        LogRunEndSkipped("no qualifying battles recorded", lootedRooms, turns, config);
        return false;
    }
    // 64 bits: the turns of a long run never wrap the total.
    int64_t sum = 0;
    for (int turn : turns)
        sum += turn;
    const float total = static_cast<float>(sum);
    const float average = total / static_cast<float>(turns.size());
    // Blocks only an increase: quick battles in a run that looted few rooms say little about
    // strength. With MinTurn 3 and RoomLootCondition 5, an average of 2 stops here at 4 rooms and
    // goes on at 5. An average of MinTurn or more passes whatever the room count.
    if (average < config->MinTurn && lootedRooms < config->RoomLootCondition) {
        LogRunEndSkipped(engine::Format("increase blocked: lootedRooms({0}) < RoomLootCondition({1})", lootedRooms,
                                        config->RoomLootCondition),
                         lootedRooms, turns, config);
        return false;
    }
    // Both are needed to hold back a decrease; a won run without the chest reward can still lower
    // the factor. An increase is not affected by this flag.
    const bool skipDecrease = runWon && qualifiesForChestReward;
    LogRunEndEvaluation(lootedRooms, turns, total, average, runWon, qualifiesForChestReward, skipDecrease,
                        skipIncreaseOnRaidLoss, *config);
    return TryApplyForAverageTurns(average, config, true, skipDecrease, skipIncreaseOnRaidLoss);
}

bool PowerEnemyDynamicSystem::TryApplyForAverageTurns(float average, const PowerEnemyDynamicConfig* config,
                                                      bool logResult, bool skipDecrease, bool skipIncrease) {
    // The config is tested again because this method can be called without going through
    // TryApplyAfterRun.
    if (!config) {
        if (logResult) Log("Apply | skipped | missing config");
        return false;
    }
    PlayerData* data = CurrentPlayerData();
    if (!data) {
        if (logResult) Log("Apply | skipped | PlayerData is null");
        return false;
    }
    // Must come before the factor is read, or a new profile would be scaled from 0. The starting
    // value stays stored even if the run then leaves the factor unchanged.
    EnsureInitialized(*data);
    const float current = data->PowerEnemyDynamic;
    float next = current;
    std::string description;
    // The maximum is tested first: with MinTurn above MaxTurn an average above both decreases.
    if (average > config->MaxTurn) {
        // Held back here, the factor is left as it is and the method returns before anything is
        // stored.
        if (skipDecrease) {
            if (logResult)
                Log(engine::Format("Apply | unchanged | current={0:F4} | avg={1:F2} > MaxTurn({2:F2}) ", current,
                                   average, config->MaxTurn) +
                    "| skipped decrease (win + chest reward)");
            return false;
        }
        // A division, so that an increase and a decrease of the same percent cancel out.
        next = current / (1 + config->GetDecreasePercent());
        description = engine::Format("avg({0:F2}) > MaxTurn({1:F2}) => decrease {2:P0}", average, config->MaxTurn,
                                     config->GetDecreasePercent());
    } else if (average < config->MinTurn) {
        // Only the increase is held back; after the same raid loss a long average still takes the
        // decrease branch above.
        if (skipIncrease) {
            if (logResult)
                Log(engine::Format("Apply | unchanged | current={0:F4} | avg={1:F2} < MinTurn({2:F2}) ", current,
                                   average, config->MinTurn) +
                    "| skipped increase (raid lost to room enemy)");
            return false;
        }
        // The percent is a fraction: 2 with 0.25 becomes 2.5, and a later decrease of 0.25 gives
        // 2.5 / 1.25 = 2 again, as long as no clamp came between.
        next = current * (1 + config->GetIncreasePercent());
        description = engine::Format("avg({0:F2}) < MinTurn({1:F2}) => increase {2:P0}", average, config->MinTurn,
                                     config->GetIncreasePercent());
    } else {
        // Both limits belong to the unchanged range, so an average equal to MinTurn or MaxTurn
        // lands here.
        if (logResult)
            Log(engine::Format("Apply | unchanged | current={0:F4} | avg={1:F2} within ", current, average) +
                engine::Format("[{0:F2}, {1:F2}]", config->MinTurn, config->MaxTurn));
        return false;
    }
    // The limits apply to the stored factor, not to the step, so repeated changes in one direction
    // stop at a limit.
    const float stored = std::clamp(next, MinAllowedValue, MaxAllowedValue);
    data->PowerEnemyDynamic = stored;
    // Compared after the clamp: a factor already at its maximum that should rise further is stored
    // unchanged and reported as false.
    const bool changed = !Approximately(stored, current);
    if (logResult) {
        const std::string suffix =
            Approximately(stored, next)
                ? std::string()
                : engine::Format(" | clamped from {0:F4} to [{1:F2}, {2:F2}]", next, MinAllowedValue, MaxAllowedValue);
        Log(engine::Format("Apply | changed={0} | {1} | ", changed, description) +
            engine::Format("current={0:F4} -> next={1:F4}{2}", current, stored, suffix));
    }
    return changed;
}

// Only writes a log line: the multipliers come in finished, and the bases worked out here go
// nowhere else.
void PowerEnemyDynamicSystem::LogRunStart(bool isTutorialRun, std::string_view zoneId, float finalEnemy,
                                          float finalBoss, float alpha, float baseEnemy, float baseBoss) {
    const float current = GetCurrentValue();
    const std::string zone = FormatZone(zoneId);
    // A tutorial run does not use the factor, so no base is derived from it.
    if (isTutorialRun) {
        Log("RunStart | tutorial run | zone=" + zone + " | dynamic skipped | " +
            engine::Format("alpha={0:F4} | enemyMul={1:F4} bossMul={2:F4}", alpha, finalEnemy, finalBoss));
        return;
    }
    auto derive = [&](float base, float final) {
        // A base above 0 is taken as given; 0 or less means the caller does not have it.
        if (base > 0) return base;
        // Reverses the logged formula: a final of 3 with a factor of 1.5 and an alpha of 2 gives a
        // base of 1. This holds only if the factor has not changed since the final value was
        // computed.
        return current > 0 ? final / (current * alpha) : final;
    };
    baseEnemy = derive(baseEnemy, finalEnemy);
    baseBoss = derive(baseBoss, finalBoss);
    Log(engine::Format("RunStart | zone={0} | savedDynamic={1:F4} (initial={2:F4}) | ", zone, current,
                       GetInitialValue()) +
        engine::Format("alpha={0:F4} | baseEnemy={1:F4} | finalEnemy={2:F4} | ", alpha, baseEnemy, finalEnemy) +
        engine::Format("baseBoss={0:F4} | finalBoss={1:F4} | formula: stat = base × dynamic × alpha", baseBoss,
                       finalBoss));
}

// ---- opponents

bool PowerEnemyDynamicSystem::QualifiesBattleOpponent(const GroupUnit* opponent) {
    // Everything but a player instance qualifies, room enemies and AI-controlled opponents alike;
    // null does not.
    return opponent && !dynamic_cast<const PlayerInstance*>(opponent);
}

bool PowerEnemyDynamicSystem::IsBossOrOtherPlayerBattleOpponent(const GroupUnit* opponent) {
    // A cast of null gives null, so a missing opponent is simply not one of these.
    return dynamic_cast<const AIController*>(opponent) != nullptr;
}

bool PowerEnemyDynamicSystem::ShouldSkipPowerIncreaseAfterRaidLoss(const GroupUnit* raidLossOpponent) {
    // Null, meaning no opponent to blame, gives false and leaves an increase possible. So does a
    // loss to an AIController; only a loss to another kind of unit holds the increase back.
    return raidLossOpponent && !IsBossOrOtherPlayerBattleOpponent(raidLossOpponent);
}

std::string PowerEnemyDynamicSystem::DescribeOpponent(const GroupUnit* opponent) {
    if (!opponent) return "null";
    const std::string& name = opponent->GetNode().Name();
    // The boss test must stay ahead of the AIController test, or a boss that is also an
    // AIController would be labelled AIPlayer.
    if (dynamic_cast<const BossController*>(opponent)) return "Boss(" + name + ")";
    if (dynamic_cast<const AIController*>(opponent)) return "AIPlayer(" + name + ")";
    const UnitBase* leader = opponent->Leader();
    // A group can be without a leader, so the pointer is tested before its UnitID is read.
    return "Enemy(" + name + ", leader=" + (leader ? leader->UnitID : std::string("no-leader")) + ")";
}

// ---- logging

void PowerEnemyDynamicSystem::LogBattleRecorded(int index, int attackTurns, int roundTurns, std::string_view opponent,
                                                std::string_view battleId) {
    // The index is printed as the caller gives it; no battle count is kept here. Attack turns and
    // round turns are separate figures and are logged side by side.
    Log(engine::Format("BattleRecorded #{0} | battleId={1} | opponent={2} | ", index, battleId, opponent) +
        engine::Format("playerAttackTurns={0} | battleRoundTurns={1}", attackTurns, roundTurns));
}

void PowerEnemyDynamicSystem::LogBattleSkipped(std::string_view battleId, std::string_view opponent,
                                               std::string_view reason) {
    // The reason is the caller's own text, since the decision to leave out a battle is made there.
    Log(engine::Format("BattleSkipped | battleId={0} | opponent={1} | reason={2}", battleId, opponent, reason));
}

} // namespace marlow
