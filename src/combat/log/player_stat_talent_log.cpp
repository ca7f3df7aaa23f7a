/*
 * Builds one-line texts about stats, weapon bags, talents and roguelike picks and sends them to
 * the information log. An entry point first filters on its arguments and, in most cases, on whose
 * squad is concerned, then joins the actor, a topic, a reason and a formatted body with " | ". The
 * formatters return text instead of writing it, so they can be nested and compared; absent objects
 * give placeholders such as "(no unit)" or an empty string. Two static flags silence the
 * player-stat and weapon-bag snapshots while they are set.
 */
#include "combat/log/player_stat_talent_log.h"

#include <fmt/format.h>

#include <array>
#include <cmath>

#include "combat/battle/group_unit.h"
#include "combat/battle/main_player_squad.h"
#include "combat/stats/approximately.h"
#include "combat/units/agent.h"
#include "combat/weapons/weapon.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/json/record.h"
#include "engine/scene/node.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/player_model.h"
#include "progression/talents/extension_stat_type.h"
#include "progression/talents/talents_stat_wrapper.h"
#include "rooms/roguelike/power_up_config.h"
#include "rooms/roguelike/roguelike_system.h"
#include "run/game_play_manager.h"

namespace marlow {

namespace {
// LogPlayerStatsSnapshot compares its reason with these strings exactly, and a reason missing here
// is dropped without a line. Code that passes a new reason must therefore add it here as well.
// Weapon bag lines take free-form reasons and do not consult the list.
constexpr std::array StatsSnapshotReasons = {
    "RunStart",       "StatChanged",           "BagSync",      "RoguelikePick", "LowHpBuff",
    "LowHpLifesteal", "LowHpLifestealTrigger", "LowHpKillHeal"};

std::string StatName(StatType type) { return ExtensionStatType::GetStatName(type); }
std::string StatValue(StatType type, float value) { return ExtensionStatType::GetStatValue(type, value); }
std::string StatDescription(StatType type, float value) { return ExtensionStatType::GetDescription(type, value); }

// Asks the callback for one text per stat, in the order of the enum entries. The callback returns
// an empty string to leave a stat out, so the separator is added only between texts that are
// present.
template <class StatsOf>
std::string JoinAllStats(StatsOf entryOf) {
    std::string text;
    for (const auto& entry : engine::EnumEntries<StatType>()) {
        if (entry.Value == StatType::NONE) continue;
        const std::string part = entryOf(entry.Value);
        if (part.empty()) continue;
        if (!text.empty()) text += ", ";
        text += part;
    }
    return text.empty() ? "(empty)" : text;
}

std::string Percent0(float value) { return engine::Format("{0:P0}", value); }

// Goes from the weapon to its owning agent and from there to the squad. The result is null for a
// null weapon, for an owner that is not an Agent, and for an agent without a squad, so callers
// test it before use.
GroupUnit* SquadOf(Weapon* weapon) {
    auto* agent = weapon ? dynamic_cast<Agent*>(weapon->Owner()) : nullptr;
    return agent ? agent->PlayerInstanceOwner() : nullptr;
}
} // namespace

// The message gets its own brackets after the key, so a line reads "[PlayerStatTalent] [Main(name)
// | WeaponBag | ...]".
void PlayerStatTalentLog::Write(const std::string& message) { engine::Log::Info("{} [{}]", Key, message); }

// Callers test for a null player first: in a run whose main player is not registered, null would
// equal null here and pass.
bool PlayerStatTalentLog::IsMainOrUnknown(const GroupUnit* player) {
    // Out of a run any player counts; in one only the run's main player.
    return !GamePlayManager::Instance() || RunMainPlayer() == player;
}

// Carries its own leading separator, so callers append it directly after the reason and nothing
// appears when no stat changed.
std::string PlayerStatTalentLog::ChangedPart(StatType changedStat, float delta) {
    return changedStat == StatType::NONE ? "" : " | changed=" + StatDescription(changedStat, delta);
}

// Out of a run there is no main player, so the answer is false and LogPlayerStatsSnapshot writes
// nothing. The bag lines differ: IsMainOrUnknown lets any squad through there.
bool PlayerStatTalentLog::IsMainPlayerLeader(const UnitBase* unit) {
    const GroupUnit* main = RunMainPlayer();
    return unit && main && main->Leader() == unit;
}

GroupUnit* PlayerStatTalentLog::RunMainPlayer() {
    // The run controller registers its main player's squad as it takes it and drops it as it lets it go.
    return GamePlayManager::Instance() ? MainPlayerSquad::Get() : nullptr;
}

// ---- entry points

void PlayerStatTalentLog::LogPlayerStatsSnapshot(UnitBase* leader, const std::string& reason, StatType changedStat,
                                                 float delta) {
    // The leader test also guarantees that RunMainPlayer is not null below, and that the actor
    // named in the line is the squad this leader belongs to.
    if (SuppressPlayerStatLogging || !IsMainPlayerLeader(leader)) return;
    if (std::find(StatsSnapshotReasons.begin(), StatsSnapshotReasons.end(), reason) == StatsSnapshotReasons.end())
        return;
    Write(FormatActor(RunMainPlayer()) + " | PlayerStats | " + reason + ChangedPart(changedStat, delta) + " | " +
          FormatAllStats(leader));
}

void PlayerStatTalentLog::LogWeaponBagSnapshot(GroupUnit* player, const std::string& reason) {
    if (SuppressWeaponBagLogging || !player || !IsMainOrUnknown(player)) return;
    Write(FormatActor(player) + " | WeaponBag | " + reason + " | " + FormatWeaponBag(player));
}

// Writes only the one weapon that changed, where LogWeaponBagSnapshot lists the whole bag. Both
// share the same suppression flag.
void PlayerStatTalentLog::LogWeaponInventoryChange(Weapon* weapon, const std::string& reason, StatType changedStat,
                                                   float delta) {
    if (SuppressWeaponBagLogging || !weapon || reason.empty()) return;
    GroupUnit* player = SquadOf(weapon);
    if (!player || !IsMainOrUnknown(player)) return;
    Write(FormatActor(player) + " | WeaponBag | " + reason + ChangedPart(changedStat, delta) + " | " +
          FormatWeaponEntry(weapon));
}

// Neither suppression flag is tested here, so these lines also appear while a bag is being
// rebuilt.
void PlayerStatTalentLog::LogRoguelikeBuffStatApplication(Weapon* weapon, const std::string& perkOrBuffCode,
                                                          UnitBase* target, const std::string& detail) {
    if (!weapon || perkOrBuffCode.empty()) return;
    GroupUnit* player = SquadOf(weapon);
    if (!player || !IsMainOrUnknown(player)) return;
    Write(FormatActor(player) + " | RoguelikeBuff | " + weapon->UnitID + " | " + perkOrBuffCode +
          " | target=" + (target ? target->GetNode().Name() : "(none)") + " | " + detail);
}

void PlayerStatTalentLog::LogTalentUpgrade(const std::string& talentTreeId, int talentLevel) {
    LogTalentUpgrade(talentTreeId, TalentColumn::Primary, talentLevel);
}

void PlayerStatTalentLog::LogTalentUpgrade(const std::string& talentTreeId, TalentColumn column, int talentLevel) {
    // The changes are read from the talent tables for this level, not measured on the unit, so
    // they show what the level grants, while the stats after them show the present totals.
    const std::string changes = FormatTalentLevelChanges(talentTreeId, column, talentLevel);
    const std::string reason = engine::Format("TalentUpgrade {0} Lv{1}", engine::EnumName(column), talentLevel);
    const std::string suffix = changes.empty() ? "" : " | +" + changes;
    GroupUnit* main = RunMainPlayer();
    // A main player without a leader counts as out of a run here, and the profile branch below is
    // used instead.
    if (UnitBase* leader = main ? main->Leader() : nullptr) {
        Write(FormatActor(main) + " | PlayerStats | " + reason + suffix + " | " + FormatAllStats(leader));
        if (LevelHasWeaponBuff(talentTreeId, column, talentLevel)) LogWeaponBagSnapshot(main, reason);
        return;
    }
    GameManager* game = GameManager::Instance();
    // A missing game manager or player model leaves this null, and FormatAllStats then gives "(no
    // stats)". The BaseStats pointer type also selects the overload that reads a stat set without
    // a unit.
    BaseStats* profileStats = game && game->PlayerModel() ? &game->PlayerModel()->GetEffectivePlayerStats() : nullptr;
    Write("Profile | PlayerStats | " + reason + suffix + " | " + FormatAllStats(profileStats));
}

void PlayerStatTalentLog::LogRoguelikeChoiceApplied(GroupUnit* player, const RewardPowerUp* chosen) {
    if (!chosen || !player || !IsMainOrUnknown(player)) return;
    const PowerUpConfig* config = RoguelikeSystem::GetPowerUPConfig(chosen->powerUpID);
    const PowerUpPerlevel* perLevel = RoguelikeSystem::GetPowerUpPerlevelConfig(chosen->powerUpID, chosen->level);
    // Without both the config and the level's entry, only the raw id can be shown.
    const std::string apply = config && perLevel ? FormatRoguelikeApplyDetail(config, perLevel) : chosen->powerUpID;
    Write(FormatActor(player) + " | RoguelikePick | " + FormatRoguelikeOption(chosen) + " | apply=" + apply);
    // The pick itself is already written. The config's type decides which snapshots follow, so
    // without a config there are none.
    if (!config) return;
    const PowerUpType type = config->PowerUpType;
    if (type == PowerUpType::Buff_Player || type == PowerUpType::Buff_PlayerAndWeapon)
        if (auto* agent = dynamic_cast<Agent*>(player->Leader()))
            LogPlayerStatsSnapshot(agent, "RoguelikePick", StatType::NONE, 0);
    if (type == PowerUpType::Buff_Weapon || type == PowerUpType::Buff_PlayerAndWeapon)
        LogWeaponBagSnapshot(player, "RoguelikePick");
}

void PlayerStatTalentLog::LogRoguelikePerkActivation(GroupUnit* player, const std::string& perkCodeName,
                                                     const PowerUpConfig* config, Weapon* weapon, bool applied,
                                                     float value) {
    if (!player || perkCodeName.empty() || !IsMainOrUnknown(player)) return;
    Write(engine::Format("{0} | RoguelikeBuff | {1} | beneficiaries={2} | weapon={3} | applied={4} | value={5:0.###}",
                         FormatActor(player), perkCodeName, config ? config->ResolveBeneficiaryScope() : "?",
                         weapon ? weapon->UnitID : "(none)", applied, value));
}

// ---- texts

std::string PlayerStatTalentLog::FormatActor(const GroupUnit* player) {
    // Out of a run no squad is the main one, so a squad logged there reads "Bot(name)".
    if (!player) return "Player(null)";
    const GroupUnit* main = RunMainPlayer();
    return std::string(main && main == player ? "Main" : "Bot") + "(" + player->GetNode().Name() + ")";
}

// An empty result means "leave this stat out" to JoinAllStats. Health is the exception to the zero
// rule: it is printed as current/max, such as "Health=0/100", even when a value is 0. Other stats
// show only their maximum and vanish when it is about 0.
std::string PlayerStatTalentLog::FormatStatEntry(UnitBase* unit, StatType statType) {
    Stat* stat = unit ? unit->GetStat(statType) : nullptr;
    if (!stat) return "";
    if (statType == StatType::Health)
        return engine::Format("Health={0:F0}/{1:F0}", stat->CurrentValue(), stat->GetMaxValue());
    const float max = stat->GetMaxValue();
    if (combat::Approximately(max, 0)) return "";
    return StatName(statType) + "=" + StatValue(statType, max);
}

// A bare stat set has no current health worth showing, so Health is formatted like the other stats
// here, by its maximum alone.
std::string PlayerStatTalentLog::FormatStatEntry(BaseStats* stats, StatType statType) {
    Stat* stat = stats ? stats->GetStat(statType) : nullptr;
    if (!stat) return "";
    // A stat set that was never computed reads 0: compute it once.
    if (stat->MaxVal() == 0) stat->CalculateMaxValue();
    const float max = stat->MaxVal();
    if (combat::Approximately(max, 0)) return "";
    return StatName(statType) + "=" + StatValue(statType, max);
}

std::string PlayerStatTalentLog::FormatAllStats(UnitBase* unit) {
    if (!unit) return "(no unit)";
    return JoinAllStats([unit](StatType type) { return FormatStatEntry(unit, type); });
}

std::string PlayerStatTalentLog::FormatAllStats(BaseStats* stats) {
    if (!stats) return "(no stats)";
    return JoinAllStats([stats](StatType type) { return FormatStatEntry(stats, type); });
}

// Only a squad led by an Agent has a weapon list to walk. Empty slots are skipped, and the
// "(empty)" text means that no weapon was left after that.
std::string PlayerStatTalentLog::FormatWeaponBag(const GroupUnit* player) {
    if (!player) return "(no player)";
    auto* agent = dynamic_cast<Agent*>(player->Leader());
    if (!agent) return "(no agent)";
    std::string text;
    for (const engine::Ref<Weapon>& weapon : agent->GetListWeapons()) {
        if (!weapon) continue;
        if (!text.empty()) text += " | ";
        text += FormatWeaponEntry(weapon.Get());
    }
    return text.empty() ? "(empty)" : text;
}

std::string PlayerStatTalentLog::FormatWeaponEntry(Weapon* weapon) {
    if (!weapon) return "";
    std::string text = engine::Format("{0} Lv{1} Dmg={2:F1}", weapon->UnitID.empty() ? "?" : weapon->UnitID,
                                      weapon->Level(), weapon->GetMaxStat(StatType::Damage));
    const float damagePercent = weapon->GetMaxStat(StatType::DamagePercent);
    // The percentage bonus is left out when it is 0 or only a rounding remnant. The other figures
    // are printed even at 0, which keeps lines comparable from weapon to weapon.
    if (damagePercent > 0.001f) text += " DmgPct=" + Percent0(damagePercent);
    text += engine::Format(" SpdAtk={0:F2}", weapon->GetMaxStat(StatType::SpeedAttack));
    text += " Crit=" + Percent0(weapon->GetMaxStat(StatType::CritChance));
    text += " CritDmg=" + Percent0(weapon->GetMaxStat(StatType::CritDamage));
    return text;
}

std::string PlayerStatTalentLog::FormatTalentLevelChanges(const std::string& talentTreeId, TalentColumn column,
                                                          int level) {
    const TalentsStatWrapper& talents = TalentsStatWrapper::Instance();
    std::string text;
    AppendTalentBuffChanges(text, talents.GetStatIncreases(talentTreeId, column, level, 0), "");
    AppendTalentBuffChanges(text, talents.GetWeaponStatIncreases(talentTreeId, column, level, 0), "Weapon ");
    return text;
}

// Appends to a text shared by consecutive calls. Because the separator depends on the text so far
// and not on the position in this list, a weapon list that follows player stats is joined with ",
// ", and one that comes first gets no leading comma. A null list adds nothing.
void PlayerStatTalentLog::AppendTalentBuffChanges(std::string& text, const tsl::ordered_map<StatType, float>* increases,
                                                  const std::string& prefix) {
    if (!increases) return;
    for (const auto& [type, value] : *increases) {
        if (!text.empty()) text += ", ";
        text += prefix + StatDescription(type, value);
    }
}

bool PlayerStatTalentLog::LevelHasWeaponBuff(const std::string& talentTreeId, TalentColumn column, int level) {
    const auto* increases = TalentsStatWrapper::Instance().GetWeaponStatIncreases(talentTreeId, column, level, 0);
    return increases && !increases->empty();
}

std::string PlayerStatTalentLog::FormatRoguelikeOption(const RewardPowerUp* chosen) {
    if (!chosen) return "null";
    const PowerUpConfig* config = RoguelikeSystem::GetPowerUPConfig(chosen->powerUpID);
    if (!config) return chosen->powerUpID;
    return engine::Format("{0} Lv{1} ({2})", chosen->powerUpID, chosen->level,
                          FormatRoguelikeApplyDetail(
                              config, RoguelikeSystem::GetPowerUpPerlevelConfig(chosen->powerUpID, chosen->level)));
}

// Gives as much as the data allows: nothing without a config, the type alone without a level
// entry, the longer mechanic text for player mechanics, and otherwise type, stat and value.
std::string PlayerStatTalentLog::FormatRoguelikeApplyDetail(const PowerUpConfig* config,
                                                            const PowerUpPerlevel* perLevel) {
    if (!config) return "";
    const std::string type(engine::EnumName(config->PowerUpType));
    if (!perLevel) return type;
    if (config->HasPlayerRoguelikeMechanic()) return FormatPlayerMechanicApplyDetail(*config, *perLevel);
    const StatType stat = config->statType;
    // With no stat there is no stat-specific way to show the value, so the plain number is
    // printed.
    const std::string value =
        stat == StatType::NONE ? engine::Format("{0}", perLevel->value) : StatValue(stat, perLevel->value);
    return type + " " + std::string(engine::EnumName(stat)) + " " + value;
}

// Builds primary value, optional second value and optional threshold in that order. For
// LOW_HP_FIRST_HIT_LIFESTEAL with value2 = 3 and a threshold of 0.3, the text ends in ", hits=3,
// threshold=30%".
std::string PlayerStatTalentLog::FormatPlayerMechanicApplyDetail(const PowerUpConfig& config,
                                                                 const PowerUpPerlevel& perLevel) {
    const std::string& code = config.PlayerRoguelikeBuffCodeName;
    std::string text =
        "Buff_Player " + code + " " + StatDescription(ResolveMechanicPrimaryStatType(config), perLevel.value);
    if (ShouldLogMechanicSecondaryValue(config) && perLevel.value2 > 0) {
        // For this mechanic value2 is a number of hits, so it is printed as a whole number and not
        // through a stat's description.
        if (code == "LOW_HP_FIRST_HIT_LIFESTEAL")
            // Ties go to the even count.
            text += engine::Format(", hits={0}", static_cast<int>(std::nearbyint(perLevel.value2)));
        else
            text += ", " +
                    StatDescription(config.statType2 == StatType::NONE ? StatType::DamageResistance : config.statType2,
                                    perLevel.value2);
    }
    if (perLevel.lowHpThresholdPercent > 0)
        text += engine::Format(", threshold={0:0}%", perLevel.lowHpThresholdPercent * 100);
    return text;
}

// A stat named in the config wins. The code name is consulted only when none is set, and the
// result is never NONE, so the caller can always describe the value.
StatType PlayerStatTalentLog::ResolveMechanicPrimaryStatType(const PowerUpConfig& config) {
    if (config.statType != StatType::NONE) return config.statType;
    const std::string& code = config.PlayerRoguelikeBuffCodeName;
    if (code == "LOW_HP_FIRST_HIT_LIFESTEAL") return StatType::HealthRegenPercent;
    if (code == "FIRST_DEATH_REVIVE") return StatType::HealthPercent;
    // LOW_HP_ATK_DEF, LOW_HP_ATK_KILL_HEAL, LOW_HP_ATK_PLAYER_AND_WEAPON and any other mechanic.
    return StatType::DamagePercent;
}

// The three named mechanics use value2 even when their config names no second stat. The caller
// still requires value2 to be above 0.
bool PlayerStatTalentLog::ShouldLogMechanicSecondaryValue(const PowerUpConfig& config) {
    const std::string& code = config.PlayerRoguelikeBuffCodeName;
    return code == "LOW_HP_ATK_DEF" || code == "LOW_HP_ATK_KILL_HEAL" || code == "LOW_HP_FIRST_HIT_LIFESTEAL" ||
           config.statType2 != StatType::NONE;
}

} // namespace marlow
