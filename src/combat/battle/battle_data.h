// A small record of battle progress (wave, coin, roguelike level and picks).
#pragma once

#include <tsl/ordered_map.h>

#include <string>

#include "engine/json/record.h"

namespace marlow {

struct BattleData {
    // Either save method raises this and ResetData lowers it, so true means at least one of the
    // two parts was stored, not both.
    bool HasSave = false;
    // -1: none.
    int32_t CurrentWave = -1;
    // Power-up code to count.
    tsl::ordered_map<std::string, int32_t> PowerUpDatas;
    float CurrentCoin = 0;
    int32_t CurrentLevel = 0;
    float CurrentXP = 0;
    RECORD(HasSave, CurrentWave, PowerUpDatas, CurrentCoin, CurrentLevel, CurrentXP)

    void SaveRoguelikeData(tsl::ordered_map<std::string, int32_t> powerups, int32_t level, float xp) {
        // The map arrives by value and is moved in, replacing the stored picks as a whole rather
        // than merging counts.
        PowerUpDatas = std::move(powerups);
        CurrentLevel = level;
        CurrentXP = xp;
        HasSave = true;
    }
    void SaveDataBattle(int32_t wave, float coin) {
        // Picks, level and XP keep whatever SaveRoguelikeData last stored.
        CurrentWave = wave;
        CurrentCoin = coin;
        HasSave = true;
    }
    void ResetData() {
        PowerUpDatas.clear();
        HasSave = false;
        CurrentWave = -1;
        CurrentCoin = -1;
        CurrentLevel = 0;
        CurrentXP = 0;
    }
};

} // namespace marlow
