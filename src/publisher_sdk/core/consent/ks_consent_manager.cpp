/*
 * Runs one consent exchange as a chain of callbacks around a shared session. RequestConsent starts
 * the exchange, and the platform's answers go through the main-thread dispatcher to OnUmpUpdated
 * and, when a form is needed, OnConsentFormLoaded. These handlers and the timeout watcher compete
 * to call Finish on the session, and the first one wins. Its answer then passes through
 * RequestConsentAndroid to Deliver, whose atomic flag guards the caller's callback. Time is
 * stopped when the exchange starts, so an ending has to go through Finish or Fail, which set it
 * running again.
 */
#include "publisher_sdk/core/consent/ks_consent_manager.h"

#include "engine/core/clock.h"
#include "engine/core/format.h"
#include "platform/vendors/consent/consent_platform.h"
#include "publisher_sdk/core/ks_init_funnel.h"
#include "publisher_sdk/core/ks_log_helper.h"
#include "publisher_sdk/core/ks_main_thread_dispatcher.h"
#include "publisher_sdk/core/ks_utils.h"

namespace KestrelSDK::Public::Consent {

using Common::KSMainThreadDispatcher;
using Core::KSInitFunnel;
using platform::vendors::ConsentForm;
using platform::vendors::ConsentPlatform;
using platform::vendors::ConsentStatus;
using platform::vendors::FormError;
using Utils::KSLogHelper;

namespace {
ConsentPlatform& Ump() { return ConsentPlatform::Current(); }
void SetTimeScale(float scale) { engine::Clock::Main().SetTimeScale(scale); }
} // namespace

// ---- the request

void KSConsentManager::RequestConsent(ResultCallback onResult) {
    // Re-arms the guard in Deliver; without this a second request would be dropped as late.
    _resultDelivered = 0;
    try {
        KSLogHelper::Log("[Consent] Android — starting UMP flow.");
        // The answer normally arrives after the outer try has been left, so the callback needs a
        // try of its own.
        RequestConsentAndroid([this, onResult](bool isConsent, bool isATT) {
            try {
                Deliver(isConsent, isATT, "ump", onResult);
            } catch (const std::exception& error) { Fail(error.what(), onResult); }
        });
    } catch (const std::exception& error) { Fail(error.what(), onResult); }
}

// Ends the step after an exception: time runs again, both funnel steps are closed and the caller
// gets consent true, tracking false. If the exception came from the caller's own callback, the
// flag in Deliver is already 1, so the callback is not run a second time.
void KSConsentManager::Fail(const std::string& what, const ResultCallback& onResult) {
    SetTimeScale(1);
    KSLogHelper::Error("[Consent] Unexpected error: " + what);
    KSInitFunnel::Complete(KSInitFunnel::Step::Consent, std::string(KSInitFunnel::Error));
    CompleteAttWithoutPrompt();
    Deliver(true, false, "exception", onResult);
}

// Widens the session's single flag to the two the caller expects: a refusal arrives as (false,
// true). Finish has closed the Consent step by then, so the Att step closes second and the caller
// hears last.
void KSConsentManager::RequestConsentAndroid(ResultCallback onResult) {
    RequestUMPConsent([this, onResult](bool canRequestAds) {
        KSLogHelper::Log(engine::Format("[Consent] Android done — canRequestAds: {0}", canRequestAds));
        CompleteAttWithoutPrompt();
        // This platform shows no tracking prompt: the authorisation stands.
        onResult(canRequestAds, true);
    });
}

void KSConsentManager::CompleteAttWithoutPrompt() {
    KSInitFunnel::Complete(KSInitFunnel::Step::Att, std::nullopt,
                           KSParams{{"att_status", std::string("na")}, {"prompt_shown", int64_t{0}}});
}

void KSConsentManager::Deliver(bool isConsent, bool isATT, const std::string& source, const ResultCallback& onResult) {
    // The exchange tests and sets the flag in one step, before the callback runs, so neither a
    // concurrent answer nor a throwing callback can lead to a second call.
    if (_resultDelivered.exchange(1) == 1) {
        KSLogHelper::Log("[Consent] Kết quả từ '" + source + "' về muộn — đã trả rồi, bỏ qua.");
        return;
    }
    KSLogHelper::Log(engine::Format("[Consent] Deliver ({0}) — isConsent: {1}, ATT: {2}", source, isConsent, isATT));
    if (onResult) onResult(isConsent, isATT);
}

// ---- the exchange with the consent platform

void KSConsentManager::RequestUMPConsent(std::function<void(bool canRequestAds)> onResult) {
    KSInitFunnel::Started(KSInitFunnel::Step::Consent);
    SetTimeScale(0);
    KSLogHelper::Log("[Consent] Requesting UMP consent...");
    // Shared ownership is required: Watch calls shared_from_this, and the pending callbacks and
    // watcher keep the session alive after this method returns.
    auto session = std::make_shared<UmpSession>(std::move(onResult));
    try {
        platform::vendors::ConsentRequestParameters parameters;
        parameters.TagForUnderAgeOfConsent = false;
        parameters.TestDeviceHashedIds = {Utils::KSUtils::GetDeviceId()};
        parameters.DebugGeographyEnabled = false;
        // The watcher starts before the request, so a platform that never calls back still ends in
        // a timeout.
        session->Watch();
        Ump().RequestConsentInfoUpdate(parameters, [this, session](std::optional<FormError> error) {
            // The session's fields are plain, without a lock, so the answer is handled through the
            // dispatcher instead of inside the platform's callback.
            KSMainThreadDispatcher::EnqueueCallback([this, session, error] { OnUmpUpdated(error, session); });
        });
    } catch (const std::exception& error) {
        KSLogHelper::Error(std::string("[Consent] Exception requesting UMP update: ") + error.what());
        session->Finish(true, KSInitFunnel::Error);
    }
}

void KSConsentManager::OnUmpUpdated(const std::optional<FormError>& error, std::shared_ptr<UmpSession> session) {
    // An answer that comes after the timeout, say at 7 s, finds the session finished and must not
    // open a form.
    if (session->Finished()) return;
    try {
        if (error) {
            KSLogHelper::Error("[Consent] UMP update error: " + error->Message);
            session->Finish(true, KSInitFunnel::Error);
            return;
        }
        const ConsentStatus status = Ump().Status();
        const bool formAvailable = Ump().IsConsentFormAvailable();
        KSLogHelper::Log(engine::Format("[Consent] UMP — FormAvailable: {0}, CanRequestAds: {1}, Status: {2}",
                                        formAvailable, Ump().CanRequestAds(), engine::EnumName(status)));
        if (status == ConsentStatus::NotRequired) {
            session->Finish(true, ResultNotRequired);
        } else if (status == ConsentStatus::Obtained) {
            session->Finish(true, ResultObtained);
        } else if (status == ConsentStatus::Required && formAvailable) {
            // Raises the phase, which retires the first watcher. If the update took 4 s, that
            // watcher wakes at 5 s, sees phase 2 instead of its 1 and quits; the new one fires at
            // about 9 s.
            session->Watch(); // a fresh window for the form to load
            Ump().LoadConsentForm(
                [this, session](std::shared_ptr<ConsentForm> form, std::optional<FormError> loadError) {
                    KSMainThreadDispatcher::EnqueueCallback(
                        [this, session, form, loadError] { OnConsentFormLoaded(form, loadError, session); });
                });
        } else {
            // Reached when consent is required but no form is available, and for a status not
            // handled above.
            session->Finish(true, KSInitFunnel::Error);
        }
    } catch (const std::exception& failure) {
        KSLogHelper::Error(std::string("[Consent] Exception in UMP update callback: ") + failure.what());
        session->Finish(true, KSInitFunnel::Error);
    }
}

void KSConsentManager::OnConsentFormLoaded(std::shared_ptr<ConsentForm> form, const std::optional<FormError>& loadError,
                                           std::shared_ptr<UmpSession> session) {
    if (session->Finished()) return;
    if (!form || loadError) {
        // A missing form without an error is logged with an empty message.
        KSLogHelper::Error("[Consent] Error loading consent form: " + (loadError ? loadError->Message : ""));
        session->Finish(true, KSInitFunnel::Error);
        return;
    }
    // The player may take as long as needed on the form.
    session->StopWatching();
    try {
        form->Show([session](std::optional<FormError> showError) {
            KSMainThreadDispatcher::EnqueueCallback([session, showError] {
                if (showError) {
                    KSLogHelper::Error("[Consent] Error showing consent form: " + showError->Message);
                    session->Finish(true, KSInitFunnel::Error);
                    return;
                }
                // The only Finish whose answer can be false: the platform is asked again once the
                // form has closed, so the player's choice counts.
                session->Finish(Ump().CanRequestAds(), ResultFormDone);
            });
        });
    } catch (const std::exception& error) {
        KSLogHelper::Error(std::string("[Consent] Exception in consent form callback: ") + error.what());
        session->Finish(true, KSInitFunnel::Error);
    }
}

// ---- the session

void KSConsentManager::UmpSession::Watch() {
    // The new number is taken before the watcher starts, so the watcher carries the current phase
    // and older ones no longer match.
    ++_phase;
    KSMainThreadDispatcher::EnqueueCoroutine(WatchPhase(shared_from_this(), _phase));
}

// The session is passed by value so that the coroutine owns a share of it across the wait; a
// reference could dangle.
engine::Routine KSConsentManager::UmpSession::WatchPhase(std::shared_ptr<UmpSession> session, int phase) {
    // Real time: the game's time stands still meanwhile.
    co_await engine::RealSeconds(NetworkTimeoutSeconds);
    if (session->_finished || session->_phase != phase) co_return;
    KSLogHelper::Warning(engine::Format("[Consent] Không có phản hồi sau {0}s — fail-open, chạy tiếp non-personalized.",
                                        NetworkTimeoutSeconds));
    session->Finish(true, KSInitFunnel::Timeout);
}

// Settles the session once; later calls return at once. The finished flag is set before the
// callback runs, so a nested call has no effect, and the raised phase silences a waiting watcher.
// Time runs again before the caller continues.
void KSConsentManager::UmpSession::Finish(bool canRequestAds, const std::string& result) {
    if (_finished) return;
    _finished = true;
    ++_phase;
    SetTimeScale(1);
    KSInitFunnel::Complete(KSInitFunnel::Step::Consent, result);
    if (_onResult) _onResult(canRequestAds);
}

// ---- queries and the privacy button

bool KSConsentManager::CanRequestAds() const { return Ump().CanRequestAds(); }

bool KSConsentManager::HasConsentForAds() const {
    const ConsentStatus status = Ump().Status();
    return status == ConsentStatus::Obtained || status == ConsentStatus::NotRequired;
}

// Also true once consent is obtained, even if the platform has no form ready.
bool KSConsentManager::IsConsentFormAvailable() const {
    return Ump().IsConsentFormAvailable() || Ump().Status() == ConsentStatus::Obtained;
}

// When no form is required, the callback gets false before this method returns. Otherwise it runs
// directly in the platform's callback, without the dispatcher.
void KSConsentManager::ShowPrivacyOptionsForm(std::function<void(bool shown)> onFormShown) {
    if (Ump().PrivacyOptionsRequirement() == platform::vendors::PrivacyOptionsRequirementStatus::Required) {
        Ump().ShowPrivacyOptionsForm([onFormShown](std::optional<FormError> error) {
            if (error) KSLogHelper::Error("Error showing privacy options form: " + error->Message);
            if (onFormShown) onFormShown(!error);
        });
        return;
    }
    KSLogHelper::Log("Privacy options form not required.");
    if (onFormShown) onFormShown(false);
}

void KSConsentManager::ResetConsentState() {
    Ump().Reset();
    KSLogHelper::Log("Consent state reset (for testing only).");
}

// Shows nothing on screen: the message only goes to the error log, and an empty one is ignored.
void KSConsentManager::UpdateErrorPopup(const std::string& message) {
    if (message.empty()) return;
    KSMainThreadDispatcher::EnqueueCallback(
        [message] { KSLogHelper::Error("[Admob UMP] Error with message: " + message); });
}

// Tests before the first wait, so a predicate that already holds costs no delay; there is no time
// limit. Dividing by 1000.0 keeps fractions: 250 ms waits 0.25 s, where integer division would
// give 0.
engine::Routine KSConsentManager::WaitUntilAsync(std::function<bool()> predicate, int checkDelayMs) {
    while (!predicate())
        co_await engine::RealSeconds(checkDelayMs / 1000.0);
}

} // namespace KestrelSDK::Public::Consent
