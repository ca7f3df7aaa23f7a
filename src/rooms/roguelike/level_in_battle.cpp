/*
 * Keeps a player's level and the experience held towards the next one, and works out what both
 * were before a gain or would be after one. AddExperience scales a gain and spends it bar by bar
 * against the level table, while the two query methods walk the bars backwards or forwards on
 * copies and change nothing. Levels count from 1, so level n reads row n - 1 of the table.
 */
#include "rooms/roguelike/level_in_battle.h"

#include <algorithm>

#include "combat/units/unit_base.h"
#include "engine/core/log.h"
#include "foundation/config/config_manager.h"
#include "rooms/roguelike/roguelike_system.h"
#include "run/player_instance.h"

namespace marlow {

LevelInBattle::LevelInBattle(PlayerInstance* owner) : LevelInBattle(owner, 1, 0) {}

LevelInBattle::LevelInBattle(PlayerInstance* owner, int level, float xp) : CurrentLevel(level), CurrentXP(xp) {
    if (owner) owner_ = engine::Ref<PlayerInstance>(*owner);
}

PlayerInstance* LevelInBattle::Owner() const { return owner_.Get(); }

const LevelInBattleConfig* LevelInBattle::Table() { return ConfigManager::LevelInBattleConfig().get(); }

// The last level has no bar to fill, so with 5 rows level 5 gives the cap here, while
// GetXpToNextLevelForLevel(5) still gives that row's own value.
float LevelInBattle::XpToNextLevel() const {
    const LevelInBattleConfig* table = Table();
    if (!table) return CapXpToNextLevel;
    const int rows = static_cast<int>(table->XpLevels.size());
    if (CurrentLevel >= rows || CurrentLevel < 1) return CapXpToNextLevel;
    return table->XpLevels[static_cast<size_t>(CurrentLevel - 1)].XpToNextLevel;
}

float LevelInBattle::GetXpToNextLevelForLevel(int level) const {
    const LevelInBattleConfig* table = Table();
    if (!table || level < 1 || level > static_cast<int>(table->XpLevels.size())) return CapXpToNextLevel;
    return table->XpLevels[static_cast<size_t>(level - 1)].XpToNextLevel;
}

float LevelInBattle::GetEffectiveExperienceGain(float baseXpAmount) const {
    if (baseXpAmount <= 0) return 0;
    PlayerInstance* owner = Owner();
    UnitBase* leader = owner ? owner->Leader() : nullptr;
    if (!leader) return baseXpAmount;
    // The stat is a fraction: 0.25 gives a quarter more.
    return baseXpAmount * (1 + leader->GetMaxStat(StatType::ExpGainPercent));
}

void LevelInBattle::AddExperience(int xpAmount) {
    CurrentXP += GetEffectiveExperienceGain(static_cast<float>(xpAmount));
    // One gain can fill several bars: at level 1 with 90 held, a need of 100 and a gain of 130,
    // 220 becomes 120 at level 2, which is then held against level 2's need. A need of zero or
    // less ends the climb.
    for (float need = XpToNextLevel(); need > 0 && need <= CurrentXP; need = XpToNextLevel()) {
        CurrentXP -= need;
        ++CurrentLevel;
        // Listeners already see the new level and the reduced experience, but the card pick for it
        // is registered after them.
        OnLevelUp.Raise();
        if (PlayerInstance* owner = Owner())
            if (RoguelikeSystem* roguelike = owner->Roguelike()) roguelike->RegisterPendingCardPick();
        engine::Log::Info("Level Up! Now level {}", CurrentLevel);
    }
    OnXpChange.Raise(static_cast<float>(xpAmount));
}

void LevelInBattle::GetStateBeforeGain(float baseXpAmount, int& level, float& currentXp) const {
    float gain = GetEffectiveExperienceGain(baseXpAmount);
    level = CurrentLevel;
    currentXp = CurrentXP;
    while (gain > 0) {
        if (currentXp >= gain) {
            currentXp -= gain;
            return;
        }
        // The bar is empty here, so the walk goes down a level. Level 2 with 10 held and a gain of
        // 30 leaves 20 to take from level 1's bar of 100, which gives level 1 with 80.
        --level;
        if (level < 1) {
            level = 1;
            currentXp = 0;
            return;
        }
        gain -= currentXp;
        // A full bar of the lower level.
        currentXp = GetXpToNextLevelForLevel(level);
    }
}

void LevelInBattle::GetProgressAfterHypotheticalGain(float xpAmount, int& resultingLevel, float& resultingCurrentXp,
                                                     float& resultingXpToNextLevel) const {
    resultingLevel = CurrentLevel;
    resultingCurrentXp = CurrentXP + std::max(xpAmount, 0.0f);
    resultingXpToNextLevel = CapXpToNextLevel;
    const LevelInBattleConfig* table = Table();
    if (!table || table->XpLevels.empty()) return;
    const int rows = static_cast<int>(table->XpLevels.size());
    // The property's rule: the last level and above need the cap.
    auto needOf = [&](int level) {
        return level >= rows || level < 1 ? CapXpToNextLevel
                                          : table->XpLevels[static_cast<size_t>(level - 1)].XpToNextLevel;
    };
    // The gain is used as passed: the leader's bonus must already be in it.
    float need = needOf(resultingLevel);
    while (need > 0 && need <= resultingCurrentXp) {
        resultingCurrentXp -= need;
        ++resultingLevel;
        need = needOf(resultingLevel);
    }
    resultingXpToNextLevel = need;
}

void LevelInBattle::Restore(int level, float xp) {
    CurrentLevel = std::max(level, 1);
    CurrentXP = std::max(xp, 0.0f);
}

} // namespace marlow
