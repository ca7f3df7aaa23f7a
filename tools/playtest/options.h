// The playtest tool's command line: [--data-dir DIR] [--first-run-done] [--seed N] [--size WxH] [--start-utc SECONDS]
// [--language CODE] [--kill-at-frame N [--end-as HOW] [--kill-when MOMENT [--kill-wait F]]] [--keep-saves DIR]
// [--tolerate-errors] [SCRIPT].
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/app_options.h"

namespace playtest {

struct Options {
    // The game's own options; an empty data folder means a fresh temporary one, removed at the end.
    marlow::AppOptions Game;
    uint64_t Seed = 1;
    // --seed was given: it wins over the seed a script names at its head.
    bool SeedGiven = false;
    // The offscreen surface in pixels; the design size by default.
    glm::ivec2 Size{1080, 1920};
    // A column of the text table ("en", "br", "ru") saved as the player's choice before the game starts; empty
    // leaves the data folder's choice, else the device's language.
    std::string Language;
    // The profile starts with its first (tutorial) run won, as if the player had played it: the game opens on the
    // home screen. Without it a fresh data folder starts the first run and its lessons.
    bool FirstRunDone = false;
    // The calendar at the start, in seconds since 1970 UTC; none: Monday 6 January 2025, 09:00.
    std::optional<int64_t> StartUtcSeconds;
    // The process kills itself (SIGKILL, as a phone ends an app) once this many frames have been played; 0 never.
    uint64_t KillAtFrame = 0;
    // How the game is ended at that frame, as a phone ends it: killed in the middle of play, killed after it lost
    // the focus, killed after it went to the background (and lost the focus), or quit by the player (the quit
    // handlers run, then the process is killed).
    enum class EndAs { Kill, FocusLost, Background, Quit };
    EndAs EndAt = EndAs::Kill;
    // What that end waits for from that frame on, as a phone ends a game above all where it matters: any frame, or
    // the first frame in a run, on a run's result, in a claim (while what it grants is shown), or right after a
    // price was paid in a run or on its result (a resource spent, a rewarded ad watched to its end); at most
    // KillWaitFrames later, when the moment does not come.
    enum class KillMoment { Any, Run, Result, Claim, Paid };
    KillMoment KillWhen = KillMoment::Any;
    uint64_t KillWaitFrames = 3600;
    // Every save the game writes is kept here, as it stood at the end of its frame (a kill falls between frames),
    // one file a save named by its frame, so that what a save once showed can be compared with what came after.
    std::filesystem::path KeepSaves;
    // Errors the game logs are printed as they come instead of failing the script, for feeding it damaged files.
    bool TolerateErrors = false;
    // Empty: commands come from standard input.
    std::filesystem::path Script;
};

// The names --kill-when takes: any, run, result, claim, paid.
std::optional<Options::KillMoment> ParseKillMoment(std::string_view name);
std::string_view KillMomentName(Options::KillMoment moment);

std::optional<Options> ParseOptions(std::span<const std::string_view> arguments, std::string& error);
std::string Usage(std::string_view program);

} // namespace playtest
