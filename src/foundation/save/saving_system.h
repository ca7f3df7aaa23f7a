// The player's whole profile in one JSON file: the registry of saveable modules, the save that writes every one of
// them, and the start-up load that reads them back in registration order.
//
// The file is replaced atomically (a temporary file, flushed, renamed over the old one), so a crash or a full disk
// leaves the previous profile whole. A file that is not a JSON object is set aside under another name and the game
// starts from fresh modules, as on a first launch.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/json/json.h"
#include "foundation/save/saveable.h"

namespace marlow {

// Raised by Save when the file could not be written; the old file is then unchanged.
class SaveWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SavingSystem {
public:
    // The file name without extension.
    static constexpr std::string_view SAVE_FILE = "marlow_save";

    // Stored module objects by class name, in registration order.
    using StoredModules = tsl::ordered_map<std::string, engine::json::Value>;

    // The full path of the save file in the player's data folder (it may not exist yet).
    static std::string GetGameSavePath();

    // Registers a module (kept by reference: it must outlive the save system's use of it). The same object twice is
    // registered once. Registration order is the order of the file and of the restore.
    void AddSaveAble(ISaveable& module);
    const std::vector<ISaveable*>& Modules() const { return _listObjsave; }

    // Captures every module and rewrites the whole file. Throws SaveWriteError when the write failed.
    void Save();
    // The two halves of Save: the file's document as the modules stand now, and rewriting the file with a document.
    engine::json::Value Capture();
    void Write(const engine::json::Value& state);

    // Reads the file: the stored object of each registered module that the file holds. Empty when there is no file,
    // and when the file cannot be read, which is then kept under another name (see SetAsideFile).
    StoredModules LoadFile();
    // Populates the registered modules found in the map, in registration order, and runs their restore steps;
    // modules without an entry, or whose entry is not an object, stay as constructed and are not restored. A module
    // that could not be read whole logs an error, and the file is first copied under another name.
    void RestoreState(const StoredModules& stored);

    // Where the last LoadFile kept a save file that it could not read; none when it read the file or found none.
    // The game then starts from fresh modules, as on a first launch.
    const std::optional<std::filesystem::path>& SetAsideFile() const { return setAsideFile_; }

private:
    // Logs a module's read errors, the first time for this file after keeping a copy of it.
    void ReportUnreadable(const ISaveable& module, const std::vector<std::string>& errors);
    // Moves (or, when the file is still used, copies) the save file out of the way under a name of its own.
    std::optional<std::filesystem::path> KeepUnreadableCopy(bool move);

    std::vector<ISaveable*> _listObjsave;
    std::optional<std::filesystem::path> setAsideFile_;
    bool keptCopyOfThisFile_ = false;
};

} // namespace marlow
