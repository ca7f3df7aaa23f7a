/*
 * Draws from one shared generator, reseeding it where a test needs a known stream, and checks
 * repeatability, the ends of ranges and the form of generated ids.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace {

TEST(Random, SeedRepeatsTheStream) {
    engine::Random::Seed(7);
    std::vector<uint64_t> first;
    for (int i = 0; i < 5; ++i)
        first.push_back(engine::Random::Bits64());
    engine::Random::Seed(7);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(engine::Random::Bits64(), first[i]);
    engine::Random::Seed(8);
    EXPECT_NE(engine::Random::Bits64(), first[0]);
}

TEST(Random, RangesStayInsideAndReachTheirEnds) {
    // The fixed seed keeps the checks near the ends from depending on chance.
    engine::Random::Seed(1);
    std::set<int> seen;
    float low = 1, high = 0;
    for (int i = 0; i < 2000; ++i) {
        int n = engine::Random::Range(-2, 3);
        ASSERT_GE(n, -2);
        ASSERT_LT(n, 3);
        seen.insert(n);
        float v = engine::Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        low = std::min(low, v);
        high = std::max(high, v);
        float r = engine::Random::Range(2.0f, 4.0f);
        ASSERT_GE(r, 2.0f);
        ASSERT_LE(r, 4.0f);
    }
    // The int range leaves out its upper end, so the five values are -2 to 2.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_LT(low, 0.01f);
    EXPECT_GT(high, 0.99f);
    // An empty or reversed int range gives back its first argument.
    EXPECT_EQ(engine::Random::Range(5, 5), 5);
    EXPECT_EQ(engine::Random::Range(5, 2), 5);
    // The width of this range, 4294967295, does not fit in an int.
    EXPECT_GE(engine::Random::Range(INT32_MIN, INT32_MAX), INT32_MIN);
}

TEST(Random, UuidsAreVersionFourAndDistinct) {
    // The fixed 4 is the version digit; 8, 9, a or b carries the variant bits 10.
    const std::regex shape("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        std::string id = engine::Random::Uuid();
        EXPECT_TRUE(std::regex_match(id, shape)) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 100u);
}

} // namespace
