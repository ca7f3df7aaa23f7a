// Short readable labels of the squads on the map, for the traces of the rivals' decisions.
#pragma once

#include <string>

namespace marlow {

class GroupUnit;

struct RealtimeMapLog {
    // "Player", "AI Boss", "AI Player", "Room Enemy" or "Unknown".
    static std::string GetActorRole(const GroupUnit* group);
    // The role and the squad's object name in brackets: "AI Player(Rival)".
    static std::string FormatActor(const GroupUnit* group);
};

} // namespace marlow
