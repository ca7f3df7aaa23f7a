/*
 * Adds up idle time against a cap that changes as premium windows open and close.
 * ComputeAccumulatedSeconds cuts the span at the window edges inside it, so that one cap holds
 * throughout each piece, and asks CapAt for it at the piece's start.
 */
#include "progression/afk/premium_card_afk_calculator.h"

#include <algorithm>

namespace marlow {

// A window includes its start but not its end. Overlapping windows give the highest cap, not a
// sum.
double PremiumCardAfkCalculator::CapAt(AfkUtcTime timeUtc, double baseCapSeconds,
                                       std::span<const AfkCapWindow> windows) {
    double cap = baseCapSeconds;
    for (const AfkCapWindow& window : windows)
        if (window.StartUtc <= timeUtc && timeUtc < window.EndUtc) cap = std::max(cap, window.CapSeconds);
    return cap;
}

double PremiumCardAfkCalculator::ComputeAccumulatedSeconds(AfkUtcTime fromUtc, AfkUtcTime nowUtc, double baseCapSeconds,
                                                           double bonusSeconds, std::span<const AfkCapWindow> windows) {
    if (nowUtc <= fromUtc) return 0;
    Boundaries.clear();
    Boundaries.push_back(fromUtc);
    Boundaries.push_back(nowUtc);
    for (const AfkCapWindow& window : windows)
        for (AfkUtcTime edge : {window.StartUtc, window.EndUtc})
            if (fromUtc < edge && edge < nowUtc) Boundaries.push_back(edge);
    std::sort(Boundaries.begin(), Boundaries.end());

    // With a base cap of 100 and a window of cap 200 from 50 to 150, a span from 0 to 300 reaches
    // 50, then 150, and stays there.
    double accumulated = 0;
    for (size_t i = 0; i + 1 < Boundaries.size(); ++i) {
        const AfkUtcTime a = Boundaries[i];
        const AfkUtcTime b = Boundaries[i + 1];
        if (b <= a) continue;
        const double cap = CapAt(a, baseCapSeconds, windows) + bonusSeconds;
        // A cap that falls when a window ends never takes time away.
        if (accumulated < cap) accumulated = std::min(cap, accumulated + std::chrono::duration<double>(b - a).count());
    }
    return std::max(0.0, accumulated);
}

} // namespace marlow
