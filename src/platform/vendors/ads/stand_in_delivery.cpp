/*
 * Holds timed callbacks and runs them from the main queue. Deliver stamps a callback with its due
 * time and the current frame and posts a pump; Pump runs what is due and posts itself again while
 * anything waits. PumpPosted keeps a second pump from being queued beside the first. A posted pump
 * holds the state weakly, so it does nothing once the owner is gone. PlayWithoutScreen acts out a
 * viewer through the same queue.
 */
#include "platform/vendors/ads/stand_in_delivery.h"

#include "engine/core/clock.h"
#include "engine/core/main_queue.h"
#include "platform/vendors/ads/stand_in_ad_network.h"

namespace platform::ads {
namespace {

// The headless viewer's early close comes this many real seconds after the ad appeared.
constexpr double EarlyCloseSeconds = 0.5;

} // namespace

struct StandInDelivery::State {
    struct Delivery {
        double Due = 0;     // real time
        uint64_t Frame = 0; // never the frame in which it was queued
        std::function<void()> Run;
    };
    bool Alive = true;
    bool PumpPosted = false;
    std::vector<Delivery> Pending;
};

StandInDelivery::StandInDelivery() : state_(std::make_shared<State>()) {}

StandInDelivery::~StandInDelivery() { Stop(); }

void StandInDelivery::Stop() {
    state_->Alive = false;
    state_->Pending.clear();
}

bool StandInDelivery::Alive() const { return state_->Alive; }

void StandInDelivery::Deliver(double seconds, std::function<void()> run) {
    if (!state_->Alive) return;
    const engine::Clock& clock = engine::Clock::Main();
    state_->Pending.push_back({clock.RealTime() + seconds, clock.FrameCount(), std::move(run)});
    if (state_->PumpPosted) return;
    state_->PumpPosted = true;
    std::weak_ptr<State> weak = state_;
    engine::MainQueue::Post([weak] { Pump(weak); });
}

void StandInDelivery::Pump(const std::weak_ptr<State>& weak) {
    auto state = weak.lock();
    if (!state) return;
    state->PumpPosted = false;
    const engine::Clock& clock = engine::Clock::Main();
    // Take what is due in queue order; a delivery that queues another leaves it for a later pump.
    std::vector<std::function<void()>> due;
    for (auto it = state->Pending.begin(); it != state->Pending.end();) {
        // Both tests must pass: a callback queued with 0 seconds in frame 10 is due at once but
        // waits for frame 11. One still waiting doesn't hold up those queued after it.
        if (it->Due <= clock.RealTime() && it->Frame < clock.FrameCount()) {
            due.push_back(std::move(it->Run));
            it = state->Pending.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& run : due) {
        // A callback may stop the delivery, and the rest of this batch, already taken out of
        // Pending, must then be dropped too.
        if (!state->Alive) return;
        run();
    }
    if (state->Alive && !state->Pending.empty() && !state->PumpPosted) {
        state->PumpPosted = true;
        engine::MainQueue::Post([weak] { Pump(weak); });
    }
}

void PlayWithoutScreen(HeadlessViewer viewer, const AdPlayback& playback, StandInDelivery& delivery) {
    switch (viewer) {
    case HeadlessViewer::WatchToEnd:
        delivery.Deliver(playback.CountdownSeconds, [playback] {
            // Finished has to come before Close, since a playback ignores a finish reported after
            // it closed.
            if (playback.Finished) playback.Finished();
            if (playback.Close) playback.Close();
        });
        break;
    case HeadlessViewer::CloseEarly:
        delivery.Deliver(EarlyCloseSeconds, [playback] {
            if (playback.Close) playback.Close();
        });
        break;
    case HeadlessViewer::Ignore:
        break;
    }
}

} // namespace platform::ads
