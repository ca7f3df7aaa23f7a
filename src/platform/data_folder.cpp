/*
 * Chooses the data folder and remembers it for the whole process. Path settles on the default at
 * its first call unless Use has already set a folder.
 */
#include "platform/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <system_error>

#include "engine/core/log.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

constexpr const char* FolderName = "marlow";

std::optional<fs::path>& Current() {
    static std::optional<fs::path> current;
    return current;
}

bool Make(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    // create_directories reports no error for a folder that already exists, so the second test
    // confirms that the path really is a folder.
    if (error || !fs::is_directory(folder)) {
        engine::Log::Error("[Files] Cannot make the data folder '{}': {}", folder.string(),
                           error ? error.message() : "not a folder");
        return false;
    }
    return true;
}

fs::path Home() {
    // A relative HOME is ignored; the user database comes next, then the temporary folder.
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return fs::temp_directory_path();
}

} // namespace

fs::path DataFolder::Default() {
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return fs::path(xdg) / FolderName;
    return Home() / ".local" / "share" / FolderName;
}

const fs::path& DataFolder::Path() {
    auto& current = Current();
    if (!current) {
        current = Default();
        Make(*current);
    }
    // The reference is to the shared value, so a later Use changes what it reads.
    return *current;
}

bool DataFolder::Use(const fs::path& folder) {
    std::error_code error;
    const fs::path absolute = fs::absolute(folder, error);
    if (error || folder.empty() || !Make(absolute)) return false;
    // Set only after Make succeeds. Being absolute, it survives a change of working directory;
    // "/a/b/../c" is stored as "/a/c".
    Current() = absolute.lexically_normal();
    return true;
}

} // namespace platform
