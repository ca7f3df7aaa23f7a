// What the player owns and has reached, read from the save file, and the comparisons that catch a loss or a double
// grant: a start of the game with no input must leave the save as it found it, and progress never goes back.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json.h"

namespace soak {

// The save file's name in the data folder.
inline constexpr const char* SaveFileName = "marlow_save.json";

struct SaveReading {
    bool Exists = false;
    // Why it could not be read; empty when it was.
    std::string Problem;
    engine::json::Value Document;
    bool Readable() const { return Exists && Problem.empty(); }
};

SaveReading ReadSave(const std::filesystem::path& dataFolder);
SaveReading ReadSaveFile(const std::filesystem::path& file);

// When the save was last written (the profile's last login stamp); none when it does not say.
std::optional<std::chrono::system_clock::time_point> LastSaved(engine::json::View save);

// A run was under way when the save was written.
bool RunInProgress(engine::json::View save);

// What a start with no input changed in the save, one line a value ("PlayerData.Coin.Value: 120 -> 240"), leaving out
// what a start may change by itself: clocks and stamps, energy that refilled, the leaderboard's daily drift, offers
// that show themselves, the unlocks that the saved progress had earned, lists rebuilt in another order, and the
// resets of a new day when the start comes on a later day than a system's record.
std::vector<std::string> ChangesAtStart(engine::json::View before, engine::json::View after);

// Progress that went back between two saves of one profile: levels reached and won, runs played, rewards and chapter
// missions claimed, the day's ad openings of the shop's chests, lifetime counters.
std::vector<std::string> ProgressLost(engine::json::View before, engine::json::View after);

// Prices that a later save of one profile shows paid without what they buy: energy gone with no run begun (nor an
// idle reward taken at once), side-mode tickets gone with no play counted, chest keys or the day's ad openings of
// the shop's chests with no chest opened.
std::vector<std::string> PaidWithoutGrant(engine::json::View before, engine::json::View after);
// Grants that a later save of one profile offers again: a day's count of free, ad or paid grants gone back on the
// same day (the shop's chests and free coins and gems, energy bought or watched for, quick idle rewards, side-mode
// ticket refills), a rank mission claimed and then offered again, or a won run whose checkpoint is still there to
// be won again.
std::vector<std::string> GrantableAgain(engine::json::View before, engine::json::View after);

} // namespace soak
