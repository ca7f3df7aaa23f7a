// The markers over rooms the main player has seen: rooms with a rest still pending and rooms that enemies took back
// at a clock milestone.
#pragma once

namespace marlow {

class VisitedRoomMarkerIcons {
public:
    static void RefreshAll();
};

} // namespace marlow
