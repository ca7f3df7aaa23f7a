// What the benches share: the CPU clock they measure with and the size of the largest building they generate.
#pragma once

#include <time.h>

namespace bench {

// At least as large as any building a level asks for, with the game configuration's exits and room spans.
// TODO(campaign): take the size and shape of the largest shipped level from the campaign document.
inline constexpr int LargestWidth = 10;
inline constexpr int LargestHeight = 12;

// Milliseconds of CPU this thread has used: the budgets are CPU time, so a busy machine does not fail a bench.
inline double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) * 1e-6;
}

} // namespace bench
