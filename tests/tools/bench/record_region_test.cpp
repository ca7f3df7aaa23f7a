// The region the bench keeps its records in while the game plays: what it holds takes nothing of the allocator's
// heap, shows in the map of the memory as its own kind, and gives its pages back as records go.
#include <gtest/gtest.h>
#include <malloc.h>

#include <memory_resource>
#include <string>
#include <vector>

#include "bench/record_region.h"
#include "bench/resident_figures.h"

using bench::RecordRegion;
using bench::Residence;

namespace {

constexpr double Megabyte = 1024 * 1024;

double HeapInUseMegabytes() { return double(mallinfo2().uordblks) / Megabyte; }
double RegionMegabytes(const RecordRegion& region) { return double(region.ResidentBytes()) / Megabyte; }

} // namespace

TEST(RecordRegion, RecordsMadeThroughItTakeNothingOfTheHeapAndShowAsTheirOwnKind) {
    RecordRegion region(64 << 20);
    ASSERT_TRUE(region.Mapped());
    const double heapBefore = HeapInUseMegabytes();
    {
        // What the bench keeps: many short records (paths by reason) and long lists (frame times), 4 MB or so.
        std::pmr::vector<std::pmr::string> paths(&region);
        for (int i = 0; i < 20000; ++i)
            paths.emplace_back("items/bag/a picture's path long enough to leave the string " + std::to_string(i));
        std::pmr::vector<double> times(&region);
        for (int i = 0; i < 250000; ++i)
            times.push_back(i * 0.5);

        EXPECT_LT(HeapInUseMegabytes() - heapBefore, 0.25) << "records counted in the heap in use";
        EXPECT_GT(double(region.InUseBytes()) / Megabyte, 3);
        EXPECT_GE(RegionMegabytes(region), double(region.InUseBytes()) / Megabyte * 0.9);
        // The map of the memory names the region apart, with what the region says it holds.
        const bench::ResidentFigures resident = bench::Resident();
        EXPECT_NEAR(resident[Residence::Records], RegionMegabytes(region), 0.1);
        EXPECT_GT(resident[Residence::Records], 3);
    }
    EXPECT_EQ(region.InUseBytes(), 0u);
}

TEST(RecordRegion, RecordsThatGoGiveTheirPagesBack) {
    RecordRegion region(256 << 20);
    ASSERT_TRUE(region.Mapped());
    // Long lists that grow and go again and again, as the later runs' lists do: each round's pages go back to the
    // system with its lists, so the region holds no more in the last round than in the first, and little after.
    double firstRound = 0, lastRound = 0;
    constexpr int Rounds = 20;
    for (int round = 0; round < Rounds; ++round) {
        std::pmr::vector<double> times(&region);
        for (int i = 0; i < 200000; ++i)
            times.push_back(i);
        std::pmr::vector<std::pmr::string> paths(&region);
        for (int i = 0; i < 5000; ++i)
            paths.emplace_back("powerups/a path past the short string " + std::to_string(i));
        (round == 0 ? firstRound : lastRound) = RegionMegabytes(region);
    }
    EXPECT_GT(firstRound, 1.5);
    EXPECT_LT(lastRound, firstRound + 0.5) << "each round took pages of its own";
    EXPECT_LT(RegionMegabytes(region), firstRound / 2) << "the long lists' pages stay resident once they went";
}
