/*
 * Collects readiness bits in one static flag set and raises OnSDKReady when the analytics bit and
 * the ads bit are both present. SetReady runs CheckReady while still holding the lock, and
 * CheckReady calls getters that lock again, so the mutex has to be recursive.
 */
#include "publisher_sdk/core/ks_init_state_machine.h"

#include "engine/core/format.h"
#include "publisher_sdk/core/ks_log_helper.h"

namespace KestrelSDK::Public::Core {

using Common::HasFlag;
using Common::KSEvent;
using Utils::KSLogHelper;

bool KSInitStateMachine::IsReady() { return IsAnalysticReady() && IsMaxReady(); }

bool KSInitStateMachine::IsAnalysticReady() {
    std::lock_guard lock(_lock);
    return HasFlag(_state, KSInitState::Analystic);
}

bool KSInitStateMachine::IsMaxReady() {
    std::lock_guard lock(_lock);
    return HasFlag(_state, KSInitState::Ads);
}

void KSInitStateMachine::SetReady(KSInitState state) {
    std::lock_guard lock(_lock);
    _state = _state | state;
    CheckReady();
}

void KSInitStateMachine::Reset() {
    std::lock_guard lock(_lock);
    // Clearing the bits together with the fired flag lets the next complete pair raise OnSDKReady
    // again.
    _state = KSInitState::None;
    _hasFiredReady = false;
    KSLogHelper::Log("[SDK State Machine] Reset — waiting for all modules to re-initialize.");
}

void KSInitStateMachine::CheckReady() {
    KSLogHelper::Log(engine::Format("[SDK State Machine] CheckReady | Analystic: {0} | MAX: {1} | AllReady: {2}",
                                    IsAnalysticReady(), IsMaxReady(), IsReady()));
    if (!IsReady() || _hasFiredReady) return;
    // Set before the event is raised, so a listener that calls SetReady returns at the check
    // above.
    _hasFiredReady = true;
    KSLogHelper::Log("[SDK State Machine] ALL SDK READY → firing OnSDKReady");
    if (KSEvent::InitEvent::OnSDKReady) KSEvent::InitEvent::OnSDKReady();
}

} // namespace KestrelSDK::Public::Core
