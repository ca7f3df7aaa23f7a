/*
 * Advances game time and real time once a frame, and gives the UTC calendar either as system time
 * plus a stored offset or as a virtual value that frames and jumps move.
 */
#include "engine/core/clock.h"

#include <algorithm>

namespace engine {

void Clock::SetTimeScale(float scale) { timeScale_ = std::clamp(scale, 0.0f, MaxTimeScale); }

Clock::UtcTime Clock::UtcNow() const {
    if (virtual_) return virtualUtc_;
    return std::chrono::system_clock::now() + utcOffset_;
}

void Clock::SetUtcNow(UtcTime now) {
    if (virtual_)
        virtualUtc_ = now;
    else
        utcOffset_ = now - std::chrono::system_clock::now();
}

void Clock::JumpUtc(std::chrono::seconds by) {
    if (virtual_)
        virtualUtc_ += by;
    else
        utcOffset_ += by;
}

void Clock::UseVirtualUtc(UtcTime start) {
    virtual_ = true;
    virtualUtc_ = start;
}

void Clock::BeginFrame(double realSeconds) {
    double capped = std::clamp(realSeconds, 0.0, static_cast<double>(maxDeltaTime_));
    unscaledDeltaTime_ = static_cast<float>(capped);
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    realTime_ += capped;
    time_ += deltaTime_;
    // The virtual calendar takes the uncapped seconds: a frame of 10 seconds moves it by 10, while
    // realTime_ moves by at most maxDeltaTime_.
    if (virtual_)
        virtualUtc_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::duration<double>(std::max(realSeconds, 0.0)));
    ++frameCount_;
}

} // namespace engine
