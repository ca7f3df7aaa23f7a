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

// Prints the figures; false when over a limit.
bool GameBenches(const GameBenchOptions& options);

} // namespace bench
