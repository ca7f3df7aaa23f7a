// How fast a finger is moving: a short history of its positions and times, read back as a speed. Every fling in
// the game (a list that glides on, a carousel that swings further) takes its speed from here, so that a flick
// counts the same however the device groups its samples: lifted in the frame of its last move or one frame
// later, one move a frame or several.
#pragma once

#include <glm/glm.hpp>

#include <array>

namespace engine::input {

class VelocityTracker {
public:
    // The speed is measured over this much of the latest history, or back to the last earlier instant when
    // everything in it came at one instant (a slow frame).
    static constexpr double HorizonSeconds = 0.1;
    static constexpr int Capacity = 32;

    void Clear() { count_ = 0; }
    // A position at a time in seconds; times never run backwards (a history that would is started anew). A finger
    // that stays where it is must be added as it stays (the event system adds it once a frame), so that resting
    // before a lift reads as no speed.
    void Add(double seconds, glm::vec2 position);
    // Units (of the positions) a second, from the oldest sample of the horizon to the newest; zero when the whole
    // history shares one instant.
    glm::vec2 Velocity() const;
    int Count() const { return count_; }

private:
    struct Sample {
        double Seconds = 0;
        glm::vec2 Position{0};
    };
    const Sample& FromNewest(int back) const { return samples_[size_t((next_ - 1 - back + 2 * Capacity) % Capacity)]; }

    std::array<Sample, Capacity> samples_{};
    int next_ = 0;
    int count_ = 0;
};

} // namespace engine::input
