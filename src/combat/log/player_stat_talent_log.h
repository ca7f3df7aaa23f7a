// A developer trace of why the main player's stats and weapons changed: run start, modifiers, bag re-syncs, picks,
// low-health buffs, weapon modifiers and per-target damage modifiers. One information line each, tagged
// "[PlayerStatTalent]"; bots are never written, and nothing in the game reads the lines back.
#pragma once

#include <string>

#include <tsl/ordered_map.h>

#include "combat/stats/stat.h"

namespace marlow {

class BaseStats;
class GroupUnit;
struct PowerUpConfig;
struct PowerUpPerlevel;
struct RewardPowerUp;
enum class TalentColumn : int32_t;
class UnitBase;
class Weapon;

class PlayerStatTalentLog {
public:
    static constexpr const char* Key = "[PlayerStatTalent]";

    // Switched on while a player's weapons are rebuilt from the bag (and off again, also on failure), so that the
    // many modifier changes of a re-sync write nothing.
    inline static bool SuppressPlayerStatLogging = false;
    inline static bool SuppressWeaponBagLogging = false;

    // Only the reasons "RunStart", "StatChanged", "BagSync", "RoguelikePick", "LowHpBuff", "LowHpLifesteal",
    // "LowHpLifestealTrigger" and "LowHpKillHeal" are written.
    static void LogPlayerStatsSnapshot(UnitBase* leader, const std::string& reason, StatType changedStat, float delta);
    static void LogWeaponBagSnapshot(GroupUnit* player, const std::string& reason);
    static void LogWeaponInventoryChange(Weapon* weapon, const std::string& reason, StatType changedStat, float delta);
    static void LogRoguelikeBuffStatApplication(Weapon* weapon, const std::string& perkOrBuffCode, UnitBase* target,
                                                const std::string& detail);
    // In a run the main player's stats (and its bag when the level buffs weapons), else the profile's stats; the
    // suppression flags do not apply.
    static void LogTalentUpgrade(const std::string& talentTreeId, TalentColumn column, int talentLevel);
    static void LogTalentUpgrade(const std::string& talentTreeId, int talentLevel);
    // The pick, then the player's stats and/or bag as its type changes them.
    static void LogRoguelikeChoiceApplied(GroupUnit* player, const RewardPowerUp* chosen);
    static void LogRoguelikePerkActivation(GroupUnit* player, const std::string& perkCodeName,
                                           const PowerUpConfig* config, Weapon* weapon, bool applied, float value);

    // ---- texts (also compared by the run controller across a bag re-sync)
    // "Main(name)" or "Bot(name)"; "Player(null)" for none.
    static std::string FormatActor(const GroupUnit* player);
    static std::string FormatAllStats(UnitBase* unit);
    static std::string FormatAllStats(BaseStats* stats);
    static std::string FormatStatEntry(UnitBase* unit, StatType statType);
    static std::string FormatStatEntry(BaseStats* stats, StatType statType);
    static std::string FormatWeaponBag(const GroupUnit* player);
    static std::string FormatWeaponEntry(Weapon* weapon);
    static bool IsMainPlayerLeader(const UnitBase* unit);
    // The level's stat increases, then its weapon stat increases prefixed "Weapon ", joined with ", ".
    static std::string FormatTalentLevelChanges(const std::string& talentTreeId, TalentColumn column, int level);
    static void AppendTalentBuffChanges(std::string& text, const tsl::ordered_map<StatType, float>* increases,
                                        const std::string& prefix);
    static bool LevelHasWeaponBuff(const std::string& talentTreeId, TalentColumn column, int level);
    static std::string FormatRoguelikeOption(const RewardPowerUp* chosen);
    static std::string FormatRoguelikeApplyDetail(const PowerUpConfig* config, const PowerUpPerlevel* perLevel);
    static std::string FormatPlayerMechanicApplyDetail(const PowerUpConfig& config, const PowerUpPerlevel& perLevel);
    static StatType ResolveMechanicPrimaryStatType(const PowerUpConfig& config);
    static bool ShouldLogMechanicSecondaryValue(const PowerUpConfig& config);

private:
    static void Write(const std::string& message);
    // False only when a run controller exists and this is not its main player.
    static bool IsMainOrUnknown(const GroupUnit* player);
    // The run controller's main player, none out of a run.
    static GroupUnit* RunMainPlayer();
    static std::string ChangedPart(StatType changedStat, float delta);
};

} // namespace marlow
