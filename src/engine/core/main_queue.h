// Work handed to the main thread from any thread; the frame loop drains it once per frame.
#pragma once

#include <functional>

namespace engine {

class MainQueue {
public:
    // Safe from any thread. The callback runs on the main thread at the start of the next frame.
    static void Post(std::function<void()> callback);
    // Runs everything posted so far (callbacks posted while draining wait for the next call). Main thread only.
    static void Drain();
    static size_t Pending();
};

} // namespace engine
