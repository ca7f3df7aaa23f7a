// The SDK's readiness: analytics tracking and the ads module each report their half, whatever their outcome, and
// once both have, OnSDKReady is raised exactly once. Any thread may report.
#pragma once

#include <mutex>

#include "publisher_sdk/core/ks_event.h"

namespace KestrelSDK::Public::Core {

class KSInitStateMachine {
public:
    using KSInitState = Common::KSInitState;

    static bool IsReady();
    static bool IsAnalysticReady();
    static bool IsMaxReady();
    // Adds the halves and checks readiness, under the lock; the listeners of OnSDKReady run inside it.
    static void SetReady(KSInitState state);
    // Back to nothing reported (tests).
    static void Reset();

private:
    static void CheckReady();

    inline static KSInitState _state = KSInitState::None;
    inline static bool _hasFiredReady = false;
    // A listener that reports again on the same thread enters once more and raises nothing.
    inline static std::recursive_mutex _lock;
};

} // namespace KestrelSDK::Public::Core
