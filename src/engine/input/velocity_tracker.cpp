/*
 * Keeps the latest positions in a ring buffer and divides the distance between two of them by the
 * time between them.
 */
#include "engine/input/velocity_tracker.h"

namespace engine::input {

void VelocityTracker::Add(double seconds, glm::vec2 position) {
    // Equal times are kept, as several samples may share a frame.
    if (count_ > 0 && seconds < FromNewest(0).Seconds) Clear();
    samples_[size_t(next_)] = {seconds, position};
    next_ = (next_ + 1) % Capacity;
    if (count_ < Capacity) ++count_;
}

glm::vec2 VelocityTracker::Velocity() const {
    if (count_ < 2) return {0, 0};
    const Sample& newest = FromNewest(0);
    const Sample* oldest = &newest;
    for (int back = 1; back < count_; ++back) {
        const Sample& sample = FromNewest(back);
        // With samples at 0.05, 0.12 and 0.16 s, the first is 0.11 s old, so the speed spans 0.12
        // to 0.16.
        if (newest.Seconds - sample.Seconds > HorizonSeconds) {
            // Nothing earlier inside the horizon: the frame was slow, so measure from the instant before it.
            if (oldest->Seconds == newest.Seconds) oldest = &sample;
            break;
        }
        oldest = &sample;
    }
    const double span = newest.Seconds - oldest->Seconds;
    if (span <= 1e-6) return {0, 0};
    return (newest.Position - oldest->Position) / float(span);
}

} // namespace engine::input
