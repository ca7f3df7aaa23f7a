// What a lesson on screen must hold for a new player: its hole, hand or drag points where a tap or a drag reaches
// what the lesson names (not another control, a panel or the HUD), and its bubble and pointer cover no text and
// nothing the lesson names.
#pragma once

#include <string>
#include <vector>

namespace engine {
class World;
}

namespace playtest {

// The lesson's faults now, each a sentence; empty without a lesson or when it is sound.
std::vector<std::string> LessonProblems(engine::World& world);

} // namespace playtest
