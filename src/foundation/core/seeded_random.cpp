/*
 * Turns a seed into a table of 55 integers, then produces numbers by subtracting one entry from
 * another and storing the result back. Every public call ends in Draw and so advances the same
 * state. Adding, dropping or reordering a single call therefore shifts the later results for that
 * seed.
 */
#include "foundation/core/seeded_random.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace marlow {

namespace {

constexpr int32_t Big = 2147483647;
constexpr int32_t SeedBase = 161803398;

// The generator's arithmetic wraps around in 32 bits (large seeds make the first state entry negative).
int32_t Minus(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
int32_t Plus(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }

} // namespace

SeededRandom::SeededRandom(int32_t seed) {
    // The absolute value of INT32_MIN does not fit in 32 bits, so Big takes its place. Seeds 5 and
    // -5 give the same sequence.
    const int32_t subtraction = seed == INT32_MIN ? Big : std::abs(seed);
    int32_t mj = Minus(SeedBase, subtraction);
    state_[55] = mj;
    int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
        // 21 and 55 share no factor, so the loop fills entries 1 to 54 once each, in scattered
        // order: 21, 42, 8 and so on.
        const int ii = (21 * i) % 55;
        state_[ii] = mk;
        mk = Minus(mj, mk);
        if (mk < 0) mk = Plus(mk, Big);
        mj = state_[ii];
    }
    for (int pass = 0; pass < 4; ++pass) {
        for (int i = 1; i < 56; ++i) {
            state_[i] = Minus(state_[i], state_[1 + (i + 30) % 55]);
            if (state_[i] < 0) state_[i] = Plus(state_[i], Big);
        }
    }
    inext_ = 0;
    inextp_ = 21;
}

int32_t SeededRandom::Draw() {
    if (++inext_ >= 56) inext_ = 1;
    if (++inextp_ >= 56) inextp_ = 1;
    int32_t r = Minus(state_[inext_], state_[inextp_]);
    // A draw equal to Big would make NextDouble return 1, and Next(max) return max itself.
    if (r == Big) --r;
    if (r < 0) r = Plus(r, Big);
    state_[inext_] = r;
    return r;
}

double SeededRandom::NextDouble() { return Draw() * (1.0 / Big); }

int32_t SeededRandom::Next(int32_t max) {
    if (max < 0) throw std::invalid_argument("SeededRandom.Next: max must not be negative, got " + std::to_string(max));
    return static_cast<int32_t>(NextDouble() * max);
}

int32_t SeededRandom::Next(int32_t min, int32_t max) {
    if (min > max)
        throw std::invalid_argument("SeededRandom.Next: min " + std::to_string(min) + " is above max " +
                                    std::to_string(max));
    const int64_t range = static_cast<int64_t>(max) - min;
    if (range <= Big) return static_cast<int32_t>(NextDouble() * static_cast<double>(range)) + min;
    // The second draw only picks the sign, so a spans -2147483646 to 2147483646. The shift and
    // division below map that to 0 up to just under 1.
    int32_t a = Draw();
    if (Draw() % 2 == 0) a = -a;
    const double unit = (a + 2147483646.0) / 4294967293.0;
    return static_cast<int32_t>(static_cast<int64_t>(unit * static_cast<double>(range)) + min);
}

} // namespace marlow
