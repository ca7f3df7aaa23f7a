#include "record_region.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <new>
#include <string>

namespace bench {
namespace {

constexpr size_t Page = 4096;
// Records larger than this take whole pages of their own, given back as they go.
constexpr size_t LargestPooled = 64 * 1024;

size_t WholePages(size_t bytes) { return (bytes + Page - 1) / Page * Page; }

} // namespace

void* RecordRegion::Pages::do_allocate(size_t bytes, size_t alignment) {
    bytes = std::max<size_t>(bytes, 1);
    // The pools' own small bookkeeping shares pages, never given back until the region goes.
    if (bytes < Page && alignment < Page) {
        size_t at = (small_ + alignment - 1) / alignment * alignment;
        if (small_ == 0 || at + bytes > smallEnd_) {
            at = Take(Page, Page);
            smallEnd_ = at + Page;
        }
        small_ = at + bytes;
        return base_ + at;
    }
    // Any other block starts on a page (or further, as the pools ask), so that none shares a page with another and
    // each one's pages go with it.
    return base_ + Take(WholePages(bytes), std::max(alignment, Page));
}

size_t RecordRegion::Pages::Take(size_t size, size_t alignment) {
    const uintptr_t next = reinterpret_cast<uintptr_t>(base_) + used_;
    const size_t start = (next + alignment - 1) / alignment * alignment - reinterpret_cast<uintptr_t>(base_);
    if (start > room_ || size > room_ - start) throw std::bad_alloc();
    used_ = start + size;
    return start;
}

void RecordRegion::Pages::do_deallocate(void* at, size_t bytes, size_t alignment) {
    bytes = std::max<size_t>(bytes, 1);
    if (bytes < Page && alignment < Page) return;
    // The pages go back to the system; their addresses are not handed out again (the room is far larger than the
    // records ever are).
    madvise(at, WholePages(bytes), MADV_REMOVE);
}

RecordRegion::RecordRegion(size_t room) {
    // A file in memory of its own, mapped shared: the kernel never joins its mapping with the allocator's, so the
    // map of the process's memory shows it by name.
    const int file = memfd_create(std::string(Name).c_str(), MFD_CLOEXEC);
    if (file >= 0 && ftruncate(file, off_t(room)) == 0) {
        void* mapped = mmap(nullptr, room, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
        if (mapped != MAP_FAILED) {
            base_ = static_cast<std::byte*>(mapped);
            room_ = room;
        }
    }
    if (file >= 0) close(file);
    if (!Mapped()) return;
    pages_.emplace(base_, room_);
    pools_.emplace(std::pmr::pool_options{.max_blocks_per_chunk = 0, .largest_required_pool_block = LargestPooled},
                   &*pages_);
}

RecordRegion::~RecordRegion() {
    pools_.reset();
    pages_.reset();
    if (base_) munmap(base_, room_);
}

void* RecordRegion::do_allocate(size_t bytes, size_t alignment) {
    std::lock_guard lock(mutex_);
    void* at =
        pools_ ? pools_->allocate(bytes, alignment) : std::pmr::new_delete_resource()->allocate(bytes, alignment);
    inUse_ += bytes;
    return at;
}

void RecordRegion::do_deallocate(void* at, size_t bytes, size_t alignment) {
    std::lock_guard lock(mutex_);
    if (pools_)
        pools_->deallocate(at, bytes, alignment);
    else
        std::pmr::new_delete_resource()->deallocate(at, bytes, alignment);
    inUse_ -= bytes;
}

size_t RecordRegion::ResidentBytes() const {
    std::lock_guard lock(mutex_);
    if (!pages_) return 0;
    // Read a stretch at a time, so that the reading takes nothing of the heap either.
    unsigned char pages[1024];
    size_t bytes = 0;
    for (size_t at = 0; at < pages_->Used(); at += sizeof pages * Page) {
        const size_t length = std::min(pages_->Used() - at, sizeof pages * Page);
        if (mincore(base_ + at, length, pages) != 0) return 0;
        for (size_t page = 0; page < length / Page; ++page)
            if (pages[page] & 1) bytes += Page;
    }
    return bytes;
}

size_t RecordRegion::InUseBytes() const {
    std::lock_guard lock(mutex_);
    return inUse_;
}

RecordRegion& Records() {
    // Never unmapped: records that live to the program's end (the bench's statics) give their bytes back to it then.
    static RecordRegion* const region = new RecordRegion;
    return *region;
}

} // namespace bench
