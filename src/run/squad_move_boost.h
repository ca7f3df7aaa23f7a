// For the battle runner: a battle of the main player ends the walk speed-up at once (the runner then sets its own
// game speed). A free function, so that callers need not see the run controller's header.
#pragma once

namespace marlow {

// Nothing without a run controller or a running speed-up.
void StopMainSquadMoveSpeedBoost();

} // namespace marlow
