// Plays the real game by script: the App offscreen, frames of exactly 1/60 s stepped as fast as they run, the
// calendar on a virtual clock, and taps and drags injected as pointer events into the game's input.
#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/app.h"
#include "engine/core/object.h"
#include "playtest/kill_moment.h"
#include "playtest/options.h"
#include "playtest/screen.h"
#include "playtest/script.h"

namespace playtest {

class Session {
public:
    static constexpr double FrameSeconds = 1.0 / 60;
    // With no frame played for this long in real time the game hangs: the watchdog ends the process.
    static constexpr int HangSeconds = 300;
    // A drag moves the finger over this many frames, so that scroll views and drag handlers see it travel.
    static constexpr int DragFrames = 12;
    static constexpr int DragRestFrames = 15;
    static int FramesFor(double seconds) { return std::max(0, int(std::lround(seconds / FrameSeconds))); }

    explicit Session(Options options);
    ~Session();

    // Starts the game (in a fresh temporary data folder unless one was given). False with a one-line reason.
    // Lines that set up the data folder and the resources (write-file, resource) at the head of a script take
    // effect before the game first starts; they run again, to the same effect, when the script reaches them.
    void SetUp(std::vector<Command> commands) { setUp_ = std::move(commands); }
    bool Start(std::string& error);
    // Runs every command of the script; stops at the first that fails. The process's exit code.
    int Run(std::istream& script, const std::string& scriptName);
    // One command. False with a reason; an unexpected logged error during it fails it too.
    bool Execute(const Command& command, std::string& error);

    marlow::App& Game() { return *app_; }
    // How each frame of a step is run: the bench times, batches and draws frames through it. Unset, a frame is
    // App::Frame without drawing.
    using FrameStepper = std::function<void(marlow::App& game, double seconds)>;
    void SetFrameStepper(FrameStepper stepper) { stepper_ = std::move(stepper); }
    const std::filesystem::path& DataDir() const { return dataDir_; }
    // What is shown now.
    std::vector<ScreenItem> Scan();
    DesignSpace Space() const;

private:
    bool Launch(std::string& error);
    // Ends the game (with or without its quit handlers) and starts it again on the same data folder and calendar.
    bool Relaunch(bool quitHandlers, std::string& error);
    // Ends the process when no frame has been played for HangSeconds.
    void StartWatchdog();
    // The profile's first (tutorial) run is recorded won, as --first-run-done asks.
    bool MarkFirstRunDone(std::string& error);
    // The language that --language asks for, saved in the data folder as the player's choice.
    bool TableHasLanguage(std::string& error) const;
    bool SaveLanguageChoice(std::string& error);
    static constexpr double FirstRunWaitSeconds = 60;
    void Step(int frames);
    // The lesson step shown now, and since which frame it stands still: a step is judged once it has settled.
    void NoteLessonStep();
    static constexpr uint64_t LessonSettleFrames = 18;
    // A lesson that has settled points where a tap reaches its target and covers no text (see lesson_check.h).
    bool CheckLesson(std::string& error);
    // --kill-at-frame's end, at the moment --kill-when waits for, after what --end-as says comes first.
    bool KillDue();
    void EndAsAPhoneDoes();
    // --keep-saves: a copy of the save file when it was written since the last look.
    void KeepSaveIfWritten();
    // Steps until the target is shown or the time is up.
    bool WaitFor(const Target& target, double seconds, bool shown, std::string& error);
    bool ResolveNow(const Target& target, Resolution& resolution, std::string& error);
    // A tap or drag needs a point: false (with the reason) for a node that has no place on screen.
    static bool Placed(const Resolution& resolution, std::string& error);
    // Through the game's input: a press and release, or a press that travels over several frames.
    void Tap(glm::vec2 design);
    void Drag(glm::vec2 from, glm::vec2 to);
    // A drag whose finger rests where it ends before it lets go, as a player placing an item: what the drag carries
    // has caught up with the finger by then.
    void DragAndRest(glm::vec2 from, glm::vec2 to);
    void DragHolding(glm::vec2 from, glm::vec2 to, int restFrames);
    // At a speed in design units a second, one move a frame; let go a frame after the last move, as Drag does.
    void DragAtSpeed(glm::vec2 from, glm::vec2 to, double speed);
    // A quick swipe as a phone delivers it: two moves a frame, the finger lifted in the frame of the last move.
    void Flick(glm::vec2 from, glm::vec2 to, int frames);
    // Touches that stay down across commands, for gestures of two fingers. False with a reason for a finger that
    // is already down (press) or is not (move, lift).
    bool PressFinger(int finger, glm::vec2 design, std::string& error);
    bool MoveFinger(int finger, glm::vec2 design, int frames, bool liftWithLast, std::string& error);
    bool LiftFinger(int finger, std::string& error);
    // Two fingers beside the point spread apart by `distance` design units over a few frames, then both lift.
    bool Pinch(glm::vec2 design, float distance, std::string& error);
    static constexpr int PinchFrames = 10;
    // How far apart a pinch's fingers start, in design units.
    static constexpr float PinchStartGap = 300;
    void Wheel(glm::vec2 design, float steps);
    // The device's back key (the game leaves it to the screens; no screen answers it).
    void BackKey();
    void Hold(glm::vec2 design, double seconds);
    bool Monkey(int count, std::string& error);
    // Plays whole runs as a player would; fails when the game makes no progress.
    struct AutoplayWays {
        // Stop once the campaign's last level is won (the count is then a limit).
        bool Campaign = false;
        // Never buy talents nor wear or upgrade gear (the lessons still do what they teach).
        bool Bare = false;
    };
    bool Autoplay(int count, AutoplayWays ways, std::string& error);
    // The data folder's file holds each text, each after the one before.
    static bool WriteDataFile(const std::filesystem::path& folder, const std::string& file, const std::string& text,
                              std::string& error);
    bool WriteResource(const std::string& file, const std::string& text, std::string& error);
    bool FileHolds(const std::string& file, const std::vector<std::string>& texts, std::string& error) const;
    bool FileLacks(const std::string& file, const std::vector<std::string>& texts, std::string& error) const;
    // The file's lines that hold the text: two or more, and all alike.
    bool FileLinesAlike(const std::string& file, const std::string& text, std::string& error) const;
    enum class Pointing { Down, Move, Up };
    // The mouse as the finger, at a point in design units, into the game's input queue.
    void Pointer(Pointing kind, glm::vec2 design);
    // A touch, the same way.
    void Touch(Pointing kind, int finger, glm::vec2 design);
    // The errors logged since the last call, joined; empty when none.
    std::string TakeLoggedErrors();
    void ReportFailure(const std::string& scriptName, const Command* command, const std::string& error);
    void PrintContentProblems() const;

    Options options_;
    std::filesystem::path dataDir_;
    bool resourcesOverlaid_ = false;
    std::vector<Command> setUp_;
    bool ownsDataDir_ = false;
    std::unique_ptr<marlow::App> app_;
    engine::Clock::UtcTime utc_;
    bool background_ = false;
    // A command that plays has run: a seed line after it comes too late.
    bool played_ = false;
    std::mt19937_64 monkeyRandom_;
    std::vector<std::string> loggedErrors_;
    // Text reports (overflow, a missing glyph or sprite), with the script line that showed them.
    std::vector<std::string> contentProblems_;
    int currentLine_ = 0;
    // Frames played since the process began, for --kill-at-frame and the watchdog.
    uint64_t framesPlayed_ = 0;
    std::optional<KillMomentWatch> killWatch_;
    // The save file as last looked at (each write replaces it: a new file, or at least a new time).
    struct FileStamp {
        uint64_t Inode = 0;
        int64_t WrittenNs = -1;
        bool operator==(const FileStamp&) const = default;
    } savedStamp_;
    uint64_t savesKept_ = 0;
    engine::Ref<engine::Node> lessonStep_;
    uint64_t lessonStepSince_ = 0;
    glm::vec2 lessonHole_{0};
    std::atomic<uint64_t> heartbeat_{0};
    std::jthread watchdog_;
    FrameStepper stepper_;
    // The fingers down by script, and where (design units).
    std::map<int, glm::vec2> fingers_;
};

} // namespace playtest
