// The late profile started again: the time to a home screen whose Play button can be tapped, as a player waits for it
// (each frame takes its work or a 60 Hz frame, whichever is longer); then Play tapped right away, and the search it
// opens; then the profile saved; then every other popup the game has opened for the first time over the home screen.
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/app.h"
#include "bench_common.h"
#include "campaign/matching/view/popup_matching_player.h"
#include "engine/core/log.h"
#include "engine/json/json.h"
#include "engine/render/atlas.h"
#include "engine/render/scene_renderer.h"
#include "engine/scene/scene.h"
#include "foundation/game/game_manager.h"
#include "foundation/save/saving_system.h"
#include "game_bench.h"
#include "game_session.h"
#include "items/energy/energy_system.h"
#include "items/view/popup_buy_energy.h"
#include "platform/resource_store.h"
#include "ui/hud/base_manager_hud.h"

namespace bench {
namespace {

constexpr double LaunchBudgetMilliseconds = 1000;
constexpr double PopupBudgetMilliseconds = 30;
constexpr double SaveBudgetMilliseconds = 2;
constexpr double LaunchWaitSeconds = 30;
constexpr double FrameMilliseconds = 1000.0 / 60;
constexpr int Saves = 20;
// The popups and tooltips among the HUD templates.
constexpr std::string_view PopupPrefixes[] = {"HUD/Popup", "HUD/Tooltip"};
// The small pictures that fill the atlas before the popups open a second time.
constexpr std::string_view FillerFolder = "bench-filler/";
constexpr const char* FillerPicture = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
                                      R"(<rect width="10" height="10" fill="#ff00ff"/></svg>)";
constexpr float FillerSize = 40;
constexpr int MaxFillers = 20000;
// Play is tapped this many frames after the home screen became usable, while the large pictures that it draws ahead
// for its popups may still be on the workers; the search's intro (its curtains sliding in, then its content fading
// in) takes about this long.
constexpr int TapAfterFrames = 1;
constexpr double SearchIntroSeconds = 1.0;

const char* Verdict(bool ok) { return ok ? "ok" : "OVER"; }

// Wall time of each frame stepped, and what a 60 Hz display makes of it. Each frame is gathered for drawing and
// waits for the pictures it shows, as a drawn frame does: the home screen's own pictures are part of the launch.
struct LaunchClock {
    double WorkMs = 0;
    double PacedMs = 0;
    int Frames = 0;
    double SlowestMs = 0;
    double PicturesMs = 0; // of the work, waiting for the frames' pictures
    void Frame(marlow::App& game, double seconds) {
        const double start = WallMilliseconds();
        game.Frame(seconds, false);
        game.Renderer().Collect(game.DrawableSize());
        const double gathered = WallMilliseconds();
        game.Renderer().FinishPictures();
        const double end = WallMilliseconds();
        const double spent = end - start;
        WorkMs += spent;
        PicturesMs += end - gathered;
        SlowestMs = std::max(SlowestMs, spent);
        PacedMs += std::max(spent, FrameMilliseconds);
        ++Frames;
    }
};

// Where the main thread's wall time of the launch went: on a CPU, ready to run but given none (a busy machine), and
// asleep (waiting on a lock, a disk or another thread).
std::string LaunchSplit(double wallMs, const Schedule& from, const Schedule& to, double picturesMs) {
    if (!from.Known() || !to.Known()) return fmt::format("{:.0f} ms waiting for the frames' pictures", picturesMs);
    const double run = to.RunMs - from.RunMs, ready = to.ReadyMs - from.ReadyMs;
    return fmt::format("the main thread {:.0f} ms on a CPU, {:.0f} ms ready for one, {:.0f} ms asleep; {:.0f} ms "
                       "waiting for the frames' pictures",
                       run, ready, std::max(wallMs - run - ready, 0.0), picturesMs);
}

// Whether the figures are within their limits; a launch that fails or never reaches a usable home screen is marked
// in the outcome.
bool LaunchBench(const std::filesystem::path& folder, std::unique_ptr<playtest::Session>& game,
                 GameBenchOutcome& outcome) {
    LaunchClock clock;
    std::string error;
    // A launch starts with no pictures made: the runs before it in this process leave theirs in the store, which
    // would spare the home screen the drawing of its own and let the first popups race what it draws ahead.
    engine::render::PictureStore::Main().Clear();
    const Schedule scheduleFrom = ThreadSchedule();
    const double start = WallMilliseconds();
    game = StartGame(folder, false, error);
    const double started = WallMilliseconds() - start;
    if (!game) {
        fmt::print("bench: the late profile did not start again: {}\n", error);
        outcome.Played = false;
        return false;
    }
    game->SetFrameStepper([&clock](marlow::App& app, double seconds) { clock.Frame(app, seconds); });
    bool usable = false;
    for (int frame = 0; frame < int(LaunchWaitSeconds * 60) && !usable; ++frame) {
        if (!Play(*game, "wait 0.0167", error)) {
            fmt::print("bench: the launch failed: {}\n", error);
            outcome.Played = false;
            return false;
        }
        usable = HomeUsable(*game);
    }
    const double wall = WallMilliseconds() - start;
    const Schedule scheduleTo = ThreadSchedule();
    game->SetFrameStepper({});
    if (!usable) outcome.Played = false;
    const double paced = started + clock.PacedMs;
    const bool fast = usable && paced <= LaunchBudgetMilliseconds;
    fmt::print("bench: the late profile launched to a usable home screen{}\n",
               usable ? "" : fmt::format(": NOT within {:.0f} s", LaunchWaitSeconds));
    fmt::print("  launch: {:.0f} ms at 60 Hz ({:.0f} ms starting, then {} frames that took {:.0f} ms of work, the "
               "slowest {:.0f} ms), limit {:.0f} ms: {}\n",
               paced, started, clock.Frames, clock.WorkMs, clock.SlowestMs, LaunchBudgetMilliseconds, Verdict(fast));
    fmt::print("  on the wall {:.0f} ms with the bench's look at each frame: {}\n", wall,
               LaunchSplit(wall, scheduleFrom, scheduleTo, clock.PicturesMs));
    return fast;
}

// A player who taps Play a few frames after the home screen appears, as a phone delivers the tap: the search popup
// opens over the home screen and its curtains slide in. Every frame is paced as a phone's display paces it, so that
// the picture workers have the time between frames that they would have there; each waits for the pictures it shows.
// The opening is the frame of the tap's release, in which the popup is built and shown; the curtains come into view
// in the frames after it, which must not wait for them either.
bool TapPlayBench(playtest::Session& game, GameBenchOutcome& outcome) {
    struct Timed {
        double Ms = 0, PicturesMs = 0;
        bool Open = false; // the search popup shows at its end
    };
    std::vector<Timed> frames;
    game.SetFrameStepper([&frames](marlow::App& app, double seconds) {
        const double start = WallMilliseconds();
        app.Frame(seconds, false);
        app.Renderer().Collect(app.DrawableSize());
        const double gathered = WallMilliseconds();
        app.Renderer().FinishPictures();
        const double end = WallMilliseconds();
        const marlow::PopupManagerHUD* popups = marlow::PopupManagerHUD::Instance();
        const marlow::BaseHUD* search = popups ? popups->GetHUD(marlow::PopupMatchingPlayer::HudName) : nullptr;
        frames.push_back({end - start, end - gathered, search && search->IsShowing()});
        const double next = start + FrameMilliseconds;
        if (const double left = next - WallMilliseconds(); left > 0)
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(left));
    });
    std::string error;
    // The runs before may have spent the energy (the later ones wait for it as they go): the player taps Play with
    // enough for a level, as one who comes back to the game does.
    if (marlow::EnergySystem* energy = marlow::EnergySystem::Instance(); energy && !energy->EnoughEnergyForLevel())
        energy->AddEnergy(energy->GetLevelConsumeCost());
    const bool played = Play(game, fmt::format("wait {}", double(TapAfterFrames) / 60), error) &&
                        Play(game, "tap HUDMainGame/StartBattleButton", error) &&
                        Play(game, fmt::format("wait {}", SearchIntroSeconds), error);
    game.SetFrameStepper({});
    const auto opened = std::ranges::find_if(frames, &Timed::Open);
    if (!played || opened == frames.end()) {
        // Short of energy all the same, Play offers energy instead.
        const marlow::PopupManagerHUD* popups = marlow::PopupManagerHUD::Instance();
        const marlow::BaseHUD* energy = popups ? popups->GetHUD(marlow::PopupBuyEnergy::HudName) : nullptr;
        fmt::print("bench: Play tapped on the home screen opened no search: {}\n",
                   !played                         ? error
                   : energy && energy->IsShowing() ? "the energy fell short and it offered energy instead"
                                                   : "not shown");
        outcome.Played = false;
        return false;
    }
    const Timed opening = *opened;
    Timed slowest;
    for (auto frame = opened + 1; frame != frames.end(); ++frame)
        if (frame->Ms > slowest.Ms) slowest = *frame;
    const bool fast = std::max(opening.Ms, slowest.Ms) <= PopupBudgetMilliseconds;
    fmt::print("bench: Play tapped {} frame{} after the home screen became usable, frames paced at 60 Hz\n",
               TapAfterFrames, TapAfterFrames == 1 ? "" : "s");
    fmt::print("  the search opened in {:.1f} ms ({:.1f} waiting for pictures); the slowest of the {:.1f} s of its "
               "intro after that {:.1f} ms ({:.1f} waiting for pictures); limit {:.0f} ms: {}\n",
               opening.Ms, opening.PicturesMs, SearchIntroSeconds, slowest.Ms, slowest.PicturesMs,
               PopupBudgetMilliseconds, Verdict(fast));
    // Hidden before it commits the run, the search cancels the map it was building.
    if (marlow::PopupManagerHUD* popups = marlow::PopupManagerHUD::Instance())
        popups->HideHUD(marlow::PopupMatchingPlayer::HudName, true);
    Play(game, "wait 0.0167", error);
    return fast;
}

// Each popup shown at once over the home screen and given the frame that lays it out and gathers it for drawing;
// then hidden again. Popups that need what their opener hands them are opened bare: their builder and first layout
// are what the first opening costs.
bool PopupBench(playtest::Session& game, GameBenchOutcome& outcome) {
    marlow::PopupManagerHUD* popups = marlow::PopupManagerHUD::Instance();
    if (!popups) {
        fmt::print("bench: no popup manager\n");
        outcome.Played = false;
        return false;
    }
    std::vector<std::string> names;
    for (std::string_view prefix : PopupPrefixes)
        for (const std::string& path : engine::World::TemplatesUnder(std::string(prefix)))
            names.push_back(path.substr(marlow::BaseManagerHUD::TemplateFolder.size()));
    int errors = 0;
    engine::Log::SetListener([&errors](const engine::LogEntry& entry) {
        if (entry.Level == engine::LogLevel::Error) ++errors;
    });
    // Pictures are rasterised beside the main thread, which waits for them before the frame is drawn: the wait a
    // player sees is the wall time, the main thread's own share its CPU time.
    struct Opening {
        std::string Name;
        double Ms = 0;
        double CpuMs = 0;
        bool Clean = true;
        std::vector<std::string> Drawn;
        // Wall milliseconds of its parts: the popup built and shown, its first frame, gathered for drawing, and the
        // wait for its pictures.
        double ShowMs = 0, FrameMs = 0, GatherMs = 0, PicturesMs = 0;
    };
    // The pictures each opening reads to draw: those not made ahead on the home screen.
    std::vector<std::string> drawn;
    const auto read = [](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); };
    engine::render::PictureStore::Main().SetReader([&drawn, read](const std::string& path) {
        drawn.push_back(path);
        return read(path);
    });
    std::vector<Opening> openings;
    marlow::App& app = game.Game();
    const auto open = [&](const std::string& name) {
        const int before = errors;
        drawn.clear();
        const double start = WallMilliseconds(), startCpu = ThreadMilliseconds();
        double parts[4] = {};
        double mark = start;
        const auto lap = [&mark](double& into) {
            const double now = WallMilliseconds();
            into = now - mark;
            mark = now;
        };
        try {
            popups->ShowHUD(name, false, true, {}, {});
            lap(parts[0]);
            app.Frame(1.0 / 60, false);
            lap(parts[1]);
            app.Renderer().Collect(app.DrawableSize());
            lap(parts[2]);
            // The pictures the frame shows, which are made before it is drawn.
            app.Renderer().FinishPictures();
            lap(parts[3]);
        } catch (const std::exception&) { ++errors; }
        openings.push_back({name, WallMilliseconds() - start, ThreadMilliseconds() - startCpu, errors == before, drawn,
                            parts[0], parts[1], parts[2], parts[3]});
        try {
            popups->HideHUD(name, true);
            app.Frame(1.0 / 60, false);
        } catch (const std::exception&) {}
    };
    std::vector<std::string> opened;
    for (const std::string& name : names) {
        if (popups->GetHUD(name)) continue; // opened already on the way to the home screen
        open(name);
        opened.push_back(name);
    }
    const auto slowest = [](std::vector<Opening>& openings) {
        std::sort(openings.begin(), openings.end(), [](const auto& a, const auto& b) { return a.Ms > b.Ms; });
        std::string out;
        for (size_t i = 0; i < openings.size() && i < 5; ++i)
            out += fmt::format("{}{} {:.1f} ms ({:.1f} CPU; shown {:.1f}, frame {:.1f}, gathered {:.1f}, pictures "
                               "{:.1f}; {} pictures drawn{}{}){}",
                               i ? ", " : "", openings[i].Name, openings[i].Ms, openings[i].CpuMs, openings[i].ShowMs,
                               openings[i].FrameMs, openings[i].GatherMs, openings[i].PicturesMs,
                               openings[i].Drawn.size(), openings[i].Drawn.empty() ? "" : ": ",
                               fmt::join(openings[i].Drawn, " "), openings[i].Clean ? "" : " (bare: it logged errors)");
        return out;
    };
    std::vector<Opening> first = std::exchange(openings, {});
    const std::string firstSlowest = slowest(first);
    const bool fast = !first.empty() && first.front().Ms <= PopupBudgetMilliseconds;
    fmt::print("bench: the first opening of {} popups over the home screen, on the wall\n", first.size());
    fmt::print("  slowest: {}; limit {:.0f} ms each: {}\n", firstSlowest, PopupBudgetMilliseconds, Verdict(fast));

    // The same popups again once the atlas was full: small pictures held elsewhere took every place that nothing
    // shown held, those of the hidden popups' pictures among them, which each popup asks for anew as it shows.
    engine::render::PictureStore& store = engine::render::PictureStore::Main();
    store.SetReader([&drawn, read](const std::string& path) -> std::optional<std::string> {
        if (path.starts_with(FillerFolder)) return std::string(FillerPicture);
        drawn.push_back(path);
        return read(path);
    });
    const int pagesBefore = store.Pictures().PageCount();
    std::vector<engine::render::Region> fillers;
    for (int i = 0; store.Pictures().PageCount() == pagesBefore && i < MaxFillers; ++i)
        fillers.push_back(store.Get(fmt::format("{}{}.svg", FillerFolder, i), {FillerSize, FillerSize}));
    const int pagesFilled = store.Pictures().PageCount();
    app.Frame(1.0 / 60, false);
    for (const std::string& name : opened)
        open(name);
    fmt::print("bench: the second opening of the same popups once {} small pictures filled the atlas ({} pages, {} "
               "after), on the wall\n",
               fillers.size(), pagesFilled, store.Pictures().PageCount());
    fmt::print("  slowest: {}\n", slowest(openings));
    fillers.clear();
    engine::Log::SetListener(nullptr);
    store.SetReader(read);
    return fast;
}

constexpr size_t LargestSaveParts = 5;
// How deep the save's parts are listed: a module, its record, the record's members.
constexpr int SavePartDepth = 3;

void CollectParts(engine::json::View value, const std::string& path, int depth,
                  std::vector<std::pair<size_t, std::string>>& parts) {
    if (depth == SavePartDepth || !value.IsObject()) {
        parts.emplace_back(value.Dump().size(), path);
        return;
    }
    for (size_t i = 0; i < value.Size(); ++i)
        CollectParts(value.At(i), path.empty() ? std::string(value.Key(i)) : fmt::format("{}/{}", path, value.Key(i)),
                     depth + 1, parts);
}

// The largest parts of the save, by their compact JSON: where a save that grows from run to run grows.
std::string LargestParts(const engine::json::Value& state) {
    std::vector<std::pair<size_t, std::string>> parts;
    CollectParts(state, "", 0, parts);
    std::sort(parts.rbegin(), parts.rend());
    std::string out;
    for (size_t i = 0; i < parts.size() && i < LargestSaveParts; ++i)
        out += fmt::format("{}{} {:.1f} KB", i ? ", " : "", parts[i].second, double(parts[i].first) / 1024);
    return out;
}

bool SaveBench(GameBenchOutcome& outcome) {
    marlow::GameManager* manager = marlow::GameManager::Instance();
    marlow::SavingSystem* saving = manager ? manager->SavingSystem() : nullptr;
    if (!saving) {
        fmt::print("bench: no profile to save\n");
        outcome.Played = false;
        return false;
    }
    std::vector<double> cpu, wall;
    for (int i = 0; i < Saves; ++i) {
        const double startCpu = ThreadMilliseconds();
        const double startWall = WallMilliseconds();
        saving->Save();
        cpu.push_back(ThreadMilliseconds() - startCpu);
        wall.push_back(WallMilliseconds() - startWall);
    }
    std::sort(cpu.begin(), cpu.end());
    std::sort(wall.begin(), wall.end());
    std::error_code ignored;
    const auto bytes = std::filesystem::file_size(marlow::SavingSystem::GetGameSavePath(), ignored);
    const bool fast = cpu[cpu.size() / 2] <= SaveBudgetMilliseconds;
    fmt::print("bench: the late profile saved ({} modules, {:.0f} KB), {} times\n", saving->Modules().size(),
               double(bytes) / 1024, Saves);
    fmt::print("  serialised and written: median {:.3f} ms CPU (worst {:.3f}; {:.3f} ms on the wall with the "
               "disk), limit {:.1f} ms: {}\n",
               cpu[cpu.size() / 2], cpu.back(), wall[wall.size() / 2], SaveBudgetMilliseconds, Verdict(fast));
    fmt::print("  its largest parts: {}\n", LargestParts(saving->Capture()));
    return fast;
}

} // namespace

GameBenchOutcome LaunchBenches(const std::filesystem::path& folder) {
    GameBenchOutcome outcome;
    std::unique_ptr<playtest::Session> game;
    const bool launched = LaunchBench(folder, game, outcome);
    if (!game) return {.Played = false, .WithinLimits = false};
    const bool tapped = TapPlayBench(*game, outcome);
    // Saved before the popups, which open bare and may leave the profile as no player could.
    const bool saved = SaveBench(outcome);
    const bool popups = PopupBench(*game, outcome);
    outcome.WithinLimits = launched && tapped && popups && saved;
    return outcome;
}

} // namespace bench
