// The room pools a run's map settings name.
#include "campaign/model/map_info.h"
#include "campaign/model/weapon_pool_system.h"
#include "foundation/config/config_manager.h"
#include "layoutgen/enemies/pool_gen_enemy_config.h"
#include "layoutgen/rewards/room_reward_config.h"
#include "sidemodes/run/side_mode_run_state.h"

namespace marlow {

namespace {
template <class T>
std::shared_ptr<T> Lookup(const ConfigDict<T>& documents, const std::string& id) {
    // An empty id means that no document was named, so it is not looked up.
    if (id.empty()) return nullptr;
    auto found = documents.find(id);
    return found == documents.end() ? nullptr : found->second;
}
} // namespace

std::shared_ptr<RoomRewardMergedConfig> MapInfo::GetRoomRewardConfig() const {
    return Lookup(ConfigManager::RoomRewardConfig(), GenerateRewardID);
}

std::shared_ptr<PoolGenEnemyConfig> MapInfo::GetPoolGenEnemyConfig() const {
    return Lookup(ConfigManager::PoolGenEnemyConfig(), GenerateEnemyID);
}

std::shared_ptr<RoomRewardMergedConfig> MapInfo::GetResolvedRoomRewardConfig(std::string_view zoneId) const {
    // In a side-mode run this ends the search; GenerateRewardID, the zone and the run's weapons
    // are not consulted.
    if (std::shared_ptr<RoomRewardMergedConfig> sideMode; SideModeRunState::TryGetRunRewardConfig(sideMode))
        return sideMode;
    // An empty pool is passed on as a null pointer, not as an empty list.
    const std::vector<std::string> runWeapons = ResolveRunWeaponPool(zoneId);
    if (auto resolved = WeaponPoolSystem::Instance().GetResolvedRoomRewardConfig(
            GenerateRewardID, zoneId, runWeapons.empty() ? nullptr : &runWeapons))
        return resolved;
    // Reached when the weapon pool has no resolution. This can still be null, so callers must test
    // the result.
    return GetRoomRewardConfig();
}

} // namespace marlow
