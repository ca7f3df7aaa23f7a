/*
 * Draws numbers from one process-wide generator, seeded from the system on first use. Every draw
 * advances the same state, so after Seed the same calls in the same order give the same results,
 * Uuid included.
 */
#include "engine/core/random.h"

#include <fmt/format.h>

#include <random>

namespace engine {

namespace {

// xoshiro256**: small, fast and good enough for play; its state is seeded through splitmix64.
struct Generator {
    uint64_t State[4];

    // Advances x in place, so the four calls in Seed get four different words out of one seed.
    static uint64_t SplitMix(uint64_t& x) {
        uint64_t z = (x += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    void Seed(uint64_t seed) {
        for (auto& word : State)
            word = SplitMix(seed);
    }
    uint64_t Next() {
        const uint64_t result = Rotl(State[1] * 5, 7) * 9;
        const uint64_t t = State[1] << 17;
        State[2] ^= State[0];
        State[3] ^= State[1];
        State[1] ^= State[2];
        State[0] ^= State[3];
        State[2] ^= t;
        State[3] = Rotl(State[3], 45);
        return result;
    }
};

uint64_t SystemSeed() {
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device();
}

Generator& Source() {
    static Generator generator = [] {
        Generator g;
        g.Seed(SystemSeed());
        return g;
    }();
    return generator;
}

} // namespace

void Random::Seed(uint64_t seed) { Source().Seed(seed); }

uint64_t Random::Bits64() { return Source().Next(); }
uint32_t Random::Bits32() { return static_cast<uint32_t>(Source().Next() >> 32); }

// Both ends can occur: 0 / 16777215 is 0 and 16777215 / 16777215 is 1.
float Random::Value() {
    constexpr uint32_t Steps = (1u << 24) - 1; // a float holds 24 bits exactly, so every step is representable
    return static_cast<float>(Bits32() >> 8) / static_cast<float>(Steps);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

// max is excluded: Range(3, 6) gives 3, 4 or 5. An empty range returns min without using up a
// draw.
int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened first, since max - min can overflow an int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t draw;
    // For a span of 10 the limit is 18446744073709551610, so the six largest draws are thrown away
    // and each remainder is left equally often.
    do {
        draw = Bits64();
    } while (draw >= limit);
    return static_cast<int>(min + static_cast<int64_t>(draw % span));
}

std::string Random::Uuid() {
    uint64_t high = Bits64(), low = Bits64();
    // The third group then starts with 4, and the fourth with 8, 9, a or b.
    high = (high & ~0xF000ull) | 0x4000ull;               // version 4
    low = (low & ~(0xC000ull << 48)) | (0x8000ull << 48); // the RFC variant
    return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", high >> 32, (high >> 16) & 0xFFFF, high & 0xFFFF,
                       low >> 48, low & 0xFFFFFFFFFFFFull);
}

} // namespace engine
