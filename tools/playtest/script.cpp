/*
 * Turns one line of a playtest script into a Command, or into an error message that names what is
 * wrong; nothing is run here. ParseLine cuts the comment, has SplitWords split the rest, looks the
 * first word up in the Commands table and lets the case for that kind check the arguments and fill
 * the fields it uses. The number, duration and target parsers return false on bad input, and
 * ParseLine turns that into the command's usage line or a target error. The table is the one state
 * shared between calls: it is built once, then read for lookup, usage errors and the help text.
 */
#include "playtest/script.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <map>

#include "playtest/profiles.h"

namespace playtest {
namespace {

// Usage serves both the "usage: ..." error and the help listing, so it must start with the
// command's own name: CommandHelp prints it without the map's key.
struct CommandShape {
    CommandKind Kind;
    const char* Usage;
};

// A new command needs an entry here and a case in ParseLine's switch. The table is built on the
// first call and stays for the whole run, so iterators and the literals behind the string_view
// keys remain valid.
const std::map<std::string_view, CommandShape>& Commands() {
    static const std::map<std::string_view, CommandShape> commands{
        {"wait", {CommandKind::Wait, "wait SECONDS"}},
        {"wait-for", {CommandKind::WaitFor, "wait-for TARGET [SECONDS]"}},
        {"expect", {CommandKind::Expect, "expect TARGET"}},
        {"expect-no", {CommandKind::ExpectNo, "expect-no TARGET"}},
        {"tap", {CommandKind::Tap, "tap TARGET"}},
        {"drag", {CommandKind::Drag, "drag TARGET TARGET [SPEED] (SPEED: design units a second, one move a frame)"}},
        {"flick",
         {CommandKind::Flick, "flick TARGET TARGET [FRAMES] (two moves a frame, let go in the frame of the last)"}},
        {"press", {CommandKind::Press, "press FINGER TARGET (a touch, FINGER 0 to 9, goes down and stays)"}},
        {"move",
         {CommandKind::Move, "move FINGER TARGET [FRAMES] [lift] (one move a frame; lift: let go with the last)"}},
        {"lift", {CommandKind::Lift, "lift FINGER (lets go where it is)"}},
        {"pinch",
         {CommandKind::Pinch, "pinch TARGET DISTANCE (two fingers beside it spread by DISTANCE, closer when "
                              "negative, and lift)"}},
        {"hold", {CommandKind::Hold, "hold TARGET SECONDS (the finger stays down that long)"}},
        {"wheel", {CommandKind::Wheel, "wheel TARGET STEPS (positive turns it away from you)"}},
        {"type", {CommandKind::Type, "type TEXT"}},
        {"ui", {CommandKind::Ui, "ui"}},
        {"shot", {CommandKind::Shot, "shot FILE.png"}},
        {"clock", {CommandKind::Clock, "clock +DURATION or -DURATION (e.g. +9h, +30m, +1d, +45s, -365d)"}},
        {"background", {CommandKind::Background, "background"}},
        {"foreground", {CommandKind::Foreground, "foreground"}},
        {"restart", {CommandKind::Restart, "restart"}},
        {"kill", {CommandKind::Kill, "kill"}},
        {"monkey", {CommandKind::Monkey, "monkey N"}},
        {"profile",
         {CommandKind::Profile, "profile early|mid|late (the player's progress as at that stage, then a restart)"}},
        {"autoplay",
         {CommandKind::Autoplay, "autoplay N [campaign] [bare] (plays N whole runs by taps and drags; campaign: "
                                 "at most N, ending with the last level won; bare: no talents or gear)"}},
        {"expect-file-same",
         {CommandKind::ExpectFileSame,
          "expect-file-same FILE \"TEXT\" (its lines holding TEXT, two or more, all alike)"}},
        {"expect-file", {CommandKind::ExpectFile, "expect-file FILE \"TEXT\"... (in the data folder, in that order)"}},
        {"expect-file-no", {CommandKind::ExpectFileNo, "expect-file-no FILE \"TEXT\"... (holds none of them)"}},
        {"write-file",
         {CommandKind::WriteFile, "write-file FILE \"TEXT\" (into the data folder; the game reads it when it starts)"}},
        {"resource",
         {CommandKind::Resource,
          "resource FILE \"TEXT\" (a resource in place of the shipped one, from the next start)"}},
        {"seed", {CommandKind::Seed, "seed N (at the head of the script: the seed it plays unless --seed is given)"}},
    };
    return commands;
}

// Reads a finite number that takes up the whole text. The plus is dropped by hand because
// from_chars refuses one. "12abc" fails because parsing stops before the end, yet value may
// already hold 12, so ignore it after a false.
bool ParseNumber(std::string_view text, double& value) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also accepts "inf" and "nan"; isfinite keeps them out of coordinates, speeds and
    // durations.
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

// A whole number, at least `least`.
bool ParseCount(std::string_view text, int& value, int least = 1) {
    // Parsing into a local leaves value untouched on failure. A number too large for int comes
    // back as an error, not wrapped round, and a leading plus is refused here, unlike in
    // ParseNumber.
    int parsed = 0;
    const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (failed != std::errc() || end != text.data() + text.size() || parsed < least) return false;
    value = parsed;
    return true;
}

// "540,960" gives (540, 960). The split is at the first comma, so "1,2,3" fails on "2,3"; point is
// written only once both halves have parsed.
bool ParsePoint(std::string_view word, glm::vec2& point) {
    const size_t comma = word.find(',');
    if (comma == std::string_view::npos) return false;
    double x = 0, y = 0;
    if (!ParseNumber(word.substr(0, comma), x) || !ParseNumber(word.substr(comma + 1), y)) return false;
    point = {float(x), float(y)};
    return true;
}

// Node names are free text in the scene, but a path written in a script is plain: no spaces, quotes or
// empty segments.
bool PlainPath(std::string_view word) {
    if (word.empty() || word.front() == '/' || word.back() == '/' || word.find("//") != std::string_view::npos)
        return false;
    // The cast matters where char is signed: bytes of UTF-8 letters would be negative there, count
    // as below the space and get such names refused.
    for (char c : word)
        if (c == '"' || static_cast<unsigned char>(c) <= ' ') return false;
    return true;
}

} // namespace

std::string Target::Describe() const {
    switch (Type) {
    case Kind::Text:
        return fmt::format("\"{}\"", Value);
    case Kind::Point:
        return fmt::format("{:g},{:g}", Point.x, Point.y);
    case Kind::Node:
        break;
    }
    return Value;
}

// Fills two lists of equal length: quoted[i] tells whether words[i] stood in quotes, which later
// separates a text from a path or number. A quote opens a quoted word only where a word begins,
// and "" yields an empty quoted word. After a false the lists may hold the words before the open
// quote.
bool SplitWords(std::string_view line, std::vector<std::string>& words, std::vector<bool>& quoted, std::string& error) {
    words.clear();
    quoted.clear();
    size_t at = 0;
    while (at < line.size()) {
        const char c = line[at];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++at;
        } else if (c == '"') {
            std::string word;
            ++at;
            bool closed = false;
            while (at < line.size()) {
                char next = line[at++];
                if (next == '"') {
                    closed = true;
                    break;
                }
                // A backslash escapes just a quote or another backslash. Before anything else it
                // is an ordinary character, so \n stays two characters.
                if (next == '\\' && at < line.size() && (line[at] == '"' || line[at] == '\\')) next = line[at++];
                word += next;
            }
            if (!closed) {
                error = "a quote is not closed";
                return false;
            }
            words.push_back(std::move(word));
            quoted.push_back(true);
        } else {
            const size_t end = line.find_first_of(" \t\r", at);
            words.emplace_back(line.substr(at, end == std::string_view::npos ? line.size() - at : end - at));
            quoted.push_back(false);
            at = end == std::string_view::npos ? line.size() : end;
        }
    }
    return true;
}

// Accepts bare seconds ("90") or number-unit pairs, with one optional plus in front. Zero passes,
// so callers that need a positive length check that themselves.
bool ParseDuration(std::string_view text, double& seconds) {
    static const std::map<char, double> units{{'s', 1}, {'m', 60}, {'h', 3600}, {'d', 86400}};
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return false;
    double plain = 0;
    if (ParseNumber(text, plain)) {
        seconds = plain;
        return plain >= 0;
    }
    // One or more number-unit pairs: "1d12h", "1.5h".
    double total = 0;
    // "1d12h" adds 86400 and 12 * 3600 = 43200, giving 129600. Each round must find a number
    // before its unit: "h" fails with the unit at 0, and "5m30" fails because the trailing 30 has
    // no unit.
    while (!text.empty()) {
        const size_t unit = text.find_first_of("smhd");
        if (unit == 0 || unit == std::string_view::npos) return false;
        double amount = 0;
        // ParseNumber would take a sign, so both are refused here: "1h-30m" and "1h+30m" are
        // errors, not sums.
        if (!ParseNumber(text.substr(0, unit), amount) || amount < 0 || text.substr(0, unit).starts_with('+'))
            return false;
        total += amount * units.at(text[unit]);
        text.remove_prefix(unit + 1);
    }
    seconds = total;
    return true;
}

// The point is tried first because "540,960" would also pass as a plain path. Something like
// "Shop,Left" fails as a point and becomes a node.
bool ParseTarget(std::string_view word, Target& target, std::string& error) {
    // Quoted words are handled by the caller, which knows the quotes were there.
    if (ParsePoint(word, target.Point)) {
        target.Type = Target::Kind::Point;
        target.Value = word;
        return true;
    }
    if (!PlainPath(word)) {
        error = fmt::format("'{}' is not a target: use \"text\", a node path or x,y", word);
        return false;
    }
    target.Type = Target::Kind::Node;
    target.Value = word;
    return true;
}

// An empty result has two meanings: with error empty the line held no command (blank or just a
// comment), with error set it was wrong. Callers must look at error to tell them apart.
std::optional<Command> ParseLine(std::string_view line, int lineNumber, std::string& error) {
    error.clear();
    std::vector<std::string> words;
    std::vector<bool> quoted;
    // A "#" outside quotes starts a comment; SplitWords sees only what comes before it.
    size_t comment = std::string_view::npos;
    // The scan skips escaped characters inside quotes, as SplitWords does, so \" does not end the
    // text early. In tap "Level #3" # go, the second # starts the comment. Outside quotes a # cuts
    // even in the middle of a word: tap Row#2 is read as tap Row.
    for (size_t i = 0, inQuote = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && inQuote && i + 1 < line.size()) {
            ++i;
        } else if (line[i] == '"') {
            inQuote = !inQuote;
        } else if (line[i] == '#' && !inQuote) {
            comment = i;
            break;
        }
    }
    // Without a comment the length is npos, and substr then takes the whole line.
    const std::string_view code = line.substr(0, comment);
    if (!SplitWords(code, words, quoted, error)) return std::nullopt;
    if (words.empty()) return std::nullopt;

    auto shape = Commands().find(words[0]);
    // A quoted first word is text, so "tap" in quotes is not accepted as the command.
    if (shape == Commands().end() || quoted[0]) {
        error = fmt::format("unknown command '{}'", words[0]);
        return std::nullopt;
    }
    Command command{.Kind = shape->second.Kind, .Line = lineNumber, .Source = std::string(code)};
    while (!command.Source.empty() && (command.Source.back() == ' ' || command.Source.back() == '\t'))
        command.Source.pop_back();
    const size_t arguments = words.size() - 1;
    // Sets the error and returns nullopt, so that a case can refuse its arguments with one return
    // statement.
    auto usage = [&] {
        error = fmt::format("usage: {}", shape->second.Usage);
        return std::nullopt;
    };
    // The index counts from the command word, so 1 is the first argument. Targets are appended in
    // call order, which is how a drag's start comes before its end. Quotes decide first: "540,960"
    // in quotes is a text to look for, not a point.
    auto target = [&](size_t index) {
        Target parsed;
        if (quoted[index]) {
            parsed.Type = Target::Kind::Text;
            parsed.Value = words[index];
            if (parsed.Value.empty()) {
                error = "an empty text is not a target";
                return false;
            }
        } else if (!ParseTarget(words[index], parsed, error)) {
            return false;
        }
        command.Targets.push_back(std::move(parsed));
        return true;
    };

    // In each case the argument count is tested ahead of the words, since || stops at the first
    // true condition; swapping the tests would index past the end of words on a short line.
    switch (command.Kind) {
    case CommandKind::Wait:
        if (arguments != 1 || quoted[1] || !ParseDuration(words[1], command.Seconds)) return usage();
        break;
    case CommandKind::WaitFor:
        if (arguments < 1 || arguments > 2) return usage();
        if (!target(1)) return std::nullopt;
        // The default goes in first and is replaced when a second argument is given.
        command.Seconds = DefaultWaitForSeconds;
        if (arguments == 2 && (quoted[2] || !ParseDuration(words[2], command.Seconds))) return usage();
        break;
    case CommandKind::Expect:
    case CommandKind::ExpectNo:
    case CommandKind::Tap:
        if (arguments != 1) return usage();
        if (!target(1)) return std::nullopt;
        break;
    case CommandKind::Drag:
        if (arguments < 2 || arguments > 3) return usage();
        if (!target(1) || !target(2)) return std::nullopt;
        // Steps holds the speed for a drag, the distance for a pinch and the turns for a wheel.
        // Without the third argument it keeps the Command's initial value.
        if (arguments == 3 && (quoted[3] || !ParseNumber(words[3], command.Steps) || command.Steps <= 0))
            return usage();
        break;
    case CommandKind::Flick:
        if (arguments < 2 || arguments > 3) return usage();
        if (!target(1) || !target(2)) return std::nullopt;
        command.Count = DefaultFlickFrames;
        if (arguments == 3 && (quoted[3] || !ParseCount(words[3], command.Count))) return usage();
        break;
    case CommandKind::Press:
    case CommandKind::Move:
    case CommandKind::Lift: {
        // The bounds come out as 1 to 1 arguments for lift, 2 to 2 for press and 2 to 4 for move.
        // Finger numbers start at 0, hence the explicit lower limit passed to ParseCount.
        const size_t least = command.Kind == CommandKind::Lift ? 1 : 2;
        const size_t most = command.Kind == CommandKind::Move ? 4 : least;
        if (arguments < least || arguments > most || quoted[1] || !ParseCount(words[1], command.Finger, 0) ||
            command.Finger > MaxFinger)
            return usage();
        if (command.Kind == CommandKind::Lift) break;
        if (!target(2)) return std::nullopt;
        command.Count = DefaultMoveFrames;
        // "lift" counts only as the last word and a frame count only as the third. "move 0 A 12
        // lift" sets both and "move 0 A lift" keeps the default count, while "move 0 A lift 12"
        // and "move 0 A 5 6" are refused.
        for (size_t i = 3; i <= arguments; ++i) {
            if (quoted[i] || command.Kind != CommandKind::Move) return usage();
            if (words[i] == "lift" && i == arguments)
                command.LiftWithLast = true;
            else if (i != 3 || !ParseCount(words[i], command.Count))
                return usage();
        }
        break;
    }
    case CommandKind::Pinch:
        if (arguments != 2 || quoted[2]) return usage();
        if (!target(1)) return std::nullopt;
        // The sign gives the direction, so negatives pass and only zero, which would do nothing,
        // is refused. The wheel follows the same rule.
        if (!ParseNumber(words[2], command.Steps) || command.Steps == 0) return usage();
        break;
    case CommandKind::Hold:
        if (arguments != 2 || quoted[2]) return usage();
        if (!target(1)) return std::nullopt;
        if (!ParseDuration(words[2], command.Seconds) || command.Seconds <= 0) return usage();
        break;
    case CommandKind::Wheel:
        if (arguments != 2 || quoted[2]) return usage();
        if (!target(1)) return std::nullopt;
        if (!ParseNumber(words[2], command.Steps) || command.Steps == 0) return usage();
        break;
    case CommandKind::Type:
        if (arguments == 0) return usage();
        // A single word is used as split, with its quotes and escapes already resolved.
        if (arguments == 1) {
            command.Text = words[1];
        } else {
            // Unquoted words: the rest of the line as written.
            const size_t start = code.find_first_not_of(" \t", code.find(words[0]) + words[0].size());
            // The start was measured in code but fits Source too, because Source is code with just
            // its tail trimmed. Taking the raw line keeps inner spacing, and also any quote marks
            // when there are several words.
            command.Text = command.Source.substr(start);
        }
        break;
    case CommandKind::Shot:
        // The length test refuses a bare ".png" with no name before it.
        if (arguments != 1 || !words[1].ends_with(".png") || words[1].size() <= 4) return usage();
        command.Text = words[1];
        break;
    case CommandKind::Clock: {
        // A leading minus turns the calendar back, as a device whose clock was set wrong.
        if (arguments != 1 || quoted[1]) return usage();
        // ParseDuration refuses negatives, so the minus is taken off first and put back
        // afterwards: "-1d" is read as "1d", 86400, and stored as -86400. An unsigned "9h" moves
        // forward like "+9h".
        const bool back = words[1].starts_with('-');
        if (!ParseDuration(std::string_view(words[1]).substr(back ? 1 : 0), command.Seconds) || command.Seconds <= 0)
            return usage();
        if (back) command.Seconds = -command.Seconds;
        break;
    }
    case CommandKind::Profile:
        // Checking the stage name here makes a misspelt one fail as the line is parsed; the
        // command keeps the name as text.
        if (arguments != 1 || quoted[1] || !ProfileStageFromName(words[1])) return usage();
        command.Text = words[1];
        break;
    case CommandKind::Monkey:
    case CommandKind::Autoplay: {
        // The autoplayer's ways of playing follow its count: "campaign", "bare".
        if (arguments < 1 || quoted[1] || (command.Kind == CommandKind::Monkey && arguments != 1)) return usage();
        // The two words may come in either order, and they are stored in Texts as written.
        for (size_t i = 2; i < words.size(); ++i) {
            if (quoted[i] || (words[i] != "campaign" && words[i] != "bare")) return usage();
            command.Texts.push_back(words[i]);
        }
        const std::string& word = words[1];
        const auto [end, failed] = std::from_chars(word.data(), word.data() + word.size(), command.Count);
        if (failed != std::errc() || end != word.data() + word.size() || command.Count <= 0) return usage();
        break;
    }
    case CommandKind::ExpectFile:
    case CommandKind::ExpectFileNo:
    case CommandKind::ExpectFileSame: {
        // A plain file name: the data folder's own files only.
        const std::string& file = words.size() > 1 ? words[1] : std::string();
        if (arguments < 2 || quoted[1] || file.find('/') != std::string::npos || file.starts_with(".")) return usage();
        command.Text = file;
        for (size_t i = 2; i < words.size(); ++i) {
            // Texts must be quoted and not empty, because an empty string is found in any content
            // and would make the check meaningless.
            if (!quoted[i] || words[i].empty()) return usage();
            command.Texts.push_back(words[i]);
        }
        // The count test above ensures at least one text; this refuses a second.
        if (command.Kind == CommandKind::ExpectFileSame && command.Texts.size() != 1) return usage();
        break;
    }
    case CommandKind::Seed:
        // Zero is a valid seed, so the lower limit is 0 instead of the default 1.
        if (arguments != 1 || quoted[1] || !ParseCount(words[1], command.Count, 0)) return usage();
        break;
    case CommandKind::WriteFile:
    case CommandKind::Resource: {
        // The empty fallback lets the name be bound before the argument count is tested below;
        // words[1] would not exist for a command written alone.
        const std::string& file = words.size() > 1 ? words[1] : std::string();
        // The content must be quoted but may be empty, unlike the texts of the expect-file
        // commands. The file name goes to Text and the content to Texts[0].
        if (arguments != 2 || quoted[1] || !quoted[2] || file.find('/') != std::string::npos || file.starts_with("."))
            return usage();
        command.Text = file;
        command.Texts.push_back(words[2]);
        break;
    }
    case CommandKind::Ui:
    case CommandKind::Background:
    case CommandKind::Foreground:
    case CommandKind::Restart:
    case CommandKind::Kill:
        if (arguments != 0) return usage();
        break;
    }
    return command;
}

std::string CommandHelp() {
    std::string help;
    // The map is ordered by name, so the help comes out alphabetically, whatever the order of the
    // entries in the table.
    for (const auto& [name, shape] : Commands())
        help += fmt::format("  {}\n", shape.Usage);
    return help;
}

} // namespace playtest
