#pragma once
// Most tests of the main scene play a returning player: the profile on disk has won its first (tutorial) run, so the
// game opens on the home screen. The lessons' own tests start from an empty data folder instead.
#include "foundation/save/saving_system.h"
#include "platform/atomic_file.h"

namespace testsupport {

inline void SaveFirstRunWon() {
    platform::WriteFileAtomic(marlow::SavingSystem::GetGameSavePath(),
                              R"({"PlayerData": {"TypeObj": "marlow::PlayerData", "Obj": )"
                              R"({"TutorialFirstPlayCompleted": true}}})");
}

} // namespace testsupport
