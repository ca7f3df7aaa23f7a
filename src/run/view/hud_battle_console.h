// The battle screen's consoles: the event log above the bottom block.
#pragma once

namespace engine {
class Node;
}

namespace marlow {

class HUDBattle;

// Adds the event log's panel to the battle screen's panel.
void BuildHudBattleConsole(engine::Node& panel, HUDBattle& hud);

} // namespace marlow
