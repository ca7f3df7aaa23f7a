/*
 * Exercises the random helpers: weighted picks, ranged draws, shuffles, enumeration values and
 * engine-based draws. Most tests seed a source first and then check either hard limits, which hold
 * for every draw, or a sequence repeated from the same seed. Several separate sources are involved
 * (the shared generator, the engine's, the platform's UUIDs, the enumeration draws and generators
 * passed in), so a test has to seed the one its call really uses. The last test calls the shared
 * helpers from four threads at once.
 */
#include "foundation/core/random_helper.h"

#include <gtest/gtest.h>

#include <numeric>
#include <set>
#include <stdexcept>
#include <thread>

#include "platform/uuid.h"

namespace {

using marlow::RandomHelper;

// Read as an unsigned 32-bit number, -1 becomes 4294967295, so the values sort as Mid, High, Low
// and not as declared.
enum class Tier { Low = -1, Mid = 0, High = 1 };
ENUM_NAMES(Tier, Low, Mid, High)

TEST(RandomHelper, WeightedIndex) {
    RandomHelper::Seed(3);
    // None of these weights add up to more than zero: the sums are 0, 0, 0 and -0.5. The answer is
    // then -1, which callers must not use as an index.
    for (const std::vector<float>& never : {std::vector<float>{}, {0, 0}, {2, -2}, {-1, 0.5f}})
        EXPECT_EQ(RandomHelper::GetRandomIndexInList(never), -1);
    std::map<int, int> counts;
    for (int i = 0; i < 4000; ++i) {
        EXPECT_EQ(RandomHelper::GetRandomIndexInList({0, 0, 5}), 2);
        // The sum is 1, so a pick is possible, but the negative weight may also leave none. Index
        // 1 itself must not come back.
        int twoAndMinusOne = RandomHelper::GetRandomIndexInList({2, -1});
        EXPECT_TRUE(twoAndMinusOne == 0 || twoAndMinusOne == -1);
        ++counts[RandomHelper::GetRandomIndexInList({1, 0, 3})];
    }
    EXPECT_EQ(counts.count(1), 0u);
    // Weight 3 out of a total of 4 gives a share of 0.75. Over 4000 draws the standard deviation
    // is about 0.007, so 0.03 leaves ample room.
    EXPECT_NEAR(counts[2] / 4000.0, 0.75, 0.03);

    std::vector<float> chances = {1, 1, 1};
    // Asking for five of three indexes yields each one once and then stops. The call uses up the
    // caller's list, so pass a copy if the weights are needed later.
    auto picked = RandomHelper::GetRandomIndexesInList(chances, 5);
    EXPECT_EQ(std::set<int>(picked.begin(), picked.end()), (std::set<int>{0, 1, 2}));
    EXPECT_EQ(picked.size(), 3u);
    EXPECT_TRUE(chances.empty());
}

TEST(RandomHelper, DrawsAndTheirEdges) {
    RandomHelper::Seed(11);
    for (int i = 0; i < 200; ++i) {
        EXPECT_FALSE(RandomHelper::CheckRandomChancePercent(0));
        EXPECT_TRUE(RandomHelper::CheckRandomChancePercent(100));
        EXPECT_EQ(RandomHelper::RandomGaussian(5, 5), 5);
        double g = RandomHelper::RandomGaussian(-1, 1);
        EXPECT_TRUE(g >= -1 && g <= 1);
        float rounded = RandomHelper::GetRandomRoundedFloat(2, 3);
        EXPECT_TRUE(rounded == 2 || rounded == 3);
        double d = RandomHelper::NextDouble(4, 6);
        // The upper bound is excluded here, while RandomGaussian above may return either of its
        // bounds.
        EXPECT_TRUE(d >= 4 && d < 6);
    }
    EXPECT_THROW(RandomHelper::RandomGaussian(10, 0), std::invalid_argument);
    EXPECT_EQ(RandomHelper::Next(5, 5), 5);
    EXPECT_THROW(RandomHelper::Next(-1), std::invalid_argument);
    EXPECT_EQ(RandomHelper::Next(1), 0) << "the lock is free again after an argument error";

    // A given generator is used (and advanced) instead of the shared one.
    marlow::SeededRandom a(5), b(5);
    // Generator b is a twin of a with the same seed, so its first draw scaled to the range 0 to 10
    // predicts what the helper returns.
    double expected = 10 * b.NextDouble();
    EXPECT_DOUBLE_EQ(RandomHelper::NextDouble(0, 10, &a), expected);
}

TEST(RandomHelper, PicksAndShuffles) {
    RandomHelper::Seed(21);
    const std::vector<int> source = {1, 2, 3, 4, 5};
    EXPECT_EQ(RandomHelper::PickRandom(std::vector<std::string>{}), "");
    EXPECT_TRUE(RandomHelper::PickRandom(source, 0).empty());
    auto two = RandomHelper::PickRandom(source, 2);
    ASSERT_EQ(two.size(), 2u);
    // The source holds no value twice, so unequal results mean that the same place was not picked
    // twice.
    EXPECT_NE(two[0], two[1]);
    auto shuffled = RandomHelper::Shuffle(source);
    EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), source.begin()));

    // The keys are the platform's UUIDs: neither the engine's main-thread source nor the shared generator moves,
    // and a test that seeds the platform's UUIDs gets the same order again.
    std::vector<int> many(40);
    std::iota(many.begin(), many.end(), 0);
    engine::Random::Seed(8);
    const uint32_t engineDraw = engine::Random::Bits32();
    RandomHelper::Seed(33);
    const int32_t sharedDraw = RandomHelper::Next(1 << 30);
    // Both sources go back to the seeds whose first draws were just noted. If Shuffle took even
    // one number from either, the next draw would no longer match.
    engine::Random::Seed(8);
    RandomHelper::Seed(33);
    platform::Uuid::Seed(5);
    const auto once = RandomHelper::Shuffle(many);
    EXPECT_EQ(engine::Random::Bits32(), engineDraw);
    EXPECT_EQ(RandomHelper::Next(1 << 30), sharedDraw);
    platform::Uuid::Seed(5);
    EXPECT_EQ(RandomHelper::Shuffle(many), once);
    // Forty elements make it practically impossible for a shuffle to leave the order as it was.
    EXPECT_NE(once, many);

    std::vector<int> three = {7, 8, 9};
    // A count above the list's size is cut to the size, so 10 of 3 gives all three.
    auto all = RandomHelper::PickRandomFromList(three, 10);
    EXPECT_EQ(std::set<int>(all.begin(), all.end()), (std::set<int>{7, 8, 9}));
    EXPECT_EQ(all, three) << "the list's first places hold the picked elements";

    // In place with a generator: draws from the last place down, so the same seed shuffles alike.
    std::vector<int> x = source, y = source;
    marlow::SeededRandom r1(99), r2(99);
    RandomHelper::Shuffle(x, &r1);
    std::vector<int> expected = source;
    // Follows the expected algorithm step by step: with n = 5 it draws k from 0 to 4 and swaps
    // places k and 4, then goes on down to n = 2. That is four draws for five elements.
    for (int n = 5; n > 1;) {
        int k = r2.Next(n);
        --n;
        std::swap(expected[k], expected[n]);
    }
    EXPECT_EQ(x, expected);
    marlow::SeededRandom r3(99);
    EXPECT_EQ(RandomHelper::PickRandom(y, 2, r3), std::vector<int>(expected.begin(), expected.begin() + 2));
    EXPECT_EQ(y, expected) << "the source ends up shuffled";

    std::vector<int> z = source;
    marlow::ListUtils::Shuffle(z);
    EXPECT_TRUE(std::is_permutation(z.begin(), z.end(), source.begin()));
    EXPECT_EQ(marlow::ListExtensions::PickRandom(std::vector<int>{4}), 4);
}

TEST(RandomHelper, EnumValuesAndEngineDraws) {
    std::set<Tier> all, skipped;
    marlow::EnumUtils::Seed(6);
    for (int i = 0; i < 300; ++i) {
        // The argument is how many values to leave out from the front of the unsigned order: 0
        // keeps all three, 1 drops Mid, 2 leaves only Low.
        all.insert(marlow::EnumUtils::RandomValue<Tier>(0));
        skipped.insert(marlow::EnumUtils::RandomValue<Tier>(1));
    }
    EXPECT_EQ(all.size(), 3u);
    EXPECT_EQ(skipped.count(Tier::Mid), 0u) << "Mid is lowest read as unsigned; Low (-1) comes last";
    EXPECT_EQ(skipped.size(), 2u);
    EXPECT_EQ(marlow::EnumUtils::RandomValue<Tier>(2), Tier::Low) << "only the last value is left";
    // A prefix of 3 leaves nothing to choose from, 4 goes past the end and -1 is negative; each is
    // an argument error.
    for (int prefix : {3, 4, -1})
        EXPECT_THROW(marlow::EnumUtils::RandomValue<Tier>(prefix), std::invalid_argument) << prefix;

    // A test can seed the enumeration draws.
    std::vector<Tier> first, again;
    marlow::EnumUtils::Seed(12);
    for (int i = 0; i < 30; ++i)
        first.push_back(marlow::EnumUtils::RandomValue<Tier>(0));
    marlow::EnumUtils::Seed(12);
    for (int i = 0; i < 30; ++i)
        again.push_back(marlow::EnumUtils::RandomValue<Tier>(0));
    EXPECT_EQ(first, again);

    engine::Random::Seed(4);
    for (int i = 0; i < 100; ++i) {
        EXPECT_FALSE(marlow::Extensions_Number::RandomBool(0));
        // A chance above 1 counts as certain.
        EXPECT_TRUE(marlow::Extensions_Number::RandomBool(1.5f));
        glm::vec3 p = marlow::VectorExtensions::RandomPointInAnnulus({1, 2, 3}, 2, 3);
        EXPECT_EQ(p.y, 2);
        // The ring lies flat around the centre (1, 2, 3): y stays 2, and the distance is measured
        // in x and z only. The small tolerance absorbs float rounding at the radii 2 and 3.
        float distance = glm::length(glm::vec2(p.x - 1, p.z - 3));
        EXPECT_GE(distance, 2 - 1e-4f);
        EXPECT_LE(distance, 3 + 1e-4f);
    }
}

TEST(RandomHelper, DrawsFromManyThreads) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            const std::vector<int> source = {1, 2, 3, 4, 5, 6};
            for (int i = 0; i < 2000; ++i) {
                int v = RandomHelper::Next(0, 10);
                // The threads interleave differently on each run, so only ranges and contents can
                // be checked, not exact values. A failed ASSERT leaves this lambda and ends just
                // its own thread's work.
                ASSERT_TRUE(v >= 0 && v < 10);
                if (i % 10 == 0) {
                    auto shuffled = RandomHelper::Shuffle(source);
                    ASSERT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), source.begin()));
                }
            }
        });
    // Destroying a std::thread that is still joinable terminates the program, so each one is
    // joined before the vector goes.
    for (auto& thread : threads)
        thread.join();
}

} // namespace
