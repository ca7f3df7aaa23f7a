// The benches that play the real game, offscreen on the virtual clock: a whole run of the last level timed frame by
// frame, the game's speed without drawing, the memory it holds and how that grows over many runs; the launch to a
// usable home screen, the first opening of every popup, and a late profile saved.
#pragma once

namespace bench {

struct GameBenchOptions {
    // Runs of the last level played after the measured one, to see whether memory grows.
    int SoakRuns = 2;
    // Megabytes the process held with an empty GL window open, before the game started.
    double EmptyWindowMegabytes = 0;
};

// How the game's benches went. Their figures hang on the machine and its load, so a figure over its limit is printed
// and no more; a game that could not be measured (it did not start, a run failed or stalled, the launch never
// reached a usable home screen) is a failure.
struct GameBenchOutcome {
    bool Played = true;
    bool WithinLimits = true;
};

// Prints the figures.
GameBenchOutcome GameBenches(const GameBenchOptions& options);

// The bench's exit code: 0 when the frame budgets held and the game played through, 1 otherwise.
inline int BenchExitCode(bool budgetsHeld, const GameBenchOutcome& game) { return budgetsHeld && game.Played ? 0 : 1; }

} // namespace bench
