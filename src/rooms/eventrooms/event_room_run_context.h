// What the event rooms read of the running run besides its map settings: the rolled layout's room roles, the
// chapter being played and the run's weapons.
#pragma once

#include <string>
#include <vector>

namespace marlow {

struct BuildingLayoutRoomGameplayConfig;
struct MapInfo;

class EventRoomRunContext {
public:
    // The room roles of the layout rolled for the run; null outside a campaign run or for a layout without them.
    static const BuildingLayoutRoomGameplayConfig* LayoutGameplay();
    // The chapter of the run; empty outside one.
    static std::string ZoneId();
    // The level's own weapons, else the campaign level's, else the chapter's next-run weapons.
    static std::vector<std::string> RunWeaponPool(const MapInfo* mapInfo);
};

} // namespace marlow
