// Which squad is the main player's, for the battle code: focus targeting, presentation and the speed-up follow it.
#pragma once

namespace marlow {

class GroupUnit;

namespace MainPlayerSquad {
// The run controller registers its main player's squad here when it spawns it and forgets it at the run reset;
// the developer's battle room registers its own hero squad.
GroupUnit* Get();
void Set(GroupUnit* squad);
bool Is(const GroupUnit* squad);
} // namespace MainPlayerSquad

} // namespace marlow
