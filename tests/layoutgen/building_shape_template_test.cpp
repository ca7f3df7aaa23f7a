/*
 * Runs the building shape helpers over ranges of consecutive seeds and asserts what has to hold
 * for each seed, so the results do not hang on one roll. Besides sizes and masks, it pins how many
 * draws a call takes, because a changed count would shift whatever is rolled later from the same
 * source.
 */
#include "layoutgen/generator/building_shape_template.h"

#include <gtest/gtest.h>

#include "foundation/core/seeded_random.h"

namespace {

using namespace marlow;

// Draws taken from a source, told by how far a twin source must be advanced to match it again.
int DrawsTaken(SeededRandom& used, int32_t seed) {
    // Reading the next value advances the source under test, so call this after everything else
    // that needs it.
    const double next = used.NextDouble();
    SeededRandom twin(seed);
    // With one draw taken, the value read above is the second of the sequence: the twin misses at
    // n = 0 and matches at n = 1. More than 49 draws end in -1.
    for (int n = 0; n < 50; ++n) {
        if (twin.NextDouble() == next) return n;
    }
    return -1;
}

TEST(BuildingShapeTemplate, CutSizesStayInTheirRanges) {
    struct Case {
        int32_t Dimension;
        bool Small;
        int32_t Lo, Hi;
    };
    // The single-value ranges are the ones that show a draw is still spent when there is nothing
    // to choose.
    const Case cases[] = {{2, false, 1, 1}, {3, false, 1, 1}, {8, false, 2, 4}, {10, true, 2, 4}, {4, true, 1, 1}};
    for (const Case& c : cases)
        for (int32_t seed = 0; seed < 200; ++seed) {
            SeededRandom rng(seed);
            const int32_t cut = c.Small ? BuildingShapeTemplate::RandomCutSizeSmall(c.Dimension, rng)
                                        : BuildingShapeTemplate::RandomCutSize(c.Dimension, rng);
            EXPECT_GE(cut, c.Lo) << c.Dimension;
            EXPECT_LE(cut, c.Hi) << c.Dimension;
            EXPECT_EQ(DrawsTaken(rng, seed), 1) << "one draw, even when the range has one value";
        }
}

TEST(BuildingShapeTemplate, APlusOnThreeByThreeLeavesOnlyTheTopRightCorner) {
    for (int32_t seed = 0; seed < 50; ++seed) {
        SeededRandom rng(seed);
        const CellMask mask = BuildingShapeTemplate::GeneratePlusShape(3, 3, rng);
        for (int32_t col = 0; col < 3; ++col)
            for (int32_t row = 0; row < 3; ++row)
                EXPECT_EQ(mask.At(col, row), !(col == 2 && row == 2)) << col << "," << row;
    }
}

TEST(BuildingShapeTemplate, ANarrowUNotchClearsNothingButStillDraws) {
    for (int32_t seed = 0; seed < 100; ++seed) {
        SeededRandom rng(seed), probe(seed);
        const CellMask mask = BuildingShapeTemplate::GenerateUShape(4, 6, rng);
        // The probe repeats the first draw of the call above, so it tells which side the notch
        // took.
        if (probe.Next(4) >= 2) continue; // a side notch does cut
        EXPECT_EQ(mask, BuildingShapeTemplate::MakeFullMask(4, 6));
        EXPECT_EQ(DrawsTaken(rng, seed), 2);
    }
}

TEST(CompoundBuildingMaskGenerator, BlocksStandOnOneGroundJoinedByBridges) {
    CompoundBuildingConfig config;
    for (int32_t seed = 0; seed < 100; ++seed) {
        SeededRandom rng(seed);
        const auto result = CompoundBuildingMaskGenerator::Generate(config, rng);
        // Two blocks of 4 to 6 cells with a gap of 2: 4 + 2 + 4 = 10 up to 6 + 2 + 6 = 14.
        EXPECT_GE(result.Width, 10);
        EXPECT_LE(result.Width, 14);
        EXPECT_GE(result.Height, 4);
        EXPECT_LE(result.Height, 6);
        for (int32_t col = 0; col < result.Width; ++col)
            EXPECT_TRUE(result.Mask.At(col, 1)) << "row 1 runs through both blocks and the bridge, seed " << seed;
    }
}

TEST(CompoundBuildingMaskGenerator, AMinimumAboveTheMaximumRaisesTheMaximum) {
    CompoundBuildingConfig config;
    // Both minimums exceed their maximums, which leaves one possible size of 7 by 5, whatever the
    // seed.
    config.MinBuildingSize = {7, 5};
    config.MaxBuildingSize = {4, 4};
    SeededRandom rng(3);
    const auto result = CompoundBuildingMaskGenerator::Generate(config, rng);
    EXPECT_EQ(result.Width, 7 + 2 + 7);
    EXPECT_EQ(result.Height, 5);
}

} // namespace
