// What the allocator holds, by arena, and how much of its free space still takes resident pages. A software GL
// allocates through it too: its copies of the textures are among the blocks of their own.
#pragma once

#include <string>

namespace bench {

struct HeapFigures {
    double InUse = 0, Free = 0, OwnBlocks = 0;
    size_t OwnBlockCount = 0;
    // The main thread's arena and the other threads' (the picture workers', the driver's, the mixer's) apart.
    double MainInUse = 0, MainInUseResident = 0, MainFree = 0, MainFreeResident = 0;
    int ThreadArenas = 0;
    double ThreadInUse = 0, ThreadFree = 0, ThreadFreeResident = 0;
    // The free chunks by size, every arena together (the arenas' top chunks apart).
    double FreeSmall = 0;  // under 4 KB
    double FreeMiddle = 0; // 4 KB to 64 KB
    double FreeLarge = 0;  // 64 KB and more
    double FreeTops = 0;
};

HeapFigures Heap();
// The figures on two lines, for "the heap after the first run" and the like.
std::string Describe(const char* when, const HeapFigures& heap);

} // namespace bench
