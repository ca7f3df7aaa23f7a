/*
 * Turns a mission's trigger and tier into the name of the statistic that counts it. An item
 * trigger with a rarity is taken apart and rebuilt as a rarity key, while any other trigger is the
 * key itself.
 */
#include "progression/missions/mission_config.h"

namespace marlow {

bool MissionConfig::TryGetEarnItemBaseId(std::string_view triggerId, std::string& baseId) {
    // Cleared first, so a failed call leaves it empty; triggerId must therefore not be a view of
    // this same string.
    baseId.clear();
    if (!triggerId.starts_with(EarnItemTriggerPrefix) || triggerId.size() == EarnItemTriggerPrefix.size()) return false;
    baseId = std::string(triggerId.substr(EarnItemTriggerPrefix.size()));
    return true;
}

std::string MissionConfig::GetEarnItemPickupRarityStatisticKey(std::string_view itemBaseId, Rarity rarity) {
    return std::string(EarnItemTriggerPrefix) + std::string(itemBaseId) + "_" + engine::EnumName(rarity);
}

std::string MissionConfig::GetMissionProgressStatisticKey(std::string_view triggerId,
                                                          std::optional<Rarity> collectItemRarity) {
    std::string baseId;
    // For "EarnItem_sword" the base id is "sword", and the key becomes "EarnItem_sword_" plus the
    // rarity's name.
    if (collectItemRarity && *collectItemRarity != Rarity::None && TryGetEarnItemBaseId(triggerId, baseId))
        return GetEarnItemPickupRarityStatisticKey(baseId, *collectItemRarity);
    return std::string(triggerId);
}

std::string MissionConfig::GetMissionProgressStatisticKey(const MissionConfig* config, const MissionInfo& tierInfo) {
    if (!config) return {};
    return GetMissionProgressStatisticKey(config->TriggerID, tierInfo.CollectItemRarity);
}

} // namespace marlow
