// Kills at random frames: the game plays on its own (the autoplayer) in a child process that kills itself with
// SIGKILL at a frame chosen by the seed, most rounds after what a phone does first (the game sent to the background,
// its focus lost, or quit by the player), and is started again on the same data folder. After every kill the save
// must be whole, progress and claims must not have gone back, and a start with no input must change nothing that the
// player owns.
#include <fmt/format.h>
#include <signal.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <random>
#include <semaphore>
#include <thread>

#include "soak/child.h"
#include "soak/ledger.h"
#include "soak/soak.h"

namespace soak {
namespace {

using engine::json::View;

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

// The calendar of a profile that has no save yet: the playtest's own first day.
constexpr int64_t FirstDay = 1736154000;

// What the seed chose for one round, drawn for every round before any is played, so that the rounds are the same
// however many run at once.
struct KillPlan {
    uint64_t Frame = 0;
    uint64_t Seed = 0;
    // What comes before the kill, as a phone ends a game (playtest's --end-as).
    std::string EndAs = "kill";
    // What the kill waits for from its frame on (playtest's --kill-when), and for how many frames at most.
    std::string Moment = "any";
    uint64_t WaitFrames = 0;
};

// In every ten rounds: four go to the background first, two lose the focus, two are quit and two are killed straight
// from play, in an order that gives the short form of six rounds each of the four.
std::string EndAsForRound(size_t round) {
    constexpr std::array<const char*, 10> Shares{"background", "quit",       "focus", "kill",       "background",
                                                 "quit",       "background", "focus", "background", "kill"};
    return Shares[round % Shares.size()];
}

// Where the kills fall, above all where a save can lose or repeat what the player was paid: in every five rounds one
// falls in a run, one on a run's result, one in a claim, one right after a price paid in a run, and one at any
// frame. The order turns by one every ten rounds, so that each moment meets each way of ending.
std::string MomentForRound(size_t round) {
    constexpr std::array<const char*, 5> Moments{"run", "result", "paid", "claim", "any"};
    return Moments[(round + round / 10) % Moments.size()];
}

// A run's result and the claims after it come once a run is played to its end, which takes minutes on a late
// profile: those moments are waited for longer.
uint64_t WaitForMoment(const std::string& moment, int maxKillFrame) {
    return uint64_t(maxKillFrame) * (moment == "result" || moment == "claim" ? 3 : 1);
}

// The saves that playtest kept as the game wrote them, in the order written, each with its file's name.
std::vector<std::pair<std::string, SaveReading>> KeptSaves(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<std::pair<std::string, SaveReading>> saves;
    for (const std::filesystem::path& file : files)
        saves.emplace_back(file.filename().string(), ReadSaveFile(file));
    return saves;
}

// The moment's line that playtest writes before its end: whether the moment came in time.
bool MomentReached(const std::filesystem::path& log) {
    const std::string text = ReadText(log);
    const size_t line = text.rfind("playtest: the end comes at frame");
    return line != std::string::npos && text.find("not reached", line) > text.find('\n', line);
}

// What the rounds share: the fixed inputs, the tallies, and the first fault, which stops every profile.
struct KillSoak {
    std::filesystem::path Playtest, KillScript, CheckScript, Work;
    std::mutex Printing;
    std::atomic<bool> Failed{false};
    std::atomic<int> InRun{0}, AtHome{0}, AtMoment{0};
    // What the ledger accounted for between one save and the next: balances spent, runs that left the save.
    std::atomic<int> PricesPaid{0}, RunsLeft{0};

    void Fault(int round, const std::string& stage, const std::string& what, const ChildResult* child) {
        const std::lock_guard lock(Printing);
        Failed = true;
        fmt::print(stderr, "soak kills: round {} ({} profile): {}\n", round + 1, stage, what);
        if (child) fmt::print(stderr, "  the child ({}): {}\n{}\n", child->Command, child->Describe(), child->Tail());
        fmt::print(stderr, "  the data folder is kept: {}\n", Work.string());
    }
};

// One kill on a profile's folder and the start after it; false at a fault (reported).
bool KillRound(KillSoak& soak, int round, const std::string& stage, const std::filesystem::path& folder,
               const KillPlan& plan) {
    const auto roundBegan = std::chrono::steady_clock::now();
    const SaveReading before = ReadSave(folder);
    const std::filesystem::path killLog = soak.Work / (stage + "-kill.log");
    const std::filesystem::path checkLog = soak.Work / (stage + "-check.log");
    const std::filesystem::path savesFolder = soak.Work / (stage + "-saves");
    std::error_code cleared;
    std::filesystem::remove_all(savesFolder, cleared);
    const ChildResult killed =
        RunChild(soak.Playtest,
                 {"--data-dir", folder.string(), "--seed", std::to_string(plan.Seed), "--start-utc",
                  std::to_string(ComeBackUtc(before, FirstDay)), "--kill-at-frame", std::to_string(plan.Frame),
                  "--end-as", plan.EndAs, "--kill-when", plan.Moment, "--kill-wait", std::to_string(plan.WaitFrames),
                  "--keep-saves", savesFolder.string(), soak.KillScript.string()},
                 KillChildSeconds, killLog);
    auto fault = [&](const std::string& what, const ChildResult& child) {
        soak.Fault(round, stage, what, &child);
        return false;
    };
    if (!killed.KilledBy(SIGKILL))
        return fault(
            fmt::format("the game ended before its kill at frame {} ({}, {})", plan.Frame, plan.Moment, plan.EndAs),
            killed);
    const bool atMoment = MomentReached(killLog);
    if (atMoment) ++soak.AtMoment;

    const SaveReading atKill = ReadSave(folder);
    // The save as the kill left it, beside the folder, for a look after a fault.
    std::error_code ignored;
    std::filesystem::copy_file(folder / SaveFileName, soak.Work / (stage + "-save-at-kill.json"),
                               std::filesystem::copy_options::overwrite_existing, ignored);
    if (atKill.Exists && !atKill.Readable())
        return fault("the kill left a save that cannot be read: " + atKill.Problem, killed);
    if (LeftUnreadableCopies(folder)) return fault("the game set its own save aside as unreadable", killed);
    // Each save the round wrote against the one before it, the kill's last, and the round's first against the
    // kill's: what one save showed no later save may lose, and none may show a price without its grant or a grant
    // to be had again.
    std::vector<std::pair<std::string, SaveReading>> chain;
    if (before.Readable()) chain.emplace_back("the round's first save", before);
    for (auto& [name, kept] : KeptSaves(savesFolder)) {
        if (!kept.Readable())
            return fault(fmt::format("the game wrote a save that cannot be read ({}): {}", name, kept.Problem), killed);
        chain.emplace_back(name, std::move(kept));
    }
    if (atKill.Readable()) chain.emplace_back("the save the kill left", atKill);
    // One save against the next: a price stands with its grant, and a run leaves the save only with its end, which
    // the kept save's name tells. Over the whole round only what no later save may lose.
    auto judge = [&](const std::string& was, View a, const std::string& is, View b, bool next) {
        const std::string between = fmt::format(" (from {} to {})", was, is);
        if (const auto lost = ProgressLost(a, b, next ? WrittenAtOf(is) : WrittenAt::Unknown); !lost.empty())
            return fault("progress went back: " + lost.front() + between, killed);
        if (const auto unpaid = next ? PaidWithoutGrant(a, b) : std::vector<std::string>{}; !unpaid.empty())
            return fault("paid for nothing: " + unpaid.front() + between, killed);
        if (const auto free = next ? GrantedWithoutPrice(a, b) : std::vector<std::string>{}; !free.empty())
            return fault("to be had twice: " + free.front() + between, killed);
        if (const auto twice = GrantableAgain(a, b); !twice.empty())
            return fault("to be had twice: " + twice.front() + between, killed);
        return true;
    };
    for (size_t i = 1; i < chain.size(); ++i) {
        const View a = chain[i - 1].second.Document.Read(), b = chain[i].second.Document.Read();
        if (!judge(chain[i - 1].first, a, chain[i].first, b, true)) return false;
        soak.PricesPaid += PricesPaid(a, b);
        soak.RunsLeft += RunLeft(a, b) ? 1 : 0;
    }
    if (before.Readable() && atKill.Readable() &&
        !judge(chain.front().first, before.Document.Read(), chain.back().first, atKill.Document.Read(), false))
        return false;
    const bool running = atKill.Readable() && RunInProgress(atKill.Document.Read());
    ++(running ? soak.InRun : soak.AtHome);

    const ChildResult again =
        RunChild(soak.Playtest,
                 {"--data-dir", folder.string(), "--seed", std::to_string(plan.Seed + 1), "--start-utc",
                  std::to_string(ComeBackUtc(atKill, FirstDay)), soak.CheckScript.string()},
                 CheckChildSeconds, checkLog);
    if (!again.Succeeded()) return fault("the game did not start again cleanly", again);
    const SaveReading after = ReadSave(folder);
    if (atKill.Readable()) {
        if (!after.Readable()) return fault("the save is gone after a start", again);
        const auto changes = ChangesAtStart(atKill.Document.Read(), after.Document.Read());
        if (!changes.empty()) {
            std::string list;
            for (const std::string& change : changes)
                list += "\n    " + change;
            return fault("a start with no input changed the save:" + list, again);
        }
    }
    const std::lock_guard lock(soak.Printing);
    fmt::print("kill {} profile={} frame={} moment={}{} end={} at={} seconds={:.0f}\n", round + 1, stage, plan.Frame,
               plan.Moment, atMoment ? "" : " (not reached)", plan.EndAs, running ? "run" : "home",
               SecondsSince(roundBegan));
    std::fflush(stdout);
    return true;
}

} // namespace

int RunKills(const SoakOptions& options) {
    const std::filesystem::path work = WorkFolderFor(options, "kills");
    if (work.empty()) {
        fmt::print(stderr, "soak kills: cannot make a work folder\n");
        return 1;
    }
    KillSoak soak{.Playtest = PlaytestBesideMe(),
                  .KillScript = work / "kill.play",
                  .CheckScript = work / "check.play",
                  .Work = work};
    WriteText(soak.KillScript, std::string(KillScript));
    WriteText(soak.CheckScript, std::string(CheckScript));

    std::mt19937_64 random(options.Seed);
    std::vector<KillPlan> plans(size_t(options.Rounds));
    for (size_t round = 0; round < plans.size(); ++round) {
        KillPlan& plan = plans[round];
        plan.Frame = 1 + random() % uint64_t(options.MaxKillFrame);
        plan.Seed = random();
        plan.EndAs = EndAsForRound(round);
        plan.Moment = MomentForRound(round);
        plan.WaitFrames = WaitForMoment(plan.Moment, options.MaxKillFrame);
    }
    // The profiles' rounds in turn; with --jobs, each profile plays its own rounds beside the others, with at most
    // that many games at once.
    std::vector<std::filesystem::path> folders;
    for (const std::string& stage : options.Stages)
        if (std::find(folders.begin(), folders.end(), work / stage) == folders.end()) folders.push_back(work / stage);
    auto makeProfile = [&](const std::filesystem::path& folder) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        std::string error;
        if (MakeProfile(folder, folder.filename().string(), error)) return true;
        const std::lock_guard lock(soak.Printing);
        soak.Failed = true;
        fmt::print(stderr, "soak kills: {}\n", error);
        return false;
    };
    auto folderOf = [&](int round) { return work / options.Stages[size_t(round) % options.Stages.size()]; };
    auto play = [&](int round) {
        const std::filesystem::path folder = folderOf(round);
        return KillRound(soak, round, folder.filename().string(), folder, plans[size_t(round)]);
    };
    const auto began = std::chrono::steady_clock::now();
    if (options.Jobs <= 1) {
        for (const std::filesystem::path& folder : folders)
            if (!makeProfile(folder)) return 1;
        for (int round = 0; round < options.Rounds; ++round)
            if (!play(round)) return 1;
    } else {
        std::counting_semaphore<> games(options.Jobs);
        std::vector<std::jthread> profiles;
        for (const std::filesystem::path& folder : folders)
            profiles.emplace_back([&, folder] {
                games.acquire();
                const bool made = makeProfile(folder);
                games.release();
                for (int round = 0; made && round < options.Rounds && !soak.Failed; ++round) {
                    if (folderOf(round) != folder) continue;
                    games.acquire();
                    const bool passed = soak.Failed || play(round);
                    games.release();
                    if (!passed) return;
                }
            });
    }
    if (soak.Failed) return 1;
    fmt::print("soak kills: {} kills ({} in a run, {} between runs, {} at the moment they waited for; {} balances "
               "spent and {} runs ended between one save and the next) {}: the game "
               "started again every time, no save lost or changed by a start, nothing paid for without its grant "
               "and nothing to be had twice\n",
               options.Rounds, soak.InRun.load(), soak.AtHome.load(), soak.AtMoment.load(), soak.PricesPaid.load(),
               soak.RunsLeft.load(), PaceOf(options.Rounds, began));
    if (options.WorkFolder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(work, ignored);
    }
    return 0;
}

} // namespace soak
