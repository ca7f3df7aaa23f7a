/*
 * Reads the running game for the event rooms through the GamePlayManager singleton, anew on each
 * call. A missing run or campaign context is no error: the answers fall back to null, an empty
 * string or the map's own weapons.
 */
#include "rooms/eventrooms/event_room_run_context.h"

#include "campaign/model/map_info.h"
#include "campaign/model/weapon_pool_system.h"
#include "campaign/run/campaign_run_context.h"
#include "layoutgen/model/building_layout.h"
#include "run/game_play_manager.h"

namespace marlow {

const BuildingLayoutRoomGameplayConfig* EventRoomRunContext::LayoutGameplay() {
    GamePlayManager* run = GamePlayManager::Instance();
    const CampaignRunContext* context = run ? run->CurrCampaignRunContext().get() : nullptr;
    if (!context || !context->RolledLayout.BuildingLayout) return nullptr;
    // A borrowed pointer: the caller does not own the config and should not keep it beyond the
    // run.
    return context->RolledLayout.BuildingLayout->RoomGameplay().get();
}

std::string EventRoomRunContext::ZoneId() {
    GamePlayManager* run = GamePlayManager::Instance();
    return run ? run->CurrentZoneId().value_or(std::string()) : std::string();
}

std::vector<std::string> EventRoomRunContext::RunWeaponPool(const MapInfo* mapInfo) {
    GamePlayManager* run = GamePlayManager::Instance();
    const CampaignRunContext* context = run ? run->CurrCampaignRunContext().get() : nullptr;
    const std::string zone = ZoneId();
    // Without a chapter the pool system is not asked. With a chapter but no campaign context, it
    // is asked with level 0.
    if (zone.empty()) return mapInfo ? mapInfo->GetResolvedLevelWeaponIds() : std::vector<std::string>{};
    return WeaponPoolSystem::Instance().GetRunWeapons(zone, mapInfo, context ? context->LevelInChapter : 0);
}

} // namespace marlow
