// The engine's own source of chance for play that needs no fixed seed (effects, idle wobble, picks that are not
// replayed). Seeded from the operating system at start; a test calls Seed to make a run repeat. Main thread only.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class Random {
public:
    static void Seed(uint64_t seed);

    // Uniform in [0, 1], both ends included.
    static float Value();
    // Uniform in [min, max], both ends included.
    static float Range(float min, float max);
    // Uniform in [min, max): max itself never comes; min when max <= min.
    static int Range(int min, int max);
    static uint32_t Bits32();
    static uint64_t Bits64();

    // A random version-4 UUID in lower case: "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx".
    static std::string Uuid();
};

} // namespace engine
