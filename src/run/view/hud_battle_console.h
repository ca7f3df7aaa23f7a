// The battle screen's consoles: the event log inside the bottom block, under the bars, and during a battle of the main
// player the damage meter on its panel just above that block.
#pragma once

namespace engine {
class Node;
}

namespace marlow {

class HUDBattle;

// Adds the event log to the bottom block's content (it fades with it) and the damage meter to the screen's panel.
void BuildHudBattleConsole(engine::Node& panel, engine::Node& bottomContent, HUDBattle& hud);

} // namespace marlow
