// The run controller's hooks of the building clock on the main squad's walk.
#include "combat/units/agent.h"
#include "run/building_clock.h"
#include "run/building_time_milestone_run_state.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"

namespace marlow {

bool GamePlayManager::ShouldTrackBuildingTimeForPlayer(const PlayerInstance* player) const {
    // Pointer identity with the main player decides, so a segment walked by another squad leaves
    // the clock alone.
    return player && player == MainPlayer() && BuildingTimeRunState::IsActive();
}

void GamePlayManager::AdvanceBuildingTimeOnMainPlayerRoomSegment(PlayerInstance* player, RoomMap* from, RoomMap* to) {
    // The fog step runs for whichever player is passed in, even while the clock is inactive; the
    // guard below covers the clock step alone.
    ApplyMainPlayerPassedThroughFogOnRoomSegment(player, from, to);
    if (ShouldTrackBuildingTimeForPlayer(player)) BuildingTimeRunState::AdvanceOneTimeUnit();
}

void GamePlayManager::ReadyBuildingTimeMilestoneForRoomSegment(const PlayerInstance* player) {
    if (!ShouldTrackBuildingTimeForPlayer(player)) return;
    // Call this before the clock advances, because the look-ahead starts from the present raw
    // clock: at 05:55 with a step of 10, a milestone at 06:05 readies the notice.
    const float step = static_cast<float>(BuildingTimeConfig::Resolve()->GetMinutesPerTimeUnit());
    BuildingTimeMilestoneRunState::ReadyNoticeIfReachedWithin(step);
}

void GamePlayManager::SettleSquadInRoomAfterBuildingTimeMilestoneInstant(PlayerInstance* player, RoomMap* room) {
    if (!player || !room) return;
    player->UpdateTeamFormation(1);
    for (const auto& unit : player->ListUnits())
        if (auto* agent = dynamic_cast<Agent*>(unit.Get())) agent->ForceMapLocomotionIdle();
}

bool GamePlayManager::TryStopSquadPathForBuildingTimeMilestone(PlayerInstance* player, RoomMap* arrivedRoom) {
    if (!ShouldTrackBuildingTimeForPlayer(player)) return false;
    // True means the milestone index has already moved on, so a second call for the same arrival
    // examines the following milestone.
    return BuildingTimeMilestoneRunState::TryTriggerMilestoneOnArrivalForInstantPath(arrivedRoom, this);
}

} // namespace marlow
