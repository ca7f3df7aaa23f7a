// Idle time under a cap that premium card windows raise piece by piece, and its texts.
#include <gtest/gtest.h>

#include <chrono>

#include "progression/afk/afk_manager.h"
#include "progression/afk/premium_card_afk_calculator.h"

namespace {

using namespace marlow;
using namespace std::chrono_literals;

// Checks how idle seconds add up between two times when the cap changes along the way, and how
// durations are printed. Each window carries a start, an end and a cap, and lifts the cap only
// while it runs, yet time gained under it stays after it ends. The times all count from one fixed
// midnight, so no clock is read.
const AfkUtcTime Midnight = std::chrono::sys_days{std::chrono::year{2026} / 5 / 2};
constexpr double Hour = 3600;
constexpr double Base = 8 * Hour;

double Accumulated(AfkUtcTime from, AfkUtcTime now, std::vector<AfkCapWindow> windows, double bonus = 0) {
    return PremiumCardAfkCalculator::ComputeAccumulatedSeconds(from, now, Base, bonus, windows);
}

TEST(AfkAccumulation, TheCapHoldsPieceByPieceAlongTheTimeline) {
    struct Case {
        const char* what;
        AfkUtcTime from, now;
        std::vector<AfkCapWindow> windows;
        double bonus;
        double expected;
    };
    // With the 10:00-20:00 card, time fills to 8 h by 08:00, stands still until 10:00, climbs to
    // 12 h by 14:00 and keeps that after the card ends. With the window from 11:00, it stands at 8
    // h until then and gains one hour by 12:00, which makes 9 h.
    const Case cases[] = {
        {"half an hour", Midnight, Midnight + 30min, {}, 0, 0.5 * Hour},
        {"ten hours stop at the base cap", Midnight, Midnight + 10h, {}, 0, Base},
        {"the talent bonus adds to the cap", Midnight, Midnight + 10h, {}, Hour, 9 * Hour},
        {"a card covering 10:00-20:00 lifts the cap there only",
         Midnight,
         Midnight + 23h,
         {{Midnight + 10h, Midnight + 20h, 12 * Hour}},
         0,
         12 * Hour},
        {"a window reaching past both ends lifts the whole span",
         Midnight + 2h,
         Midnight + 16h,
         {{Midnight, Midnight + 24h, 12 * Hour}},
         0,
         12 * Hour},
        {"overlapping windows take the larger cap",
         Midnight,
         Midnight + 30h,
         {{Midnight, Midnight + 30h, 12 * Hour}, {Midnight, Midnight + 30h, 24 * Hour}},
         0,
         24 * Hour},
        {"a window over only the last hour adds that hour",
         Midnight,
         Midnight + 12h,
         {{Midnight + 11h, Midnight + 13h, 12 * Hour}},
         0,
         9 * Hour},
        {"a clock set back gives nothing", Midnight + 5h, Midnight + 1h, {}, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Accumulated(c.from, c.now, c.windows, c.bonus), c.expected) << c.what;

    // Windows are half open, so the cap falls back to the base at the very second the window ends.
    const std::vector<AfkCapWindow> window{{Midnight + 1h, Midnight + 2h, 12 * Hour}};
    EXPECT_DOUBLE_EQ(PremiumCardAfkCalculator::CapAt(Midnight + 1h, Base, window), 12 * Hour) << "start included";
    EXPECT_DOUBLE_EQ(PremiumCardAfkCalculator::CapAt(Midnight + 2h, Base, window), Base) << "end excluded";
}

TEST(AfkAccumulation, DurationTexts) {
    // Parts that are zero are left out, and a space separates the parts only from one hour up:
    // 3601 gives "1h 1s" but 61 gives "1m1s". Negative input reads as zero.
    const std::pair<float, const char*> longForms[] = {{3600, "1h"},       {3660, "1h 1m"}, {3601, "1h 1s"},
                                                       {3725, "1h 2m 5s"}, {61, "1m1s"},    {60, "1m"},
                                                       {59, "59s"},        {0, "0s"},       {-5, "0s"}};
    for (const auto& [seconds, text] : longForms)
        EXPECT_EQ(AfkManager::FormatDurationLong(seconds), text) << seconds;
    EXPECT_EQ(AfkManager::FormatDurationClock(3725), "01:02:05s");
    EXPECT_EQ(AfkManager::FormatDurationClock(30 * 3600), "30:00:00s") << "hours are not limited to a day";
}

} // namespace
