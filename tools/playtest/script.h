// The playtest language: one command a line, "#" starts a comment. A target is text shown on screen in quotes
// ("Play"), a node's name or path (Canvas/Home/PlayButton), or a point x,y in design units (1080 x 1920, origin at
// the bottom-left, y up, as the UI measures).
#pragma once

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace playtest {

struct Target {
    enum class Kind { Text, Node, Point };
    Kind Type = Kind::Node;
    std::string Value; // the text or the node path
    glm::vec2 Point{0};

    // As it would be written in a script.
    std::string Describe() const;
};

enum class CommandKind {
    Wait,       // Seconds of game time, frames at 1/60 s
    WaitFor,    // Targets[0] becomes visible, within Seconds
    Expect,     // Targets[0] is visible now
    ExpectNo,   // Targets[0] is not visible now
    Tap,        // Targets[0]
    Drag,       // from Targets[0] to Targets[1]; at Steps design units a second when Steps > 0
    Flick,      // from Targets[0] to Targets[1] in Count frames of two moves each, let go with the last move
    Press,      // finger Finger (a touch) goes down on Targets[0] and stays
    Move,       // finger Finger moves to Targets[0] in Count frames, one move each; LiftWithLast: let go with it
    Lift,       // finger Finger lets go where it is
    Pinch,      // two fingers beside Targets[0] spread apart by Steps design units (closer when negative) and lift
    Hold,       // press Targets[0], keep the finger down for Seconds of game time, then let go
    Wheel,      // Steps of the mouse wheel with the pointer over Targets[0]
    Type,       // Text into the focused text input
    Ui,         // print what is visible and tappable
    Shot,       // Text is the PNG file
    Clock,      // move the calendar by Seconds (back when negative)
    Background, // the app goes to the background
    Foreground,
    Restart,        // quit (with quit handlers) and start again on the same data folder
    Kill,           // the same without quit handlers
    Monkey,         // Count seeded random taps and drags
    Autoplay,       // Count whole runs played as a player would
    Profile,        // Text names the stage the player's progress is set to (early, mid, late); the game restarts
    ExpectFile,     // the data folder's file Text holds each of Texts, one after the other
    ExpectFileSame, // the file Text has two lines or more holding Texts[0], and they are all alike
    ExpectFileNo,   // the data folder's file Text holds none of Texts
    WriteFile,      // the data folder's file Text is written with Texts[0] (read by the game at its next start)
    Resource,       // the game's resource Text is Texts[0] from the next start on, found before the shipped one
    Seed,           // at the head of a script: the game's random sources start from Count, unless --seed says otherwise
};

struct Command {
    CommandKind Kind = CommandKind::Ui;
    int Line = 0;
    std::string Source; // the line as written, for messages
    std::vector<Target> Targets;
    double Seconds = 0;
    std::string Text;
    std::vector<std::string> Texts;
    int Count = 0;
    // Wheel steps; positive turns the wheel away from the user. A drag's speed, a pinch's spread.
    double Steps = 0;
    // The touch a finger command moves (0 to MaxFinger).
    int Finger = 0;
    bool LiftWithLast = false;
};

// Fingers that press, move and lift by script are touches 0 to this.
constexpr int MaxFinger = 9;
// Frames of a flick, and of a finger's move, when the line does not say.
constexpr int DefaultFlickFrames = 3;
constexpr int DefaultMoveFrames = 6;

// How long wait-for waits when the line does not say, in game seconds.
constexpr double DefaultWaitForSeconds = 10;

// Parses one line. Blank lines and comments give nullopt with `error` left empty; a bad line gives nullopt and
// a one-line reason in `error`.
std::optional<Command> ParseLine(std::string_view line, int lineNumber, std::string& error);

// A target as written: "text", x,y or a node path. False with a reason when it is none of them.
bool ParseTarget(std::string_view word, Target& target, std::string& error);

// "+9h", "30m", "+1d12h", "45s", "90" (seconds); the sign is optional, the result is in seconds. False when
// malformed or negative.
bool ParseDuration(std::string_view text, double& seconds);

// Splits a line into words; a double-quoted word keeps its spaces (\" and \\ escape). False on an open quote.
bool SplitWords(std::string_view line, std::vector<std::string>& words, std::vector<bool>& quoted, std::string& error);

// The list of commands, for --help and for an unknown command's message.
std::string CommandHelp();

} // namespace playtest
