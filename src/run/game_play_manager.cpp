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

bool GamePlayManager::TryGetPowerEnemyDynamicRunAverage(float& averageTurnsPerBattle, int& battleCount) const {
    battleCount = static_cast<int>(_powerEnemyDynamicBattleTurns.size());
    averageTurnsPerBattle = 0;
    if (battleCount == 0) return false;
    double sum = 0;
    for (int turns : _powerEnemyDynamicBattleTurns)
        sum += turns;
    averageTurnsPerBattle = static_cast<float>(sum / battleCount);
    return true;
}

} // namespace marlow
