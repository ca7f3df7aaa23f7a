// The battle screen's widgets for the clock milestones.
#pragma once

namespace engine {
class Node;
}

namespace marlow {

class HUDBattle;

// The dangerous-time notice over the whole screen, hidden until a milestone fires.
void BuildDangerousTimeMilestoneNoti(engine::Node& root, HUDBattle& hud);

} // namespace marlow
