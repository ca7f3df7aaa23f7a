// The global tuning document "Configs/GameConfig": starting resources, building generation, combat and run-end
// settings read across the game. Members missing from the document keep these defaults.
#pragma once

#include <string>
#include <vector>

#include "combat/stats/text_damage_config.h"
#include "engine/json/record.h"

namespace marlow {

struct GameConfig {
    // Starting resources of a new profile.
    int CoinDefault = 0;
    int GemDefault = 0;
    // The default building grid, in cells.
    int BuildingGridWidth = 8;
    int BuildingGridHeight = 8;
    int ExitRoomCount = 2;
    // The smallest graph distance sought between two exit rooms.
    int MinExitRoomGraphDistance = 0;
    // Relative weights of rooms two, three and four cells wide in layout generation.
    float weightSpan2Room = 8;
    float weightSpan3Room = 5;
    float weightSpan4Room = 1;
    // Added to every attacker's miss chance, 0..1.
    float AttackMissChance = 0;
    // Hits that win the scripted tutorial battle against the bot; values below 2 count as 1.
    int HitToWinBattleWithBotPlayerOnTut = 5;
    int RoguelikeRerollAdsMaxPerRun = 3;
    int RoguelikeGetAllAdsMaxPerRun = 3;
    float RunEndRewardAdsMultiplier = 2;
    // Only their emptiness is read: a non-empty list shows the collect-from-bag tooltip after a win or a defeat.
    std::vector<std::string> TooltipCollectItemBagWhenWin;
    std::vector<std::string> TooltipCollectItemBagWhenLose;
    TextDamageConfig TextDamage;

    RECORD(CoinDefault, GemDefault, BuildingGridWidth, BuildingGridHeight, ExitRoomCount, MinExitRoomGraphDistance,
           weightSpan2Room, weightSpan3Room, weightSpan4Room, AttackMissChance, HitToWinBattleWithBotPlayerOnTut,
           RoguelikeRerollAdsMaxPerRun, RoguelikeGetAllAdsMaxPerRun, RunEndRewardAdsMultiplier,
           TooltipCollectItemBagWhenWin, TooltipCollectItemBagWhenLose, TextDamage)
};

} // namespace marlow
