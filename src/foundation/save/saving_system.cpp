/*
 * Gathers the state of all registered modules into one JSON document, writes it to disk, and at
 * start-up brings it back in two steps: LoadFile picks out each module's stored object, then
 * RestoreState hands these to the modules. Registration order decides the order of both writing
 * and restoring, so modules must be registered before either begins. A file that cannot be read at
 * all is moved aside, while one with damaged parts is copied, at most once until the next load or
 * successful write. Load problems are logged, but a failed write throws SaveWriteError.
 */
#include "foundation/save/saving_system.h"

#include <fmt/chrono.h>

#include <system_error>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "platform/atomic_file.h"
#include "platform/data_folder.h"

namespace fs = std::filesystem;

namespace marlow {
namespace {

constexpr std::string_view Tag = "[SavingSystem]";
// How much of a damaged value an error line shows.
constexpr size_t ShownValueLength = 60;

fs::path SavePath() { return platform::DataFolder::Path() / (std::string(SavingSystem::SAVE_FILE) + ".json"); }

// "marlow_save.unreadable-20250105-070809.json", with a running number when that name is taken.
fs::path UnreadableName() {
    // Cut to whole seconds, so that the seconds in the name are printed without a fraction.
    const auto now = std::chrono::floor<std::chrono::seconds>(engine::Clock::Main().UtcNow());
    const std::string stem = fmt::format("{}.unreadable-{:%Y%m%d-%H%M%S}", SavingSystem::SAVE_FILE, now);
    fs::path candidate = platform::DataFolder::Path() / (stem + ".json");
    // The first name has no number, so the next file of the same second ends in "-2.json".
    for (int n = 2; fs::exists(candidate); ++n)
        candidate = platform::DataFolder::Path() / fmt::format("{}-{}.json", stem, n);
    return candidate;
}

} // namespace

std::string SavingSystem::GetGameSavePath() { return SavePath().string(); }

void SavingSystem::AddSaveAble(ISaveable& module) {
    // Modules are told apart by address, and adding one twice has no effect. Only the pointer is
    // kept, so a module must outlive every later capture, load and restore.
    for (const ISaveable* known : _listObjsave)
        if (known == &module) return;
    _listObjsave.push_back(&module);
}

void SavingSystem::Save() { Write(Capture()); }

engine::json::Value SavingSystem::Capture() {
    engine::json::Value state;
    engine::json::Writer root = state.Write();
    root.SetObject();
    root.Reserve(_listObjsave.size());
    for (ISaveable* module : _listObjsave) {
        // Each module becomes one member of the root, such as "PlayerData": {"TypeObj": ...,
        // "Obj": {...}}; LoadFile takes only the Obj part.
        engine::json::Writer envelope = root.Member(module->SaveName());
        envelope.SetObject();
        envelope.Reserve(2);
        envelope.Member("TypeObj").SetString(module->CapturedTypeName());
        envelope.Member("Obj").Take(module->CaptureState());
    }
    return state;
}

void SavingSystem::Write(const engine::json::Value& state) {
    engine::Log::Info("---------Saved--------");
    const std::string text = state.Dump(engine::json::Style::Indented);
    // The whole text is ready before the file is touched. On failure the throw leaves
    // keptCopyOfThisFile_ as it was, since the file on disk has not been replaced.
    if (!platform::WriteFileAtomic(SavePath(), text))
        throw SaveWriteError(fmt::format("{} The profile could not be written to '{}'", Tag, SavePath().string()));
    keptCopyOfThisFile_ = false; // a later unreadable member is a new problem worth its own copy
}

SavingSystem::StoredModules SavingSystem::LoadFile() {
    StoredModules stored;
    setAsideFile_.reset();
    keptCopyOfThisFile_ = false;
    const fs::path path = SavePath();
    std::error_code error;
    // A missing file is the normal first start: the result is empty, nothing is logged and
    // setAsideFile_ stays unset.
    if (!fs::exists(path, error)) return stored;

    const std::optional<std::string> text = platform::ReadFile(path);
    engine::json::Value document;
    std::string problem;
    if (!text) {
        problem = "it cannot be opened";
    } else if (auto status = engine::json::Parse(*text, document, path.filename().string()); !status) {
        problem = status.Message();
    } else if (!document.Read().IsObject()) {
        problem = "it does not hold a JSON object";
    }
    if (!problem.empty()) {
        // Moved and not copied, which frees the path: the next save then cannot overwrite the
        // unreadable original.
        setAsideFile_ = KeepUnreadableCopy(true);
        engine::Log::Error("{} The save file could not be read ({}); it was kept as '{}' and the game starts fresh",
                           Tag, problem, setAsideFile_ ? setAsideFile_->filename().string() : "(nowhere)");
        return stored;
    }

    const engine::json::View root = document.Read();
    for (const ISaveable* module : _listObjsave) {
        const engine::json::View envelope = root.Find(module->SaveName());
        if (!envelope.Present()) continue;
        // An entry that is not an object is kept as it is, for the restore to report.
        const engine::json::View obj = envelope.IsObject() ? envelope.Find("Obj") : envelope;
        // Stored as a Value of its own, because the document that the view reads from ends with
        // this method. An envelope without Obj counts as absent.
        if (obj.Present()) stored.insert_or_assign(std::string(module->SaveName()), engine::json::Value(obj));
    }
    engine::Log::Info("---------Loaded--------");
    return stored;
}

void SavingSystem::RestoreState(const StoredModules& stored) {
    const std::string source = SavePath().filename().string();
    for (ISaveable* module : _listObjsave) {
        const auto found = stored.find(std::string(module->SaveName()));
        // A module with no stored entry keeps its constructed state, and its RestoreState is not
        // called either.
        if (found == stored.end()) continue;
        // Every module saves an object: anything else (a null above all, which reading would take for "all
        // defaults") is damage, and the module stays as constructed.
        if (!found->second.Read().IsObject()) {
            std::string value = found->second.Dump();
            if (value.size() > ShownValueLength) value = value.substr(0, ShownValueLength) + "...";
            ReportUnreadable(*module, {fmt::format("{}: {}: {} where its saved state should be", source,
                                                   module->SaveName(), value)});
            continue;
        }
        // Errors do not stop the restore: what could be read stays in the module, and RestoreState
        // must run after it to repair and migrate the result.
        const engine::json::Status status = module->PopulateState(found->second.Read(), source);
        if (!status) ReportUnreadable(*module, status.Errors());
        module->RestoreState();
    }
}

void SavingSystem::ReportUnreadable(const ISaveable& module, const std::vector<std::string>& errors) {
    // The original file is kept so that nothing the game could not understand is lost with the next save.
    if (!keptCopyOfThisFile_) {
        const auto copy = KeepUnreadableCopy(false);
        // Set even when the copy failed, so several damaged modules lead to one attempt; their
        // individual errors are still logged below.
        keptCopyOfThisFile_ = true;
        engine::Log::Error("{} Parts of {} could not be read; the file was copied to '{}'", Tag, module.SaveName(),
                           copy ? copy->filename().string() : "(nowhere)");
    }
    for (const std::string& line : errors)
        engine::Log::Error("{} {}", Tag, line);
}

std::optional<fs::path> SavingSystem::KeepUnreadableCopy(bool move) {
    const fs::path target = UnreadableName();
    // The error_code overloads report failure without throwing, so a copy that cannot be made is
    // logged and loading goes on.
    std::error_code error;
    if (move)
        fs::rename(SavePath(), target, error);
    else
        fs::copy_file(SavePath(), target, error);
    if (error) {
        engine::Log::Error("{} Could not keep the save file as '{}': {}", Tag, target.string(), error.message());
        return std::nullopt;
    }
    return target;
}

} // namespace marlow
