// An event whose listeners any thread may add and remove while the main thread raises it: every change and every
// raise holds one lock, so a raise sees the listeners as they were before a change or after it, never half of one.
// A listener may add or remove listeners of the same event while it is being raised.
#pragma once

#include <mutex>
#include <utility>

#include "engine/core/event.h"

namespace engine {

template <class... Args>
class LockedEvent {
public:
    template <class... A>
    decltype(auto) Add(A&&... listener) {
        std::lock_guard lock(lock_);
        return event_.Add(std::forward<A>(listener)...);
    }
    template <class... A>
    void Remove(A&&... listener) {
        std::lock_guard lock(lock_);
        event_.Remove(std::forward<A>(listener)...);
    }
    void RemoveAll(const Object& owner) {
        std::lock_guard lock(lock_);
        event_.RemoveAll(owner);
    }
    void Clear() {
        std::lock_guard lock(lock_);
        event_.Clear();
    }
    size_t Count() const {
        std::lock_guard lock(lock_);
        return event_.Count();
    }
    bool Empty() const { return Count() == 0; }

    void Raise(Args... args) {
        std::lock_guard lock(lock_);
        event_.Raise(args...);
    }
    void operator()(Args... args) { Raise(args...); }

private:
    mutable std::recursive_mutex lock_;
    Event<Args...> event_;
};

} // namespace engine
