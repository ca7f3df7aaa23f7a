#include "heap_figures.h"

#include <fmt/format.h>
#include <malloc.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

#include "resident_figures.h"

namespace bench {
namespace {

constexpr double Megabyte = 1024 * 1024;

#ifdef __GLIBC__
// A thread's arena lives in mappings of its own, each aligned to and at most this large.
constexpr unsigned long ThreadHeapBytes = 64UL << 20;

// The value of an attribute in one element of the allocator's report.
double Attribute(std::string_view element, std::string_view name) {
    const std::string key = fmt::format(" {}=\"", name);
    const size_t at = element.find(key);
    if (at == std::string_view::npos) return 0;
    return std::strtod(std::string(element.substr(at + key.size())).c_str(), nullptr);
}

struct Arena {
    double Free = 0, System = 0, Small = 0, Middle = 0, Large = 0, Top = 0;
};

// The allocator's own report, arena by arena: its free chunks by size, and what it took from the system.
std::vector<Arena> Arenas() {
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    if (!out) return {};
    malloc_info(0, out);
    std::fclose(out);
    std::istringstream report(std::string(text, size));
    std::free(text);
    std::vector<Arena> arenas;
    double chunks = 0;
    bool inHeap = false; // the report ends with the totals over every arena
    for (std::string line; std::getline(report, line);) {
        if (line.starts_with("<heap ")) {
            arenas.emplace_back();
            chunks = 0;
            inHeap = true;
        } else if (line.starts_with("</heap")) {
            inHeap = false;
        } else if (!inHeap) {
            continue;
        } else if (line.find("<size ") != std::string::npos || line.find("<unsorted ") != std::string::npos) {
            const double total = Attribute(line, "total");
            const double from = Attribute(line, "from");
            chunks += total;
            (from < 4096 ? arenas.back().Small : from < 65536 ? arenas.back().Middle : arenas.back().Large) += total;
        } else if (line.starts_with("<total type=\"fast\"") || line.starts_with("<total type=\"rest\"")) {
            arenas.back().Free += Attribute(line, "size");
        } else if (line.starts_with("<system type=\"current\"")) {
            arenas.back().System = Attribute(line, "size");
            // What the free chunks by size leave of the arena's free space is its top chunk.
            arenas.back().Top = std::max(0.0, arenas.back().Free - chunks);
        }
    }
    return arenas;
}

// The resident bytes of the main arena (the program's break) and of the other threads' arenas, from the process's
// own map of its memory: a thread's arena is an anonymous mapping that starts at a multiple of its largest size.
// Also where the main arena lies.
void ArenaResidence(double& mainBytes, double& threadBytes, uintptr_t& mainStart, uintptr_t& mainEnd) {
    std::ifstream maps("/proc/self/smaps");
    double* counted = nullptr;
    for (std::string line; std::getline(maps, line);) {
        unsigned long start = 0, end = 0;
        char dash = 0;
        std::string permissions, offset, device, inode, path;
        std::istringstream head(line);
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) &&
            (head >> std::hex >> start >> dash >> end >> permissions >> offset >> device >> inode)) {
            head >> path;
            if (path == "[heap]") {
                counted = &mainBytes;
                mainStart = start;
                mainEnd = end;
            } else if (path.empty() && start % ThreadHeapBytes == 0 && permissions.starts_with("rw") &&
                       end - start <= ThreadHeapBytes)
                counted = &threadBytes;
            else
                counted = nullptr;
            continue;
        }
        if (counted && line.starts_with("Rss:")) *counted += std::strtod(line.c_str() + 4, nullptr) * 1024;
    }
}
#endif

} // namespace

HeapFigures Heap() {
    HeapFigures figures;
#ifdef __GLIBC__
    const struct mallinfo2 heap = mallinfo2();
    figures.InUse = double(heap.uordblks) / Megabyte;
    figures.Free = double(heap.fordblks) / Megabyte;
    figures.OwnBlocks = double(heap.hblkhd) / Megabyte;
    figures.OwnBlockCount = heap.hblks;
    const std::vector<Arena> arenas = Arenas();
    double mainResident = 0, threadResident = 0;
    uintptr_t mainStart = 0, mainEnd = 0;
    ArenaResidence(mainResident, threadResident, mainStart, mainEnd);
    double mainSystem = 0, threadSystem = 0;
    for (size_t i = 0; i < arenas.size(); ++i) {
        const Arena& arena = arenas[i];
        (i == 0 ? figures.MainFree : figures.ThreadFree) += arena.Free / Megabyte;
        (i == 0 ? mainSystem : threadSystem) += arena.System;
        figures.FreeSmall += arena.Small / Megabyte;
        figures.FreeMiddle += arena.Middle / Megabyte;
        figures.FreeLarge += arena.Large / Megabyte;
        figures.FreeTops += arena.Top / Megabyte;
    }
    figures.ThreadArenas = std::max(0, int(arenas.size()) - 1);
    figures.MainInUse = mainSystem / Megabyte - figures.MainFree;
    figures.ThreadInUse = threadSystem / Megabyte - figures.ThreadFree;
    // The main arena's chunks read one by one, each counted by its own pages; failing that (another thread changed
    // it meanwhile), every chunk in use is taken to be resident and what else its pages hold is free space.
    if (const std::optional<ArenaChunks> chunks = mainStart ? WalkArenaChunks(mainStart, mainEnd) : std::nullopt) {
        figures.MainInUseResident = double(chunks->InUseResident) / Megabyte;
        figures.MainFreeResident = double(chunks->FreeResident) / Megabyte;
    } else {
        figures.MainInUseResident = figures.MainInUse;
        figures.MainFreeResident = std::clamp(mainResident / Megabyte - figures.MainInUse, 0.0, figures.MainFree);
    }
    figures.ThreadFreeResident = std::clamp(threadResident / Megabyte - figures.ThreadInUse, 0.0, figures.ThreadFree);
#endif
    return figures;
}

std::string Describe(const char* when, const HeapFigures& heap) {
    return fmt::format(
        "  the heap after the {} run: {:.1f} MB in use, {:.1f} MB free inside it ({:.1f} MB of it resident, the "
        "rest given back to the system), {:.0f} MB more in {} blocks of their own\n"
        "    the main thread's arena {:.1f} MB in use ({:.1f} resident), {:.1f} MB free ({:.1f} resident); {} other "
        "threads' arenas "
        "{:.1f} MB in use, {:.1f} MB free ({:.1f} resident); free chunks under 4 KB {:.1f} MB, 4-64 KB {:.1f} MB, "
        "64 KB and more {:.1f} MB, at the arenas' tops {:.1f} MB\n",
        when, heap.InUse, heap.Free, heap.MainFreeResident + heap.ThreadFreeResident, heap.OwnBlocks,
        heap.OwnBlockCount, heap.MainInUse, heap.MainInUseResident, heap.MainFree, heap.MainFreeResident,
        heap.ThreadArenas, heap.ThreadInUse, heap.ThreadFree, heap.ThreadFreeResident, heap.FreeSmall, heap.FreeMiddle,
        heap.FreeLarge, heap.FreeTops);
}

} // namespace bench
