// The one hand-over point to the main thread. Work posted from any thread is queued and run on the main thread in
// the next frame; work posted from the main thread through EnqueueCallback runs at once. The dispatcher is a hidden
// scene object ("KSMainThreadDispatcher") that survives scene loads and drains its queue once a frame, before any
// other update.
#pragma once

#include <functional>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/scene/component.h"

namespace KestrelSDK::Public::Common {

class KSMainThreadDispatcher : public engine::Component {
public:
    static constexpr const char* ObjectName = "KSMainThreadDispatcher";

    // On the main thread: runs the action now. From another thread: queues it for the next frame (dropped when
    // there is no dispatcher). An exception it throws is logged and goes no further.
    static void EnqueueCallback(std::function<void()> action);
    // Always queued, also on the main thread, so the action runs in the next frame at the earliest; an action
    // posted while the queue drains waits for the next frame.
    static void Post(std::function<void()> action);
    // Starts the frame-stepped routine on the dispatcher: now on the main thread, else in the next frame.
    static void EnqueueCoroutine(engine::Routine routine);

    // Makes the dispatcher when it is missing; the engine runs it once when the application loads.
    static void Bootstrap();
    // The live dispatcher, or null.
    static KSMainThreadDispatcher* Live() { return _instance.Get(); }
    static bool IsMainThread();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    // Before every other update, so that work handed over reaches the frame's game logic.
    int ExecutionOrder() const override { return -1000000; }

private:
    static KSMainThreadDispatcher* Instance();
    static void CreateHiddenInstance();
    static void SafeAction(const std::function<void()>& action);
    static void Queue(std::function<void()> action);
    void Drain();

    inline static engine::Ref<KSMainThreadDispatcher> _instance;
};

} // namespace KestrelSDK::Public::Common
