// The one clock of the game: scaled game time, real time and the UTC calendar, all of which a test can drive.
#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

class Clock {
public:
    using UtcTime = std::chrono::system_clock::time_point;

    static constexpr float MaxTimeScale = 2.5f;

    // The clock of the running world (a process-wide one when no world exists).
    static Clock& Main();

    // Game time: seconds of this frame, scaled and capped; and since start.
    float DeltaTime() const { return deltaTime_; }
    double Time() const { return time_; }
    // Real time: seconds of this frame, unscaled (but capped); and since start.
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    double RealTime() const { return realTime_; }
    uint64_t FrameCount() const { return frameCount_; }

    float TimeScale() const { return timeScale_; }
    // Clamped to [0, 2.5].
    void SetTimeScale(float scale);

    // A long stall (a breakpoint, a slow load) counts as at most this much time. Seconds.
    float MaxDeltaTime() const { return maxDeltaTime_; }
    void SetMaxDeltaTime(float seconds) { maxDeltaTime_ = seconds; }

    // The UTC calendar. System time by default; a virtual clock advances only with frames and jumps.
    UtcTime UtcNow() const;
    void SetUtcNow(UtcTime now);
    // Moves the calendar (and only the calendar) forward, as when the player comes back hours later.
    void JumpUtc(std::chrono::seconds by);
    // The calendar follows the frames instead of the system clock (tests and the playtest tool).
    void UseVirtualUtc(UtcTime start);
    bool IsVirtual() const { return virtual_; }

    // Called once a frame by the frame loop with the real seconds that passed.
    void BeginFrame(double realSeconds);

private:
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    double time_ = 0;
    double realTime_ = 0;
    uint64_t frameCount_ = 0;
    float timeScale_ = 1;
    float maxDeltaTime_ = 1.0f / 3.0f;
    bool virtual_ = false;
    UtcTime virtualUtc_{};
    std::chrono::system_clock::duration utcOffset_{};
};

} // namespace engine
