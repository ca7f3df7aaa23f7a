#include "foundation/core/list_sort.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct Hop {
    int Count;
    int Tag;
};

// As the building generator sorts shortcut candidates: larger hop counts first.
int LargestFirst(const Hop& x, const Hop& y) { return (y.Count > x.Count) - (y.Count < x.Count); }

std::vector<Hop> Entries(std::initializer_list<int> counts) {
    std::vector<Hop> list;
    for (int count : counts)
        list.push_back({count, static_cast<int>(list.size())});
    return list;
}

std::vector<int> Tags(const std::vector<Hop>& list) {
    std::vector<int> tags;
    for (const auto& hop : list)
        tags.push_back(hop.Tag);
    return tags;
}

TEST(ListSort, ShortRangesInTheExactOrder) {
    // Three entries: compare-and-swap (0,1), (0,2), (1,2) moves the first equal entry ahead of the second.
    auto three = Entries({1, 2, 2});
    marlow::ListSort(three, LargestFirst);
    EXPECT_EQ(Tags(three), (std::vector<int>{1, 2, 0}));
    // Four entries: insertion sort, which keeps equal entries in order.
    auto four = Entries({2, 2, 1, 2});
    marlow::ListSort(four, LargestFirst);
    EXPECT_EQ(Tags(four), (std::vector<int>{0, 1, 3, 2}));
}

TEST(ListSort, LongRangesPartitionAndHeapsortInTheExactOrder) {
    // Orders computed with a separate implementation of the same sort; equal counts come out shuffled.
    const auto counts = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3, 2, 3, 8, 4};
    auto list = Entries(counts);
    marlow::ListSort(list, LargestFirst);
    EXPECT_EQ(Tags(list), (std::vector<int>{5, 14, 12, 18, 11, 13, 7, 4, 8, 10, 19, 2, 17, 15, 9, 0, 16, 6, 3, 1}));

    auto heap = Entries(counts);
    auto compare = &LargestFirst;
    marlow::detail::IntroSorter<Hop, decltype(compare)>(heap, compare).Sort(0, 19, 0); // depth exhausted at once
    EXPECT_EQ(Tags(heap), (std::vector<int>{12, 14, 5, 11, 18, 13, 7, 8, 10, 4, 2, 19, 9, 17, 15, 0, 6, 16, 3, 1}));
}

TEST(ListSort, SortsAnyList) {
    std::vector<int> values;
    uint32_t x = 17;
    for (int i = 0; i < 500; ++i)
        values.push_back(static_cast<int>((x = x * 1664525u + 1013904223u) >> 24));
    auto sorted = values;
    marlow::ListSort(sorted, [](int a, int b) { return (a > b) - (a < b); });
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
    EXPECT_TRUE(std::is_permutation(sorted.begin(), sorted.end(), values.begin()));

    std::vector<int> none, one = {4};
    marlow::ListSort(none, [](int, int) { return 0; });
    marlow::ListSort(one, [](int, int) { return 0; });
    EXPECT_EQ(one, std::vector<int>{4});
}

} // namespace
