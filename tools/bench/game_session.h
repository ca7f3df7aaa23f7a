// The real game for the benches: started by the playtest's session, offscreen, on the virtual clock, in a data folder
// of the bench's own; a profile taken to the last level and filled as a late player's; the memory the process holds.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "playtest/session.h"

namespace bench {

// A fresh temporary folder for a profile, removed with the object.
class DataFolder {
public:
    DataFolder();
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    explicit operator bool() const { return !path_.empty(); }

private:
    std::filesystem::path path_;
};

// A session of the game over the folder; the profile's first run is recorded won when the folder is new.
std::unique_ptr<playtest::Session> StartGame(const std::filesystem::path& folder, bool firstRunDone,
                                             std::string& error);

// One playtest command (autoplay N, restart, wait ...) as a script line; false with the reason.
bool Play(playtest::Session& session, const std::string& line, std::string& error);

// The profile as a late player's: every level of the campaign but the last won and its rewards taken, every lesson
// done, and every piece of gear in each rarity in the bag with the coins, gems and blueprints of a long play. Saved;
// the game is started again on it, so that the home screen and the features read the level reached. Until the next
// start the last level's enemies are as strong as the first level's, so that a run of it goes through the building.
bool MakeLateProfile(playtest::Session& session, std::string& error);

// The home screen is up and its Play button can be tapped.
bool HomeUsable(playtest::Session& session);

// Megabytes of memory the process holds now (resident), and the most it has held.
double ResidentMegabytes();
double PeakResidentMegabytes();

// Milliseconds on the wall clock.
double WallMilliseconds();

} // namespace bench
