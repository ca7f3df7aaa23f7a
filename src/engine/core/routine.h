// Routines: C++20 coroutines stepped by the frame loop. They nest, return values, and wait for frames, game or
// real seconds, conditions, or anything that reports Done(). A routine ends with its host's deactivation.
//
//   Routine Toast::ShowFor(float seconds) {
//       co_await tween::Fade(group, 1, FadeSeconds).RealTime();
//       co_await RealSeconds(seconds);
//       Hide();
//   }
//
// Parameters are taken by value (a reference parameter may dangle once the caller returns), and a lambda with
// captures is never itself a coroutine (its captures die with the lambda object): write a member or free function.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Clock;

// What a suspended routine waits for.
struct Wait {
    enum class Kind { Frame, GameTime, RealTime, Condition };
    Kind What = Kind::Frame;
    uint64_t Frame = 0;
    double Until = 0;
    double Seconds = 0;
    std::function<bool()> Condition;
};

// Awaitable waits. Their clocks start when they are awaited.
struct NextFrame {};
struct GameSeconds {
    double Seconds;
    explicit GameSeconds(double seconds) : Seconds(seconds) {}
};
struct RealSeconds {
    double Seconds;
    explicit RealSeconds(double seconds) : Seconds(seconds) {}
};
struct Until {
    std::function<bool()> Condition;
    explicit Until(std::function<bool()> condition) : Condition(std::move(condition)) {}
};
// Anything with `bool Done() const` can be awaited: it is polled once a frame.
template <class T>
concept Pollable = requires(const T& t) {
    { t.Done() } -> std::convertible_to<bool>;
};

template <class T = void>
class Task;
using Routine = Task<void>;

namespace detail {

struct RoutineRun;

struct PromiseBase {
    RoutineRun* Run = nullptr;
    std::exception_ptr Error;
};

// The running chain of nested routines (outermost first) and what the innermost waits for.
struct RoutineRun {
    std::vector<std::pair<std::coroutine_handle<>, PromiseBase*>> Stack;
    std::coroutine_handle<> Root; // owned: destroying it destroys the whole chain through the awaited tasks
    std::optional<Wait> Waiting;
    std::weak_ptr<Object::Life> Host;
    bool HasHost = false;
    std::string HostName;
    bool Running = false;
    bool StopRequested = false;
    bool Finished = false;
    bool Draining = false;

    ~RoutineRun();
    bool HostGone() const;
    // Resumes the chain until it waits or ends. Returns false once finished.
    bool Step(const Clock& clock);
    void Stop();
    void DestroyFrames();
};

void SuspendOn(Wait wait);
Wait MakeWait(NextFrame);
Wait MakeWait(GameSeconds);
Wait MakeWait(RealSeconds);
Wait MakeWait(Until);

struct WaitAwaiter {
    Wait Value;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) { SuspendOn(std::move(Value)); }
    void await_resume() const noexcept {}
};

template <class T>
struct ChildAwaiter {
    Task<T>& Child;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>);
    T await_resume();
};

template <class Self>
struct PromiseCommon : PromiseBase {
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void unhandled_exception() { Error = std::current_exception(); }

    template <class U>
    ChildAwaiter<U> await_transform(Task<U>&& child) {
        return ChildAwaiter<U>{child};
    }
    template <class U>
    ChildAwaiter<U> await_transform(Task<U>& child) {
        return ChildAwaiter<U>{child};
    }
    WaitAwaiter await_transform(NextFrame w) { return {MakeWait(w)}; }
    WaitAwaiter await_transform(GameSeconds w) { return {MakeWait(w)}; }
    WaitAwaiter await_transform(RealSeconds w) { return {MakeWait(w)}; }
    WaitAwaiter await_transform(Until w) { return {MakeWait(std::move(w))}; }
    template <Pollable P>
    WaitAwaiter await_transform(P&& pollable) {
        // The awaited object lives in the coroutine frame until the await ends, so a pointer to it stays valid.
        auto* target = &pollable;
        return {MakeWait(engine::Until([target] { return static_cast<bool>(target->Done()); }))};
    }
};

} // namespace detail

namespace detail {
// Owns a coroutine frame: moving hands it on, destruction destroys it (and every routine it awaits).
template <class Promise>
class OwnedFrame {
public:
    OwnedFrame() = default;
    explicit OwnedFrame(std::coroutine_handle<Promise> handle) : handle_(handle) {}
    OwnedFrame(OwnedFrame&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    OwnedFrame& operator=(OwnedFrame&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~OwnedFrame() {
        if (handle_) handle_.destroy();
    }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }
    std::coroutine_handle<Promise> Handle() const { return handle_; }
    std::coroutine_handle<Promise> Release() { return std::exchange(handle_, {}); }

protected:
    void RethrowError() const {
        if (handle_ && handle_.promise().Error) std::rethrow_exception(handle_.promise().Error);
    }

    std::coroutine_handle<Promise> handle_;
};

template <class T>
struct ValuePromise : PromiseCommon<ValuePromise<T>> {
    std::optional<T> Value;
    Task<T> get_return_object();
    template <class U>
    void return_value(U&& value) {
        Value.emplace(std::forward<U>(value));
    }
};

struct VoidPromise : PromiseCommon<VoidPromise> {
    Task<void> get_return_object();
    void return_void() {}
};
} // namespace detail

template <class T>
class Task : public detail::OwnedFrame<detail::ValuePromise<T>> {
public:
    using promise_type = detail::ValuePromise<T>;
    using detail::OwnedFrame<promise_type>::OwnedFrame;

    // The result once done; rethrows what the routine threw.
    T Result() {
        this->RethrowError();
        return std::move(*this->handle_.promise().Value);
    }
};

template <>
class Task<void> : public detail::OwnedFrame<detail::VoidPromise> {
public:
    using promise_type = detail::VoidPromise;
    using detail::OwnedFrame<promise_type>::OwnedFrame;

    void Result() { RethrowError(); }
};

namespace detail {
template <class T>
Task<T> ValuePromise<T>::get_return_object() {
    return Task<T>(std::coroutine_handle<ValuePromise<T>>::from_promise(*this));
}
inline Task<void> VoidPromise::get_return_object() {
    return Task<void>(std::coroutine_handle<VoidPromise>::from_promise(*this));
}
} // namespace detail

namespace detail {

void PushChild(std::coroutine_handle<> child, PromiseBase* promise);

template <class T>
void ChildAwaiter<T>::await_suspend(std::coroutine_handle<>) {
    PushChild(Child.Handle(), &Child.Handle().promise());
}

template <class T>
T ChildAwaiter<T>::await_resume() {
    return Child.Result();
}

} // namespace detail

// A started routine, as seen from outside: it can be stopped and asked whether it has ended. Awaitable.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineRun> run) : run_(std::move(run)) {}
    bool Done() const;
    void Stop();

private:
    std::weak_ptr<detail::RoutineRun> run_;
};

// Steps every started routine once a frame. The world owns one; routines started without a host live here too.
class RoutineScheduler {
public:
    // Starts a routine: its first step runs inside this call. `host` (may be null) ends it when destroyed.
    RoutineHandle Start(Routine routine, const Object* host);
    // Resumes every routine whose wait is over.
    void Step(const Clock& clock);
    // Stops every routine hosted by the object; their destructors run now (or, for a running one, at its next wait).
    void StopAll(const Object& host);
    void StopEverything();
    size_t Count() const;

private:
    std::vector<std::shared_ptr<detail::RoutineRun>> runs_;
};

// Runs a routine to its end at once, treating every wait as over. Returns its result (rethrows its error).
// A routine that is still not done after a million steps is stopped and reported.
void RunToEnd(Routine& routine);
template <class T>
T RunToEnd(Task<T>& task);

namespace detail {
void DrainTask(std::coroutine_handle<> handle, PromiseBase* promise);
}

template <class T>
T RunToEnd(Task<T>& task) {
    detail::DrainTask(task.Handle(), &task.Handle().promise());
    return task.Result();
}

} // namespace engine
