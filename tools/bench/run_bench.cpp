// A whole run of the campaign's last level, played by the autoplayer on a late player's profile: every frame of the
// run updated and batched as the game draws it, with the memory the game holds then and after more runs. Then the
// same profile launched again to the home screen, every popup opened for the first time, and the profile saved.
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <memory_resource>
#include <string>
#include <utility>

#include "app/app.h"
#include "bench_common.h"
#include "engine/render/atlas.h"
#include "engine/render/drawable.h"
#include "engine/render/scene_renderer.h"
#include "engine/scene/scene.h"
#include "engine/text/font_library.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "frame_meter.h"
#include "game_bench.h"
#include "game_session.h"
#include "heap_figures.h"
#include "picture_reads.h"
#include "platform/device.h"
#include "playtest/lookup.h"
#include "record_region.h"
#include "resident_figures.h"
#include "text_page_figures.h"

namespace bench {
namespace {

constexpr double MedianBudgetMilliseconds = 1.0;
constexpr double P99BudgetMilliseconds = 4.0;
constexpr int MaxRunDrawCalls = 80;
constexpr double MinSpeedWithoutDrawing = 100;
constexpr double MemoryBudgetMegabytes = 150;
constexpr double MemoryGrowthBudgetPercent = 5;
// The later runs draw one frame in this many (ten seconds of play).
constexpr int SoakDrawEvery = 600;
constexpr double Megabyte = 1024 * 1024;

const char* Verdict(bool ok) { return ok ? "ok" : "OVER"; }

// What the process holds less the bench's own records, which live in a region of their own.
double GameResidentMegabytes() { return ResidentMegabytes() - double(Records().ResidentBytes()) / Megabyte; }

// Frames of the first run, and of the later ones so far: what tells in which run a page opened.
int firstRunFrames = 1;
int laterFrames = 0;

// Who holds the pictures on the pages when a new page opens, in per cent of a page: a graphic that a frame draws,
// only graphics that nothing shows (hidden screens, states never shown), other regions (a component's field, a text,
// a world sprite), or nothing (places too small for the new picture).
void PrintHolders(const std::string& what) {
    engine::World* world = engine::World::Current();
    if (!world) return;
    struct Holders {
        int Shown = 0, Hidden = 0;
    };
    std::map<const void*, Holders> byHold;
    for (engine::Scene* scene : {&world->ActiveScene(), &world->PersistentScene()}) {
        std::vector<engine::ui::Image*> images;
        playtest::AllInChildren(scene->Root(), images, true);
        for (engine::ui::Image* image : images) {
            if (!image->Sprite.Hold) continue;
            const engine::Node& node = image->GetNode();
            const bool shown =
                image->Enabled() && node.ActiveInHierarchy() && engine::ui::CanvasGroup::For(node).Alpha > 0;
            Holders& holders = byHold[image->Sprite.Hold.get()];
            ++(shown ? holders.Shown : holders.Hidden);
        }
    }
    const engine::render::PictureStore& store = engine::render::PictureStore::Main();
    const double page = double(store.Pictures().PageSize()) * store.Pictures().PageSize();
    const int padding = store.Pictures().Padding();
    double drawn = 0, hidden = 0, other = 0, none = 0;
    std::vector<std::pair<double, std::string>> hiddenOnes, otherOnes;
    // The pictures that other regions hold, by folder: which kind of holder keeps them (rigs, map, ui/...).
    std::map<std::string, double> otherByFolder;
    for (const auto& picture : store.Held().Pictures) {
        if (picture.Page < 0) continue;
        const double share = double(picture.Width + 2 * padding) * (picture.Height + 2 * padding) * 100 / page;
        const Holders holders = picture.Holders > 0 ? byHold[picture.Hold] : Holders{};
        if (picture.Holders == 0) {
            none += share;
        } else if (holders.Shown > 0) {
            drawn += share;
        } else if (picture.Holders > holders.Hidden) {
            other += share;
            otherOnes.emplace_back(share, fmt::format("{} {}x{} ({} regions)", picture.Path, picture.Width,
                                                      picture.Height, picture.Holders - holders.Hidden));
            const size_t slash = picture.Path.rfind('/');
            otherByFolder[slash == std::string::npos ? std::string() : picture.Path.substr(0, slash)] += share;
        } else {
            hidden += share;
            hiddenOnes.emplace_back(share, fmt::format("{} {}x{}", picture.Path, picture.Width, picture.Height));
        }
    }
    std::sort(hiddenOnes.rbegin(), hiddenOnes.rend());
    std::string largest;
    for (size_t i = 0; i < hiddenOnes.size() && i < 5; ++i)
        largest += fmt::format("{}{} ({:.1f}%)", i ? ", " : "", hiddenOnes[i].second, hiddenOnes[i].first);
    fmt::print("  {}: of the pictures on the pages, {:.1f}% of a page held by what a frame draws, {:.1f}% only by "
               "hidden graphics{}{}{}, {:.1f}% by other regions, {:.1f}% by nothing\n",
               what, drawn, hidden, largest.empty() ? "" : " (", largest, largest.empty() ? "" : ")", other, none);
    if (engine::render::Drawable::Gathering())
        fmt::print("    asked for while a frame's quads were gathered: no shown picture may move then\n");
    std::sort(otherOnes.rbegin(), otherOnes.rend());
    std::string others;
    for (size_t i = 0; i < otherOnes.size() && i < 10; ++i)
        others += fmt::format("{}{} {:.1f}%", i ? ", " : "", otherOnes[i].second, otherOnes[i].first);
    std::vector<std::pair<double, std::string>> folders;
    for (const auto& [folder, share] : otherByFolder)
        folders.emplace_back(share, folder);
    std::sort(folders.rbegin(), folders.rend());
    std::string byFolder;
    for (size_t i = 0; i < folders.size() && i < 8; ++i)
        byFolder += fmt::format("{}{} {:.1f}%", i ? ", " : "", folders[i].second, folders[i].first);
    if (!otherOnes.empty()) fmt::print("    held by other regions, the largest: {}; by folder: {}\n", others, byFolder);
}

void PrintPageOpening(int width, int height) {
    PrintHolders(fmt::format("page {} opens in run {} for a picture of {}x{}",
                             engine::render::PictureStore::Main().Pictures().PageCount() + 1,
                             1 + laterFrames / firstRunFrames, width, height));
}

// A picture that would share a page put in a texture of its own, as the pages have its room only in pieces.
int placedApart = 0;
constexpr int PlacedApartShown = 12;

void PrintPlacedApart(const std::string& path, int width, int height) {
    if (++placedApart > PlacedApartShown) return;
    PrintHolders(fmt::format("{} {}x{} takes a texture of its own in run {} (its room is in pieces)", path, width,
                             height, 1 + laterFrames / firstRunFrames));
}

// How the heap and the atlas went along the later runs: a sample every so many frames (about seven runs).
constexpr int TrendEvery = 100000;
struct TrendSample {
    double Resident = 0, InUse = 0;
    int Pages = 0;
};

TrendSample Sample() {
    return {GameResidentMegabytes(), Heap().InUse, engine::render::PictureStore::Main().Pictures().PageCount()};
}

// The home screen shown for this long after the runs, every frame drawn, before the memory is read: what the
// player's game holds once it stands there, after what showing it freed.
constexpr double HomeStandSeconds = 2;

void StandAtHome(marlow::App& game) {
    for (int frame = 0; frame < int(HomeStandSeconds * 60); ++frame) {
        game.Frame(1.0 / 60, false);
        game.Renderer().Render();
    }
}

// The frames of the later runs in which the store cleared a spot of shown lenders' pictures for a new one: in the
// frame's update (a picture asked for), what the frame cost on the CPU; in a frame drawn, or in one the playtest
// gathers to read the screen (a picture put apart moved to a page before the frame is gathered), counted only; and
// the frame drawn that draws those pictures anew, the next one or that one itself (the runs keep drawing one frame
// in SoakDrawEvery, so that the bench draws as it did before it measured these).
struct Clearings {
    int AtStart = 0, AtEnd = 0; // spots cleared before the later runs, and by their end
    int InUpdates = 0, InDrawing = 0;
    std::pmr::vector<double> FrameMs{&Records()}, DrawnMs{&Records()};
    // The frames drawn after none, for comparison.
    std::pmr::vector<double> OtherDrawnMs{&Records()};
    bool Pending = false; // cleared since the last frame drawn
};
Clearings clearings;

std::string Summary(const std::pmr::vector<double>& times) {
    if (times.empty()) return std::string("none");
    std::pmr::vector<double> ms(times, &Records());
    std::ranges::sort(ms);
    return fmt::format("median {:.1f} ms, worst {:.1f} ms", ms[ms.size() / 2], ms.back());
}

// The frames of the later runs in which the game gave the heap's empty pages back (after each run), and the
// frames right after them, on the wall: what that cost the player.
struct PageReturns {
    std::pmr::vector<double> FrameMs{&Records()}, NextMs{&Records()};
    bool Pending = false; // given back in the last frame
};
PageReturns pageReturns;

void PrintClearings(const engine::render::PictureStore::Moves& moved) {
    const auto summary = Summary;
    const int later = clearings.AtEnd - clearings.AtStart;
    fmt::print(
        "  spots cleared of shown lenders' pictures: {} times in {} looks ({:.1f} ms looking, {:.2f} ms each), {} "
        "pictures ({:.2f} Mpixels) drawn anew; {} before the later runs, {} since (the home screen stood on), {} in "
        "them: {} in {} frames' updates, {} on the CPU, {} as a frame was drawn, {} as the playtest gathered a frame "
        "to read the screen; the frames drawn with those pictures drawn anew: {} on the wall (other frames drawn: "
        "{})\n",
        moved.Times, moved.Tries, moved.Milliseconds, moved.Milliseconds / std::max(moved.Tries, 1), moved.Pictures,
        double(moved.Pixels) / 1e6, clearings.AtStart, moved.Times - clearings.AtEnd, later, clearings.InUpdates,
        clearings.FrameMs.size(), summary(clearings.FrameMs), clearings.InDrawing,
        later - clearings.InUpdates - clearings.InDrawing, summary(clearings.DrawnMs), summary(clearings.OtherDrawnMs));
}

void PrintTrend(const std::pmr::vector<TrendSample>& trend) {
    std::string resident, inUse, pages;
    for (const TrendSample& sample : trend) {
        resident += fmt::format(" {:.0f}", sample.Resident);
        inUse += fmt::format(" {:.0f}", sample.InUse);
        pages += fmt::format(" {}", sample.Pages);
    }
    fmt::print("  along the later runs, every {} frames: resident MB{}; heap in use MB{}; atlas pages{}\n", TrendEvery,
               resident, inUse, pages);
}

// The pictures on the pages that the later runs opened: what took the room the first run's pages lacked.
void PrintLaterPages(int pagesAfterRun) {
    const engine::render::PictureStore::Holdings held = engine::render::PictureStore::Main().Held();
    std::map<int, std::string> byPage;
    for (const auto& picture : held.Pictures)
        if (picture.Page >= pagesAfterRun)
            byPage[picture.Page] += fmt::format(" {} {}x{}{}", picture.Path, picture.Width, picture.Height,
                                                picture.Shown ? "" : " (not shown)");
    for (const auto& [page, pictures] : byPage)
        fmt::print("  page {}, opened in the later runs, holds:{}\n", page + 1, pictures);
}

// The bench's own records at a reading of the memory: left out of the game's figures, shown on their own.
struct RecordFigures {
    double ResidentKilobytes = 0, InUseKilobytes = 0;
};

RecordFigures RecordsNow() { return {double(Records().ResidentBytes()) / 1024, double(Records().InUseBytes()) / 1024}; }

std::string DescribeRecords(const RecordFigures& afterRun, const RecordFigures* afterRuns) {
    if (!Records().Mapped())
        return "  the bench's own records: in the game's heap (no region of their own could be mapped), counted "
               "above\n";
    std::string out = fmt::format("  the bench's own records, in a region of their own, in neither the game's "
                                  "memory nor its heap: {:.0f} KB resident ({:.0f} KB in use) after the first run",
                                  afterRun.ResidentKilobytes, afterRun.InUseKilobytes);
    if (afterRuns)
        out += fmt::format(", {:.0f} KB ({:.0f} KB) after the last", afterRuns->ResidentKilobytes,
                           afterRuns->InUseKilobytes);
    return out + "\n";
}

constexpr size_t LargestPictures = 20;

// Where the pictures, the text page and the driver's textures are: what a change to them is judged by.
std::string Holdings(marlow::App& game, bool largest = true) {
    std::string out;
    const engine::render::PictureStore& store = engine::render::PictureStore::Main();
    const engine::render::Atlas& atlas = store.Pictures();
    const engine::render::PictureStore::Holdings held = store.Held();
    const double pageArea = double(atlas.PageSize()) * atlas.PageSize();
    std::vector<double> filled(size_t(atlas.PageCount())), shown(size_t(atlas.PageCount()));
    double ownBytes = 0, ownLetGo = 0, ownCpu = 0, ownPacked = 0;
    int own = 0;
    std::string ownOnes;
    // By path: the pixels held at every size, the sizes, and the largest.
    struct Sizes {
        double Pixels = 0;
        int Count = 0, Shown = 0, Width = 0, Height = 0;
    };
    std::map<std::string, Sizes> byPath;
    for (const auto& picture : held.Pictures) {
        const double pixels = double(picture.Width) * picture.Height;
        if (picture.Page >= 0) {
            const double padded = double(picture.Width + 2 * atlas.Padding()) * (picture.Height + 2 * atlas.Padding());
            filled[size_t(picture.Page)] += padded;
            if (picture.Shown) shown[size_t(picture.Page)] += padded;
        } else {
            ++own;
            ownBytes += pixels * 4;
            if (picture.LetGo) ownLetGo += pixels * 4;
            ownCpu += double(picture.CpuBytes);
            ownPacked += double(picture.PackedBytes);
            ownOnes += fmt::format(
                "    {} {}x{}: {:.1f} MB{}{}{}{}{}\n", picture.Path, picture.Width, picture.Height,
                pixels * 4 / Megabyte, picture.Hold ? ", put apart as its room on the page was in pieces" : "",
                picture.Shown ? "" : ", not shown", picture.LetGo ? ", let go" : "",
                picture.CpuBytes ? fmt::format(", {:.1f} MB on the CPU", double(picture.CpuBytes) / Megabyte)
                                 : std::string(),
                picture.PackedBytes ? fmt::format(", {:.2f} MB packed", double(picture.PackedBytes) / Megabyte)
                                    : std::string());
        }
        Sizes& sizes = byPath[picture.Path];
        sizes.Pixels += pixels;
        ++sizes.Count;
        sizes.Shown += picture.Shown;
        if (pixels > double(sizes.Width) * sizes.Height) sizes.Width = picture.Width, sizes.Height = picture.Height;
    }
    std::string pages;
    for (size_t page = 0; page < filled.size(); ++page)
        pages += fmt::format("{}{:.0f}% ({:.0f}% shown)", page ? ", " : "", filled[page] * 100 / pageArea,
                             shown[page] * 100 / pageArea);
    out += fmt::format(
        "  pictures: {} held ({} shown), pages filled {}; {} in textures of their own, {:.1f} MB ({:.1f} MB of "
        "them let go, {:.1f} MB on the CPU, {:.1f} MB packed); {} warmed waiting, {:.1f} MB\n{}",
        held.Pictures.size(), std::ranges::count_if(held.Pictures, [](const auto& picture) { return picture.Shown; }),
        pages, own, ownBytes / Megabyte, ownLetGo / Megabyte, ownCpu / Megabyte, ownPacked / Megabyte, held.Warmed,
        double(held.WarmedBytes) / Megabyte, ownOnes);
    out += Describe(TextPage(engine::text::FontLibrary::Shared().Atlas()));
    const engine::render::FrameStats& drawn = game.Renderer().Stats();
    out += fmt::format("  the driver: {} textures of {:.1f} MB, and vertex and index buffers of {:.1f} MB, at the last "
                       "frame drawn\n",
                       drawn.Textures, double(drawn.TextureBytes) / Megabyte, double(drawn.BufferBytes) / Megabyte);
    if (!largest) return out;
    std::vector<std::pair<double, std::string>> byPixels;
    for (const auto& [path, sizes] : byPath)
        byPixels.emplace_back(sizes.Pixels, path);
    std::sort(byPixels.rbegin(), byPixels.rend());
    out += fmt::format("  the {} largest pictures (pixels held at every size):\n",
                       std::min(LargestPictures, byPixels.size()));
    for (size_t i = 0; i < byPixels.size() && i < LargestPictures; ++i) {
        const Sizes& sizes = byPath[byPixels[i].second];
        out += fmt::format("    {:.2f} MB {} {}x{}, {} size{} ({} shown)\n", sizes.Pixels * 4 / Megabyte,
                           byPixels[i].second, sizes.Width, sizes.Height, sizes.Count, sizes.Count == 1 ? "" : "s",
                           sizes.Shown);
    }
    return out;
}

} // namespace

// launch_bench.cpp
GameBenchOutcome LaunchBenches(const std::filesystem::path& folder);

GameBenchOutcome GameBenches(const GameBenchOptions& options) {
    constexpr GameBenchOutcome Failed{.Played = false, .WithinLimits = false};
    DataFolder folder;
    if (!folder) {
        fmt::print("bench: no temporary folder for the game's profile\n");
        return Failed;
    }
    std::string error;
    FrameMeter meter;
    bool runFast = false;
    bool memoryOk = false;
    {
        // What each read of a picture's file was for, from the launch on: a size made before the later runs is not
        // new in them.
        PictureReads reads(&Records());
        reads.Listen(engine::render::PictureStore::Main());
        auto game = StartGame(folder.Path(), true, error);
        if (!game || !MakeLateProfile(*game, error)) {
            fmt::print("bench: the game did not start on a late profile: {}\n", error);
            return Failed;
        }
        game->SetFrameStepper(meter.Stepper());
        engine::render::PictureStore::Main().BeforeNewPage = PrintPageOpening;
        engine::render::PictureStore::Main().PlacedApart = PrintPlacedApart;
        if (!Play(*game, "autoplay 1", error)) {
            fmt::print("bench: the run of the last level failed: {}\n", error);
            return Failed;
        }
        meter.Finish();
        const FrameMeter::Figures run = meter.Summary();
        firstRunFrames = std::max(run.Frames, 1);
        // The home screen the run ended on, shown for a while as a phone shows it: the pages that the run's last
        // screens opened since the last frame drawn (the result's pictures come at its very end) go to the driver
        // with its first frame, so that the figure counts every page the store made, as the later runs' figure does.
        StandAtHome(game->Game());
        const double afterRun = GameResidentMegabytes() - options.EmptyWindowMegabytes;
        const RecordFigures recordsAfterRun = RecordsNow();
        const HeapFigures heapAfterRun = Heap();
        const ResidentFigures residentAfterRun = Resident();
        const int pagesAfterRun = engine::render::PictureStore::Main().Pictures().PageCount();
        const RecordText holdingsAfterRun(Holdings(game->Game()), &Records());
        const bool fast =
            run.Frames > 0 && run.MedianMs <= MedianBudgetMilliseconds && run.P99Ms <= P99BudgetMilliseconds;
        const int drawCalls = std::max(run.MostBatches, run.MostGlDrawCalls);
        const bool few = drawCalls <= MaxRunDrawCalls;
        const bool quick = run.SpeedWithoutDrawing >= MinSpeedWithoutDrawing;
        fmt::print("bench: a whole run of the last level on a late profile, {} frames ({:.0f} s of game time)\n",
                   run.Frames, run.Frames / 60.0);
        fmt::print("  update and batch: median {:.3f} ms, 99th percentile {:.3f} ms, worst {:.3f} ms CPU, limits "
                   "{:.1f} / {:.1f} ms: {}\n",
                   run.MedianMs, run.P99Ms, run.WorstMs, MedianBudgetMilliseconds, P99BudgetMilliseconds,
                   Verdict(fast));
        fmt::print(
            "  draw calls: most {} (batched: median {}, most {}; GL on {} frames drawn: most {}), limit {}: {}\n",
            drawCalls, run.MedianBatches, run.MostBatches, run.GlFramesDrawn, run.MostGlDrawCalls, MaxRunDrawCalls,
            Verdict(few));
        fmt::print("  without drawing: {:.1f}x real time ({:.1f}x with batching), at least {:.0f}x: {}\n",
                   run.SpeedWithoutDrawing, run.SpeedWithBatching, MinSpeedWithoutDrawing, Verdict(quick));

        // More runs of the same level: what they leave behind shows as growth.
        int played = 1;
        std::pmr::vector<TrendSample> trend({Sample()}, &Records());
        RecordText laterReads(&Records());
        if (options.SoakRuns > 0) {
            reads.Restart();
            clearings.AtStart = engine::render::PictureStore::Main().MovedForRoom().Times;
            // Played unmeasured, but drawn now and then as the game draws every frame: the pictures made meanwhile
            // go up to their pages and let their waiting pixels go, as they would on a phone.
            game->SetFrameStepper([&trend, frames = 0](marlow::App& played, double seconds) mutable {
                const auto cleared = [] { return engine::render::PictureStore::Main().MovedForRoom().Times; };
                const int clearedBefore = cleared();
                const int returnedBefore = platform::Device::FreePagesReturns();
                const double start = ThreadMilliseconds();
                const auto wallStart = std::chrono::steady_clock::now();
                played.Frame(seconds, false);
                const double wall =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
                ++laterFrames;
                if (std::exchange(pageReturns.Pending, false)) pageReturns.NextMs.push_back(wall);
                if (platform::Device::FreePagesReturns() != returnedBefore) {
                    pageReturns.FrameMs.push_back(wall);
                    pageReturns.Pending = true;
                }
                if (const int now = cleared(); now != clearedBefore) {
                    clearings.InUpdates += now - clearedBefore;
                    clearings.FrameMs.push_back(ThreadMilliseconds() - start);
                    clearings.Pending = true;
                }
                if (++frames % SoakDrawEvery == 0) {
                    // On the wall: the frame waits for the workers that draw the moved pictures anew. A picture put
                    // apart may clear a spot as it moves to a page before the frame is gathered.
                    const int drawnBefore = cleared();
                    const auto drawStart = std::chrono::steady_clock::now();
                    played.Renderer().Render();
                    const double drawMs =
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - drawStart).count();
                    const int clearedHere = cleared() - drawnBefore;
                    clearings.InDrawing += clearedHere;
                    const bool drawsMoved = std::exchange(clearings.Pending, false) || clearedHere > 0;
                    (drawsMoved ? clearings.DrawnMs : clearings.OtherDrawnMs).push_back(drawMs);
                }
                if (frames % TrendEvery == 0) trend.push_back(Sample());
            });
            const bool soaked = Play(*game, fmt::format("autoplay {}", options.SoakRuns), error);
            game->SetFrameStepper(nullptr);
            laterReads.assign(reads.Describe("in the later runs"));
            clearings.AtEnd = engine::render::PictureStore::Main().MovedForRoom().Times;
            if (!soaked) {
                fmt::print("bench: the runs after the first failed: {}\n", error);
                return Failed;
            }
            played += options.SoakRuns;
        }
        // So is the screen the later runs ended on.
        if (played > 1) StandAtHome(game->Game());
        const double afterRuns = GameResidentMegabytes() - options.EmptyWindowMegabytes;
        const RecordFigures recordsAfterRuns = RecordsNow();
        const ResidentFigures residentAfterRuns = Resident();
        const double growth = afterRun > 0 ? (afterRuns - afterRun) * 100 / afterRun : 0;
        const bool small = afterRun <= MemoryBudgetMegabytes;
        const bool steady = growth <= MemoryGrowthBudgetPercent;
        memoryOk = small && steady;
        fmt::print("  memory beyond an empty GL window ({:.0f} MB): {:.0f} MB after the run (peak {:.0f} MB, the "
                   "bench's records among them), limit "
                   "{:.0f} MB: {}\n",
                   options.EmptyWindowMegabytes, afterRun, PeakResidentMegabytes() - options.EmptyWindowMegabytes,
                   MemoryBudgetMegabytes, Verdict(small));
        fmt::print("  after {} runs: {:.0f} MB, {:+.1f}%, limit {:.0f}%: {}\n", played, afterRuns, growth,
                   MemoryGrowthBudgetPercent, Verdict(steady));
        fmt::print("{}", DescribeRecords(recordsAfterRun, played > 1 ? &recordsAfterRuns : nullptr));
        fmt::print("{}", Describe("first", heapAfterRun));
        if (played > 1) fmt::print("{}", Describe("last", Heap()));
        fmt::print("{}", Describe("after the first run", residentAfterRun));
        if (played > 1)
            fmt::print("{}{}", Describe("after the last run", residentAfterRuns),
                       DescribeGrowth(residentAfterRun, residentAfterRuns));
        fmt::print("  the heap's empty pages given back to the system {} times (once after each run), the longest "
                   "{:.2f} ms; in the later runs the frames that gave them back: {}, the frames after them: {} (on "
                   "the wall, not drawn)\n",
                   platform::Device::FreePagesReturns(), platform::Device::LongestFreePagesReturnMilliseconds(),
                   Summary(pageReturns.FrameMs), Summary(pageReturns.NextMs));
        // Once drawn, the pictures' atlas pages live on the GPU alone; a software GL holds them in this process.
        const engine::render::Atlas& pictures = engine::render::PictureStore::Main().Pictures();
        fmt::print("  the pictures' atlas: {} pages of {:.0f} MB after the first run, {} after the last\n",
                   pagesAfterRun, double(pictures.PageSize()) * pictures.PageSize() * 4 / (1024 * 1024),
                   pictures.PageCount());
        if (played > 1) {
            fmt::print("{}", laterReads);
            trend.push_back(Sample());
            PrintTrend(trend);
            PrintClearings(engine::render::PictureStore::Main().MovedForRoom());
            PrintLaterPages(pagesAfterRun);
            fmt::print("  after the last run:\n{}", Holdings(game->Game(), false));
        }
        engine::render::PictureStore::Main().BeforeNewPage = nullptr;
        engine::render::PictureStore::Main().PlacedApart = nullptr;
        if (placedApart > 0)
            fmt::print(
                "  pictures put in textures of their own as their room on the pages was in pieces: {} times{}; "
                "moved to a page again later: {} times in {} looks\n",
                placedApart,
                placedApart > PlacedApartShown ? fmt::format(" (the first {} above)", PlacedApartShown) : std::string(),
                engine::render::PictureStore::Main().Settled(), engine::render::PictureStore::Main().SettleTries());
        fmt::print("  after the first run:\n");
        fmt::print("{}", holdingsAfterRun);
        runFast = fast && few && quick;
    }
    const GameBenchOutcome launched = LaunchBenches(folder.Path());
    return {.Played = launched.Played, .WithinLimits = runFast && memoryOk && launched.WithinLimits};
}

} // namespace bench
