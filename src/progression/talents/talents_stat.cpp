/*
 * Carries out talent purchases and turns the bought entries into buffs. TryUpgrade asks
 * TalentUnlockEvaluator, pays, advances a counter, copies the counters to the player record, adds
 * the entry's buffs to the two modifier sums and then refreshes the player and a running game.
 * LoadData takes the other way in and rebuilds both sums from saved counters. The Apply methods
 * read those sums, so counters and sums have to change together, and talentTreeId has to be set
 * before loading.
 */
#include "progression/talents/talents_stat.h"

#include <algorithm>

#include "combat/log/player_stat_talent_log.h"
#include "combat/stats/stat.h"
#include "combat/units/agent.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "foundation/player/player_model.h"
#include "items/energy/energy_system.h"
#include "progression/stats/player_statistics.h"
#include "progression/talents/talent_buff_stat_catalog.h"
#include "progression/talents/talent_unlock_evaluator.h"
#include "progression/talents/talents_stat_wrapper.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "telemetry/analytics/firebase_manager.h"
#include "telemetry/economy/economy_tracker.h"
#include "telemetry/trackers/tracking_params.h"

namespace marlow {
namespace {

// A stat seen for the first time starts at 0 through operator[], so 5 followed by 3 gives 8.
void AddInto(tsl::ordered_map<StatType, float>& sums, StatType type, float value) { sums[type] += value; }

// Adds up instead of stopping at the first match, since prices are keyed by name and two spellings
// can mean one resource. Gives 0 when the resource is not part of the price.
int SumOf(const std::vector<TalentResourceCost>& costs, GameResourceType type) {
    int sum = 0;
    for (const TalentResourceCost& cost : costs)
        if (cost.ResourceType == type) sum += cost.Amount;
    return sum;
}

} // namespace

bool TalentsStat::TryUpgrade(TalentColumn column, int level, int milestoneGroup) {
    if (!TalentUnlockEvaluator::IsPurchasable(this, column, level, milestoneGroup)) return false;
    TalentsStatWrapper& wrapper = TalentsStatWrapper::Instance();
    // Kept in a local list because both the payment and the analytics event at the end need it.
    const std::vector<TalentResourceCost> costs =
        wrapper.GetValueRequiredCosts(talentTreeId, column, level, milestoneGroup);
    const bool primary = column == TalentColumn::Primary;
    // Built before the counter moves, hence the plus one: with 2 secondary entries bought, this
    // purchase is labelled secondary_3. The secondary label uses the position because level
    // numbers may repeat between groups.
    const std::string label =
        engine::Format("{0}_{1}", primary ? "primary" : "secondary", primary ? level : CurrentLevelSecondary + 1);

    EconomySource source;
    source.CoinSpent = source.GemSpent = label;
    EconomyTracker::Run(source, [&] {
        for (const TalentResourceCost& cost : costs)
            owner_.ChangeResource(cost.ResourceType, -static_cast<float>(cost.Amount));
    });

    // The purchase check has established that level is the current one plus one, so the assignment
    // moves a single step.
    if (primary)
        CurrentLevelPrimary = level;
    else
        ++CurrentLevelSecondary;
    // Has to follow the counter change, or the record would receive the old progress.
    PersistProgress();
    PlayerStatistics::AddStatistic(PlayerStatistics::UpgradeTalent_Times, 1);
    // The sums are brought up to date before the event and the refresh, so a listener reading this
    // object sees the new counters and the new buffs together.
    AccumulateLevelBuffs(column, level, milestoneGroup);
    OnUpdateData.Raise();
    owner_.RefreshEffectivePlayerStats();
    if (!primary)
        if (EnergySystem* energy = EnergySystem::Instance()) energy->NotifyCapacityMayHaveChanged();

    {
        // The many modifier changes of pushing the buffs into a running game and re-syncing the main player's
        // weapons write no stat lines; the flags come back off however this ends.
        struct LoggingBack {
            // Both flags are set to false, not back to an earlier value, so a caller that had
            // switched them on finds them off afterwards.
            ~LoggingBack() {
                PlayerStatTalentLog::SuppressPlayerStatLogging = false;
                PlayerStatTalentLog::SuppressWeaponBagLogging = false;
            }
        } loggingBack;
        PlayerStatTalentLog::SuppressPlayerStatLogging = true;
        PlayerStatTalentLog::SuppressWeaponBagLogging = true;
        // Pushes just this entry's player buffs, because the hero in the running game already got
        // the earlier ones; pushing the sums would count those twice. Weapon buffs arrive through
        // the bag sync that follows.
        ApplyBuffDeltaToMainAgent(column, level, milestoneGroup);
        SyncMainPlayerBagWeapons();
    }
    // Placed after the block so that suppression has ended by the time the purchase itself is
    // logged.
    PlayerStatTalentLog::LogTalentUpgrade(talentTreeId, column, level);

    if (FirebaseManager::Instance())
        FirebaseManager::TalentTreeUpgradeEvent(TrackingParams::GetCurrentLevel(), SumOf(costs, GameResourceType::Coin),
                                                SumOf(costs, GameResourceType::Hammer), label,
                                                primary ? "main" : "2nd");
    return true;
}

// LoadData does not call this, so a secondary count it has clamped reaches the record with the
// next purchase at the earliest.
void TalentsStat::PersistProgress() {
    owner_.playerData.CurrentLevelTalents = CurrentLevelPrimary;
    owner_.playerData.CurrentLevelTalentsSecondary = CurrentLevelSecondary;
}

void TalentsStat::LoadData(int primaryLevel, int secondaryLevel) {
    CurrentLevelPrimary = primaryLevel;
    const int secondaryCount =
        static_cast<int>(TalentsStatWrapper::Instance().GetSecondaryEntriesInOrder(talentTreeId).size());
    // With 5 entries in the document, a saved 7 becomes 5 and a saved -1 becomes 0. A missing tree
    // has no entries and gives 0.
    CurrentLevelSecondary = std::clamp(secondaryLevel, 0, secondaryCount);
    // Without clearing, a second load would add every bought buff again.
    playerStatModifiers.clear();
    weaponStatModifiers.clear();
    AccumulatePurchasedBuffs(TalentColumn::Primary, CurrentLevelPrimary);
    AccumulatePurchasedSecondaryBuffs(CurrentLevelSecondary);
}

void TalentsStat::AccumulateLevelBuffs(TalentColumn column, int level, int milestoneGroup) {
    AccumulateLevelBuffsFromConfig(
        TalentsStatWrapper::Instance().GetLevelConfig(talentTreeId, column, level, milestoneGroup), column, level);
}

// A null config adds nothing, which lets callers pass on a failed lookup. The catalog check can
// warn but does not stop the value from being added.
void TalentsStat::AccumulateLevelBuffsFromConfig(const StatIncreasePerLevel* config, TalentColumn, int) {
    if (!config) return;
    for (const auto& [type, value] : config->statIncreases) {
        TalentBuffStatCatalog::WarnIfInvalid(type, TalentBuffTarget::Player, "statIncreases");
        AddInto(playerStatModifiers, type, value);
    }
    for (const auto& [type, value] : config->weaponStatIncreases) {
        TalentBuffStatCatalog::WarnIfInvalid(type, TalentBuffTarget::WeaponInPlayerInventory, "weaponStatIncreases");
        AddInto(weaponStatModifiers, type, value);
    }
}

void TalentsStat::AccumulatePurchasedBuffs(TalentColumn column, int maxLevel) {
    // Starts at 1 to leave out the base entry of level 0, which ApplyCharacterBaseStats handles.
    // Levels missing from the document add nothing. Group 0 suits the primary column; secondary
    // entries have their own method because a level number alone may not identify them.
    for (int level = 1; level <= maxLevel; ++level)
        AccumulateLevelBuffs(column, level, 0);
}

void TalentsStat::AccumulatePurchasedSecondaryBuffs(int purchasedCount) {
    const auto entries = TalentsStatWrapper::Instance().GetSecondaryEntriesInOrder(talentTreeId);
    // Walks by position, matching how the counter is defined: a count of 3 takes entries 0, 1 and
    // 2, whatever their level numbers.
    for (int i = 0; i < purchasedCount && i < static_cast<int>(entries.size()); ++i)
        AccumulateLevelBuffsFromConfig(entries[i], TalentColumn::Secondary, entries[i]->LevelConfig);
}

void TalentsStat::ApplyCharacterBaseStats(BaseStats& stats) const {
    const StatIncreasePerLevel* base = nullptr;
    // Level 0 holds the base stats; a tree without such an entry leaves the set untouched.
    if (!TalentsStatWrapper::Instance().TryGetLevelConfig(talentTreeId, TalentColumn::Primary, 0, base)) return;
    for (const auto& [type, value] : base->statIncreases) {
        TalentBuffStatCatalog::WarnIfInvalid(type, TalentBuffTarget::Player, "statIncreases");
        Stat* stat = stats.GetStat(type);
        if (!stat) {
            engine::Log::Warning("[TalentBuff] Cannot apply base stat '{}' — stat not defined on BaseStats.",
                                 engine::EnumName(type));
            continue;
        }
        stat->SetBaseValue(value);
        stat->CalculateMaxValue();
        // Adds to the current value instead of replacing it: if it reads 20 here and the base is
        // 100, 120 is requested. A repeated call on the same set would add the amount again.
        stat->SetCurrentValue(stat->CurrentValue() + value);
    }
}

void TalentsStat::ApplyPlayerBuffs(BaseStats* stats) const {
    if (!stats || playerStatModifiers.empty()) return;
    for (const auto& [type, value] : playerStatModifiers) {
        // Tested before the stat lookup, so a meta stat that the set does not define causes no
        // warning.
        if (TalentBuffStatCatalog::IsMetaProgressionStat(type)) continue;
        Stat* stat = stats->GetStat(type);
        if (!stat) {
            engine::Log::Warning("[TalentBuff] Cannot apply modifier for '{}' — stat not defined on BaseStats.",
                                 engine::EnumName(type));
            continue;
        }
        // No earlier modifier is removed here, so the set should not carry these buffs yet.
        stat->AddModifier(value);
    }
}

void TalentsStat::ApplyBuffDeltaToMainAgent(TalentColumn column, int level, int milestoneGroup) {
    const auto* increases =
        TalentsStatWrapper::Instance().GetStatIncreases(talentTreeId, column, level, milestoneGroup);
    if (!increases || increases->empty()) return;
    const GamePlayManager* run = GamePlayManager::Instance();
    PlayerInstance* main = run ? run->MainPlayer() : nullptr;
    // Null when no run is active, there is no main player, or its leader is not an Agent. The
    // purchase still counts, as the sums already hold the buff.
    auto* agent = main ? dynamic_cast<Agent*>(main->Leader()) : nullptr;
    if (!agent) return;
    // A stat the hero lacks is left out by the hero itself.
    for (const auto& [type, value] : *increases) {
        TalentBuffStatCatalog::WarnIfInvalid(type, TalentBuffTarget::Player, "statIncreases");
        agent->AddModifier(type, value);
    }
}

void TalentsStat::ApplyWeaponBuffsToAgent(Agent* agent) const {
    if (!agent || weaponStatModifiers.empty() || !IsMainPlayerAgent(agent)) return;
    // Hands over the full sums, not the latest change, which fits weapons that have just been
    // rebuilt.
    for (const auto& [type, value] : weaponStatModifiers)
        agent->BuffAllWeapons(type, value);
}

bool TalentsStat::IsMainPlayerAgent(const Agent* agent) {
    const GamePlayManager* run = GamePlayManager::Instance();
    const PlayerInstance* main = run ? run->MainPlayer() : nullptr;
    // Compares identity with the current leader, so other squad members do not qualify, and
    // outside a run the answer is false.
    return agent && main && main->Leader() == agent;
}

void TalentsStat::SyncMainPlayerBagWeapons() {
    const GamePlayManager* run = GamePlayManager::Instance();
    if (PlayerInstance* main = run ? run->MainPlayer() : nullptr) main->SyncWeaponsFromBattleBagData();
}

} // namespace marlow
