// A first-in-first-out queue of deferred work. Flush runs everything, also what the work queues while it runs.
#pragma once

#include <deque>
#include <functional>

namespace KestrelSDK::Ads::Core {

class KSAdsQueue {
public:
    // A null action is ignored.
    void Enqueue(std::function<void()> action) {
        if (action) _queue.push_back(std::move(action));
    }
    void Flush() {
        while (!_queue.empty()) {
            auto action = std::move(_queue.front());
            _queue.pop_front();
            action();
        }
    }
    size_t Count() const { return _queue.size(); }

private:
    std::deque<std::function<void()>> _queue;
};

} // namespace KestrelSDK::Ads::Core
