// Memory of the bench's own for what it records while the game plays (the picture reads by reason, the later runs'
// frame times, the trend samples): a mapping of its own, apart from the allocator's heap, so that those records
// count neither in the game's memory nor in its heap, and are not laid between the game's own chunks as they grow.
// Its resident bytes are read apart and printed on a line of their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace bench {

class RecordRegion final : public std::pmr::memory_resource {
public:
    // The name its mapping shows under in the process's map of its memory ("/memfd:<name> (deleted)").
    static constexpr std::string_view Name = "bench records";
    // Address room kept for it; its pages are taken only as records need them.
    static constexpr size_t DefaultRoom = size_t(1) << 30;

    explicit RecordRegion(size_t room = DefaultRoom);
    ~RecordRegion() override;
    RecordRegion(const RecordRegion&) = delete;
    RecordRegion& operator=(const RecordRegion&) = delete;

    // Whether it has a mapping of its own; without one (the system refused it) records go to the heap as before.
    bool Mapped() const { return base_ != nullptr; }
    // The bytes of its mapping that take memory now.
    size_t ResidentBytes() const;
    // The bytes records hold in it now.
    size_t InUseBytes() const;

private:
    // The pages behind the pools: handed out one after another, a block's whole pages given back to the system as
    // it goes. Blocks larger than a pool's are asked here directly.
    class Pages final : public std::pmr::memory_resource {
    public:
        Pages(std::byte* base, size_t room) : base_(base), room_(room) {}
        // The bytes handed out so far, from the start of the mapping.
        size_t Used() const { return used_; }

    private:
        void* do_allocate(size_t bytes, size_t alignment) override;
        void do_deallocate(void* at, size_t bytes, size_t alignment) override;
        bool do_is_equal(const memory_resource& other) const noexcept override { return this == &other; }
        // The offset of `size` bytes of room aligned so, taken after those handed out.
        size_t Take(size_t size, size_t alignment);

        std::byte* base_;
        size_t room_;
        size_t used_ = 0;
        size_t small_ = 0, smallEnd_ = 0; // the page that small blocks share
    };

    void* do_allocate(size_t bytes, size_t alignment) override;
    void do_deallocate(void* at, size_t bytes, size_t alignment) override;
    bool do_is_equal(const memory_resource& other) const noexcept override { return this == &other; }

    std::byte* base_ = nullptr;
    size_t room_ = 0;
    std::optional<Pages> pages_;
    std::optional<std::pmr::unsynchronized_pool_resource> pools_;
    mutable std::mutex mutex_;
    size_t inUse_ = 0;
};

// The bench's one region, mapped on first use.
RecordRegion& Records();

// A text the bench keeps while the game plays.
using RecordText = std::pmr::string;

} // namespace bench
