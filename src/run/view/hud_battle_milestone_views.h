// The battle screen's widgets for the clock milestones.
#pragma once

namespace engine {
class Node;
}

namespace marlow {

class HUDBattle;

// The arrows toward unvisited rooms off screen, and over everything the dangerous-time notice, hidden until a
// milestone fires.
void BuildClockMilestoneAndIndicatorWidgets(engine::Node& root, HUDBattle& hud);

} // namespace marlow
