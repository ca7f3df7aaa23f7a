// Watches the network: every 5 s of game time it looks again and tells the buses when the network came back or went
// away. Made by itself when the first scene has loaded, so one instance always exists.
#pragma once

#include "engine/core/routine.h"
#include "publisher_sdk/core/ks_singleton.h"

namespace KestrelSDK::Utils {

class KSInternetChecker : public KSMonoAutoSingleton<KSInternetChecker> {
public:
    static constexpr double CheckInterval = 5.0;

    // True when the platform reports any reachability (carrier or local network).
    bool IsConnected() const;
    // Not read on this device.
    bool fakeInternet = false;

    // The load-time hook: makes the instance.
    static void AutoStart();

protected:
    void Awake() override;

private:
    engine::Routine CheckLoop();
    bool _lastState = false;
};

} // namespace KestrelSDK::Utils
