// The player's talent state: the highest primary level bought, how many secondary entries are bought, and the sums
// of the buffs of everything bought. The player model owns one; it buys levels (spending the price), loads the saved
// counters and applies the base stats and the buffs to stat sets.
#pragma once

#include <string>

#include <tsl/ordered_map.h>

#include "engine/core/event.h"
#include "progression/talents/talents_stat_config.h"

namespace marlow {

class Agent;
class BaseStats;
class PlayerModel;

class TalentsStat {
public:
    explicit TalentsStat(PlayerModel& owner) : owner_(owner) {}
    TalentsStat(const TalentsStat&) = delete;
    TalentsStat& operator=(const TalentsStat&) = delete;

    std::string talentTreeId = "Default";
    // The highest primary level bought.
    int CurrentLevelPrimary = 0;
    // How many secondary entries are bought, counted in document order.
    int CurrentLevelSecondary = 0;
    int CurrentLevelTalent() const { return CurrentLevelPrimary; }
    void SetCurrentLevelTalent(int level) { CurrentLevelPrimary = level; }
    // Raised after each purchase.
    engine::Event<> OnUpdateData;

    // Buys one entry when it is purchasable: spends its price, advances, saves the counters into the player record,
    // counts the statistic, accumulates the buffs and refreshes the player's stats. False changes nothing.
    bool TryUpgrade(TalentColumn column, int level, int milestoneGroup);
    // Buys the next primary level.
    bool Upgrade() { return TryUpgrade(TalentColumn::Primary, CurrentLevelPrimary + 1, 0); }

    // The primary level as saved; the secondary count clamped to the document's entries. Rebuilds the buff sums.
    void LoadData(int primaryLevel, int secondaryLevel);
    void LoadData(int level) { LoadData(level, 0); }

    // The base entry's stats become the base values of the set.
    void ApplyCharacterBaseStats(BaseStats& stats) const;
    // Adds the accumulated player buffs, meta stats excepted, as modifiers.
    void ApplyPlayerBuffs(BaseStats* stats) const;
    // Each accumulated weapon modifier on every weapon of the agent, only for the main player's squad leader.
    void ApplyWeaponBuffsToAgent(Agent* agent) const;
    static bool IsMainPlayerAgent(const Agent* agent);

    const tsl::ordered_map<StatType, float>& GetPlayerStatModifiers() const { return playerStatModifiers; }
    const tsl::ordered_map<StatType, float>& GetWeaponStatModifiers() const { return weaponStatModifiers; }

    // Copies both counters into the player record.
    void PersistProgress();
    void AccumulateLevelBuffs(TalentColumn column, int level, int milestoneGroup);
    void AccumulateLevelBuffsFromConfig(const StatIncreasePerLevel* config, TalentColumn column, int level);
    // Levels 1 to maxLevel of a column.
    void AccumulatePurchasedBuffs(TalentColumn column, int maxLevel);
    // The first purchasedCount secondary entries in document order.
    void AccumulatePurchasedSecondaryBuffs(int purchasedCount);
    // Pushes one entry's player buffs into the squad leader of a running game.
    void ApplyBuffDeltaToMainAgent(TalentColumn column, int level, int milestoneGroup);
    // Rebuilds the main player's weapons from the bag, which re-applies the weapon buffs.
    static void SyncMainPlayerBagWeapons();

private:
    PlayerModel& owner_;
    tsl::ordered_map<StatType, float> playerStatModifiers;
    tsl::ordered_map<StatType, float> weaponStatModifiers;
};

} // namespace marlow
