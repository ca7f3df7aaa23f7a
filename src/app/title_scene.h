// A placeholder first screen, shown while the game has no loader scene: the title on the game's background.
// The loader scene "InitScene" replaces it.
#pragma once

namespace marlow {

// Registers the scene under App::PlaceholderScene (once; calling again does nothing).
void RegisterTitleScene();

} // namespace marlow
