// The player's own folder, where the save, the preferences and other written files live: the one given by
// "--data-dir DIR", else $XDG_DATA_HOME/marlow, else ~/.local/share/marlow.
#pragma once

#include <filesystem>

namespace platform {

class DataFolder {
public:
    // The folder in use, made (with its parents) on first use.
    static const std::filesystem::path& Path();
    // Uses the folder from now on (the command line's --data-dir, or a test's own folder). Made when missing;
    // false, logged, when it cannot be made, and the folder in use stays.
    static bool Use(const std::filesystem::path& folder);
    // Where the folder is when nothing chose another.
    static std::filesystem::path Default();
};

} // namespace platform
