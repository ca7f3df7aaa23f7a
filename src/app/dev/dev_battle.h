// The developer's battle: the hero's squad lined up against a room of enemies, face to face in a lit room, fighting
// to a winner with every animation and number shown, away from any run. Opened from the developer's panel.
#pragma once

namespace marlow::dev {

// Hides the screens and builds the room; a second call while it is open fights again.
void OpenDevBattle();

} // namespace marlow::dev
