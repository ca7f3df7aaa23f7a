/*
 * Builds each UUID from two 64-bit halves, overwrites the version and variant bits and prints the
 * rest as drawn. Seed swaps the source of the halves for a repeatable stream shared by all threads
 * behind one lock.
 */
#include "platform/uuid.h"

#include <fmt/format.h>

#include <mutex>
#include <optional>
#include <random>

namespace platform {
namespace {

std::mutex& SeededLock() {
    static std::mutex lock;
    return lock;
}

std::optional<std::mt19937_64>& Seeded() {
    static std::optional<std::mt19937_64> seeded;
    return seeded;
}

// Two 64-bit halves: from the seeded stream when a test set one, else from the system, one device per thread.
std::pair<uint64_t, uint64_t> Bits() {
    {
        // Held across both draws, so that two threads never interleave halves of the seeded
        // stream; the per-thread device below needs no lock.
        std::lock_guard guard(SeededLock());
        if (auto& seeded = Seeded()) {
            const uint64_t high = (*seeded)();
            const uint64_t low = (*seeded)();
            return {high, low};
        }
    }
    thread_local std::random_device device;
    const auto draw64 = [] {
        const uint64_t high = device();
        const uint64_t low = device();
        return (high << 32) | (low & 0xFFFFFFFFull);
    };
    const uint64_t high = draw64();
    const uint64_t low = draw64();
    return {high, low};
}

} // namespace

std::string Uuid::Random() {
    auto [high, low] = Bits();
    high = (high & ~0xF000ull) | 0x4000ull;               // version 4
    // The top two bits become 10, so the fourth group starts with 8, 9, a or b: 0x1234 turns into
    // 0x9234.
    low = (low & ~(0xC000ull << 48)) | (0x8000ull << 48); // the RFC variant
    return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", high >> 32, (high >> 16) & 0xFFFF, high & 0xFFFF,
                       low >> 48, low & 0xFFFFFFFFFFFFull);
}

void Uuid::Seed(uint64_t seed) {
    std::lock_guard guard(SeededLock());
    Seeded().emplace(seed);
}

} // namespace platform
