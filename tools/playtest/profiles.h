// The player's progress as at three stages of a playthrough, so that the soak scripts can play every part of the game
// by chance: early (the first run won), mid (the hospital half done, with gear and talents) and late (the last
// chapter, every feature open, a full wallet).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace playtest {

enum class ProfileStage { Early, Mid, Late };

// "early", "mid" or "late".
std::optional<ProfileStage> ProfileStageFromName(std::string_view name);

// Moves the running game's profile to the stage and saves it; the game must then start again, so that the features
// and tabs are rebuilt from the level reached. False with a reason when the profile is not loaded yet.
bool ApplyProfileStage(ProfileStage stage, std::string& error);

} // namespace playtest
