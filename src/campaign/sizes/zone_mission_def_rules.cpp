/*
 * Translates zone missions in both directions: a definition hands its requirement, rarity and
 * rewards over as a MissionInfo, and an old code is turned into a full definition by looking up
 * its mission and tier in the mission configs.
 */
#include <charconv>

#include "campaign/model/zone_mission_def.h"
#include "foundation/config/config_manager.h"
#include "progression/missions/mission_config.h"

namespace marlow {

MissionInfo ZoneMissionDef::ToMissionInfo() const {
    MissionInfo info;
    info.RequireValue = RequireValue;
    info.CollectItemRarity = CollectItemRarity;
    info.Rewards = Rewards;
    return info;
}

std::optional<ZoneMissionDef> ZoneMissionDef::TryCreateFromLegacyCode(std::string_view codeName) {
    // The last underscore separates the tier, so a name may hold underscores itself: "A_B_3" is
    // mission "A_B", tier 3. "_3" has no name and "A_" has no number; both give nullopt.
    const size_t split = codeName.rfind('_');
    if (codeName.empty() || split == std::string_view::npos || split == 0) return std::nullopt;
    const std::string_view number = codeName.substr(split + 1);
    int tier = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), tier);
    if (error != std::errc{} || end != number.data() + number.size() || tier < 1) return std::nullopt;
    const auto& missions = ConfigManager::MissionConfigs();
    if (!missions) return std::nullopt;
    auto found = missions->find(std::string(codeName.substr(0, split)));
    if (found == missions->end() || !found->second) return std::nullopt;
    const MissionConfig& mission = *found->second;
    if (static_cast<int>(mission.MissionInfors.size()) < tier) return std::nullopt;
    // Tiers count from 1, so tier 3 reads index 2; the checks for tier < 1 and for the list's size
    // keep the index in range.
    const MissionInfo& info = mission.MissionInfors[static_cast<size_t>(tier - 1)];
    ZoneMissionDef def;
    // Keeps the whole code with its tier suffix, not just the config key.
    def.MissionCode = std::string(codeName);
    def.MissionName = mission.MissionName;
    def.TriggerID = mission.TriggerID;
    def.IsRestValue = mission.IsRestValue;
    def.RequireValue = info.RequireValue;
    def.CollectItemRarity = info.CollectItemRarity;
    def.Rewards = info.Rewards;
    return def;
}

} // namespace marlow
