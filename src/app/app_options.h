// What the game's command line can ask for, and a small reader of "--name value" arguments that the tools share.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace marlow {

struct AppOptions {
    // Where the save and preferences live; empty means the player's own data folder.
    std::filesystem::path DataDir;
    bool ShowHelp = false;
    // The developer's test panel over the main scene.
    bool DevScene = false;
};

// Parses the arguments after the program's name. A bad argument gives nullopt and a one-line reason.
std::optional<AppOptions> ParseAppOptions(std::span<const std::string_view> arguments, std::string& error);
// What --help prints.
std::string AppUsage(std::string_view program);

// Walks a command line, reading options as "--name value" or "--name=value".
class ArgumentReader {
public:
    explicit ArgumentReader(std::span<const std::string_view> arguments) : arguments_(arguments) {}

    bool Done() const { return next_ >= arguments_.size(); }
    // The argument under the cursor, moving past it.
    std::string_view Take() { return arguments_[next_++]; }
    // True when the argument just taken is the option `name`; its value (the "=..." part or the next argument)
    // goes into `value`. A missing value sets `error`.
    bool Option(std::string_view taken, std::string_view name, std::string& value, std::string& error);

private:
    std::span<const std::string_view> arguments_;
    size_t next_ = 0;
};

// Reads an option that every program of the game takes (--data-dir, --dev-scene, --help) into `options`. True when the
// argument was one; a missing value sets `error`.
bool ReadSharedOption(ArgumentReader& reader, std::string_view argument, AppOptions& options, std::string& error);

} // namespace marlow
