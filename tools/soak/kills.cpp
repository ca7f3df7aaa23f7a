// Kills at random frames: the game plays on its own (the autoplayer) in a child process that kills itself with
// SIGKILL at a frame chosen by the seed, and is started again on the same data folder. After every kill the save must
// be whole, progress must not have gone back, and a start with no input must change nothing that the player owns.
#include <fmt/format.h>
#include <signal.h>

#include <random>

#include "soak/child.h"
#include "soak/ledger.h"
#include "soak/soak.h"

namespace soak {
namespace {

// The player comes back to the game this long after it was killed.
constexpr std::chrono::seconds ComeBackAfter{60};
// Time for a child that plays up to MaxKillFrame frames, or that only starts and quits, under the sanitizers.
constexpr double KillChildSeconds = 900;
constexpr double CheckChildSeconds = 300;

constexpr std::string_view KillScript = "wait-for GameManager 25\nautoplay 100000\n";
// Starts, looks for two seconds without a tap, quits as the player closes the app.
constexpr std::string_view CheckScript = "wait-for GameManager 25\nwait 2\n";

bool LeftUnreadableCopies(const std::filesystem::path& folder) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().filename().string().starts_with("marlow_save.unreadable")) return true;
    return false;
}

int64_t ComeBackUtc(const SaveReading& save, int64_t fallback) {
    if (!save.Readable()) return fallback;
    const auto stamp = LastSaved(save.Document.Read());
    return stamp ? UnixSeconds(*stamp + ComeBackAfter) : fallback;
}

int Fault(int round, const std::string& stage, const std::string& what, const ChildResult* child,
          const std::filesystem::path& folder) {
    fmt::print(stderr, "soak kills: round {} ({} profile): {}\n", round + 1, stage, what);
    if (child) fmt::print(stderr, "  the child ({}): {}\n{}\n", child->Command, child->Describe(), child->Tail());
    fmt::print(stderr, "  the data folder is kept: {}\n", folder.string());
    return 1;
}

} // namespace

int RunKills(const SoakOptions& options) {
    const std::filesystem::path work = WorkFolderFor(options, "kills");
    if (work.empty()) {
        fmt::print(stderr, "soak kills: cannot make a work folder\n");
        return 1;
    }
    const std::filesystem::path playtest = PlaytestBesideMe();
    const std::filesystem::path killScript = work / "kill.play";
    const std::filesystem::path checkScript = work / "check.play";
    WriteText(killScript, std::string(KillScript));
    WriteText(checkScript, std::string(CheckScript));

    std::vector<std::filesystem::path> folders;
    for (const std::string& stage : options.Stages) {
        folders.push_back(work / stage);
        std::error_code ignored;
        std::filesystem::remove_all(folders.back(), ignored);
        std::string error;
        if (!MakeProfile(folders.back(), stage, error)) {
            fmt::print(stderr, "soak kills: {}\n", error);
            return 1;
        }
    }

    std::mt19937_64 random(options.Seed);
    // The calendar of a profile that has no save yet: the playtest's own first day.
    constexpr int64_t FirstDay = 1736154000;
    int inRun = 0;
    int atHome = 0;
    for (int round = 0; round < options.Rounds; ++round) {
        const size_t which = size_t(round) % folders.size();
        const std::string& stage = options.Stages[which];
        const std::filesystem::path& folder = folders[which];
        const SaveReading before = ReadSave(folder);
        const uint64_t frame = 1 + random() % uint64_t(options.MaxKillFrame);
        const uint64_t seed = random();
        const ChildResult killed = RunChild(playtest,
                                            {"--data-dir", folder.string(), "--seed", std::to_string(seed),
                                             "--start-utc", std::to_string(ComeBackUtc(before, FirstDay)),
                                             "--kill-at-frame", std::to_string(frame), killScript.string()},
                                            KillChildSeconds, work / "kill.log");
        if (!killed.KilledBy(SIGKILL))
            return Fault(round, stage, fmt::format("the game ended before its kill at frame {}", frame), &killed, work);

        const SaveReading atKill = ReadSave(folder);
        if (atKill.Exists && !atKill.Readable())
            return Fault(round, stage, "the kill left a save that cannot be read: " + atKill.Problem, &killed, work);
        if (LeftUnreadableCopies(folder))
            return Fault(round, stage, "the game set its own save aside as unreadable", &killed, work);
        if (before.Readable() && atKill.Readable())
            if (const auto lost = ProgressLost(before.Document.Read(), atKill.Document.Read()); !lost.empty())
                return Fault(round, stage, "progress went back: " + lost.front(), &killed, work);
        const bool running = atKill.Readable() && RunInProgress(atKill.Document.Read());
        ++(running ? inRun : atHome);

        const ChildResult again =
            RunChild(playtest,
                     {"--data-dir", folder.string(), "--seed", std::to_string(seed + 1), "--start-utc",
                      std::to_string(ComeBackUtc(atKill, FirstDay)), checkScript.string()},
                     CheckChildSeconds, work / "check.log");
        if (!again.Succeeded()) return Fault(round, stage, "the game did not start again cleanly", &again, work);
        const SaveReading after = ReadSave(folder);
        if (atKill.Readable()) {
            if (!after.Readable()) return Fault(round, stage, "the save is gone after a start", &again, work);
            const auto changes = ChangesAtStart(atKill.Document.Read(), after.Document.Read());
            if (!changes.empty()) {
                std::string list;
                for (const std::string& change : changes)
                    list += "\n    " + change;
                return Fault(round, stage, "a start with no input changed the save:" + list, &again, work);
            }
        }
        fmt::print("kill {} profile={} frame={} at={}\n", round + 1, stage, frame, running ? "run" : "home");
        std::fflush(stdout);
    }
    fmt::print("soak kills: {} kills ({} in a run, {} between runs): the game started again every time, no save "
               "lost or changed by a start\n",
               options.Rounds, inRun, atHome);
    if (options.WorkFolder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(work, ignored);
    }
    return 0;
}

} // namespace soak
