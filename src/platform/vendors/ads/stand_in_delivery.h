// How the offline stand-ins answer: never inside a call, always on a later frame, at least a given number of real
// seconds later, in the order the answers were queued. Answers still on their way when the stand-in goes are
// dropped with it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform::ads {

struct AdPlayback;
enum class HeadlessViewer : uint8_t;

class StandInDelivery {
public:
    StandInDelivery();
    ~StandInDelivery();
    StandInDelivery(const StandInDelivery&) = delete;
    StandInDelivery& operator=(const StandInDelivery&) = delete;

    // Runs `run` on a later frame, at least `seconds` of real time from now.
    void Deliver(double seconds, std::function<void()> run);
    // Drops every answer on its way, now and later.
    void Stop();
    bool Alive() const;

private:
    struct State;
    static void Pump(const std::weak_ptr<State>& weak);
    std::shared_ptr<State> state_;
};

// What a headless run does with a placeholder that no screen draws: it plays it as the viewer says.
void PlayWithoutScreen(HeadlessViewer viewer, const AdPlayback& playback, StandInDelivery& delivery);

} // namespace platform::ads
