#include "publisher_sdk/core/ks_main_thread_dispatcher.h"

#include <atomic>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace KestrelSDK::Public::Common {
namespace {

struct PendingAction {
    std::function<void()> Action;
    uint64_t Drain = 0; // the drain count when it was queued: it runs in a later drain only
};

std::mutex queueLock;
std::deque<PendingAction> _actionPending;
std::atomic<uint64_t> drains{0};

// Static initialisation runs on the thread that loads the program, which is the main thread; the dispatcher
// records it again when it is made.
std::atomic<std::thread::id> _mainThreadId{std::this_thread::get_id()};

} // namespace

bool KSMainThreadDispatcher::IsMainThread() { return std::this_thread::get_id() == _mainThreadId.load(); }

void KSMainThreadDispatcher::EnqueueCallback(std::function<void()> action) {
    if (!action) return;
    if (IsMainThread()) {
        SafeAction(action);
        return;
    }
    // Scene objects cannot be made off the main thread: the load-time bootstrap made the dispatcher already.
    if (!_instance) return;
    Queue(std::move(action));
}

void KSMainThreadDispatcher::Post(std::function<void()> action) {
    if (!action) return;
    if (IsMainThread())
        Instance();
    else if (!_instance)
        return;
    Queue(std::move(action));
}

void KSMainThreadDispatcher::EnqueueCoroutine(engine::Routine routine) {
    if (!routine.Valid()) return;
    if (IsMainThread()) {
        // Only on a live dispatcher: none is made for it.
        if (_instance) _instance->StartRoutine(std::move(routine));
        return;
    }
    if (!_instance) return;
    // std::function needs a copyable callable; the routine travels in a shared holder.
    auto holder = std::make_shared<engine::Routine>(std::move(routine));
    Queue([holder] {
        if (KSMainThreadDispatcher* dispatcher = Instance()) dispatcher->StartRoutine(std::move(*holder));
    });
}

void KSMainThreadDispatcher::Bootstrap() { CreateHiddenInstance(); }

KSMainThreadDispatcher* KSMainThreadDispatcher::Instance() {
    if (!_instance) CreateHiddenInstance();
    return _instance.Get();
}

void KSMainThreadDispatcher::CreateHiddenInstance() {
    if (_instance) return;
    engine::World* world = engine::World::Current();
    if (!world) return;
    engine::Node& node = world->PersistentScene().CreateNode(ObjectName);
    _instance = engine::Ref<KSMainThreadDispatcher>(node.Add<KSMainThreadDispatcher>());
}

void KSMainThreadDispatcher::Awake() {
    if (_instance && _instance.Get() != this) {
        // A second dispatcher goes at once: it never drains.
        GetNode().Destroy();
        return;
    }
    _instance = engine::Ref<KSMainThreadDispatcher>(*this);
    _mainThreadId = std::this_thread::get_id();
    if (&GetNode().GetScene() != &GetWorld().PersistentScene()) GetWorld().DontDestroyOnLoad(GetNode());
}

void KSMainThreadDispatcher::OnDestroy() {
    if (_instance.Get() != this) return;
    _instance.Reset();
    // The work waiting here was handed over for the world that is ending; the next world never runs it.
    std::lock_guard lock(queueLock);
    _actionPending.clear();
}

void KSMainThreadDispatcher::Update() {
    if (_instance.Get() != this) return;
    Drain();
}

void KSMainThreadDispatcher::Queue(std::function<void()> action) {
    std::lock_guard lock(queueLock);
    _actionPending.push_back({std::move(action), drains.load()});
}

void KSMainThreadDispatcher::Drain() {
    const uint64_t now = ++drains;
    for (;;) {
        PendingAction next;
        {
            std::lock_guard lock(queueLock);
            if (_actionPending.empty() || _actionPending.front().Drain >= now) return;
            next = std::move(_actionPending.front());
            _actionPending.pop_front();
        }
        SafeAction(next.Action);
    }
}

void KSMainThreadDispatcher::SafeAction(const std::function<void()>& action) {
    if (!action) return;
    try {
        action();
    } catch (const std::exception& error) {
        engine::Log::Error("[KSMainThreadDispatcher] Exception: {}", error.what());
    } catch (...) { engine::Log::Error("[KSMainThreadDispatcher] Exception of an unknown kind"); }
}

} // namespace KestrelSDK::Public::Common
