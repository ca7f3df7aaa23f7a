// The dynamic enemy power: one saved number that multiplies the enemy and boss stats of every campaign run outside
// the tutorial, nudged after each run by how quickly the player won the battles against ordinary room enemies (few
// attack turns: stronger enemies; many: weaker). An increase needs enough looted rooms, a decrease is skipped after
// a win that earned a chest, and an increase is skipped after a run lost to a room enemy. Every decision is logged.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace marlow {

class GroupUnit;
class PlayerData;
struct PowerEnemyDynamicConfig;

class PowerEnemyDynamicSystem {
public:
    static constexpr float DefaultValue = 1;
    static constexpr float MinAllowedValue = 0.1f;
    static constexpr float MaxAllowedValue = 5;
    static constexpr std::string_view LogTag = "[PowerEnemyDynamic]";

    struct DebugSnapshot {
        bool HasConfig = false;
        float Current = 1;
        float MinTurn = 0;
        float MaxTurn = 0;
        float IncreasePercent = 0;
        float DecreasePercent = 0;
        bool HasRunAverage = false;
        float RunAverageTurnsPerBattle = 0;
        int RunBattleCount = 0;
    };

    // The document's InitialValue when above 0, else 1.
    static float GetInitialValue();
    // The saved value when above 0, else the initial value.
    static float GetCurrentValue();
    // Gives a record without a value (0 or less) the initial value.
    static void EnsureInitialized(PlayerData& data);
    static DebugSnapshot GetDebugSnapshot();

    // Only ordinary room enemies count: none, the rivals and the boss (player squads all) do not.
    static bool QualifiesBattleOpponent(const GroupUnit* opponent);
    static bool IsBossOrOtherPlayerBattleOpponent(const GroupUnit* opponent);
    // A run lost to a room enemy skips the increase; one lost to the boss or a rival, or to nobody, does not.
    static bool ShouldSkipPowerIncreaseAfterRaidLoss(const GroupUnit* raidLossOpponent);

    // After a run: true when the value changed.
    static bool TryApplyAfterRun(int lootedRooms, std::span<const int> playerAttackTurnsPerBattle, bool isTutorialRun,
                                 bool runWon, bool qualifiesForChestReward, bool skipIncreaseOnRaidLoss);
    static bool TryApplyForAverageTurns(float averageTurnsPerBattle, const PowerEnemyDynamicConfig* config) {
        return TryApplyForAverageTurns(averageTurnsPerBattle, config, false, false, false);
    }
    static bool TryApplyForAverageTurns(float averageTurnsPerBattle, const PowerEnemyDynamicConfig* config,
                                        bool logResult, bool skipDecreaseOnWinWithChestReward,
                                        bool skipIncreaseOnRaidLoss);

    // ---- logging; an opponent is passed as its description ("Enemy(name, leader=id)", "Boss(name)", ...)
    static void LogRunStart(bool isTutorialRun, std::string_view zoneId, float finalEnemyMultipleStat,
                            float finalBossMultipleStat, float campaignAlpha, float baseEnemyMultipleStat,
                            float baseBossMultipleStat);
    static void LogBattleRecorded(int recordedBattleIndex, int playerAttackTurns, int battleRoundTurns,
                                  std::string_view opponent, std::string_view battleId);
    static void LogBattleSkipped(std::string_view battleId, std::string_view opponent, std::string_view reason);
    static void Log(std::string_view message);
    static std::string FormatZone(std::string_view zoneId) { return zoneId.empty() ? "none" : std::string(zoneId); }
    static std::string FormatTurnList(std::span<const int> turns);
    // "Boss(name)", "AIPlayer(name)", "Enemy(name, leader=unit id)" ("leader=no-leader" without one) or "null".
    static std::string DescribeOpponent(const GroupUnit* opponent);

private:
    static const PowerEnemyDynamicConfig* Config();
    static std::string DescribeConfig(const PowerEnemyDynamicConfig* config);
    static void LogRunEndSkipped(std::string_view reason, int lootedRooms, std::span<const int> turns,
                                 const PowerEnemyDynamicConfig* config);
    static void LogRunEndEvaluation(int lootedRooms, std::span<const int> turns, float total, float average,
                                    bool runWon, bool chestReward, bool skipDecrease, bool skipIncrease,
                                    const PowerEnemyDynamicConfig& config);
};

} // namespace marlow
