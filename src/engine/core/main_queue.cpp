/*
 * Collects callbacks under a mutex and runs them, in the order posted, on the thread that calls
 * Drain.
 */
#include "engine/core/main_queue.h"

#include <exception>
#include <mutex>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {
std::mutex mutex;
std::vector<std::function<void()>> queue;
} // namespace

void MainQueue::Post(std::function<void()> callback) {
    std::lock_guard lock(mutex);
    queue.push_back(std::move(callback));
}

void MainQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex);
        // Taking the whole batch lets the callbacks run without the lock, so one may call Post
        // without blocking on itself.
        batch.swap(queue);
    }
    for (auto& callback : batch) {
        try {
            callback();
        } catch (const std::exception& error) { Log::Error("[MainQueue] callback failed: {}", error.what()); }
    }
}

size_t MainQueue::Pending() {
    std::lock_guard lock(mutex);
    return queue.size();
}

} // namespace engine
