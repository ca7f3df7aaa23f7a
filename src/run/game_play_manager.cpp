#include "run/game_play_manager.h"

#include "campaign/run/campaign_run_context.h"
#include "map/map_manager.h"
#include "map/room_map.h"
#include "run/player_instance.h"

namespace marlow {

std::optional<std::string> GamePlayManager::CurrentZoneId() const {
    if (!currCampaignRunContext_) return std::nullopt;
    return std::string(currCampaignRunContext_->ChapterId);
}

RoomMap* GamePlayManager::FindRoomByLayoutId(int layoutRoomId) const {
    MapManager* map = MapManager::Instance();
    return map ? map->FindRoomByLayoutId(layoutRoomId) : nullptr;
}

bool GamePlayManager::IsMainPlayer(const GroupUnit* mover) const {
    return mover && mover == static_cast<const GroupUnit*>(mainPlayer.Get());
}

} // namespace marlow
