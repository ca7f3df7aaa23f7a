/*
 * Checks talent buffs against fixed lists of stats per target and formats their row text. The two
 * checks only write warnings to the log and return nothing, so a caller carries on with the entry
 * either way. The row text builds on ExtensionStatType for the number and adds the target's name
 * and the colour here.
 */
#include "progression/talents/talent_buff_stat_catalog.h"

#include <algorithm>

#include "engine/core/log.h"
#include "progression/talents/extension_stat_type.h"

namespace marlow {
namespace {

template <size_t N>
bool Lists(const std::array<StatType, N>& list, StatType statType) {
    // A linear search is enough for these short lists, and the template lets arrays of different
    // lengths share it.
    return std::ranges::find(list, statType) != list.end();
}

} // namespace

bool TalentBuffStatCatalog::IsMetaProgressionStat(StatType statType) { return Lists(MetaProgressionStats, statType); }

bool TalentBuffStatCatalog::IsValidForTarget(StatType statType, TalentBuffTarget target) {
    switch (target) {
    case TalentBuffTarget::Player:
        return Lists(PlayerStats, statType);
    case TalentBuffTarget::WeaponInPlayerInventory:
        return Lists(WeaponInBattleBagStats, statType);
    }
    // Reached only by a target number outside the two cases, for which no stat is valid.
    return false;
}

TalentBuffTarget TalentBuffStatCatalog::GetConfigTarget(StatType, bool fromWeaponIncreases) {
    // The stat plays no part: the map that the buff was configured in decides the target. Damage,
    // for one, is listed for both targets, so the stat alone could not settle it.
    return fromWeaponIncreases ? TalentBuffTarget::WeaponInPlayerInventory : TalentBuffTarget::Player;
}

std::string TalentBuffStatCatalog::GetTargetDisplayName(TalentBuffTarget target) {
    switch (target) {
    case TalentBuffTarget::Player:
        return "Player";
    case TalentBuffTarget::WeaponInPlayerInventory:
        return "Weapon (Inventory)";
    }
    return engine::EnumName(target);
}

void TalentBuffStatCatalog::WarnIfInvalid(StatType statType, TalentBuffTarget target, std::string_view configKey) {
    if (IsValidForTarget(statType, target)) return;
    engine::Log::Warning("[TalentBuff] Stat '{}' in '{}' is not listed for target '{}'. Check TalentBuffStatCatalog.",
                         engine::EnumName(statType), configKey, GetTargetDisplayName(target));
}

void TalentBuffStatCatalog::ValidateSingleBuffPerLevel(const StatIncreasePerLevel* levelConfig, int levelIndex,
                                                       std::string_view talentTreeId) {
    if (!levelConfig) return;
    const size_t player = levelConfig->statIncreases.size();
    const size_t weapon = levelConfig->weaponStatIncreases.size();
    // The two maps count together, so one player buff plus one weapon buff already warns. An entry
    // with no buffs passes silently.
    if (player + weapon < 2) return;
    engine::Log::Warning("[TalentBuff] {} level {}: expected 1 buff per level, found {} (player={}, weapon={}).",
                         talentTreeId, levelIndex, player + weapon, player, weapon);
}

std::string TalentBuffStatCatalog::FormatTalentBuffRowValue(StatType statType, float value, TalentBuffTarget target) {
    std::string text = ExtensionStatType::GetStatBonusValue(statType, value);
    // A meta stat gets no target prefix even when it is passed with the weapon target. The prefix
    // is added before the colour tag, so it takes the same colour as the value.
    if (target == TalentBuffTarget::WeaponInPlayerInventory && !IsMetaProgressionStat(statType))
        text = GetTargetDisplayName(target) + ": " + text;
    return "<color=#" + std::string(TalentBuffValueHex) + ">" + text + "</color>";
}

} // namespace marlow
