#include "playtest/session.h"
#include "playtest/lesson_check.h"

#include <fmt/format.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <istream>
#include <iterator>
#include <optional>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/text/text_report.h"
#include "engine/ui/rect_transform.h"
#include "foundation/core/random_helper.h"
#include "foundation/game/game_manager.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/save/saving_system.h"
#include "platform/data_folder.h"
#include "platform/links.h"
#include "platform/preferences.h"
#include "platform/resource_store.h"
#include "playtest/kill_moment.h"
#include "playtest/profiles.h"
#include "publisher_sdk/core/config/ks_config_controller.h"
#include "tutorial/controllers/tut_controller_base.h"
#include "tutorial/tut_manager.h"
#include "tutorial/view/ui_tut_click.h"

namespace playtest {
namespace {

using Kind = platform::AppEventKind;

// Every session starts on the same calendar day, so that daily resets and timers play out alike on every run:
// Monday 6 January 2025, 09:00 UTC.
constexpr std::chrono::sys_seconds StartUtc{std::chrono::sys_days{std::chrono::year{2025} / 1 / 6} +
                                            std::chrono::hours{9}};
// Frames between the monkey's actions, how often it picks a live control over a random point, how often it drags
// and how often it presses the back key.
constexpr int MonkeyPauseFrames = 8;
constexpr double MonkeyControlShare = 0.8;
constexpr double MonkeyDragShare = 0.15;
constexpr double MonkeyBackShare = 0.05;
// With nothing to tap for this many game seconds the player is stuck: the monkey fails.
constexpr double MonkeyStuckSeconds = 120;
// A long monkey says how far it is every so many actions.
constexpr int MonkeyReportEvery = 1000;
// Errors that the game logs on purpose for what the player chose, which the monkey chooses too: closing a rewarded
// ad before its end.
constexpr std::string_view PlayerChosenErrors[] = {"Ad watching failed."};

} // namespace

Session::Session(Options options)
    : options_(std::move(options)),
      utc_(options_.StartUtcSeconds ? engine::Clock::UtcTime(std::chrono::seconds(*options_.StartUtcSeconds))
                                    : engine::Clock::UtcTime(StartUtc)),
      monkeyRandom_(options_.Seed) {}

Session::~Session() {
    watchdog_ = {};
    app_.reset();
    engine::Log::SetListener(nullptr);
    engine::text::SetTextReportHandler(nullptr);
    marlow::LocalizationManager::Instance().SetMissingKeyHandler(nullptr);
    if (ownsDataDir_) {
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }
}

bool Session::Start(std::string& error) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    engine::Log::SetListener([this](const engine::LogEntry& entry) {
        if (entry.Level != engine::LogLevel::Error) return;
        if (options_.TolerateErrors)
            fmt::print(stderr, "playtest: the game logged: {}\n", entry.Message);
        else
            loggedErrors_.push_back(entry.Message);
    });
    StartWatchdog();
    // A glyph that no font has, text too long for its box, an unknown inline sprite: each fails the script at the end.
    engine::text::SetTextReportHandler([this](const engine::text::TextReport& report) {
        std::string problem = currentLine_ > 0 ? fmt::format("line {}: {}", currentLine_, report.Message)
                                               : fmt::format("while starting: {}", report.Message);
        if (std::find(contentProblems_.begin(), contentProblems_.end(), problem) == contentProblems_.end())
            contentProblems_.push_back(std::move(problem));
    });
    // A missing picture is logged as an error, which fails the command that showed it; a text key that the table
    // lacks fails the script at the end, like the text faults above.
    marlow::LocalizationManager::Instance().SetMissingKeyHandler([this](std::string_view key) {
        std::string problem = currentLine_ > 0 ? fmt::format("line {}: no text for the key '{}'", currentLine_, key)
                                               : fmt::format("while starting: no text for the key '{}'", key);
        if (std::find(contentProblems_.begin(), contentProblems_.end(), problem) == contentProblems_.end())
            contentProblems_.push_back(std::move(problem));
    });
    // A played link is only logged (the game logs every link it opens): a script never starts a browser.
    platform::Links::SetOpener([](const std::string&) { return true; });
    // The game's own shared rolls (room rewards, power-up offers, item picks) follow the same seed, so a script plays
    // the same loot every time.
    engine::Random::Seed(options_.Seed);
    marlow::RandomHelper::Seed(static_cast<int32_t>(options_.Seed));
    if (options_.Game.DataDir.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "playtest-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            error = fmt::format("cannot make a temporary data folder in {}",
                                std::filesystem::temp_directory_path().string());
            return false;
        }
        dataDir_ = pattern;
        ownsDataDir_ = true;
    } else {
        dataDir_ = options_.Game.DataDir;
    }
    for (const Command& command : setUp_) {
        const bool done = command.Kind == CommandKind::WriteFile
                              ? WriteDataFile(dataDir_, command.Text, command.Texts[0], error)
                              : WriteResource(command.Text, command.Texts[0], error);
        if (!done) return false;
    }
    if (!options_.Language.empty() && (!TableHasLanguage(error) || !SaveLanguageChoice(error))) return false;
    if (!Launch(error)) return false;
    return !options_.FirstRunDone || MarkFirstRunDone(error);
}

// The game's text table has a column for the language asked for: read as the game reads it, which it does only as
// its main scene starts, so that a language it has no texts in is refused before the game is started.
bool Session::TableHasLanguage(std::string& error) const {
    const auto text = platform::ResourceStore::Main().ReadText(marlow::LocalizationManager::DefaultTablePath, {".csv"});
    const auto parsed = text ? marlow::ParseLocalizationCsv(*text) : marlow::LocalizationParse{};
    if (parsed.Table)
        for (const std::string& language : parsed.Table->Languages)
            if (!marlow::LanguageCodeLess{}(language, options_.Language) &&
                !marlow::LanguageCodeLess{}(options_.Language, language))
                return true;
    error = fmt::format("the game has no texts in '{}'", options_.Language);
    return false;
}

// As the settings popup keeps the player's choice: the game reads it when it starts.
bool Session::SaveLanguageChoice(std::string& error) {
    // A data folder that is named but not made yet is made here, as the game would make it.
    std::error_code made;
    std::filesystem::create_directories(dataDir_, made);
    platform::PreferenceStore preferences(dataDir_ / platform::Preferences::FileName);
    preferences.SetString(marlow::LocalizationManager::SavedLanguagePrefKey, options_.Language);
    if (preferences.Save()) return true;
    error = fmt::format("cannot save the language in {}", preferences.File().string());
    return false;
}

bool Session::MarkFirstRunDone(std::string& error) {
    // Frame by frame until the main scene's managers are there. Marked before the game manager's first frame, the
    // game opens on the home screen at once; marked after it, the tutorial run has begun, so the game is started
    // again on the marked profile.
    for (int frame = 0; frame < FramesFor(FirstRunWaitSeconds); ++frame) {
        marlow::GameManager* game = marlow::GameManager::Instance();
        marlow::TutManager* tutorial = marlow::TutManager::Instance();
        if (game && game->PlayerModel() && tutorial) {
            const bool begun = game->IsInitialized();
            if (tutorial->ShouldRunStartZoneTutorial()) tutorial->MarkTutorialFirstPlayCompleted();
            // The first run teaches the loot pick and then the room types: those lessons are behind such a profile too.
            for (marlow::TutorialId lesson :
                 {marlow::TutorialId::TUT_DragItem, marlow::TutorialId::TUT_MergeItem, marlow::TutorialId::TUT_CloseBag,
                  marlow::TutorialId::TUT_FullBag, marlow::TutorialId::TUT_RoomTypeIntroduce})
                tutorial->ForceCompleteTut(lesson);
            game->SaveGameNow();
            if (!begun) return true;
            utc_ = app_->World().GetClock().UtcNow();
            // Without the quit handlers: they would keep the run that was just dropped.
            app_->Stop(false);
            return Launch(error);
        }
        Step(1);
    }
    error = fmt::format("the main scene did not start within {} s", FirstRunWaitSeconds);
    return false;
}

void Session::StartWatchdog() {
    watchdog_ = std::jthread([this](std::stop_token stop) {
        uint64_t seen = heartbeat_.load();
        auto since = std::chrono::steady_clock::now();
        while (!stop.stop_requested()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            if (const uint64_t now = heartbeat_.load(); now != seen) {
                seen = now;
                since = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - since > std::chrono::seconds(HangSeconds)) {
                fmt::print(stderr, "playtest: no frame for {} s: the game hangs\n", HangSeconds);
                std::fflush(stderr);
                _exit(124);
            }
        }
    });
}

bool Session::Relaunch(bool quitHandlers, std::string& error) {
    // The fingers down go with the process.
    fingers_.clear();
    utc_ = app_->World().GetClock().UtcNow();
    app_->Stop(quitHandlers);
    if (std::string errors = TakeLoggedErrors(); !errors.empty()) {
        error = "the game logged errors while ending: " + errors;
        return false;
    }
    return Launch(error);
}

bool Session::Launch(std::string& error) {
    ++heartbeat_;
    background_ = false;
    app_ = std::make_unique<marlow::App>(marlow::AppConfig{
        .DataDir = dataDir_, .SurfaceSize = options_.Size, .VirtualUtc = utc_, .DevScene = options_.Game.DevScene});
    if (!app_->Start(error)) return false;
    if (std::string errors = TakeLoggedErrors(); !errors.empty()) {
        error = "the game logged errors while starting: " + errors;
        return false;
    }
    return true;
}

DesignSpace Session::Space() const { return DesignSpace::For(app_->DrawableSize()); }

std::vector<ScreenItem> Session::Scan() {
    app_->Collect();
    return ScanScreen(app_->World(), Space());
}

void Session::Step(int frames) {
    for (int i = 0; i < frames && !app_->World().QuitRequested(); ++i) {
        if (stepper_)
            stepper_(*app_, FrameSeconds);
        else
            app_->Frame(FrameSeconds, false);
        ++heartbeat_;
        // As a phone ends an app: no destructors, no flush, and only the handlers of what came first.
        ++framesPlayed_;
        KeepSaveIfWritten();
        if (KillDue()) EndAsAPhoneDoes();
        NoteLessonStep();
    }
}

void Session::NoteLessonStep() {
    const marlow::TutManager* manager = marlow::TutManager::Instance();
    const marlow::TutControllerBase* lesson = manager ? manager->CurrentTutController() : nullptr;
    engine::Node* step = lesson ? lesson->CurrentStepObject() : nullptr;
    // A hole that follows a moving target (a card dropping in, a list scrolling) settles with it.
    glm::vec2 hole{0};
    if (const auto* click = lesson ? lesson->TryGetUITut<marlow::UI_TutClick>() : nullptr; click && click->MaskArea)
        hole = glm::vec2(click->MaskArea->GetNode().WorldPosition());
    const bool moved = glm::distance(hole, lessonHole_) > 1;
    lessonHole_ = hole;
    if (step == lessonStep_.Get() && bool(step) == bool(lessonStep_) && !moved) return;
    lessonStep_ = step ? engine::Ref<engine::Node>(*step) : engine::Ref<engine::Node>();
    lessonStepSince_ = framesPlayed_;
}

bool Session::CheckLesson(std::string& error) {
    if (!lessonStep_ || framesPlayed_ - lessonStepSince_ < LessonSettleFrames) return true;
    std::vector<std::string> problems = LessonProblems(app_->World());
    if (problems.empty()) return true;
    // What moved under the lesson a moment ago (cards dropping in, a list settling) gets the few frames its pointer
    // and bubble take to look again.
    Step(LessonSettleFrames);
    problems = LessonProblems(app_->World());
    if (problems.empty()) return true;
    error = "a lesson shows wrong: ";
    for (size_t i = 0; i < problems.size(); ++i)
        error += (i ? "; " : "") + problems[i];
    return false;
}

bool Session::KillDue() {
    if (options_.KillAtFrame == 0) return false;
    if (!killWatch_) killWatch_.emplace(options_.KillWhen);
    // The watch sees every frame, so that it can tell a price paid from the frame before.
    const bool holds = killWatch_->HoldsNow();
    if (framesPlayed_ < options_.KillAtFrame) return false;
    const uint64_t waited = framesPlayed_ - options_.KillAtFrame;
    if (!holds && waited < options_.KillWaitFrames) return false;
    fmt::print(stderr, "playtest: the end comes at frame {} ({}{})\n", framesPlayed_, KillMomentName(options_.KillWhen),
               holds ? "" : ", not reached");
    std::fflush(stderr);
    return true;
}

void Session::EndAsAPhoneDoes() {
    switch (options_.EndAt) {
    case Options::EndAs::Kill:
        break;
    case Options::EndAs::FocusLost:
        app_->HandleEvent({.Kind = Kind::FocusLost});
        break;
    case Options::EndAs::Background:
        app_->HandleEvent({.Kind = Kind::FocusLost});
        app_->HandleEvent({.Kind = Kind::Background});
        break;
    case Options::EndAs::Quit:
        app_->Stop(true);
        break;
    }
    // The save that the phone's way of ending wrote is the round's last.
    KeepSaveIfWritten();
    kill(getpid(), SIGKILL);
}

void Session::KeepSaveIfWritten() {
    if (options_.KeepSaves.empty()) return;
    const std::string file = marlow::SavingSystem::GetGameSavePath();
    struct stat status{};
    if (::stat(file.c_str(), &status) != 0) return;
    const FileStamp stamp{uint64_t(status.st_ino),
                          int64_t(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
    if (stamp == savedStamp_) return;
    savedStamp_ = stamp;
    std::error_code error;
    std::filesystem::create_directories(options_.KeepSaves, error);
    // Numbered in the order written, whatever the frame count of a relaunch.
    // The moment at the end of the name: the ledger tells by it a run that ended from one that vanished.
    const auto copy =
        options_.KeepSaves / fmt::format("save-{:06}-frame-{}-{}.json", ++savesKept_, framesPlayed_, SaveMomentNow());
    std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing, error);
}

std::string Session::TakeLoggedErrors() {
    std::string joined;
    for (const std::string& message : loggedErrors_)
        joined += (joined.empty() ? "" : "; ") + message;
    loggedErrors_.clear();
    return joined;
}

bool Session::ResolveNow(const Target& target, Resolution& resolution, std::string& error) {
    const std::vector<ScreenItem> items = Scan();
    auto found = Resolve(target, items, &app_->World(), Space(), error);
    if (!found) return false;
    resolution = *found;
    return true;
}

bool Session::Placed(const Resolution& resolution, std::string& error) {
    if (resolution.OnScreen) return true;
    error = fmt::format("{} is active but has no place on screen", resolution.Found);
    return false;
}

bool Session::WaitFor(const Target& target, double seconds, bool shown, std::string& error) {
    const int frames = FramesFor(seconds);
    for (int frame = 0;; ++frame) {
        Resolution ignored;
        std::string why;
        if (ResolveNow(target, ignored, why) == shown) return true;
        if (frame >= frames || app_->World().QuitRequested()) {
            error = shown ? fmt::format("{} did not appear within {:g} s: {}", target.Describe(), seconds, why)
                          : fmt::format("{} is still shown after {:g} s", target.Describe(), seconds);
            return false;
        }
        Step(1);
    }
}

void Session::Pointer(Pointing kind, glm::vec2 design) {
    engine::input::Input& input = app_->Input();
    const glm::vec2 pixels = Space().ToPixels(design);
    const int mouse = engine::input::MousePointerId;
    switch (kind) {
    case Pointing::Down:
        input.PointerDown(mouse, pixels);
        break;
    case Pointing::Move:
        input.PointerMove(mouse, pixels);
        break;
    case Pointing::Up:
        input.PointerUp(mouse, pixels);
        break;
    }
}

void Session::Tap(glm::vec2 design) {
    Pointer(Pointing::Move, design);
    Pointer(Pointing::Down, design);
    Step(1);
    Pointer(Pointing::Up, design);
    Step(1);
}

void Session::Drag(glm::vec2 from, glm::vec2 to) { DragHolding(from, to, 0); }

void Session::DragAndRest(glm::vec2 from, glm::vec2 to) { DragHolding(from, to, DragRestFrames); }

void Session::DragHolding(glm::vec2 from, glm::vec2 to, int restFrames) {
    Pointer(Pointing::Move, from);
    Pointer(Pointing::Down, from);
    Step(1);
    for (int i = 1; i <= DragFrames; ++i) {
        Pointer(Pointing::Move, glm::mix(from, to, float(i) / DragFrames));
        Step(1);
    }
    if (restFrames > 0) Step(restFrames);
    Pointer(Pointing::Up, to);
    Step(1);
}

void Session::DragAtSpeed(glm::vec2 from, glm::vec2 to, double speed) {
    const double step = speed * FrameSeconds;
    const int frames = std::max(1, int(std::ceil(double(glm::distance(from, to)) / step)));
    Pointer(Pointing::Move, from);
    Pointer(Pointing::Down, from);
    Step(1);
    for (int i = 1; i <= frames; ++i) {
        Pointer(Pointing::Move, i == frames ? to : from + glm::normalize(to - from) * float(step * i));
        Step(1);
    }
    Pointer(Pointing::Up, to);
    Step(1);
}

void Session::Flick(glm::vec2 from, glm::vec2 to, int frames) {
    Pointer(Pointing::Move, from);
    Pointer(Pointing::Down, from);
    Step(1);
    const int moves = 2 * frames;
    for (int i = 1; i <= moves; ++i) {
        Pointer(Pointing::Move, glm::mix(from, to, float(i) / float(moves)));
        if (i % 2 == 1) continue;
        if (i == moves) Pointer(Pointing::Up, to);
        Step(1);
    }
}

void Session::Touch(Pointing kind, int finger, glm::vec2 design) {
    engine::input::Input& input = app_->Input();
    const glm::vec2 pixels = Space().ToPixels(design);
    switch (kind) {
    case Pointing::Down:
        input.PointerDown(finger, pixels);
        fingers_[finger] = design;
        break;
    case Pointing::Move:
        input.PointerMove(finger, pixels);
        fingers_[finger] = design;
        break;
    case Pointing::Up:
        input.PointerUp(finger, pixels);
        fingers_.erase(finger);
        break;
    }
}

bool Session::PressFinger(int finger, glm::vec2 design, std::string& error) {
    if (fingers_.contains(finger)) {
        error = fmt::format("finger {} is already down", finger);
        return false;
    }
    Touch(Pointing::Down, finger, design);
    Step(1);
    return true;
}

bool Session::MoveFinger(int finger, glm::vec2 design, int frames, bool liftWithLast, std::string& error) {
    const auto at = fingers_.find(finger);
    if (at == fingers_.end()) {
        error = fmt::format("finger {} is not down", finger);
        return false;
    }
    const glm::vec2 from = at->second;
    for (int i = 1; i <= frames; ++i) {
        Touch(Pointing::Move, finger, glm::mix(from, design, float(i) / float(frames)));
        if (i == frames && liftWithLast) Touch(Pointing::Up, finger, design);
        Step(1);
    }
    return true;
}

bool Session::LiftFinger(int finger, std::string& error) {
    const auto at = fingers_.find(finger);
    if (at == fingers_.end()) {
        error = fmt::format("finger {} is not down", finger);
        return false;
    }
    Touch(Pointing::Up, finger, at->second);
    Step(1);
    return true;
}

bool Session::Pinch(glm::vec2 design, float distance, std::string& error) {
    if (fingers_.contains(0) || fingers_.contains(1)) {
        error = "a pinch needs fingers 0 and 1, and one of them is down";
        return false;
    }
    const glm::vec2 half(PinchStartGap / 2, 0);
    Touch(Pointing::Down, 0, design - half);
    Touch(Pointing::Down, 1, design + half);
    Step(1);
    const glm::vec2 spread(distance / 2, 0);
    for (int i = 1; i <= PinchFrames; ++i) {
        const float t = float(i) / PinchFrames;
        Touch(Pointing::Move, 0, design - half - spread * t);
        Touch(Pointing::Move, 1, design + half + spread * t);
        if (i == PinchFrames) {
            Touch(Pointing::Up, 0, design - half - spread);
            Touch(Pointing::Up, 1, design + half + spread);
        }
        Step(1);
    }
    return true;
}

void Session::Hold(glm::vec2 design, double seconds) {
    Pointer(Pointing::Move, design);
    Pointer(Pointing::Down, design);
    Step(std::max(1, FramesFor(seconds)));
    Pointer(Pointing::Up, design);
    Step(1);
}

void Session::BackKey() {
    app_->Input().KeyDown(engine::input::keys::Escape);
    Step(1);
    app_->Input().KeyUp(engine::input::keys::Escape);
    Step(1);
}

void Session::Wheel(glm::vec2 design, float steps) {
    Pointer(Pointing::Move, design);
    app_->Input().Wheel({0, steps});
    Step(1);
}

bool Session::Monkey(int count, std::string& error) {
    auto chance = [&] { return double(monkeyRandom_() >> 11) * 0x1.0p-53; };
    auto pick = [&](size_t size) { return size_t(monkeyRandom_() % size); };
    const Rect bounds = Space().Bounds();
    // One draw a statement, so that the order of the draws is fixed.
    auto anywhere = [&] {
        const float x = float(chance());
        const float y = float(chance());
        return bounds.Min + glm::vec2(x, y) * bounds.Size();
    };
    // A live control, picked evenly among those a tap reaches; asked of the picked ones only, in a random order,
    // because asking walks the whole UI.
    auto liveControl = [&]() -> std::optional<glm::vec2> {
        app_->Collect();
        std::vector<ControlOnScreen> controls = InteractableControls(app_->World(), Space());
        while (!controls.empty()) {
            const size_t at = pick(controls.size());
            if (TapReaches(controls[at], Space())) return controls[at].Box.Center();
            controls.erase(controls.begin() + std::ptrdiff_t(at));
        }
        return std::nullopt;
    };
    uint64_t lastControlFrame = framesPlayed_;
    for (int i = 0; i < count; ++i) {
        // Most actions look for a live control; one that finds none falls back to a random point, and with none
        // found for long the player is stuck.
        const std::optional<glm::vec2> control =
            chance() < MonkeyControlShare ? liveControl() : std::optional<glm::vec2>();
        if (control) {
            lastControlFrame = framesPlayed_;
        } else if (double(framesPlayed_ - lastControlFrame) * FrameSeconds >= MonkeyStuckSeconds) {
            if (!liveControl()) {
                error = fmt::format("after {} of {} random actions: nothing to tap for {:g} s", i, count,
                                    MonkeyStuckSeconds);
                return false;
            }
            lastControlFrame = framesPlayed_;
        }
        const glm::vec2 at = control ? *control : anywhere();
        const double gesture = chance();
        if (gesture < MonkeyBackShare)
            BackKey();
        else if (gesture < MonkeyBackShare + MonkeyDragShare)
            Drag(at, anywhere());
        else
            Tap(at);
        Step(MonkeyPauseFrames);
        std::erase_if(loggedErrors_, [](const std::string& message) {
            return std::find(std::begin(PlayerChosenErrors), std::end(PlayerChosenErrors), message) !=
                   std::end(PlayerChosenErrors);
        });
        if (std::string errors = TakeLoggedErrors(); !errors.empty()) {
            error = fmt::format("after {} of {} random actions: {}", i + 1, count, errors);
            return false;
        }
        // The game may end itself (a quit button): start it again and carry on.
        if (app_->World().QuitRequested() && !Relaunch(true, error)) return false;
        if ((i + 1) % MonkeyReportEvery == 0) {
            fmt::print("monkey {} of {}\n", i + 1, count);
            std::fflush(stdout);
        }
    }
    return true;
}

namespace {
std::optional<std::string> DataFile(const std::string& file, std::string& error) {
    std::ifstream in(platform::DataFolder::Path() / file, std::ios::binary);
    if (!in) {
        error = fmt::format("the data folder has no file '{}'", file);
        return std::nullopt;
    }
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
} // namespace

bool Session::FileLinesAlike(const std::string& file, const std::string& text, std::string& error) const {
    const auto content = DataFile(file, error);
    if (!content) return false;
    std::vector<std::string> lines;
    std::istringstream in(*content);
    for (std::string line; std::getline(in, line);)
        if (line.find(text) != std::string::npos) lines.push_back(line);
    if (lines.size() < 2) {
        error = fmt::format("'{}' has {} line(s) holding \"{}\", not two or more", file, lines.size(), text);
        return false;
    }
    for (const std::string& line : lines)
        if (line != lines.front()) {
            error = fmt::format("'{}' has different lines holding \"{}\": {} and {}", file, text, lines.front(), line);
            return false;
        }
    return true;
}

bool Session::WriteDataFile(const std::filesystem::path& folder, const std::string& file, const std::string& text,
                            std::string& error) {
    std::error_code failed;
    std::filesystem::create_directories(folder, failed);
    std::ofstream out(folder / file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        error = fmt::format("cannot write '{}' in {}", file, folder.string());
        return false;
    }
    return true;
}

bool Session::WriteResource(const std::string& file, const std::string& text, std::string& error) {
    const std::filesystem::path folder = dataDir_ / "playtest-resources";
    if (!WriteDataFile(folder, file, text, error)) return false;
    if (!resourcesOverlaid_) {
        resourcesOverlaid_ = true;
        std::vector<std::filesystem::path> roots{folder};
        const auto& shipped = platform::ResourceStore::Main().Roots();
        roots.insert(roots.end(), shipped.begin(), shipped.end());
        platform::ResourceStore::SetMain(platform::ResourceStore(roots));
    }
    // The SDK keeps its documents for the process: the next start reads them again, as a relaunched app would.
    KestrelSDK::Config::KSConfigController::ResetForTests();
    KestrelSDK::Config::KSAdsConfigController::ResetForTests();
    return true;
}

bool Session::FileHolds(const std::string& file, const std::vector<std::string>& texts, std::string& error) const {
    const auto found = DataFile(file, error);
    if (!found) return false;
    const std::string& content = *found;
    size_t from = 0;
    for (const std::string& text : texts) {
        const size_t at = content.find(text, from);
        if (at == std::string::npos) {
            error = content.find(text) == std::string::npos
                        ? fmt::format("'{}' does not hold \"{}\"", file, text)
                        : fmt::format("'{}' holds \"{}\" only before what came ahead of it", file, text);
            return false;
        }
        from = at + text.size();
    }
    return true;
}

bool Session::FileLacks(const std::string& file, const std::vector<std::string>& texts, std::string& error) const {
    const auto found = DataFile(file, error);
    if (!found) return false;
    for (const std::string& text : texts)
        if (found->find(text) != std::string::npos) {
            error = fmt::format("'{}' holds \"{}\"", file, text);
            return false;
        }
    return true;
}

bool Session::Execute(const Command& command, std::string& error) {
    auto resolve = [&](const Target& target, Resolution& resolution) { return ResolveNow(target, resolution, error); };
    bool ok = true;
    switch (command.Kind) {
    case CommandKind::Wait:
        if (background_) {
            // No frames reach a game in the background; only the calendar moves on.
            app_->World().GetClock().JumpUtc(std::chrono::seconds(std::llround(command.Seconds)));
        } else {
            Step(FramesFor(command.Seconds));
        }
        break;
    case CommandKind::WaitFor:
        ok = WaitFor(command.Targets[0], command.Seconds, true, error);
        break;
    case CommandKind::Expect: {
        Resolution found;
        ok = resolve(command.Targets[0], found);
        break;
    }
    case CommandKind::ExpectNo: {
        Resolution found;
        std::string ignored;
        if (ResolveNow(command.Targets[0], found, ignored)) {
            error = fmt::format("{} is shown ({})", command.Targets[0].Describe(), found.Found);
            ok = false;
        }
        break;
    }
    case CommandKind::Tap: {
        Resolution found;
        ok = resolve(command.Targets[0], found) && Placed(found, error);
        // The tap would land on whatever covers the control; the script meant the control.
        if (ok && found.Control && !found.Tappable) {
            error = fmt::format("cannot tap {}: {}", found.Found, found.Blocker);
            ok = false;
        }
        if (ok) Tap(found.Point);
        break;
    }
    case CommandKind::Drag: {
        Resolution from, to;
        ok = resolve(command.Targets[0], from) && Placed(from, error) && resolve(command.Targets[1], to) &&
             Placed(to, error);
        if (ok && command.Steps > 0)
            DragAtSpeed(from.Point, to.Point, command.Steps);
        else if (ok)
            Drag(from.Point, to.Point);
        break;
    }
    case CommandKind::Flick: {
        Resolution from, to;
        ok = resolve(command.Targets[0], from) && Placed(from, error) && resolve(command.Targets[1], to) &&
             Placed(to, error);
        if (ok) Flick(from.Point, to.Point, command.Count);
        break;
    }
    case CommandKind::Press:
    case CommandKind::Move: {
        Resolution at;
        ok = resolve(command.Targets[0], at) && Placed(at, error);
        if (ok && command.Kind == CommandKind::Press && at.Control && !at.Tappable) {
            error = fmt::format("cannot press {}: {}", at.Found, at.Blocker);
            ok = false;
        }
        if (ok)
            ok = command.Kind == CommandKind::Press
                     ? PressFinger(command.Finger, at.Point, error)
                     : MoveFinger(command.Finger, at.Point, command.Count, command.LiftWithLast, error);
        break;
    }
    case CommandKind::Lift:
        ok = LiftFinger(command.Finger, error);
        break;
    case CommandKind::Pinch: {
        Resolution at;
        ok = resolve(command.Targets[0], at) && Placed(at, error) && Pinch(at.Point, float(command.Steps), error);
        break;
    }
    case CommandKind::Hold: {
        Resolution found;
        ok = resolve(command.Targets[0], found) && Placed(found, error);
        if (ok && found.Control && !found.Tappable) {
            error = fmt::format("cannot hold {}: {}", found.Found, found.Blocker);
            ok = false;
        }
        if (ok) Hold(found.Point, command.Seconds);
        break;
    }
    case CommandKind::Wheel: {
        Resolution over;
        ok = resolve(command.Targets[0], over) && Placed(over, error);
        if (ok) Wheel(over.Point, float(command.Steps));
        break;
    }
    case CommandKind::Type:
        app_->Input().TypeText(command.Text);
        Step(1);
        break;
    case CommandKind::Ui: {
        const std::vector<ScreenItem> items = Scan();
        fmt::print("{}", DescribeScreen(items));
        std::fflush(stdout);
        break;
    }
    case CommandKind::Shot:
        ok = app_->Screenshot(command.Text, error);
        break;
    case CommandKind::Clock:
        app_->World().GetClock().JumpUtc(std::chrono::seconds(std::llround(command.Seconds)));
        break;
    case CommandKind::Background:
        if (!background_) {
            app_->HandleEvent({.Kind = Kind::FocusLost});
            app_->HandleEvent({.Kind = Kind::Background});
            background_ = true;
        }
        break;
    case CommandKind::Foreground:
        if (background_) {
            app_->HandleEvent({.Kind = Kind::Foreground});
            app_->HandleEvent({.Kind = Kind::FocusGained});
            background_ = false;
            Step(1);
        }
        break;
    case CommandKind::Restart:
    case CommandKind::Kill:
        ok = Relaunch(command.Kind == CommandKind::Restart, error);
        break;
    case CommandKind::Profile:
        // The features and tabs are rebuilt from the level reached when the game starts.
        ok = ApplyProfileStage(*ProfileStageFromName(command.Text), error) && Relaunch(true, error);
        break;
    case CommandKind::Monkey:
        ok = Monkey(command.Count, error);
        break;
    case CommandKind::Autoplay:
        ok = Autoplay(command.Count,
                      {.Campaign = std::ranges::count(command.Texts, "campaign") > 0,
                       .Bare = std::ranges::count(command.Texts, "bare") > 0},
                      error);
        break;
    case CommandKind::ExpectFile:
        ok = FileHolds(command.Text, command.Texts, error);
        break;
    case CommandKind::ExpectFileSame:
        ok = FileLinesAlike(command.Text, command.Texts[0], error);
        break;
    case CommandKind::ExpectFileNo:
        ok = FileLacks(command.Text, command.Texts, error);
        break;
    case CommandKind::WriteFile:
        ok = WriteDataFile(dataDir_, command.Text, command.Texts[0], error);
        break;
    case CommandKind::Resource:
        ok = WriteResource(command.Text, command.Texts[0], error);
        break;
    case CommandKind::Seed:
        // Read ahead before the game started; one met later, or in a script read from the input, came too late.
        if (played_ || (!options_.SeedGiven && options_.Seed != static_cast<uint64_t>(command.Count))) {
            error = "a seed is named at the head of a script file, before the first command that plays";
            ok = false;
        }
        break;
    }
    if (command.Kind != CommandKind::WriteFile && command.Kind != CommandKind::Resource &&
        command.Kind != CommandKind::Seed)
        played_ = true;
    if (!ok) return false;
    // A lesson is judged where a player looks at it: after a wait, and at each look the script takes.
    const bool looks = command.Kind == CommandKind::Wait || command.Kind == CommandKind::Expect ||
                       command.Kind == CommandKind::ExpectNo || command.Kind == CommandKind::Shot ||
                       command.Kind == CommandKind::Ui;
    if (looks && !background_ && !CheckLesson(error)) return false;
    if (std::string errors = TakeLoggedErrors(); !errors.empty()) {
        error = "the game logged errors: " + errors;
        return false;
    }
    if (app_->World().QuitRequested() && command.Kind != CommandKind::Monkey) {
        error = "the game quit";
        return false;
    }
    return true;
}

void Session::ReportFailure(const std::string& scriptName, const Command* command, const std::string& error) {
    if (command)
        fmt::print(stderr, "{}:{}: {}\n  {}\n", scriptName, command->Line, command->Source, error);
    else
        fmt::print(stderr, "{}: {}\n", scriptName, error);
    PrintContentProblems();
    if (!app_ || !app_->Started()) return;
    fmt::print(stderr, "On screen:\n{}", DescribeScreen(Scan()));
    const std::string stem = std::filesystem::path(scriptName).stem().string();
    const auto shot =
        std::filesystem::temp_directory_path() /
        fmt::format("playtest-{}-line{}-{}.png", stem.empty() ? "stdin" : stem, command ? command->Line : 0, getpid());
    std::string why;
    if (app_->Screenshot(shot, why))
        fmt::print(stderr, "Screenshot: {}\n", shot.string());
    else
        fmt::print(stderr, "No screenshot: {}\n", why);
}

void Session::PrintContentProblems() const {
    if (contentProblems_.empty()) return;
    fmt::print(stderr, "Content problems:\n");
    for (const std::string& problem : contentProblems_)
        fmt::print(stderr, "  {}\n", problem);
}

int Session::Run(std::istream& script, const std::string& scriptName) {
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        ++number;
        std::string error;
        const auto command = ParseLine(line, number, error);
        if (!command) {
            if (error.empty()) continue;
            fmt::print(stderr, "{}:{}: {}\n  {}\n", scriptName, number, line, error);
            return 1;
        }
        currentLine_ = number;
        if (!Execute(*command, error)) {
            ReportFailure(scriptName, &*command, error);
            return 1;
        }
    }
    if (!contentProblems_.empty()) {
        fmt::print(stderr, "{}: the game showed text that overflows or cannot be drawn\n", scriptName);
        PrintContentProblems();
        return 1;
    }
    app_->Stop(true);
    if (std::string errors = TakeLoggedErrors(); !errors.empty()) {
        ReportFailure(scriptName, nullptr, "the game logged errors while quitting: " + errors);
        return 1;
    }
    return 0;
}

} // namespace playtest
