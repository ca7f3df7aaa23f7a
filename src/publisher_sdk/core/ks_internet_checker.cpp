/*
 * Polls reachability in a routine and raises an event only when the answer differs from the
 * previous one. Awake records the starting state and starts the loop, which then compares against
 * _lastState and updates it at each check.
 */
#include "publisher_sdk/core/ks_internet_checker.h"

#include "platform/network.h"
#include "publisher_sdk/core/ks_event.h"
#include "publisher_sdk/core/ks_log_helper.h"

namespace KestrelSDK::Utils {

using Public::Common::KSEvent;

bool KSInternetChecker::IsConnected() const { return platform::Network::Reachable(); }

void KSInternetChecker::AutoStart() { Instance(); }

void KSInternetChecker::Awake() {
    KSMonoAutoSingleton::Awake();
    // A duplicate must not start a second loop.
    if (_instance.Get() != this) return;
    // Read before the loop starts: left at false, a connected device would raise OnNetworkRestored
    // at the first check.
    _lastState = IsConnected();
    StartRoutine(CheckLoop());
}

namespace {
// A failing listener must not end the watch.
void Raise(const KSDelegate<void()>& event) {
    if (!event) return;
    try {
        event();
    } catch (const std::exception& error) { KSLogHelper::Error(std::string("[InternetChecker] ") + error.what()); }
}
} // namespace

engine::Routine KSInternetChecker::CheckLoop() {
    for (;;) {
        // Game time: the checks stall while the game is paused.
        co_await engine::GameSeconds(CheckInterval);
        // Changes between two checks go unseen: with checks at 5 s and 10 s, a loss from 6 s to 9
        // s raises nothing.
        const bool connected = IsConnected();
        if (connected && !_lastState) {
            KSLogHelper::Log("[InternetChecker] Network restored");
            Raise(KSEvent::Network::OnNetworkRestored);
        } else if (!connected && _lastState) {
            KSLogHelper::Log("[InternetChecker] Network lost");
            Raise(KSEvent::Network::OnNetworkLost);
        }
        _lastState = connected;
    }
}

} // namespace KestrelSDK::Utils
