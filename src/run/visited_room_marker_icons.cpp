/*
 * Refreshes both kinds of map emoticon in one call, pending heals first and then milestone
 * threats.
 */
#include "run/visited_room_marker_icons.h"

#include "rooms/heal/heal_room_controller.h"
#include "run/building_time_milestone_run_state.h"

namespace marlow {

void VisitedRoomMarkerIcons::RefreshAll() {
    HealRoomMapMarkers::RefreshPendingHealEmoticonsOnMap();
    BuildingTimeMilestoneRunState::RefreshMilestoneThreatEmoticonsOnMap();
}

} // namespace marlow
