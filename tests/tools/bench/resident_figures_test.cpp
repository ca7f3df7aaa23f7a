// The bench's reading of the resident memory by kind: every mapping counted once, under the kind that holds it.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <latch>
#include <optional>
#include <sstream>
#include <thread>

#include "bench/resident_figures.h"

using bench::OwnBlock;
using bench::Residence;
using bench::ResidentFigures;

namespace {

constexpr size_t Kilobyte = 1024;
constexpr double Megabyte = 1024 * 1024;

// A mapping's line and its resident size, as the kernel writes them.
std::string Entry(const char* range, const char* permissions, const char* path, size_t rssKilobytes) {
    return std::string(range) + " " + permissions + " 00000000 00:00 0" + (*path ? "          " : "") + path +
           "\nSize:               4 kB\nRss:     " + std::to_string(rssKilobytes) +
           " kB\nPss:                 4 kB\nVmFlags: rd wr mr mw me ac\n";
}

} // namespace

TEST(ResidentByKind, EachMappingCountsOnceUnderWhatHoldsIt) {
    const std::string program = "/opt/game/bench";
    std::string smaps;
    smaps += Entry("00400000-00600000", "r-xp", "/opt/game/bench", 2048);
    smaps += Entry("00600000-00700000", "rw-p", "/opt/game/bench", 1024);
    smaps += Entry("00700000-00800000", "rw-p", "", 512); // the program's zeroed data
    smaps += Entry("01000000-05000000", "rw-p", "[heap]", 30 * 1024);
    // Two arenas, the first one's unused tail just below the second.
    smaps += Entry("7f0000000000-7f0000400000", "rw-p", "", 3 * 1024);
    smaps += Entry("7f0000400000-7f0004000000", "---p", "", 0);
    smaps += Entry("7f0004000000-7f0004100000", "rw-p", "", 1024);
    smaps += Entry("7f0004100000-7f0008000000", "---p", "", 0);
    // Two blocks joined into one mapping, then an unrelated buffer of 1 MB joined after them.
    smaps += Entry("7f1000000000-7f1000500000", "rw-p", "", 5 * 1024);
    // A thread's stack above its guard page.
    smaps += Entry("7f2000000000-7f2000001000", "---p", "", 0);
    smaps += Entry("7f2000001000-7f2000801000", "rw-p", "", 64);
    // Another, which starts where a thread's heap could, but nothing inaccessible closes a heap's span above it.
    smaps += Entry("7f27fffff000-7f2800000000", "---p", "", 0);
    smaps += Entry("7f2800000000-7f2800800000", "rw-p", "", 32);
    // A driver's compiled code and its shared buffer.
    smaps += Entry("7f3000000000-7f3000200000", "r-xp", "", 2048);
    smaps += Entry("7f3000200000-7f3000300000", "rw-s", "", 1024);
    smaps += Entry("7f4000000000-7f4000200000", "r-xp", "/usr/lib/x86_64-linux-gnu/libGLX_mesa.so.0.0.0", 1536);
    smaps += Entry("7f4000200000-7f4000300000", "rw-p", "/usr/lib/x86_64-linux-gnu/libGLX_mesa.so.0.0.0", 256);
    smaps += Entry("7f4000300000-7f4000400000", "rw-p", "", 128); // the library's zeroed data
    smaps += Entry("7f5000000000-7f5000900000", "r--s", "/usr/share/fonts/truetype/lato/Lato-Black.ttf", 600);
    smaps += Entry("7f5000900000-7f5000a00000", "rw-s", "/memfd:shared buffer (deleted)", 256);
    smaps += Entry("7f5000a00000-7f5040a00000", "rw-s", "/memfd:bench records (deleted)", 512);
    smaps += Entry("7ffc00000000-7ffc00100000", "rw-p", "[stack]", 136);
    smaps += Entry("7ffc00200000-7ffc00202000", "r-xp", "[vdso]", 8);

    // Where the joined mapping starts, a plain block of 1 MB, all of it resident, then an aligned one of 3 MB, of
    // which 2 MB resident.
    constexpr uintptr_t Joined = 0x7f1000000000;
    auto walk = [](uintptr_t start, uintptr_t) {
        if (start != Joined) return std::vector<OwnBlock>{};
        return std::vector<OwnBlock>{{.Start = Joined, .Size = 1 << 20},
                                     {.Start = Joined + (1 << 20), .Size = 3 << 20, .Aligned = true}};
    };
    auto resident = [](uintptr_t start, uintptr_t end) {
        EXPECT_TRUE(start == Joined && end == Joined + (1 << 20) ||
                    start == Joined + (1 << 20) && end == Joined + (4 << 20))
            << std::hex << start << "-" << end;
        return start == Joined ? size_t(1) << 20 : size_t(2) << 20;
    };
    std::istringstream in(smaps);
    const ResidentFigures figures = bench::ResidentByKind(in, program, walk, resident);

    const struct {
        Residence Kind;
        double Megabytes;
    } expected[] = {
        {Residence::Program, 3.5},      {Residence::MainHeap, 30},     {Residence::ThreadArenas, 4},
        {Residence::HeapBlocks, 1},     {Residence::AlignedBlocks, 2}, {Residence::Stacks, 0.2265625},
        {Residence::OtherAnonymous, 5}, {Residence::Libraries, 1.875}, {Residence::Files, 0.8359375},
        {Residence::Records, 0.5},      {Residence::Rest, 8.0 / 1024},
    };
    for (const auto& [kind, megabytes] : expected)
        EXPECT_DOUBLE_EQ(figures[kind], megabytes) << "kind " << int(kind);
    EXPECT_EQ(figures.HeapBlocks, std::vector<double>{1});
    EXPECT_EQ(figures.AlignedBlocks, std::vector<double>{2});
    EXPECT_EQ(figures.StackCount, 3);
}

TEST(ResidentByKind, WalksTheAllocatorsHeadersUntilOneDoesNotReadAsABlock) {
    constexpr size_t Page = 4096;
    const size_t length = 8 * Page;
    void* mapped = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    auto* bytes = static_cast<unsigned char*>(mapped);
    const uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
    auto header = [&](size_t at, size_t previous, size_t size) {
        std::memcpy(bytes + at, &previous, sizeof previous);
        std::memcpy(bytes + at + sizeof previous, &size, sizeof size);
    };
    // The blocks found, in pages, an aligned one marked with a star.
    auto walked = [&] {
        std::string found;
        for (const OwnBlock& block : bench::WalkOwnBlocks(start, start + length))
            found += std::to_string((block.Start - start) / Page) + "+" + std::to_string(block.Size / Page) +
                     (block.Aligned ? "* " : " ");
        return found;
    };
    const struct {
        const char* What;
        size_t SecondSize;
        size_t InnerLead, InnerSize; // an aligned allocation's header inside the second block
        const char* Expected;
    } cases[] = {
        {"a block of three pages, then one of four", 4 * Page | 2, 0, 0, "0+3 3+4 "},
        {"an aligned allocation in the second", 4 * Page | 2, 48, (4 * Page - 48) | 2, "0+3 3+4* "},
        {"one aligned to a page", 4 * Page | 2, Page - 16, (3 * Page + 16) | 2, "0+3 3+4* "},
        {"words inside that do not add up to the block", 4 * Page | 2, 48, (4 * Page) | 2, "0+3 3+4 "},
        {"a size past the mapping's end", 6 * Page | 2, 0, 0, "0+3 "},
        {"a chunk of an arena, not mapped for itself", 4 * Page | 1, 0, 0, "0+3 "},
        {"a size that is not whole pages", (4 * Page + 16) | 2, 0, 0, "0+3 "},
        {"no header", 0, 0, 0, "0+3 "},
    };
    for (const auto& c : cases) {
        std::memset(bytes, 0, length);
        header(0, 0, 3 * Page | 2);
        header(3 * Page, 0, c.SecondSize);
        if (c.InnerLead) header(3 * Page + c.InnerLead, c.InnerLead, c.InnerSize);
        EXPECT_EQ(walked(), c.Expected) << c.What;
    }
    header(0, 16, 3 * Page | 2); // an aligned chunk's own header: no block starts there
    EXPECT_EQ(walked(), "");
    munmap(mapped, length);
    // A mapping gone meanwhile reads as no block rather than crashing.
    EXPECT_EQ(walked(), "");
}

TEST(ResidentByKind, AnArenasChunksAreCountedInUseOrFreeByTheirResidentPages) {
    constexpr size_t Page = 4096, InUse = 1;
    const size_t length = 8 * Page;
    void* mapped = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    auto* bytes = static_cast<unsigned char*>(mapped);
    const uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
    auto chunk = [&](size_t at, size_t size) { std::memcpy(bytes + at + sizeof(size_t), &size, sizeof size); };
    // A small chunk in use; a free one over the next two pages, which the allocator gave back; one in use, written
    // through; and the top, of which only its header's page was ever touched.
    chunk(0, 64 | InUse);
    chunk(64, (3 * Page - 64) | InUse);
    std::memset(bytes + Page, 1, Page);
    madvise(bytes + Page, Page, MADV_DONTNEED);
    chunk(3 * Page, 2 * Page); // the chunk before it is free
    std::memset(bytes + 4 * Page, 1, Page);
    chunk(5 * Page, 3 * Page | InUse);

    const std::optional<bench::ArenaChunks> walked = bench::WalkArenaChunks(start, start + length);
    ASSERT_TRUE(walked);
    EXPECT_EQ(walked->InUse, 64 + 2 * Page);
    EXPECT_EQ(walked->InUseResident, 64 + 2 * Page);
    EXPECT_EQ(walked->Free, 6 * Page - 64);
    EXPECT_EQ(walked->FreeResident, (Page - 64) + Page);

    // A header that does not read as one, as when another thread changed the arena meanwhile.
    for (const size_t broken : {size_t(0), size_t(24), size_t(100), 9 * Page}) {
        chunk(3 * Page, broken);
        EXPECT_FALSE(bench::WalkArenaChunks(start, start + length)) << broken;
    }
    munmap(mapped, length);
}

TEST(ResidentByKind, ThisProcessIsCountedWholeAndANewThreadBringsAStack) {
    // The kernel's own total of the same pages.
    auto rollup = [] {
        std::ifstream in("/proc/self/smaps_rollup");
        for (std::string line; std::getline(in, line);)
            if (line.starts_with("Rss:")) return std::stod(line.substr(4)) * Kilobyte / Megabyte;
        return 0.0;
    };
    // Reading the map takes memory too: the total lies between the kernel's totals before and after, give or take
    // a megabyte.
    const double rolledUpBefore = rollup();
    const ResidentFigures before = bench::Resident();
    const double rolledUpAfter = rollup();
    EXPECT_GE(before.Total(), std::min(rolledUpBefore, rolledUpAfter) - 1);
    EXPECT_LE(before.Total(), std::max(rolledUpBefore, rolledUpAfter) + 1);
    EXPECT_GT(before[Residence::Program], 0);
    EXPECT_GT(before[Residence::Libraries], 0);
    EXPECT_GE(before.StackCount, before.Threads);

    std::latch started(1), done(1);
    std::thread waiting([&] {
        started.count_down();
        done.wait();
    });
    started.wait();
    const ResidentFigures during = bench::Resident();
    done.count_down();
    waiting.join();
    EXPECT_EQ(during.Threads, before.Threads + 1);
    EXPECT_GE(during.StackCount, during.Threads);
}
