// Damaged files: the save, the preferences or a remote patch of a made profile is damaged at random (see mutator.h)
// and the game is started on it, played a little by chance, and started again. It must never crash or hang; a file
// it cannot read must be reported by a logged error; and a save it could not read must still be there, byte for
// byte, under its own name or the one the game set it aside under.
#include <fmt/format.h>

#include <array>
#include <map>
#include <random>

#include "soak/child.h"
#include "soak/ledger.h"
#include "soak/mutator.h"
#include "soak/soak.h"

namespace soak {
namespace {

constexpr double DamageChildSeconds = 600;
// Starts on the damaged file, plays a little by chance, and starts again on what the first session saved.
constexpr std::string_view DamageScript =
    "wait-for GameManager 30\nwait 1\nmonkey 40\nrestart\nwait-for GameManager 30\nwait 1\n";
// What the logged error of each file names.
constexpr std::string_view SaveErrorTag = "[SavingSystem]";

// The remote patch that is damaged: the shipped tuning of a few documents, served as the remote configuration.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> RemoteDocuments{{
    {"config_energy", "Configs/EnergyConfig.json"},
    {"config_mystery_box", "Configs/MysteryBoxConfig.json"},
    {"config_chest", "Configs/ChestConfigs.json"},
    {"config_afk", "Configs/AfkConfig.json"},
    {"config_shop", "Configs/ShopConfig.json"},
    {"config_campaign", "Configs/CampaignConfig.json"},
}};

enum class Target { Save, Preferences, RemotePatch };

constexpr const char* FileOf(Target target) {
    switch (target) {
    case Target::Save:
        return SaveFileName;
    case Target::Preferences:
        return "preferences.json";
    case Target::RemotePatch:
        return "remote_config.json";
    }
    return "";
}

std::filesystem::path ShippedData() {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    for (int level = 0; !error && level < 6; ++level, folder = folder.parent_path())
        if (std::filesystem::is_directory(folder / "data")) return folder / "data";
    return {};
}

std::string RemotePatch() {
    const std::filesystem::path data = ShippedData();
    std::string text = "{\n";
    for (size_t i = 0; i < RemoteDocuments.size(); ++i)
        text += fmt::format("\"{}\": {}{}\n", RemoteDocuments[i].first, ReadText(data / RemoteDocuments[i].second),
                            i + 1 < RemoteDocuments.size() ? "," : "");
    return text + "}\n";
}

bool SomeFileHolds(const std::filesystem::path& folder, const std::string& text) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file() && ReadText(entry.path()) == text) return true;
    return false;
}

bool Sanitizer(const std::string& output) {
    return output.find("ERROR: AddressSanitizer") != std::string::npos ||
           output.find("ERROR: LeakSanitizer") != std::string::npos ||
           output.find("runtime error:") != std::string::npos;
}

// The lines the game logged as errors.
std::vector<std::string> LoggedErrors(const std::string& output) {
    std::vector<std::string> lines;
    constexpr std::string_view Mark = "playtest: the game logged: ";
    for (size_t at = output.find(Mark); at != std::string::npos; at = output.find(Mark, at + 1)) {
        const size_t end = output.find('\n', at);
        lines.push_back(output.substr(at + Mark.size(), end == std::string::npos ? end : end - at - Mark.size()));
    }
    return lines;
}

struct Tally {
    int Rounds = 0;
    int Logged = 0;
    int SetAside = 0;
};

} // namespace

int RunDamage(const SoakOptions& options) {
    const std::filesystem::path work = WorkFolderFor(options, "damage");
    if (work.empty()) {
        fmt::print(stderr, "soak damage: cannot make a work folder\n");
        return 1;
    }
    const std::filesystem::path playtest = PlaytestBesideMe();
    const std::filesystem::path script = work / "damage.play";
    WriteText(script, std::string(DamageScript));
    const std::string remotePatch = RemotePatch();

    std::vector<std::filesystem::path> made;
    for (const std::string& stage : options.Stages) {
        made.push_back(work / ("made-" + stage));
        std::error_code ignored;
        std::filesystem::remove_all(made.back(), ignored);
        std::string error;
        if (!MakeProfile(made.back(), stage, error)) {
            fmt::print(stderr, "soak damage: {}\n", error);
            return 1;
        }
    }

    const auto began = std::chrono::steady_clock::now();
    std::mt19937_64 random(options.Seed);
    std::map<std::string, Tally> tallies;
    for (int round = 0; round < options.Rounds; ++round) {
        const size_t which = size_t(round) % made.size();
        const std::string& stage = options.Stages[which];
        // Half the rounds damage the save, the rest the preferences and the remote patch.
        const uint64_t pick = random() % 10;
        const Target target = pick < 5 ? Target::Save : pick < 7 ? Target::Preferences : Target::RemotePatch;
        const std::filesystem::path folder = work / "round";
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        std::filesystem::copy(made[which], folder, std::filesystem::copy_options::recursive);
        const std::string original = target == Target::RemotePatch ? remotePatch : ReadText(folder / FileOf(target));
        const Damaged damaged = DamageJson(original, random);
        WriteText(folder / FileOf(target), damaged.Text);

        const SaveReading save = ReadSave(made[which]);
        const auto stamp = save.Readable() ? LastSaved(save.Document.Read()) : std::nullopt;
        const uint64_t seed = random();
        const ChildResult child = RunChild(
            playtest,
            {"--tolerate-errors", "--data-dir", folder.string(), "--seed", std::to_string(seed), "--start-utc",
             std::to_string(stamp ? UnixSeconds(*stamp + std::chrono::hours(1)) : 1736154000), script.string()},
            DamageChildSeconds, work / "damage.log");

        const std::string about =
            fmt::format("round {} ({} profile, {}: {})", round + 1, stage, FileOf(target), damaged.What);
        auto fault = [&](const std::string& what) {
            fmt::print(stderr, "soak damage: {}: {}\n  the child ({}): {}\n{}\n  the data folder is kept: {}\n", about,
                       what, child.Command, child.Describe(), child.Tail(), folder.string());
            return 1;
        };
        if (child.How == ChildResult::End::TimedOut) return fault("the game hung");
        if (Sanitizer(child.Output)) return fault("the sanitizers found a fault");
        if (!child.Succeeded()) return fault("the game did not come through");
        const std::vector<std::string> errors = LoggedErrors(child.Output);
        const bool saveError = std::any_of(errors.begin(), errors.end(), [](const std::string& line) {
            return line.find(SaveErrorTag) != std::string::npos;
        });
        // A file cut short cannot be read: the game must say so.
        if (damaged.Kind == Damage::CutShort && errors.empty()) return fault("no error was logged");
        if (target == Target::Save && damaged.Kind == Damage::CutShort && !saveError)
            return fault("no error names the save");
        if (target == Target::Save && saveError && !SomeFileHolds(folder, damaged.Text))
            return fault("the save that could not be read is gone");

        Tally& tally = tallies[FileOf(target)];
        ++tally.Rounds;
        if (!errors.empty()) ++tally.Logged;
        if (target == Target::Save && saveError) ++tally.SetAside;
        fmt::print("damage {} {}: {} error(s) logged{}\n", round + 1, about, errors.size(),
                   errors.empty() ? "" : ", the first: " + errors.front().substr(0, 160));
        std::fflush(stdout);
    }
    for (const auto& [file, tally] : tallies)
        fmt::print("soak damage: {}: {} damaged, {} with a logged error{}\n", file, tally.Rounds, tally.Logged,
                   file == SaveFileName ? fmt::format(", {} kept aside whole", tally.SetAside) : "");
    fmt::print("soak damage: {} rounds {}: no crash, no hang, every unreadable file reported\n", options.Rounds,
               PaceOf(options.Rounds, began));
    if (options.WorkFolder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(work, ignored);
    }
    return 0;
}

} // namespace soak
