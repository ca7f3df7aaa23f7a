// Which squad is the main player's, for the battle code: focus targeting, presentation and the speed-up follow it.
#pragma once

namespace marlow {

class GroupUnit;

namespace MainPlayerSquad {
// TODO(run): answered by GamePlayManager (mainPlayer, IsMainPlayer) once the run controller exists; until then
// whoever builds the player's squad registers it here.
GroupUnit* Get();
void Set(GroupUnit* squad);
bool Is(const GroupUnit* squad);
} // namespace MainPlayerSquad

} // namespace marlow
