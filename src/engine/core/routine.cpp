/*
 * Runs chains of nested coroutines, each started one having a run that keeps a stack of frames and
 * resumes the innermost. An await resumes nothing itself: through the thread's current run it
 * records a wait or pushes a child, and the loop in RoutineRun::Step then decides what comes next.
 * The scheduler steps its unfinished runs and drops the finished ones, while RunToEnd drives the
 * same loop on a temporary run that skips waits.
 */
#include "engine/core/routine.h"

#include "engine/core/clock.h"
#include "engine/core/log.h"

namespace engine {
namespace detail {
namespace {

thread_local RoutineRun* current = nullptr;

constexpr int MaxDrainSteps = 1'000'000;

bool WaitOver(const Wait& wait, const Clock& clock) {
    switch (wait.What) {
    case Wait::Kind::Frame:
        // Strictly greater: a wait armed in frame 10 is over in frame 11, however often it is
        // checked during frame 10.
        return clock.FrameCount() > wait.Frame;
    case Wait::Kind::GameTime:
        return clock.Time() >= wait.Until;
    case Wait::Kind::RealTime:
        return clock.RealTime() >= wait.Until;
    case Wait::Kind::Condition:
        // An empty function counts as not met, so it is never called.
        return wait.Condition && wait.Condition();
    }
    return true;
}

// Waits record their start when they are awaited, from the clock of the running world.
void Arm(Wait& wait) {
    const Clock& clock = Clock::Main();
    switch (wait.What) {
    case Wait::Kind::Frame:
        wait.Frame = clock.FrameCount();
        break;
    case Wait::Kind::GameTime:
        wait.Until = clock.Time() + wait.Seconds;
        break;
    case Wait::Kind::RealTime:
        wait.Until = clock.RealTime() + wait.Seconds;
        break;
    case Wait::Kind::Condition:
        break;
    }
}

} // namespace

RoutineRun::~RoutineRun() { DestroyFrames(); }

bool RoutineRun::HostGone() const {
    // An expired Host looks the same as one never set, so HasHost tells a routine without a host
    // from one whose host is gone.
    if (!HasHost) return false;
    auto life = Host.lock();
    return !life || !life->Alive;
}

// The stack's handles own nothing, so they go first. Root is emptied before destroy() because
// destructors in the frame may call back into this run, which must not destroy it twice.
void RoutineRun::DestroyFrames() {
    Stack.clear();
    if (Root) std::exchange(Root, {}).destroy();
    Finished = true;
}

void RoutineRun::Stop() {
    // A frame must not be destroyed while it executes, so a running routine is only flagged; Step
    // destroys it once resume() returns.
    if (Running)
        StopRequested = true;
    else
        DestroyFrames();
}

bool RoutineRun::Step(const Clock& clock) {
    if (Finished) return false;
    if (HostGone()) {
        DestroyFrames();
        return false;
    }
    if (Waiting) {
        if (!Draining && !WaitOver(*Waiting, clock)) return true;
        Waiting.reset();
    }
    Running = true;
    // Steps can nest, as when a routine starts another, so the outer run is put back after each
    // resume.
    RoutineRun* previous = current;
    int steps = 0;
    while (!Stack.empty() && !StopRequested) {
        size_t depth = Stack.size() - 1;
        // Copied, not referenced: the resumed routine may push a child, and the vector may then
        // reallocate.
        auto [handle, promise] = Stack[depth];
        promise->Run = this;
        current = this;
        handle.resume();
        current = previous;
        if (StopRequested) break;
        if (Stack.size() > depth + 1) continue; // a nested routine was awaited: start it now
        if (handle.done()) {
            Stack.pop_back();
            // Only the outermost routine's error is logged here; a child's is rethrown inside its
            // parent by await_resume.
            if (Stack.empty() && promise->Error) {
                try {
                    std::rethrow_exception(promise->Error);
                } catch (const std::exception& error) {
                    Log::Error("[Routine] {} ended with an error: {}", HostName.empty() ? "a routine" : HostName,
                               error.what());
                } catch (...) {
                    Log::Error("[Routine] {} ended with an unknown error", HostName.empty() ? "a routine" : HostName);
                }
            }
            continue; // the parent resumes with the child's result
        }
        // Suspended on a wait.
        if (Draining && ++steps < MaxDrainSteps) {
            Waiting.reset();
            continue;
        }
        if (Draining) {
            Log::Error("[Routine] {} did not end while being run to its end; stopped", HostName);
            StopRequested = true;
        }
        break;
    }
    Running = false;
    if (StopRequested || Stack.empty()) {
        DestroyFrames();
        return false;
    }
    return true;
}

void SuspendOn(Wait wait) {
    if (!current) throw std::logic_error("a routine waited outside the scheduler");
    // The deadline is fixed here, not when the wait was built: GameSeconds(2) awaited at game time
    // 10 ends at 12.
    Arm(wait);
    current->Waiting = std::move(wait);
}

void PushChild(std::coroutine_handle<> child, PromiseBase* promise) {
    if (!current) throw std::logic_error("a routine awaited another outside the scheduler");
    if (!child) throw std::logic_error("awaited an empty routine");
    current->Stack.emplace_back(child, promise);
}

Wait MakeWait(NextFrame) { return Wait{.What = Wait::Kind::Frame}; }
Wait MakeWait(GameSeconds w) { return Wait{.What = Wait::Kind::GameTime, .Seconds = w.Seconds}; }
Wait MakeWait(RealSeconds w) { return Wait{.What = Wait::Kind::RealTime, .Seconds = w.Seconds}; }
Wait MakeWait(engine::Until w) { return Wait{.What = Wait::Kind::Condition, .Condition = std::move(w.Condition)}; }

// Root stays empty, so ending the run leaves the frame alive for the caller to read its result or
// error.
void DrainTask(std::coroutine_handle<> handle, PromiseBase* promise) {
    if (!handle || handle.done()) return;
    RoutineRun run;
    run.Draining = true;
    run.Stack.emplace_back(handle, promise);
    run.Step(Clock::Main());
    // The task object keeps ownership of its frame.
    run.Stack.clear();
    run.Root = {};
}

} // namespace detail

bool RoutineHandle::Done() const {
    auto run = run_.lock();
    return !run || run->Finished;
}

void RoutineHandle::Stop() {
    if (auto run = run_.lock()) run->Stop();
}

RoutineHandle RoutineScheduler::Start(Routine routine, const Object* host) {
    if (!routine.Valid()) return {};
    auto run = std::make_shared<detail::RoutineRun>();
    auto handle = routine.Release();
    run->Root = handle;
    run->Stack.emplace_back(handle, &handle.promise());
    if (host) {
        run->Host = host->LifeHandle();
        run->HasHost = true;
        run->HostName = host->TypeName();
    }
    // Listed before its first step, so a StopAll made during that step finds it.
    runs_.push_back(run);
    run->Step(Clock::Main());
    return RoutineHandle(run);
}

void RoutineScheduler::Step(const Clock& clock) {
    // Routines started during this pass already took their first step; they are stepped again next frame.
    size_t count = runs_.size();
    // By index, since a step may add runs; the second bound covers a nested pass that erased some.
    for (size_t i = 0; i < count && i < runs_.size(); ++i) {
        auto run = runs_[i];
        if (!run->Finished && !run->Running) run->Step(clock);
    }
    std::erase_if(runs_, [](const auto& run) { return run->Finished; });
}

void RoutineScheduler::StopAll(const Object& host) {
    auto life = host.LifeHandle();
    // Walks a copy, because destructors run by Stop may start routines and change runs_.
    for (auto& run : std::vector(runs_))
        if (run->HasHost && run->Host.lock() == life) run->Stop();
}

void RoutineScheduler::StopEverything() {
    for (auto& run : std::vector(runs_))
        run->Stop();
}

size_t RoutineScheduler::Count() const {
    size_t count = 0;
    for (const auto& run : runs_)
        if (!run->Finished) ++count;
    return count;
}

void RunToEnd(Routine& routine) {
    // An empty handle has no promise to point at; DrainTask then returns at once and Result does
    // nothing.
    detail::DrainTask(routine.Handle(), routine.Valid() ? &routine.Handle().promise() : nullptr);
    routine.Result();
}

} // namespace engine
