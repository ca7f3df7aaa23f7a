// The playtest language: commands, targets, durations and the lines it refuses.
#include <gtest/gtest.h>

#include "playtest/options.h"
#include "playtest/script.h"

using namespace playtest;

namespace {

// Hands ParseLine the fixed line number 7, which the ui check below reads back from Command::Line.
// A refused line records a failure with ParseLine's message and yields a default Command, so the
// test goes on; ASSERT cannot be used here because the function returns a value.
Command Parse(std::string_view line) {
    std::string error;
    auto command = ParseLine(line, 7, error);
    EXPECT_TRUE(command.has_value()) << line << ": " << error;
    return command.value_or(Command{});
}

// Returns the message for a line that must give no command. Blank lines and comments give none
// either, but with an empty message, so callers have to compare the text itself.
std::string Refusal(std::string_view line) {
    std::string error;
    auto command = ParseLine(line, 1, error);
    EXPECT_FALSE(command.has_value()) << line;
    return error;
}

} // namespace

// The way a target is written decides its kind: quotes make a text, two numbers joined by a comma
// a point, and a bare word or path a node.
TEST(PlaytestScript, TargetsAreQuotedTextNodePathsOrDesignPoints) {
    Command tap = Parse(R"(tap "Go Battle")");
    // Stops the test when the count is wrong, since indexing an empty vector is undefined.
    ASSERT_EQ(tap.Targets.size(), 1u);
    EXPECT_EQ(tap.Targets[0].Type, Target::Kind::Text);
    EXPECT_EQ(tap.Targets[0].Value, "Go Battle");

    Command node = Parse("tap Canvas/Home/PlayButton");
    EXPECT_EQ(node.Targets[0].Type, Target::Kind::Node);
    EXPECT_EQ(node.Targets[0].Value, "Canvas/Home/PlayButton");

    // One line may mix target kinds. The raw string passes the backslashes on to the parser, which
    // turns \" inside quotes into a plain quote, and 960.5 has an exact float value, so comparing
    // with == holds.
    Command drag = Parse(R"(drag 540,960.5 "Slot \"3\"")");
    ASSERT_EQ(drag.Targets.size(), 2u);
    EXPECT_EQ(drag.Targets[0].Type, Target::Kind::Point);
    EXPECT_EQ(drag.Targets[0].Point, glm::vec2(540, 960.5f));
    EXPECT_EQ(drag.Targets[1].Value, "Slot \"3\"");
    // Describe puts quotes around the value without escaping those inside it, so its result is for
    // messages and does not parse back into the same target.
    EXPECT_EQ(drag.Targets[1].Describe(), "\"Slot \"3\"\"");

    // A quoted number is text, not a point.
    EXPECT_EQ(Parse(R"(expect "1,2")").Targets[0].Type, Target::Kind::Text);
    // Parsing accepts coordinates off the screen; it is Resolve that refuses a point outside the
    // design space.
    EXPECT_EQ(Parse("expect-no -10,20").Targets[0].Point, glm::vec2(-10, 20));
}

// Commands share the fields of one Command, and Kind decides what a field means: Steps holds the
// wheel's amount, the drag's speed and the pinch's spread, while Count holds repeats for monkey
// and frames for flick and move.
TEST(PlaytestScript, CommandsCarryTheirArguments) {
    Command waitFor = Parse("wait-for \"Home\"");
    EXPECT_EQ(waitFor.Kind, CommandKind::WaitFor);
    EXPECT_EQ(waitFor.Seconds, DefaultWaitForSeconds);
    EXPECT_EQ(Parse("wait-for Loader 30").Seconds, 30);
    EXPECT_EQ(Parse("wait 2.5").Seconds, 2.5);
    // 9 hours are 9 * 3600 = 32400 seconds. The clock also takes a minus, which ParseDuration
    // refuses, so a change to duration parsing must keep backward moves working.
    EXPECT_EQ(Parse("clock +9h").Seconds, 9 * 3600);
    EXPECT_EQ(Parse("clock -365d").Seconds, -365 * 86400);
    EXPECT_EQ(Parse("profile late").Text, "late");
    // A shot may name a folder, unlike the file commands, but it needs a .png ending with a name
    // before it: "home.jpg" and ".png" are both refused below.
    EXPECT_EQ(Parse("shot out/home.png").Text, "out/home.png");
    EXPECT_EQ(Parse("monkey 200").Count, 200);
    // The count comes first and is required; the bare words after it go to Texts in the order
    // written.
    const Command campaign = Parse("autoplay 150 campaign bare");
    EXPECT_EQ(campaign.Count, 150);
    EXPECT_EQ(campaign.Texts, (std::vector<std::string>{"campaign", "bare"}));
    // The sign and the fraction of the amount are kept, and a leading plus is allowed. Zero is
    // refused.
    Command wheel = Parse("wheel 540,900 -2.5");
    EXPECT_EQ(wheel.Kind, CommandKind::Wheel);
    EXPECT_EQ(wheel.Targets[0].Point, glm::vec2(540, 900));
    EXPECT_EQ(wheel.Steps, -2.5);
    EXPECT_EQ(Parse("wheel Map +3").Steps, 3);
    Command hold = Parse("hold BtnBagHold 1.5");
    EXPECT_EQ(hold.Kind, CommandKind::Hold);
    EXPECT_EQ(hold.Targets[0].Value, "BtnBagHold");
    EXPECT_EQ(hold.Seconds, 1.5);
    // The time may carry a unit, so 2s and a plain 2 mean the same.
    EXPECT_EQ(Parse("hold 900,160 2s").Seconds, 2);
    // Gestures of a phone: a drag at a speed, a flick, fingers that stay down across lines, a pinch.
    EXPECT_EQ(Parse("drag A B 2400").Steps, 2400);
    // Zero means that no speed was given. It cannot be mistaken for a written speed, because "drag
    // A B 0" is refused.
    EXPECT_EQ(Parse("drag A B").Steps, 0);
    Command flick = Parse(R"(flick "Hospital" 540,1500)");
    EXPECT_EQ(flick.Kind, CommandKind::Flick);
    EXPECT_EQ(flick.Targets.size(), 2u);
    EXPECT_EQ(flick.Count, DefaultFlickFrames);
    EXPECT_EQ(Parse("flick A B 1").Count, 1);
    Command press = Parse("press 1 Bag/Item");
    EXPECT_EQ(press.Kind, CommandKind::Press);
    EXPECT_EQ(press.Finger, 1);
    EXPECT_EQ(press.Targets[0].Value, "Bag/Item");
    // The order is fixed: finger, target, frames, then lift. Frames and lift can each be left out,
    // but "lift 3" at the end is refused, as the number must come before the word.
    Command move = Parse("move 9 300,400 4 lift");
    EXPECT_EQ(move.Finger, 9);
    EXPECT_EQ(move.Count, 4);
    EXPECT_TRUE(move.LiftWithLast);
    EXPECT_EQ(Parse("move 0 A").Count, DefaultMoveFrames);
    EXPECT_FALSE(Parse("move 0 A").LiftWithLast);
    EXPECT_TRUE(Parse("move 0 A lift").LiftWithLast);
    EXPECT_EQ(Parse("lift 3").Finger, 3);
    EXPECT_EQ(Parse("pinch Map -200").Steps, -200);
    EXPECT_EQ(Parse(R"(type "Ana Maria")").Text, "Ana Maria");
    // Unquoted text is the rest of the line: spaces at both ends are dropped, and the three
    // between the words stay.
    EXPECT_EQ(Parse("type  Ana   Maria  ").Text, "Ana   Maria");
    // The file name goes to Text and the contents to Texts, with the escaped quotes already
    // undone.
    Command write = Parse(R"(write-file ads_stand_in.json "{ \"silent\": true }")");
    EXPECT_EQ(write.Kind, CommandKind::WriteFile);
    EXPECT_EQ(write.Text, "ads_stand_in.json");
    EXPECT_EQ(write.Texts, std::vector<std::string>{R"({ "silent": true })"});
    EXPECT_EQ(Parse(R"(resource ks_ads_config.json "{}")").Kind, CommandKind::Resource);

    Command ui = Parse("  ui   # what is on screen");
    EXPECT_EQ(ui.Kind, CommandKind::Ui);
    EXPECT_EQ(ui.Line, 7);
    // Source keeps the indentation but loses the comment and the spaces before it, so "  ui   #
    // what is on screen" becomes "  ui".
    EXPECT_EQ(ui.Source, "  ui");
    for (auto [line, kind] :
         std::initializer_list<std::pair<const char*, CommandKind>>{{"background", CommandKind::Background},
                                                                    {"foreground", CommandKind::Foreground},
                                                                    {"restart", CommandKind::Restart},
                                                                    {"kill", CommandKind::Kill}})
        EXPECT_EQ(Parse(line).Kind, kind) << line;
    // A "#" inside quotes is text.
    EXPECT_EQ(Parse(R"(expect "#1 Player")").Targets[0].Value, "#1 Player");

    // Several texts may follow the file name and keep their order; expect-file-same takes exactly
    // one.
    Command file = Parse(R"(expect-file events.jsonl "a" "b \"c\"")");
    EXPECT_EQ(file.Kind, CommandKind::ExpectFile);
    EXPECT_EQ(file.Text, "events.jsonl");
    EXPECT_EQ(file.Texts, (std::vector<std::string>{"a", "b \"c\""}));
    EXPECT_EQ(Parse(R"(expect-file-same events.jsonl "id")").Kind, CommandKind::ExpectFileSame);
    Command lacks = Parse(R"(expect-file-no save.json "a" "b")");
    EXPECT_EQ(lacks.Kind, CommandKind::ExpectFileNo);
    EXPECT_EQ(lacks.Texts, (std::vector<std::string>{"a", "b"}));
}

TEST(PlaytestScript, BlankLinesAndCommentsAreNotCommands) {
    for (const char* line : {"", "   ", "# a comment", "\t# indented"}) {
        // A fresh string for each line, so the empty message checked below is this line's own. No
        // command and no message together tell a caller to skip the line, where a refusal comes
        // with a message.
        std::string error;
        EXPECT_FALSE(ParseLine(line, 1, error).has_value()) << line;
        EXPECT_EQ(error, "") << line;
    }
}

TEST(PlaytestScript, BadLinesSayWhatIsWrong) {
    EXPECT_EQ(Refusal("jump Home"), "unknown command 'jump'");
    // Quoting the command word makes it unknown even when its letters match a command, though the
    // message shows it without the quotes.
    EXPECT_EQ(Refusal(R"("tap" Home)"), "unknown command 'tap'");
    EXPECT_EQ(Refusal(R"(tap "Home)"), "a quote is not closed");
    EXPECT_EQ(Refusal("tap"), "usage: tap TARGET");
    EXPECT_EQ(Refusal("tap A B"), "usage: tap TARGET");
    // rfind with position 0 can only match at the start, so this tests a prefix and leaves the
    // rest of the usage text free to change.
    EXPECT_EQ(Refusal("drag A").rfind("usage: drag TARGET TARGET [SPEED]", 0), 0u);
    EXPECT_EQ(Refusal(R"(tap "")"), "an empty text is not a target");
    // The double slash leaves an empty segment in the path.
    EXPECT_NE(Refusal("tap Home//Play").find("is not a target"), std::string::npos);
    // Each of these must be answered with a usage message and not some other error. Several differ
    // from an accepted line in one detail: "hold A 1.5" parses, but a quoted "1" is no number, and
    // "clock -0" fails because a move of zero is refused whatever its sign.
    for (const char* line : {"wait", "wait soon", "wait -1", "clock 0", "clock +9x", "clock h", "shot home.jpg",
                             "shot .png", "wheel A", "wheel A 0", "hold A", "hold A 0", "hold A soon", "hold A \"1\"",
                             "hold 1,2 3 4", "wheel A up", "monkey 0", "monkey 3.5", "monkey", "ui now", "wait-for A B",
                             "clock -0", "clock --1d", "clock -", "profile", "profile middle", "profile \"mid\"",
                             "monkey 3 bare", "autoplay campaign", "autoplay 3 fast", R"(autoplay 3 "bare")",
                             // only the data folder's own files, and texts in quotes
                             R"(expect-file ../save.json "a")", R"(expect-file sub/x "a")", "expect-file x.jsonl a",
                             "expect-file x.jsonl", R"(expect-file-same x.jsonl "a" "b")",
                             // a plain file name and one quoted text
                             R"(write-file ../x "a")", R"(write-file x a)", R"(write-file x "a" "b")",
                             R"(resource sub/ks_ads_config.json "{}")", "resource x",
                             // gestures: speeds and spreads are numbers, fingers 0 to 9, frames at least one
                             "drag A B 0", "drag A B -5", "drag A B fast", "drag A B 1 2", "flick A", "flick A B 0",
                             "flick A B C D", "press A B", "press 10 A", "press -1 A", "press 1", "press 1 A lift",
                             "move 1 A lift 3", "move 1 A 0", "move 1 A 2 3", "move 1", "lift", "lift 1 A", "lift x",
                             "pinch A", "pinch A 0", "pinch A wide", R"(pinch A "5")"})
        EXPECT_EQ(Refusal(line).rfind("usage: ", 0), 0u) << line;
}

// Number and unit pairs are summed, so 1d12h gives 86400 + 43200 = 129600. A number without a unit
// counts as seconds, and fractions work with or without one.
TEST(PlaytestScript, DurationsAddTheirUnits) {
    struct Case {
        const char* Text;
        double Seconds;
    };
    for (auto [text, seconds] : {Case{"+9h", 32400}, Case{"30m", 1800}, Case{"45s", 45}, Case{"+2d", 172800},
                                 Case{"1d12h", 129600}, Case{"1.5h", 5400}, Case{"90", 90}, Case{"0.25", 0.25}}) {
        // Starts at a value that no case expects, so a call that returns true without writing its
        // result still fails.
        double parsed = -1;
        EXPECT_TRUE(ParseDuration(text, parsed)) << text;
        EXPECT_DOUBLE_EQ(parsed, seconds) << text;
    }
    double ignored = 0;
    // A plus is accepted only at the very front, so "1h+2m" fails. The words nan and inf are
    // listed because the standard number readers take them as numbers.
    for (const char* text : {"", "+", "h", "9x", "-3h", "1h-2m", "1h+2m", "nan", "inf"})
        EXPECT_FALSE(ParseDuration(text, ignored)) << text;
}

TEST(PlaytestOptions, ReadsSeedSizeDataFolderAndScript) {
    std::string error;
    // An option's value may follow as the next argument or after an equals sign, as with --size
    // here. The one argument that is neither an option nor a value is the script.
    std::vector<std::string_view> arguments{
        "--seed", "42",       "--size=540x960", "--data-dir",  "/tmp/p", "--language",  "ru",  "--kill-at-frame",
        "90",     "--end-as", "background",     "--kill-when", "paid",   "--kill-wait", "600", "--keep-saves",
        "/tmp/s", "a.play"};
    auto options = ParseOptions(arguments, error);
    // Must stop the test on failure, because the lines below dereference the optional.
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->Seed, 42u);
    EXPECT_EQ(options->Size, glm::ivec2(540, 960));
    EXPECT_EQ(options->Game.DataDir, "/tmp/p");
    EXPECT_EQ(options->Script, "a.play");
    EXPECT_EQ(options->Language, "ru");
    EXPECT_EQ(options->KillAtFrame, 90u);
    EXPECT_EQ(options->EndAt, Options::EndAs::Background);
    EXPECT_EQ(options->KillWhen, Options::KillMoment::Paid);
    EXPECT_EQ(options->KillWaitFrames, 600u);
    EXPECT_EQ(options->KeepSaves, "/tmp/s");

    // No arguments at all is a valid call. The empty folder, script and language show that none
    // was given, while the size falls back to 1080x1920.
    auto defaults = ParseOptions({}, error);
    ASSERT_TRUE(defaults);
    EXPECT_TRUE(defaults->Game.DataDir.empty());
    EXPECT_TRUE(defaults->Script.empty());
    EXPECT_EQ(defaults->Size, glm::ivec2(1080, 1920));
    EXPECT_TRUE(defaults->Language.empty());
    EXPECT_EQ(defaults->KillWhen, Options::KillMoment::Any);

    // Covers options without their value, values that do not fit, an unknown option and a second
    // script. The size 10x10 is well formed and is refused for its numbers, and a language must be
    // neither upper case nor a path.
    for (std::vector<std::string_view> bad : std::vector<std::vector<std::string_view>>{{"--seed", "x"},
                                                                                        {"--seed"},
                                                                                        {"--size", "10x10"},
                                                                                        {"--size", "100"},
                                                                                        {"--fast"},
                                                                                        {"a", "b"},
                                                                                        {"--language"},
                                                                                        {"--language", "RU"},
                                                                                        {"--language", "../x"},
                                                                                        {"--kill-when", "soon"},
                                                                                        {"--kill-wait", "-1"},
                                                                                        {"--keep-saves"}}) {
        // Cleared on each turn, or a message left by the previous case would satisfy the check
        // that this one wrote its own.
        error.clear();
        EXPECT_FALSE(ParseOptions(bad, error)) << bad[0];
        EXPECT_FALSE(error.empty());
    }
}
