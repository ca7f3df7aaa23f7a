#include "combat/log/player_stat_talent_log.h"

#include <fmt/format.h>

#include <array>
#include <cmath>

#include "combat/battle/group_unit.h"
#include "combat/battle/main_player_squad.h"
#include "combat/stats/approximately.h"
#include "combat/units/agent.h"
#include "combat/weapons/weapon.h"
#include "engine/core/log.h"
#include "engine/json/record.h"
#include "engine/scene/node.h"
#include "progression/talents/extension_stat_type.h"

namespace marlow {

namespace {
constexpr std::array StatsSnapshotReasons = {
    "RunStart",       "StatChanged",           "BagSync",      "RoguelikePick", "LowHpBuff",
    "LowHpLifesteal", "LowHpLifestealTrigger", "LowHpKillHeal"};

std::string StatName(StatType type) { return ExtensionStatType::GetStatName(type); }
std::string StatValue(StatType type, float value) { return ExtensionStatType::GetStatValue(type, value); }
std::string StatDescription(StatType type, float value) { return ExtensionStatType::GetDescription(type, value); }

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

std::string Percent0(float value) { return fmt::format("{:.0f}%", value * 100); }

GroupUnit* SquadOf(Weapon* weapon) {
    auto* agent = weapon ? dynamic_cast<Agent*>(weapon->Owner()) : nullptr;
    return agent ? agent->PlayerInstanceOwner() : nullptr;
}
} // namespace

void PlayerStatTalentLog::Write(const std::string& message) { engine::Log::Info("{} [{}]", Key, message); }

bool PlayerStatTalentLog::IsMainOrUnknown(const GroupUnit* player) {
    const GroupUnit* main = MainPlayerSquad::Get();
    return !main || main == player;
}

std::string PlayerStatTalentLog::ChangedPart(StatType changedStat, float delta) {
    return changedStat == StatType::NONE ? "" : " | changed=" + StatDescription(changedStat, delta);
}

bool PlayerStatTalentLog::IsMainPlayerLeader(const UnitBase* unit) {
    const GroupUnit* main = MainPlayerSquad::Get();
    return unit && main && main->Leader() == unit;
}

// ---- entry points

void PlayerStatTalentLog::LogPlayerStatsSnapshot(UnitBase* leader, const std::string& reason, StatType changedStat,
                                                 float delta) {
    if (SuppressPlayerStatLogging || !IsMainPlayerLeader(leader)) return;
    if (std::find(StatsSnapshotReasons.begin(), StatsSnapshotReasons.end(), reason) == StatsSnapshotReasons.end())
        return;
    Write(FormatActor(MainPlayerSquad::Get()) + " | PlayerStats | " + reason + ChangedPart(changedStat, delta) + " | " +
          FormatAllStats(leader));
}

void PlayerStatTalentLog::LogWeaponBagSnapshot(GroupUnit* player, const std::string& reason) {
    if (SuppressWeaponBagLogging || !player || !IsMainOrUnknown(player)) return;
    Write(FormatActor(player) + " | WeaponBag | " + reason + " | " + FormatWeaponBag(player));
}

void PlayerStatTalentLog::LogWeaponInventoryChange(Weapon* weapon, const std::string& reason, StatType changedStat,
                                                   float delta) {
    if (SuppressWeaponBagLogging || !weapon || reason.empty()) return;
    GroupUnit* player = SquadOf(weapon);
    if (!player || !IsMainOrUnknown(player)) return;
    Write(FormatActor(player) + " | WeaponBag | " + reason + ChangedPart(changedStat, delta) + " | " +
          FormatWeaponEntry(weapon));
}

void PlayerStatTalentLog::LogRoguelikeBuffStatApplication(Weapon* weapon, const std::string& perkOrBuffCode,
                                                          UnitBase* target, const std::string& detail) {
    if (!weapon || perkOrBuffCode.empty()) return;
    GroupUnit* player = SquadOf(weapon);
    if (!player || !IsMainOrUnknown(player)) return;
    Write(FormatActor(player) + " | RoguelikeBuff | " + weapon->UnitID + " | " + perkOrBuffCode +
          " | target=" + (target ? target->GetNode().Name() : "(none)") + " | " + detail);
}

// ---- texts

std::string PlayerStatTalentLog::FormatActor(const GroupUnit* player) {
    if (!player) return "Player(null)";
    const GroupUnit* main = MainPlayerSquad::Get();
    return std::string(main && main == player ? "Main" : "Bot") + "(" + player->GetNode().Name() + ")";
}

std::string PlayerStatTalentLog::FormatStatEntry(UnitBase* unit, StatType statType) {
    Stat* stat = unit ? unit->GetStat(statType) : nullptr;
    if (!stat) return "";
    if (statType == StatType::Health)
        return fmt::format("Health={:.0f}/{:.0f}", stat->CurrentValue(), stat->GetMaxValue());
    const float max = stat->GetMaxValue();
    if (combat::Approximately(max, 0)) return "";
    return StatName(statType) + "=" + StatValue(statType, max);
}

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
    std::string text = fmt::format("{} Lv{} Dmg={:.1f}", weapon->UnitID.empty() ? "?" : weapon->UnitID, weapon->Level(),
                                   weapon->GetMaxStat(StatType::Damage));
    const float damagePercent = weapon->GetMaxStat(StatType::DamagePercent);
    if (damagePercent > 0.001f) text += " DmgPct=" + Percent0(damagePercent);
    text += fmt::format(" SpdAtk={:.2f}", weapon->GetMaxStat(StatType::SpeedAttack));
    text += " Crit=" + Percent0(weapon->GetMaxStat(StatType::CritChance));
    text += " CritDmg=" + Percent0(weapon->GetMaxStat(StatType::CritDamage));
    return text;
}

} // namespace marlow
