// The benches' budgets read again when over: a slow reading among good ones passes, a bench over its limit at every
// reading fails, and every reading is made and printed in turn.
#include <gtest/gtest.h>

#include <vector>

#include "bench/budget_readings.h"

TEST(BudgetReadings, ABenchOverItsLimitIsMeasuredAgainUpToThreeTimesAndPassesOnItsBestReading) {
    struct Case {
        std::vector<bool> Readings; // whether each reading in turn holds the limit
        bool Held;
        int Measured;
    };
    const Case cases[] = {
        {{true}, true, 1},                        // within at once: read once
        {{false, true}, true, 2},                 // one slow reading on a busy machine
        {{false, false, false, true}, true, 4},   // the last reading allowed
        {{false, false, false, false}, false, 4}, // really slower: over at every reading
    };
    for (const Case& c : cases) {
        int measured = 0;
        const bool held = bench::HeldAtBestReading("case", [&] { return c.Readings[size_t(measured++)]; });
        EXPECT_EQ(held, c.Held) << "readings " << c.Readings.size();
        EXPECT_EQ(measured, c.Measured) << "readings " << c.Readings.size();
    }
}
