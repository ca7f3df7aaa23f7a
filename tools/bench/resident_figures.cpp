#include "resident_figures.h"

#include <fmt/format.h>
#include <sys/mman.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "record_region.h"

namespace bench {
namespace {

constexpr double Megabyte = 1024 * 1024;
constexpr uintptr_t Page = 4096;
// A thread's arena lives in mappings of its own, each aligned to and at most this large.
constexpr uintptr_t ThreadHeapBytes = 64UL << 20;
// A thread stack's guard below it is a page or a few; an arena's unused tail, which can also lie below a
// mapping, is larger unless that arena is nearly full.
constexpr uintptr_t LargestGuard = 1UL << 20;
// The bench's records' mapping, as the map names it.
const std::string RecordsPath = fmt::format("/memfd:{} ", RecordRegion::Name);

struct Mapping {
    uintptr_t Start = 0, End = 0;
    std::string Permissions, Path;
    size_t Rss = 0;

    bool Anonymous() const { return Path.empty(); }
    bool Writable() const { return Permissions.starts_with("rw"); }
    bool Private() const { return Permissions.size() >= 4 && Permissions[3] == 'p'; }
};

bool IsHeaderLine(const std::string& line, Mapping& mapping) {
    if (line.empty() || !std::isxdigit(static_cast<unsigned char>(line[0]))) return false;
    std::istringstream head(line);
    unsigned long start = 0, end = 0;
    char dash = 0;
    std::string offset, device, inode;
    if (!(head >> std::hex >> start >> dash >> end >> mapping.Permissions >> offset >> device >> inode) || dash != '-')
        return false;
    mapping.Start = start;
    mapping.End = end;
    std::getline(head >> std::ws, mapping.Path);
    return true;
}

std::vector<Mapping> ReadMappings(std::istream& smaps) {
    std::vector<Mapping> mappings;
    for (std::string line; std::getline(smaps, line);) {
        Mapping next;
        if (IsHeaderLine(line, next))
            mappings.push_back(std::move(next));
        else if (!mappings.empty() && line.starts_with("Rss:"))
            mappings.back().Rss = size_t(std::strtoull(line.c_str() + 4, nullptr, 10)) * 1024;
    }
    return mappings;
}

Residence FileKind(const std::string& path, const std::string& program) {
    if (path == program) return Residence::Program;
    if (path.find(".so") != std::string::npos) return Residence::Libraries;
    return Residence::Files;
}

// A thread's heap reserves a whole aligned span: the part in use, then the unused rest kept inaccessible up to the
// span's end. A thread's stack may start on the same alignment by chance, but nothing inaccessible closes its span.
bool IsThreadHeap(const std::vector<Mapping>& mappings, size_t i) {
    const Mapping& mapping = mappings[i];
    if (mapping.Start % ThreadHeapBytes != 0 || mapping.End - mapping.Start > ThreadHeapBytes) return false;
    if (mapping.End - mapping.Start == ThreadHeapBytes) return true;
    const Mapping* above = i + 1 < mappings.size() ? &mappings[i + 1] : nullptr;
    return above && above->Start == mapping.End && above->Anonymous() && above->Permissions.starts_with("---") &&
           above->End == mapping.Start + ThreadHeapBytes;
}

} // namespace

double ResidentFigures::Total() const {
    double total = 0;
    for (double megabytes : Megabytes)
        total += megabytes;
    return total;
}

ResidentFigures ResidentByKind(std::istream& smaps, const std::string& program, const BlockWalker& walk,
                               const ResidentCounter& resident) {
    ResidentFigures figures;
    const std::vector<Mapping> mappings = ReadMappings(smaps);
    for (size_t i = 0; i < mappings.size(); ++i) {
        const Mapping& mapping = mappings[i];
        const Mapping* below = i > 0 && mappings[i - 1].End == mapping.Start ? &mappings[i - 1] : nullptr;
        const double rss = double(mapping.Rss) / Megabyte;
        if (mapping.Path == "[heap]") {
            figures[Residence::MainHeap] += rss;
        } else if (mapping.Path == "[stack]") {
            figures[Residence::Stacks] += rss;
            ++figures.StackCount;
        } else if (mapping.Path.starts_with("[")) {
            figures[Residence::Rest] += rss;
        } else if (mapping.Path.starts_with(RecordsPath)) {
            figures[Residence::Records] += rss;
        } else if (!mapping.Anonymous()) {
            figures[FileKind(mapping.Path, program)] += rss;
        } else if (!mapping.Writable() || !mapping.Private()) {
            figures[Residence::OtherAnonymous] += rss;
        } else if (const std::vector<OwnBlock> blocks = walk(mapping.Start, mapping.End); !blocks.empty()) {
            // The kernel joins neighbouring blocks into one mapping, and may join a mapping of another kind after
            // them.
            double counted = 0;
            for (const OwnBlock& block : blocks) {
                const double held = std::min(rss - counted, double(resident(block.Start, block.End())) / Megabyte);
                figures[block.Aligned ? Residence::AlignedBlocks : Residence::HeapBlocks] += held;
                (block.Aligned ? figures.AlignedBlocks : figures.HeapBlocks).push_back(held);
                counted += held;
            }
            figures[Residence::OtherAnonymous] += rss - counted;
        } else if (IsThreadHeap(mappings, i)) {
            figures[Residence::ThreadArenas] += rss;
        } else if (below && !below->Anonymous() && below->Writable() && !below->Path.starts_with("[")) {
            // The zeroed data that follows a file's own.
            figures[FileKind(below->Path, program)] += rss;
        } else if (below && below->Anonymous() && below->Permissions.starts_with("---") &&
                   below->End - below->Start <= LargestGuard) {
            figures[Residence::Stacks] += rss;
            ++figures.StackCount;
        } else {
            figures[Residence::OtherAnonymous] += rss;
        }
    }
    return figures;
}

namespace {

// The allocator's block of its own starts with its header: no previous size, then its size in whole pages with
// only the bit that marks it as mapped for itself.
constexpr size_t MappedBit = 2, FlagBits = 7;

// The smallest step from a block's start to an aligned allocation's header inside it: room for a chunk's header
// and its first words.
constexpr size_t MinimumLead = 32;

// Read through the kernel, which fails on a mapping gone meanwhile where a plain read would crash.
template <size_t N>
bool ReadOwn(uintptr_t at, size_t (&words)[N]) {
    iovec local{words, sizeof words};
    iovec remote{reinterpret_cast<void*>(at), sizeof words};
    return process_vm_readv(getpid(), &local, 1, &remote, 1, 0) == ssize_t(sizeof words);
}

} // namespace

std::vector<OwnBlock> WalkOwnBlocks(uintptr_t start, uintptr_t end) {
    std::vector<OwnBlock> blocks;
    for (uintptr_t at = start; at + Page <= end;) {
        size_t first[Page / sizeof(size_t)];
        if (!ReadOwn(at, first)) break;
        const size_t size = first[1] & ~FlagBits;
        if (first[0] != 0 || (first[1] & FlagBits) != MappedBit || size == 0 || size % Page != 0 || size > end - at)
            break;
        // An allocation aligned more than the allocator's own alignment starts further in, after a header of its
        // own that says how far and what is left.
        bool aligned = false;
        for (size_t lead = MinimumLead; lead + 2 * sizeof(size_t) <= Page && !aligned; lead += 2 * sizeof(size_t))
            aligned =
                first[lead / sizeof(size_t)] == lead && first[lead / sizeof(size_t) + 1] == ((size - lead) | MappedBit);
        blocks.push_back({.Start = at, .Size = size, .Aligned = aligned});
        at += size;
    }
    return blocks;
}

std::optional<ArenaChunks> WalkArenaChunks(uintptr_t start, uintptr_t end) {
    constexpr size_t InUseBit = 1, SmallestChunk = 32, ChunkAlignment = 16;
    if (start % Page != 0 || end <= start) return std::nullopt;
    // Which pages are resident, before any is read: reading a page given back maps the kernel's zero page there.
    std::vector<unsigned char> pages((end - start + Page - 1) / Page);
    if (mincore(reinterpret_cast<void*>(start), end - start, pages.data()) != 0) return std::nullopt;
    auto residentIn = [&](uintptr_t from, uintptr_t to) {
        size_t bytes = 0;
        for (uintptr_t page = from - (from - start) % Page; page < to; page += Page)
            if (pages[(page - start) / Page] & 1) bytes += std::min(to, page + Page) - std::max(from, page);
        return bytes;
    };
    // A chunk's header never straddles a page, and the pages that hold headers are resident.
    size_t page[Page / sizeof(size_t)];
    uintptr_t pageRead = 0;
    auto sizeWord = [&](uintptr_t chunk, size_t& word) {
        const uintptr_t at = chunk - chunk % Page;
        if (at != pageRead) {
            if (!ReadOwn(at, page)) return false;
            pageRead = at;
        }
        word = page[(chunk % Page) / sizeof(size_t) + 1];
        return true;
    };
    ArenaChunks chunks;
    size_t word = 0;
    if (!sizeWord(start, word)) return std::nullopt;
    for (uintptr_t chunk = start;;) {
        const size_t size = word & ~FlagBits;
        if (size < SmallestChunk || size % ChunkAlignment != 0 || size > end - chunk) return std::nullopt;
        const uintptr_t next = chunk + size;
        // The top chunk ends the arena, free; any other is in use when the chunk after it says so.
        const bool top = end - next < SmallestChunk;
        if (!top && !sizeWord(next, word)) return std::nullopt;
        const bool inUse = !top && (word & InUseBit);
        (inUse ? chunks.InUse : chunks.Free) += size;
        (inUse ? chunks.InUseResident : chunks.FreeResident) += residentIn(chunk, next);
        if (top) return chunks;
        chunk = next;
    }
}

namespace {

size_t ResidentBytes(uintptr_t start, uintptr_t end) {
    std::vector<unsigned char> pages((end - start + Page - 1) / Page);
    if (mincore(reinterpret_cast<void*>(start), end - start, pages.data()) != 0) return 0;
    size_t bytes = 0;
    for (unsigned char page : pages)
        if (page & 1) bytes += Page;
    return bytes;
}

int RunningThreads() {
    std::error_code error;
    int threads = 0;
    for (std::filesystem::directory_iterator it("/proc/self/task", error), last; !error && it != last;
         it.increment(error))
        ++threads;
    return threads;
}

constexpr const char* KindNames[] = {
    "the main heap",
    "other threads' arenas",
    "the heap's blocks of their own",
    "aligned blocks of their own",
    "other anonymous",
    "the bench's records",
    "stacks",
    "the program",
    "libraries",
    "files",
    "the rest",
};
static_assert(std::size(KindNames) == size_t(Residence::Count));

} // namespace

ResidentFigures Resident() {
    std::error_code error;
    const std::string program = std::filesystem::read_symlink("/proc/self/exe", error).string();
    std::ifstream smaps("/proc/self/smaps");
    ResidentFigures figures = ResidentByKind(smaps, program, WalkOwnBlocks, ResidentBytes);
    figures.Threads = RunningThreads();
    return figures;
}

std::string Describe(const char* when, const ResidentFigures& now) {
    std::string out = fmt::format("  resident {}, by kind: {:.1f} MB:", when, now.Total());
    for (size_t i = 0; i < size_t(Residence::Count); ++i) {
        out += fmt::format("{} {} {:.1f}", i ? "," : "", KindNames[i], now.Megabytes[i]);
        if (Residence(i) == Residence::HeapBlocks) out += fmt::format(" ({})", now.HeapBlocks.size());
        if (Residence(i) == Residence::AlignedBlocks) out += fmt::format(" ({})", now.AlignedBlocks.size());
        if (Residence(i) == Residence::Stacks) out += fmt::format(" ({} for {} threads)", now.StackCount, now.Threads);
    }
    auto sizes = [](std::vector<double> blocks) {
        std::ranges::sort(blocks, std::greater<>());
        std::string listed;
        for (double megabytes : blocks)
            listed += fmt::format(" {:.1f}", megabytes);
        return listed;
    };
    return out + fmt::format("\n    the blocks, MB resident:{}; aligned:{}\n", sizes(now.HeapBlocks),
                             sizes(now.AlignedBlocks));
}

std::string DescribeGrowth(const ResidentFigures& before, const ResidentFigures& now) {
    std::string out = fmt::format("    grown since: {:+.1f} MB:", now.Total() - before.Total());
    for (size_t i = 0; i < size_t(Residence::Count); ++i)
        out += fmt::format("{} {} {:+.1f}", i ? "," : "", KindNames[i], now.Megabytes[i] - before.Megabytes[i]);
    return out + "\n";
}

} // namespace bench
