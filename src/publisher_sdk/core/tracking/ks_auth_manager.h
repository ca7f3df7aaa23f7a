// Sign-in to the publisher's backend and the upload of the SDK's data checklist. KSAuthManager signs in by device
// id and keeps the bearer token for the life of the process (in memory only: it is never logged or saved);
// KSInternalServiceManager uploads the checklist with the token of the shared sign-in. Nothing in the SDK starts
// them by itself: they are routines that a caller runs on a main-thread routine runner, such as
// KSMainThreadDispatcher::EnqueueCoroutine, and each reports through exactly one of its callbacks.
#pragma once

#include <string>

#include "publisher_sdk/core/ks_params.h"
#include "publisher_sdk/core/ks_singleton.h"
#include "publisher_sdk/core/tracking/ks_auth_service_manager.h"

namespace KestrelSDK::Public::Auth {

class KSBaseAuthServiceManager {
public:
    using Success = KSAuthServiceManager::KSAuthResponseSuccessEvent;
    using Failure = KSAuthServiceManager::KSAuthResponseFailureEvent;

    virtual ~KSBaseAuthServiceManager() = default;

    const std::string& AccessToken() const { return _AccessToken; }
    // Also becomes the bearer token of this manager's client.
    void SetAccessToken(std::string token);

    KSAuthServiceManager ServiceManager;

private:
    std::string _AccessToken;
};

class KSAuthManager : public KSBaseAuthServiceManager {
public:
    static constexpr const char* LoginPath = "/auth/login";
    static constexpr int MaxRetries = 3;
    static constexpr float RetryDelaySeconds = 1.0f;
    // How long EnsureAuthenticated waits for a sign-in that is already under way: steps of 1 s of game time.
    static constexpr int WaitSteps = 5;

    static KSAuthManager& SharedInstance() { return Utils::KSSingleton<KSAuthManager>::sharedInstance(); }

    // Posts the device id to the sign-in path (three attempts, 1 s apart). An answer that carries no usable
    // "access_token" is a failure: the caller is never told it signed in while the token stays empty.
    engine::Routine DoAuthen(Success successEvent, Failure failureEvent);
    // Ends at once with a token; otherwise signs in, or waits up to 5 s for the sign-in under way.
    engine::Routine EnsureAuthenticated(Failure failureEvent);

    bool IsAuthed() const { return !AccessToken().empty(); }
    bool IsAuthing() const { return _isAuthing; }

private:
    bool _isAuthing = false;
};

class KSInternalServiceManager : public KSBaseAuthServiceManager {
public:
    static constexpr const char* ChecklistPath = "/sdk-checklists/data-checklist";

    static KSInternalServiceManager& SharedInstance() {
        return Utils::KSSingleton<KSInternalServiceManager>::sharedInstance();
    }

    // Signs in through the shared sign-in when needed, then posts the app's identifier and version with the data.
    // A failed sign-in reaches failureEvent once, and the upload is not tried.
    engine::Routine UpConfigs(KSParams data, Success successEvent, Failure failureEvent);
};

} // namespace KestrelSDK::Public::Auth
