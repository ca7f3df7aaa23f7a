// The run controller's hooks of the building clock on the main squad's walk.
#include "run/building_clock.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"

namespace marlow {

bool GamePlayManager::ShouldTrackBuildingTimeForPlayer(const PlayerInstance* player) const {
    return player && player == MainPlayer() && BuildingTimeRunState::IsActive();
}

void GamePlayManager::AdvanceBuildingTimeOnMainPlayerRoomSegment(PlayerInstance* player, RoomMap* from, RoomMap* to) {
    (void)from;
    (void)to;
    // TODO(map): for the main player, the fog covers of the rooms the segment passes through show as passed.
    if (ShouldTrackBuildingTimeForPlayer(player)) BuildingTimeRunState::AdvanceOneTimeUnit();
}

bool GamePlayManager::TryStopSquadPathForBuildingTimeMilestone(PlayerInstance* player, RoomMap* arrivedRoom) {
    if (!ShouldTrackBuildingTimeForPlayer(player)) return false;
    (void)arrivedRoom;
    // TODO(run): BuildingTimeMilestoneRunState::TryTriggerMilestoneOnArrivalForInstantPath(arrivedRoom, this): true
    // when a milestone was due and has been started.
    return false;
}

} // namespace marlow
