// The game's two scenes: the loader "InitScene", where the app starts, and "MainScene", which the loader opens.
#pragma once

namespace marlow {

inline constexpr const char* InitSceneName = "InitScene";
inline constexpr const char* MainSceneName = "MainScene";

// Registers both scenes and the templates they use (once; calling again does nothing). The app calls it before it
// starts its first scene.
void RegisterStartupScenes();

} // namespace marlow
