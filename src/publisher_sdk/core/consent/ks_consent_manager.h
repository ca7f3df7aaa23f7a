// The privacy-consent step that the SDK start waits for before it starts ads and tracking. It refreshes the
// player's consent information, shows the consent form when one is required, and answers the start exactly once
// with two flags (consent, and the tracking authorisation, which this platform never prompts for). It fails open:
// every error, and 5 s without an answer, still lets the start go on. The game's time stands still while it waits.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/routine.h"
#include "publisher_sdk/core/ks_singleton.h"

namespace platform::vendors {
class ConsentForm;
struct FormError;
} // namespace platform::vendors

namespace KestrelSDK::Public::Consent {

class KSConsentManager {
public:
    using ResultCallback = std::function<void(bool isConsent, bool isATT)>;

    static constexpr float NetworkTimeoutSeconds = 5.0f;
    static constexpr const char* ResultNotRequired = "not_required";
    static constexpr const char* ResultObtained = "obtained";
    static constexpr const char* ResultFormDone = "form_done";

    static KSConsentManager& Instance() { return Utils::KSSingleton<KSConsentManager>::sharedInstance(); }

    // Starts the consent step and returns; `onResult` is called at most once for this call.
    void RequestConsent(ResultCallback onResult);
    bool CanRequestAds() const;
    // Consent was obtained, or none is required.
    bool HasConsentForAds() const;
    bool IsConsentFormAvailable() const;
    // Opens the privacy-options form when one is required: true once it closed without an error.
    void ShowPrivacyOptionsForm(std::function<void(bool shown)> onFormShown);
    // Forgets the stored consent (for testing only).
    void ResetConsentState();

private:
    // One consent exchange: its single outcome, and the number of the current wait, which silences older watchers.
    class UmpSession : public std::enable_shared_from_this<UmpSession> {
    public:
        explicit UmpSession(std::function<void(bool canRequestAds)> onResult) : _onResult(std::move(onResult)) {}
        bool Finished() const { return _finished; }
        void Watch();
        void StopWatching() { ++_phase; }
        void Finish(bool canRequestAds, const std::string& result);

    private:
        static engine::Routine WatchPhase(std::shared_ptr<UmpSession> session, int phase);
        std::function<void(bool)> _onResult;
        bool _finished = false;
        int _phase = 0;
    };

    void RequestConsentAndroid(ResultCallback onResult);
    void RequestUMPConsent(std::function<void(bool canRequestAds)> onResult);
    void OnUmpUpdated(const std::optional<platform::vendors::FormError>& error, std::shared_ptr<UmpSession> session);
    void OnConsentFormLoaded(std::shared_ptr<platform::vendors::ConsentForm> form,
                             const std::optional<platform::vendors::FormError>& loadError,
                             std::shared_ptr<UmpSession> session);
    void CompleteAttWithoutPrompt();
    void Deliver(bool isConsent, bool isATT, const std::string& source, const ResultCallback& onResult);
    void Fail(const std::string& what, const ResultCallback& onResult);
    void UpdateErrorPopup(const std::string& message);
    static engine::Routine WaitUntilAsync(std::function<bool()> predicate, int checkDelayMs);

    std::atomic<int32_t> _resultDelivered{0};
};

} // namespace KestrelSDK::Public::Consent
