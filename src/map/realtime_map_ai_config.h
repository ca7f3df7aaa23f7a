// The timing of the rivals and the boss when they roam the building on their own clocks: the switch between that and
// taking turns after the player, how long they think before each move and how long their fights take. Seconds of game
// time throughout.
#pragma once

#include <memory>
#include <string_view>

#include "engine/json/record.h"

namespace marlow {

struct RealtimeMapAIConfig {
    static constexpr std::string_view ResourcePath = "Configs/RealtimeMapAIConfig";

    bool useRealtimeMapAI = true;
    // A rival thinks longer the fuller its bag: the minimum with an empty bag (or none), the maximum with a full one.
    float playerThinkingTimeMin = 2;
    float playerThinkingTimeMax = 4;
    float bossThinkingTimeMin = 2;
    float bossThinkingTimeMax = 4;
    // A rival's fight with a room's enemies: the minimum when lopsided, the maximum when the powers are even.
    float battleTimeMin = 1.5f;
    float battleTimeMax = 3;
    float bossBattleTimeMin = 2;
    float bossBattleTimeMax = 4;
    // A newly arrived rival's first moves, each after this pause.
    int32_t spawnGraceMoves = 0;
    float spawnGraceMoveDelay = 0.5f;
    // Map time keeps running while the player's popups are open.
    bool isTimeAlwaysRunning = false;
    RECORD(useRealtimeMapAI, playerThinkingTimeMin, playerThinkingTimeMax, bossThinkingTimeMin, bossThinkingTimeMax,
           battleTimeMin, battleTimeMax, bossBattleTimeMin, bossBattleTimeMax, spawnGraceMoves, spawnGraceMoveDelay,
           isTimeAlwaysRunning)

    // The shipped document, cached; null when it is missing (looked up again on the next call).
    static std::shared_ptr<const RealtimeMapAIConfig> Load();
    static void ResetCache();

    bool UseRealtimeMapAI() const { return useRealtimeMapAI; }
    bool IsTimeAlwaysRunning() const { return isTimeAlwaysRunning; }
    float PlayerThinkingTimeMin() const { return playerThinkingTimeMin; }
    int32_t SpawnGraceMoves() const { return spawnGraceMoves; }
    float SpawnGraceMoveDelay() const { return spawnGraceMoveDelay; }

    // The minimum without bag cells, else between the two by the share of cells taken.
    float GetPlayerThinkingTime(int occupiedBagCells, int totalBagCells) const;
    // Uniform between the boss's two bounds, from the unseeded random source.
    float GetBossThinkingTime() const;
    // Even powers give the longest fight and a lopsided one the shortest; two powers of 0 give the minimum.
    float GetBattleTimeFromCombatPower(int rivalPower, int enemyPower) const;
    float GetRandomBossBattleTime() const;
};

} // namespace marlow
