/*
 * Turns the command line into an Options value in a single pass, where the first problem ends the
 * parse with a sentence in error and no options. The loop in ParseOptions offers an argument to
 * the game's shared options first, then to the tool's own, and takes what is left as the script.
 * The small helpers above it check the shape of one value and report only true or false; the
 * wording of the message stays in the loop. Nothing here touches the disk: whether the script can
 * be read is found out by the caller. The kill moment names live in one table that serves both
 * directions, text to value and back.
 */
#include "playtest/options.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>

#include "app/app_options.h"
#include "playtest/script.h"

namespace playtest {
namespace {

// Read by ParseKillMoment and KillMomentName, so a new moment needs a row here and a larger array
// size. The names are also typed out in the --kill-when error and in Usage, which don't follow
// this table.
constexpr std::array<std::pair<Options::KillMoment, std::string_view>, 5> KillMoments{
    {{Options::KillMoment::Any, "any"},
     {Options::KillMoment::Run, "run"},
     {Options::KillMoment::Result, "result"},
     {Options::KillMoment::Claim, "claim"},
     {Options::KillMoment::Paid, "paid"}}};

// Larger surfaces than this only waste memory; smaller ones cannot show a button.
constexpr int MinSide = 64;
// Both limits are themselves allowed: 64x8192 passes, 63x8192 does not.
constexpr int MaxSide = 8192;
// Language codes are a few letters; anything else is a typing slip.
constexpr size_t MaxLanguageCode = 8;

// True only when the whole text is one number that fits T. Blanks, a leading plus and empty text
// are refused, and so is a minus when T is unsigned. The value may be changed even on false: "12x"
// stores 12 and then fails because the parse stopped at the x, so callers must drop the value on
// failure.
template <class T>
bool ParseWhole(std::string_view text, T& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Splits at the first small x: "1080x1920" gives 1080 and 1920, while "1080x1920x2" fails because
// "1920x2" is not a whole number. The caller's size is written only after both sides pass the
// limits, so a refused text leaves it as it was.
bool ParseSize(std::string_view text, glm::ivec2& size) {
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    glm::ivec2 parsed;
    if (!ParseWhole(text.substr(0, x), parsed.x) || !ParseWhole(text.substr(x + 1), parsed.y)) return false;
    if (parsed.x < MinSide || parsed.y < MinSide || parsed.x > MaxSide || parsed.y > MaxSide) return false;
    size = parsed;
    return true;
}

// Checks the shape alone: one to eight letters from a to z. A well-formed code that no text table
// has still passes.
bool IsLanguageCode(std::string_view text) {
    return !text.empty() && text.size() <= MaxLanguageCode &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

} // namespace

// The match is exact, capitals included; no match gives nullopt, which ParseOptions turns into its
// error.
std::optional<Options::KillMoment> ParseKillMoment(std::string_view name) {
    for (const auto& [moment, text] : KillMoments)
        if (text == name) return moment;
    return std::nullopt;
}

// The view points at a string literal, so it stays valid for the whole run. A value without a row
// in the table reads as "any".
std::string_view KillMomentName(Options::KillMoment moment) {
    for (const auto& [value, text] : KillMoments)
        if (value == moment) return text;
    return "any";
}

// The caller passes error in empty, as main does, because the checks below take a non-empty error
// as a failure. Options may come in any order, and when one of the tool's own value options is
// repeated the last value wins. Options are not checked against each other: --kill-when without
// --kill-at-frame parses, and KillAtFrame then stays 0, which means never.
std::optional<Options> ParseOptions(std::span<const std::string_view> arguments, std::string& error) {
    Options options;
    marlow::ArgumentReader reader(arguments);
    while (!reader.Done()) {
        const std::string_view argument = reader.Take();
        std::string value;
        // A true result means the argument was recognised, not that its value was good; error
        // tells the two apart, here and after each reader.Option below. Since this comes first, a
        // tool option with the same name as a shared one would never be reached.
        if (marlow::ReadSharedOption(reader, argument, options.Game, error)) {
            if (!error.empty()) return std::nullopt;
        } else if (argument == "--first-run-done") {
            options.FirstRunDone = true;
        } else if (reader.Option(argument, "--seed", value, error)) {
            if (!error.empty()) return std::nullopt;
            if (!ParseWhole(std::string_view(value), options.Seed)) {
                error = fmt::format("--seed takes a whole number, not '{}'", value);
                return std::nullopt;
            }
            // Kept apart from the value because --seed 1 equals the default: without the flag,
            // main could not tell it from no option and would let the script's seed replace it.
            options.SeedGiven = true;
        } else if (argument == "--tolerate-errors") {
            options.TolerateErrors = true;
        } else if (reader.Option(argument, "--kill-at-frame", value, error)) {
            if (!error.empty()) return std::nullopt;
            // Zero stands for "never" in Options, so a typed 0 is refused instead of quietly
            // switching the kill off.
            if (!ParseWhole(std::string_view(value), options.KillAtFrame) || options.KillAtFrame == 0) {
                error = fmt::format("--kill-at-frame takes a frame number from 1, not '{}'", value);
                return std::nullopt;
            }
        } else if (reader.Option(argument, "--end-as", value, error)) {
            if (!error.empty()) return std::nullopt;
            const std::string_view kind(value);
            if (kind == "kill")
                options.EndAt = Options::EndAs::Kill;
            else if (kind == "focus")
                options.EndAt = Options::EndAs::FocusLost;
            else if (kind == "background")
                options.EndAt = Options::EndAs::Background;
            else if (kind == "quit")
                options.EndAt = Options::EndAs::Quit;
            else {
                error = fmt::format("--end-as takes kill, focus, background or quit, not '{}'", value);
                return std::nullopt;
            }
        } else if (reader.Option(argument, "--kill-when", value, error)) {
            if (!error.empty()) return std::nullopt;
            const std::optional<Options::KillMoment> moment = ParseKillMoment(std::string_view(value));
            if (!moment) {
                error = fmt::format("--kill-when takes any, run, result, claim or paid, not '{}'", value);
                return std::nullopt;
            }
            options.KillWhen = *moment;
        } else if (reader.Option(argument, "--kill-wait", value, error)) {
            if (!error.empty()) return std::nullopt;
            // Unlike the frame number above, 0 is accepted here and leaves no frames to wait for
            // the moment.
            if (!ParseWhole(std::string_view(value), options.KillWaitFrames)) {
                error = fmt::format("--kill-wait takes a number of frames, not '{}'", value);
                return std::nullopt;
            }
        } else if (reader.Option(argument, "--keep-saves", value, error)) {
            if (!error.empty()) return std::nullopt;
            options.KeepSaves = value;
        } else if (reader.Option(argument, "--start-utc", value, error)) {
            if (!error.empty()) return std::nullopt;
            // Parsed into a signed local, so a negative number reaches the range check and
            // StartUtcSeconds stays unset until the value is accepted. Zero, the start of 1970, is
            // valid.
            int64_t seconds = 0;
            if (!ParseWhole(std::string_view(value), seconds) || seconds < 0) {
                error = fmt::format("--start-utc takes seconds since 1970, not '{}'", value);
                return std::nullopt;
            }
            options.StartUtcSeconds = seconds;
        } else if (reader.Option(argument, "--size", value, error)) {
            if (!error.empty()) return std::nullopt;
            if (!ParseSize(value, options.Size)) {
                error =
                    fmt::format("--size takes WIDTHxHEIGHT in pixels ({} to {}), not '{}'", MinSide, MaxSide, value);
                return std::nullopt;
            }
        } else if (reader.Option(argument, "--language", value, error)) {
            if (!error.empty()) return std::nullopt;
            if (!IsLanguageCode(value)) {
                error = fmt::format("--language takes a language code in small letters (en, br, ru), not '{}'", value);
                return std::nullopt;
            }
            options.Language = value;
        } else if (argument.starts_with("-") && argument != "-") {
            // Must stay below the known options, which also begin with a dash. A lone "-" is let
            // through, as it names standard input.
            error = fmt::format("unknown option '{}' (try --help)", argument);
            return std::nullopt;
        } else if (!options.Script.empty()) {
            error = fmt::format("one script at a time ('{}' and '{}')", options.Script.string(), argument);
            return std::nullopt;
        } else if (argument != "-") {
            // A lone "-" stores nothing: Script stays empty, which main reads as standard input.
            options.Script = argument;
        }
    }
    return options;
}

// The text is a fmt format string: its first {} takes the program name and the last one the
// command list, so a literal brace added to it must be doubled. The defaults it quotes (seed 1,
// 1080x1920, 3600 frames) are typed by hand and must be changed together with those in Options.
std::string Usage(std::string_view program) {
    return fmt::format(
        "Usage: {} [--data-dir DIR] [--dev-scene] [--first-run-done] [--seed N] [--size WxH]\n"
        "       [--language CODE] [--start-utc SECONDS]\n"
        "       [--kill-at-frame N [--end-as HOW] [--kill-when MOMENT [--kill-wait F]]] [--keep-saves DIR]\n"
        "       [--tolerate-errors] [SCRIPT]\n"
        "Plays the real game offscreen on a virtual clock, reading commands from SCRIPT (or standard "
        "input).\n"
        "  --data-dir DIR  the player's data folder (default: a fresh temporary one)\n"
        "  --dev-scene     the developer's test panel over the main scene\n"
        "  --first-run-done  the profile has won its first (tutorial) run: the game opens at home\n"
        "  --seed N        seeds every random source (default 1)\n"
        "  --size WxH      the surface in pixels (default 1080x1920)\n"
        "  --language CODE  the texts' language, saved as the player's choice (en, br, ru; default: "
        "the data folder's choice, else the device's)\n"
        "  --start-utc SECONDS  the calendar at the start, in seconds since 1970 (default: Monday 6 "
        "January 2025, 09:00 UTC)\n"
        "  --kill-at-frame N  the process kills itself with SIGKILL after N frames\n"
        "  --end-as HOW    what comes first at that frame: kill (nothing), focus (the focus is lost), background\n"
        "                  (the focus is lost and the game goes to the background) or quit (the player quits)\n"
        "  --kill-when MOMENT  that end comes at the first frame from N on that is: any, in a run (run), on a run's\n"
        "                  result (result), in a claim (claim) or right after a price paid in a run (paid); at most\n"
        "                  F frames later (--kill-wait, 3600 by default)\n"
        "  --keep-saves DIR  a copy of every save the game writes, as it stands at the end of its frame, in DIR,\n"
        "                  named with the moment it was written (run, lost, result, ended or home)\n"
        "  --tolerate-errors  errors the game logs are printed instead of failing the script\n"
        "Targets: \"visible text\", a node name or path, or x,y in design units (1080x1920, from the "
        "bottom-left).\n"
        "Commands:\n{}",
        program, CommandHelp());
}

} // namespace playtest
