// One run player's in-run level: experience fills a bar, each full bar raises the level and earns one power-up
// card pick. The level table is the "LevelInBattleConfig" document; without it nobody levels up.
#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/json/record.h"

namespace marlow {

class PlayerInstance;

// One row of the level table: the row's position is its level.
struct EXPLevelConfig {
    bool AddCharacter = false;
    int Level = 0;
    float XpToNextLevel = 0;
    RECORD(AddCharacter, Level, XpToNextLevel)
};

struct LevelInBattleConfig {
    std::vector<EXPLevelConfig> XpLevels;
    RECORD(XpLevels)
};

class LevelInBattle {
public:
    // The need of the last level, and of every level without a table.
    static constexpr float CapXpToNextLevel = 999999;

    explicit LevelInBattle(PlayerInstance* owner);
    LevelInBattle(PlayerInstance* owner, int level, float xp);

    PlayerInstance* Owner() const;
    int CurrentLevel = 1;
    float CurrentXP = 0;
    // Once per level gained.
    engine::Event<> OnLevelUp;
    // Once per AddExperience, with the unscaled amount.
    engine::Event<float> OnXpChange;

    float XpToNextLevel() const;
    float GetXpToNextLevelForLevel(int level) const;
    // The gain scaled by the leader's ExpGainPercent.
    float GetEffectiveExperienceGain(float baseXpAmount) const;
    // Adds the scaled gain; each full bar raises the level and registers one card pick with the owner.
    void AddExperience(int xpAmount);
    // Level and experience as they were before a gain that has just been added.
    void GetStateBeforeGain(float baseXpAmount, int& level, float& currentXp) const;
    // Level, experience and need after a (scaled) gain not yet added.
    void GetProgressAfterHypotheticalGain(float xpAmount, int& resultingLevel, float& resultingCurrentXp,
                                          float& resultingXpToNextLevel) const;
    // Sets the values back from a saved run without events or picks.
    void Restore(int level, float xp);

private:
    static const LevelInBattleConfig* Table();

    engine::Ref<PlayerInstance> owner_;
};

} // namespace marlow
