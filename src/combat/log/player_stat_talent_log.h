// A developer trace of why the main player's stats and weapons changed: run start, modifiers, bag re-syncs, picks,
// low-health buffs, weapon modifiers and per-target damage modifiers. One information line each, tagged
// "[PlayerStatTalent]"; bots are never written, and nothing in the game reads the lines back.
#pragma once

#include <string>

#include "combat/stats/stat.h"

namespace marlow {

class BaseStats;
class GroupUnit;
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
    // TODO(progression): LogTalentUpgrade(talentTreeId, column, level) with FormatTalentLevelChanges,
    // AppendTalentBuffChanges and LevelHasWeaponBuff, once the talent definitions exist.
    // TODO(rooms): LogRoguelikeChoiceApplied(player, chosen), LogRoguelikePerkActivation(player, code, config, weapon,
    // applied, value) with FormatRoguelikeOption, FormatRoguelikeApplyDetail, FormatPlayerMechanicApplyDetail,
    // ResolveMechanicPrimaryStatType and ShouldLogMechanicSecondaryValue, once power-ups exist.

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

private:
    static void Write(const std::string& message);
    // False only when a main player is known and this is not it.
    static bool IsMainOrUnknown(const GroupUnit* player);
    static std::string ChangedPart(StatType changedStat, float delta);
};

} // namespace marlow
