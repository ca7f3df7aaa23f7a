/*
 * Gives the soaks their common ground: a folder to work in, the clock arithmetic for their
 * reports, and game profiles to start from. A profile is made by writing a short play script and
 * running the playtest program on it as a child process with its own data folder. The script and
 * the child's log are put next to that folder, under names built from it.
 */
#include <fmt/format.h>
#include <stdlib.h>

#include "soak/child.h"
#include "soak/soak.h"

namespace soak {
namespace {

// A game start under the sanitizers takes a few seconds; a profile is made in well under a minute.
constexpr double ProfileSeconds = 300;

} // namespace

// A folder that was asked for is created if need be and keeps whatever it already holds. Otherwise
// the result is a new temporary folder, or an empty path when that cannot be made, which the
// caller has to check.
std::filesystem::path WorkFolderFor(const SoakOptions& options, const char* what) {
    if (!options.WorkFolder.empty()) {
        std::filesystem::create_directories(options.WorkFolder);
        return options.WorkFolder;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / fmt::format("soak-{}-XXXXXX", what)).string();
    // mkdtemp replaces the X's inside the buffer it is given, so after the call `pattern` holds
    // the real name.
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

int64_t UnixSeconds(std::chrono::system_clock::time_point time) {
    return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

double SecondsSince(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

std::string PaceOf(int count, std::chrono::steady_clock::time_point since) {
    const double seconds = SecondsSince(since);
    // 8 rounds in 300 seconds read "in 5.0 min, 96 an hour". With no time passed the rate is given
    // as 0, not divided by zero.
    return fmt::format("in {:.1f} min, {:.0f} an hour", seconds / 60, seconds > 0 ? count * 3600 / seconds : 0.0);
}

bool MakeProfile(const std::filesystem::path& folder, const std::string& stage, std::string& error) {
    std::filesystem::create_directories(folder);
    // For work/early this is work/early-profile.play: outside the data folder, so that the game's
    // own files are not mixed with it.
    const std::filesystem::path script = folder.parent_path() / (folder.filename().string() + "-profile.play");
    WriteText(script, fmt::format("wait-for GameManager 25\nwait-for HUDMainGame 10\nwait 1\nprofile {}\n"
                                  "wait-for HUDMainGame 25\nwait 1\n",
                                  stage));
    const ChildResult made =
        RunChild(PlaytestBesideMe(), {"--first-run-done", "--data-dir", folder.string(), script.string()},
                 ProfileSeconds, folder.parent_path() / (folder.filename().string() + "-profile.log"));
    if (made.Succeeded()) return true;
    // `error` is written on failure only.
    error = fmt::format("making the {} profile failed ({}):\n{}", stage, made.Describe(), made.Tail());
    return false;
}

} // namespace soak
