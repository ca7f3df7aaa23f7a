// Idle time piled up between two UTC moments under a cap that changes along the way: the base cap, raised inside
// the windows where a premium card with a longer idle limit was active, plus a talent bonus. The cap applies piece
// by piece, so a span partly covered by a card reaches the card's cap only for the part it covered.
#pragma once

#include <chrono>
#include <span>
#include <vector>

namespace marlow {

using AfkUtcTime = std::chrono::system_clock::time_point;

// Within [StartUtc, EndUtc) the cap is at least CapSeconds.
struct AfkCapWindow {
    AfkUtcTime StartUtc{};
    AfkUtcTime EndUtc{};
    double CapSeconds = 0;
};

class PremiumCardAfkCalculator {
public:
    // Seconds piled up from `fromUtc` to `nowUtc`; 0 when now is not after from (a clock set back).
    static double ComputeAccumulatedSeconds(AfkUtcTime fromUtc, AfkUtcTime nowUtc, double baseCapSeconds,
                                            double bonusSeconds, std::span<const AfkCapWindow> windows);
    // The larger of the base cap and the cap of every window holding the moment (end exclusive).
    static double CapAt(AfkUtcTime timeUtc, double baseCapSeconds, std::span<const AfkCapWindow> windows);

private:
    // Reused between calls: the idle popup asks every second. Main thread only, never re-entered.
    inline static std::vector<AfkUtcTime> Boundaries = std::vector<AfkUtcTime>(8);
};

} // namespace marlow
