#include "resident_figures.h"

#include <fmt/format.h>
#include <sys/mman.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace bench {
namespace {

constexpr double Megabyte = 1024 * 1024;
constexpr uintptr_t Page = 4096;
// A thread's arena lives in mappings of its own, each aligned to and at most this large.
constexpr uintptr_t ThreadHeapBytes = 64UL << 20;
// A thread stack's guard below it is a page or a few; an arena's unused tail, which can also lie below a
// mapping, is larger unless that arena is nearly full.
constexpr uintptr_t LargestGuard = 1UL << 20;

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
        } else if (!mapping.Anonymous()) {
            figures[FileKind(mapping.Path, program)] += rss;
        } else if (!mapping.Writable() || !mapping.Private()) {
            figures[Residence::OtherAnonymous] += rss;
        } else if (const BlockRun run = walk(mapping.Start, mapping.End); run.Bytes > 0) {
            // The kernel joins neighbouring blocks into one mapping, and may join a mapping of another kind after
            // them.
            const double blocks =
                run.Bytes >= mapping.End - mapping.Start
                    ? rss
                    : std::min(rss, double(resident(mapping.Start, mapping.Start + run.Bytes)) / Megabyte);
            figures[Residence::HeapBlocks] += blocks;
            figures[Residence::OtherAnonymous] += rss - blocks;
            figures.HeapBlockCount += run.Blocks;
        } else if (mapping.Start % ThreadHeapBytes == 0 && mapping.End - mapping.Start <= ThreadHeapBytes) {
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

// Read through the kernel, which fails on a mapping gone meanwhile where a plain read would crash.
bool ReadOwn(uintptr_t at, size_t (&words)[2]) {
    iovec local{words, sizeof words};
    iovec remote{reinterpret_cast<void*>(at), sizeof words};
    return process_vm_readv(getpid(), &local, 1, &remote, 1, 0) == ssize_t(sizeof words);
}

} // namespace

BlockRun WalkOwnBlocks(uintptr_t start, uintptr_t end) {
    BlockRun run;
    for (uintptr_t at = start; at + Page <= end;) {
        size_t header[2];
        if (!ReadOwn(at, header)) break;
        const size_t size = header[1] & ~FlagBits;
        if (header[0] != 0 || (header[1] & FlagBits) != MappedBit || size == 0 || size % Page != 0 || size > end - at)
            break;
        run.Bytes += size;
        ++run.Blocks;
        at += size;
    }
    return run;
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
    "other anonymous",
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
        if (Residence(i) == Residence::HeapBlocks) out += fmt::format(" ({} blocks)", now.HeapBlockCount);
        if (Residence(i) == Residence::Stacks) out += fmt::format(" ({} for {} threads)", now.StackCount, now.Threads);
    }
    return out + "\n";
}

std::string DescribeGrowth(const ResidentFigures& before, const ResidentFigures& now) {
    std::string out = fmt::format("    grown since: {:+.1f} MB:", now.Total() - before.Total());
    for (size_t i = 0; i < size_t(Residence::Count); ++i)
        out += fmt::format("{} {} {:+.1f}", i ? "," : "", KindNames[i], now.Megabytes[i] - before.Megabytes[i]);
    return out + "\n";
}

} // namespace bench
