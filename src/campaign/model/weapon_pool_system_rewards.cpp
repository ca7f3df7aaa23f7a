// The room reward pools with the run's weapons in their weapon slots.
#include "campaign/model/room_reward_weapon_resolver.h"
#include "campaign/model/weapon_pool_system.h"
#include "campaign/run/campaign_run_context.h"
#include "foundation/config/config_manager.h"
#include "layoutgen/rewards/room_reward_config.h"
#include "run/game_play_manager.h"

namespace marlow {

namespace {

// The running run's map settings and level in chapter (0 without a run context).
const MapInfo* RunMapInfo(const GamePlayManager* run) { return run ? run->CurrMapInfor().get() : nullptr; }
// A run that exists but has no campaign context also counts as level 0, so callers need no check
// of their own before asking for the run's weapons.
int RunLevelInChapter(const GamePlayManager* run) {
    return run && run->CurrCampaignRunContext() ? run->CurrCampaignRunContext()->LevelInChapter : 0;
}

} // namespace

bool WeaponInventoryIdHelper::IsInZonePool(std::string_view weaponInventoryId, std::string_view zoneId) {
    // A missing weapon or zone restricts nothing, so the check passes before any weapon list is
    // built.
    if (weaponInventoryId.empty() || zoneId.empty()) return true;
    const GamePlayManager* run = GamePlayManager::Instance();
    // The list arrives by value on each call, and asking for it can roll and store a chapter's
    // weapons when the profile holds no valid list, so this test is not purely a read.
    const std::vector<std::string> weapons =
        WeaponPoolSystem::Instance().GetRunWeapons(zoneId, RunMapInfo(run), RunLevelInChapter(run));
    return IsInWeaponPool(weaponInventoryId, &weapons);
}

std::shared_ptr<RoomRewardMergedConfig>
WeaponPoolSystem::GetResolvedRoomRewardConfig(const std::string& generateRewardId, std::string_view zoneId,
                                              const std::vector<std::string>* overrideWeapons) {
    if (generateRewardId.empty()) return nullptr;
    const auto& documents = ConfigManager::RoomRewardConfig();
    auto found = documents.find(generateRewardId);
    if (found == documents.end()) return nullptr;
    // This refers to the loaded document. The early returns below hand out the same shared object,
    // so a caller that changed it would change it for later readers too.
    const std::shared_ptr<RoomRewardMergedConfig>& stored = found->second;
    std::vector<std::string> weapons;
    // A given list wins even when it is empty: the zone is then not consulted and the stored
    // document is returned below. Only a null pointer leads to the run's weapons.
    if (overrideWeapons) {
        weapons = *overrideWeapons;
    } else {
        if (zoneId.empty()) return stored;
        const GamePlayManager* run = GamePlayManager::Instance();
        weapons = GetRunWeapons(zoneId, RunMapInfo(run), RunLevelInChapter(run));
    }
    if (weapons.empty()) return stored;
    // The stored document is never changed.
    return RoomRewardWeaponResolver::Resolve(stored.get(), weapons);
}

} // namespace marlow
