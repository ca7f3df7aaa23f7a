#include "foundation/core/seeded_random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

using marlow::SeededRandom;

// The raw draw behind NextDouble, recovered exactly.
int32_t RawDraw(SeededRandom& rng) { return static_cast<int32_t>(std::lround(rng.NextDouble() * 2147483647.0)); }

TEST(SeededRandom, DrawsMatchTheSubtractiveGenerator) {
    // Computed with a separate implementation of the same generator; seed 0's first draw is the well-known 1559595546.
    struct Case {
        int32_t Seed;
        int32_t Draws[3];
    };
    const Case cases[] = {
        {0, {1559595546, 1755192844, 1649316166}},
        {1, {534011718, 237820880, 1002897798}},
        {42, {1434747710, 302596119, 269548474}},
        {-7, {822959691, 1871007331, 1419354884}},          // a negative seed counts as its magnitude
        {2147483647, {1559595546, 1755192844, 1649316172}}, // the largest seed wraps the arithmetic
        {INT32_MIN, {1559595546, 1755192844, 1649316172}},  // the smallest counts as the largest
    };
    for (const auto& c : cases) {
        SeededRandom rng(c.Seed);
        for (int32_t expected : c.Draws)
            EXPECT_EQ(RawDraw(rng), expected) << "seed " << c.Seed;
    }
}

TEST(SeededRandom, EveryCallConsumesItsDraws) {
    SeededRandom rng(12345);
    EXPECT_DOUBLE_EQ(rng.NextDouble(), 0.06674693481379511);
    EXPECT_EQ(rng.Next(100), 7);
    EXPECT_EQ(rng.Next(-5, 5), 2);
    EXPECT_EQ(rng.Next(INT32_MIN, INT32_MAX), 1097663220); // a wide range takes two draws
    EXPECT_EQ(rng.Next(3, 3), 3);                          // still one draw
    EXPECT_EQ(RawDraw(rng), 356393799);
}

TEST(SeededRandom, RangesAndArgumentErrors) {
    SeededRandom rng(9);
    for (int i = 0; i < 1000; ++i) {
        int32_t v = rng.Next(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        ASSERT_LT(rng.NextDouble(), 1.0);
    }
    EXPECT_EQ(rng.Next(0), 0);
    EXPECT_THROW(rng.Next(-1), std::invalid_argument);
    EXPECT_THROW(rng.Next(2, 1), std::invalid_argument);
}

} // namespace
