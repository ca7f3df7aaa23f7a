// The benches' CPU-time budgets, read as a busy machine allows: a bench over its limit is measured again, up to three
// times, and its best reading is judged, so that other work on the machine can slow one reading but cannot fail the
// bench; a change that really is slower stays over the limit at every reading. Each reading prints as it is made.
#pragma once

#include <fmt/format.h>

#include <string_view>

namespace bench {

constexpr int BudgetRereads = 3;

// `measure` runs one bench once, prints its figures and says whether they held their limits; true as soon as one
// reading does.
template <class Measure>
bool HeldAtBestReading(std::string_view bench, Measure&& measure, int rereads = BudgetRereads) {
    if (measure()) return true;
    for (int again = 1; again <= rereads; ++again) {
        fmt::print("  {}: over its limit, measured again ({} of {})\n", bench, again, rereads);
        if (measure()) return true;
    }
    fmt::print("  {}: over its limit at all {} readings: FAILED\n", bench, rereads + 1);
    return false;
}

} // namespace bench
