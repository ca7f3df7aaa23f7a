#include "run/visited_room_marker_icons.h"

#include "run/building_time_milestone_run_state.h"

namespace marlow {

void VisitedRoomMarkerIcons::RefreshAll() {
    // TODO(rooms): HealRoomMapMarkers::RefreshPendingHealEmoticonsOnMap() refreshes the pending-rest markers first.
    BuildingTimeMilestoneRunState::RefreshMilestoneThreatEmoticonsOnMap();
}

} // namespace marlow
