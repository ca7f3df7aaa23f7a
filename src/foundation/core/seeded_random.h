// The seeded source of layout generation and room content. Its draws follow Knuth's subtractive generator exactly,
// because a seed must always give the same building.
#pragma once

#include <array>
#include <cstdint>

namespace marlow {

class SeededRandom {
public:
    explicit SeededRandom(int32_t seed);

    // In [0, 1).
    double NextDouble();
    // In [0, max); std::invalid_argument when max < 0.
    int32_t Next(int32_t max);
    // In [min, max); min when they are equal; std::invalid_argument when min > max. A range wider than 2^31 - 1
    // takes two draws, every other call one.
    int32_t Next(int32_t min, int32_t max);

private:
    int32_t Draw();

    std::array<int32_t, 56> state_{}; // entries 1 to 55 take part
    int inext_ = 0;
    int inextp_ = 21;
};

} // namespace marlow
