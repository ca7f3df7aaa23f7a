/*
 * Sorts each read a picture store reports into one kind and counts it by picture path, then turns
 * the counts into text. The store calls a hook set while listening; the hook passes the read on to
 * be classed against the set of sizes already made, and one map per kind takes the count. That set
 * outlives a restart while the counts do not, so a later stretch of play still tells a new size
 * from a repeated one.
 */
#include "picture_reads.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace bench {
namespace {

using ReadFor = engine::render::PictureStore::ReadFor;

// The pictures read most often of one kind, named on its line.
constexpr size_t MostReadShown = 4;

// Indexed by Kind, so the order must follow the enum; the assertion below checks the number of
// names but not their order.
constexpr const char* KindNames[] = {
    "made at sizes not made before",
    "made again at a size made before, whose place or texture had gone",
    "drawn anew for a graphic whose lent place another picture took (moved for room, or lent while hidden)",
    "drawn anew in a texture of its own whose pixels had been let go",
    "read only to see that the file is there",
};
static_assert(std::size(KindNames) == size_t(PictureReads::Kind::Count));

} // namespace

// The resource reaches the maps and their path strings too, since the polymorphic allocator hands
// it on to what it constructs.
PictureReads::PictureReads(std::pmr::memory_resource* records)
    : made_(records), counts_(size_t(Kind::Count), records) {}

PictureReads::~PictureReads() {
    // The hook holds a pointer to this object, so it must be taken off first; the store has to be
    // alive still.
    if (store_) store_->Reading = nullptr;
}

void PictureReads::Listen(engine::render::PictureStore& store) {
    store_ = &store;
    // Without these, a picture made before listening began would count as a new size when read
    // again.
    for (const auto& picture : store.Held().Pictures)
        made_.emplace(picture.Path, picture.Width, picture.Height);
    store.Reading = [this](const std::string& path, int width, int height, ReadFor why) {
        Note(path, width, height, why);
    };
}

void PictureReads::Note(const std::string& path, int width, int height, ReadFor why) {
    Kind kind = Kind::Look;
    // The insertion itself is the test: a.png at 64x64 is NewSize the first time and SizeAgain the
    // second, while a.png at 32x32 is NewSize again. Other reasons leave the set alone.
    if (why == ReadFor::Asked || why == ReadFor::Warmed)
        kind = made_.emplace(std::string_view(path), width, height).second ? Kind::NewSize : Kind::SizeAgain;
    else if (why == ReadFor::Reclaimed)
        kind = Kind::Reclaimed;
    else if (why == ReadFor::Redrawn)
        kind = Kind::Redrawn;
    Counts& counts = counts_[size_t(kind)];
    auto found = counts.find(std::string_view(path));
    if (found == counts.end()) found = counts.emplace(std::string_view(path), 0).first;
    ++found->second;
}

void PictureReads::Restart() {
    // Empties each map but keeps the vector's length, as the kinds index it directly.
    for (auto& counts : counts_)
        counts.clear();
}

int PictureReads::Total(Kind kind) const {
    int total = 0;
    for (const auto& [path, count] : counts_[size_t(kind)])
        total += count;
    return total;
}

int PictureReads::Of(Kind kind, const std::string& path) const {
    const auto found = counts_[size_t(kind)].find(std::string_view(path));
    return found == counts_[size_t(kind)].end() ? 0 : found->second;
}

std::string PictureReads::Describe(const char* when) const {
    std::string out;
    for (size_t kind = 0; kind < size_t(Kind::Count); ++kind) {
        if (counts_[kind].empty()) continue;
        std::vector<std::pair<int, std::string_view>> often;
        for (const auto& [path, count] : counts_[kind])
            often.emplace_back(count, path);
        // Highest count first; equal counts fall in descending order of path.
        std::ranges::sort(often, std::greater<>());
        std::string most;
        // Counts of 5, 3, 3, 2 and 1 list four pictures and then ", ...", while the total still
        // says 14 reads of 5 pictures.
        for (size_t i = 0; i < often.size() && i < MostReadShown; ++i)
            most += fmt::format("{}{} x{}", i ? ", " : "", often[i].second, often[i].first);
        const int total = Total(Kind(kind));
        out += fmt::format("  {}, pictures {}: {} read{} of {} picture{} ({}{})\n", when, KindNames[kind], total,
                           total == 1 ? "" : "s", often.size(), often.size() == 1 ? "" : "s", most,
                           often.size() > MostReadShown ? ", ..." : "");
    }
    return out;
}

} // namespace bench
