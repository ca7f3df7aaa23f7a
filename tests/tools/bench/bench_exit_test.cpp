// The bench's exit code: the frame budgets and a game that played through decide it; the game's own figures over
// their limits are only printed.
#include <gtest/gtest.h>

#include "bench/game_bench.h"

using bench::BenchExitCode;
using bench::GameBenchOutcome;

TEST(BenchExitCode, AGameThatFailedOrStalledFailsTheBenchButItsFiguresDoNot) {
    struct Case {
        bool BudgetsHeld;
        GameBenchOutcome Game;
        int Expected;
    };
    const Case cases[] = {
        {true, {.Played = true, .WithinLimits = true}, 0},
        {true, {.Played = true, .WithinLimits = false}, 0},  // memory or launch over its limit: printed only
        {true, {.Played = false, .WithinLimits = false}, 1}, // a run that stalled or failed
        {true, {.Played = false, .WithinLimits = true}, 1},  // figures met before a later part failed
        {false, {.Played = true, .WithinLimits = true}, 1},  // the frame budget missed
    };
    for (const Case& c : cases)
        EXPECT_EQ(BenchExitCode(c.BudgetsHeld, c.Game), c.Expected)
            << "budgets " << c.BudgetsHeld << ", played " << c.Game.Played << ", within " << c.Game.WithinLimits;
}
