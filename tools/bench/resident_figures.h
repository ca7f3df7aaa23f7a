// The process's resident memory by what holds it, from its own map of its memory: what grows outside the heap's
// chunks in use (the heap's blocks of their own, the driver's mappings, threads' stacks, files mapped) shows here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace bench {

enum class Residence {
    MainHeap,       // the main thread's arena, the program's break
    ThreadArenas,   // the other threads' arenas
    HeapBlocks,     // the allocator's blocks of their own, the game's large buffers among them
    AlignedBlocks,  // those that hold an allocation aligned beyond the allocator's own: a software GL's textures...
    OtherAnonymous, // anonymous mappings the allocator did not make: the driver's own (its compiled shaders...)
    Records,        // the bench's own records, in their region apart from the heap
    Stacks,         // every thread's stack, the main thread's too, and those kept for threads to come
    Program,        // the program's own code and data
    Libraries,      // shared libraries' code and data
    Files,          // files mapped: fonts, the locale, the driver's device
    Rest,           // the kernel's pages and anything else
    Count
};

struct ResidentFigures {
    std::array<double, size_t(Residence::Count)> Megabytes{};
    // The resident megabytes of each of the allocator's blocks found in the map, the aligned ones apart.
    std::vector<double> HeapBlocks, AlignedBlocks;
    int StackCount = 0; // thread stacks mapped, the main thread's too
    int Threads = 0;    // threads running

    double& operator[](Residence kind) { return Megabytes[size_t(kind)]; }
    double operator[](Residence kind) const { return Megabytes[size_t(kind)]; }
    double Total() const;
};

// One of the allocator's blocks of its own.
struct OwnBlock {
    uintptr_t Start = 0;
    size_t Size = 0;
    bool Aligned = false; // it holds an allocation aligned beyond the allocator's own alignment

    uintptr_t End() const { return Start + Size; }
};
// The allocator's blocks at the start of [start, end): the mapping read as a row of them, header after header,
// until one does not read as one.
using BlockWalker = std::function<std::vector<OwnBlock>(uintptr_t start, uintptr_t end)>;
// How many of the bytes of [start, end) are resident.
using ResidentCounter = std::function<size_t(uintptr_t start, uintptr_t end)>;

// The allocator's blocks of their own at the start of [start, end) in this process's memory.
std::vector<OwnBlock> WalkOwnBlocks(uintptr_t start, uintptr_t end);

// The chunks of an arena whose chunks fill [start, end) header after header, the last its top: how many bytes are
// in use and free, and how many of each resident. Chunks waiting in the allocator's per-thread caches count as in
// use. None when a header does not read as one (another thread changed the arena meanwhile).
struct ArenaChunks {
    size_t InUse = 0, InUseResident = 0, Free = 0, FreeResident = 0;
};
std::optional<ArenaChunks> WalkArenaChunks(uintptr_t start, uintptr_t end);

// Reads a map in the form of /proc/<pid>/smaps; `program` is the path of the program's own file.
ResidentFigures ResidentByKind(std::istream& smaps, const std::string& program, const BlockWalker& walk,
                               const ResidentCounter& resident);
// This process now, its blocks walked in its own memory.
ResidentFigures Resident();

// Two lines for a reading ("after the first run"), the blocks' sizes on the second; and one with the growth of each
// kind since an earlier one.
std::string Describe(const char* when, const ResidentFigures& now);
std::string DescribeGrowth(const ResidentFigures& before, const ResidentFigures& now);

} // namespace bench
