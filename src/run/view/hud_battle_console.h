// The battle screen's consoles above the bottom block: the event log, and in its place during a battle of the main
// player the damage meter on its panel.
#pragma once

namespace engine {
class Node;
}

namespace marlow {

class HUDBattle;

// Adds the event log and the damage meter to the battle screen's panel.
void BuildHudBattleConsole(engine::Node& panel, HUDBattle& hud);

} // namespace marlow
