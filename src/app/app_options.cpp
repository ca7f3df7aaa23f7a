/*
 * Turns the command line into AppOptions: ParseAppOptions takes one argument at a time,
 * ReadSharedOption matches it, and Option fetches a value, moving the same reader on when that
 * value is the next argument. A true result means only that the argument was recognised; failure
 * travels separately in the error text.
 */
#include "app/app_options.h"

#include <fmt/format.h>

namespace marlow {

bool ArgumentReader::Option(std::string_view taken, std::string_view name, std::string& value, std::string& error) {
    if (!taken.starts_with(name)) return false;
    const std::string_view rest = taken.substr(name.size());
    if (rest.starts_with('=')) {
        // Only the first '=' separates, so "--data-dir=a=b" gives "a=b".
        value = rest.substr(1);
    } else if (!rest.empty()) {
        return false; // another option that merely starts alike
    } else if (Done()) {
        error = fmt::format("{} needs a value", name);
        // Still true, because the name matched: the caller then keeps this error instead of
        // reporting an unknown argument.
        return true;
    } else {
        value = Take();
    }
    // Catches "--data-dir=" as well as an empty string given as the next argument.
    if (value.empty() && error.empty()) error = fmt::format("{} needs a value", name);
    return true;
}

bool ReadSharedOption(ArgumentReader& reader, std::string_view argument, AppOptions& options, std::string& error) {
    std::string value;
    if (argument == "--help" || argument == "-h") {
        options.ShowHelp = true;
    } else if (argument == "--dev-scene") {
        options.DevScene = true;
    } else if (reader.Option(argument, "--data-dir", value, error)) {
        if (error.empty()) options.DataDir = value;
    } else {
        return false;
    }
    return true;
}

// The error text must come in empty, since anything already in it ends the parse at the first
// argument.
std::optional<AppOptions> ParseAppOptions(std::span<const std::string_view> arguments, std::string& error) {
    AppOptions options;
    ArgumentReader reader(arguments);
    while (!reader.Done()) {
        const std::string_view argument = reader.Take();
        if (!ReadSharedOption(reader, argument, options, error))
            error = fmt::format("unknown argument '{}' (try --help)", argument);
        if (!error.empty()) return std::nullopt;
    }
    return options;
}

std::string AppUsage(std::string_view program) {
    return fmt::format("Usage: {} [--data-dir DIR] [--dev-scene] [--help]\n"
                       "  --data-dir DIR  keep the save and settings in DIR (default: the XDG data folder)\n"
                       "  --dev-scene     open the developer's test panel over the main scene\n"
                       "  --help          show this text\n"
                       "The mouse is the finger: click to tap, drag to drag, the wheel scrolls. The window is "
                       "resizable.\n",
                       program);
}

} // namespace marlow
