/*
 * Delivers events, user properties and consent to the analytics service, and holds them back until
 * a dependency check has succeeded. The check runs once per process and its outcome lives in
 * static state shared by all instances; an instance that initializes earlier parks its consent
 * step in a shared list, which the check's main-thread callback runs. Applying consent opens the
 * instance for use, hooks it to network changes and reports readiness, and readiness is reported
 * even when the check failed. Events and properties that reach an instance before that point are
 * dropped here, so callers have to queue them.
 */
#include "publisher_sdk/core/tracking/ks_firebase_tracking_service.h"

#include "engine/core/format.h"
#include "publisher_sdk/core/consent/ks_consent_manager.h"
#include "publisher_sdk/core/ks_identity.h"
#include "publisher_sdk/core/ks_init_funnel.h"
#include "publisher_sdk/core/ks_internet_checker.h"
#include "publisher_sdk/core/ks_log_helper.h"
#include "publisher_sdk/core/ks_main_thread_dispatcher.h"

namespace KestrelSDK::Analytics::Tracking::Providers::Firebase {
namespace {

using KestrelSDK::Public::Common::KSEvent;
using KestrelSDK::Public::Core::KSInitFunnel;
using platform::vendors::AnalyticsConsent;
using platform::vendors::AnalyticsParameter;
using platform::vendors::AnalyticsService;
using platform::vendors::DependencyResult;
using Utils::KSLogHelper;

AnalyticsService& Service() { return AnalyticsService::Current(); }

// The UTF-8 text's first characters that fit in `units` UTF-16 units (a character past U+FFFF takes two), and
// whether anything was cut.
std::pair<std::string, bool> Utf16Prefix(const std::string& text, size_t units) {
    // Walks whole characters, taking each one's byte length from its lead byte, so a cut never
    // splits a character. With units = 3 and the text "aé😀b", "a" and "é" use 2 units and the
    // emoji needs 2 more; 4 > 3, so the result is "aé" (3 bytes) and true.
    size_t used = 0;
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t bytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const size_t need = bytes == 4 ? 2 : 1;
        if (used + need > units) return {text.substr(0, i), true};
        used += need;
        i += bytes;
    }
    return {text, false};
}

} // namespace

// Narrows each value to one of the forms passed on here: text, 64-bit integer or double. An
// int32_t 7 becomes int64_t 7 and a float 0.5 becomes double 0.5; the remaining types go as their
// KSValueText form.
std::vector<AnalyticsParameter> KSFirebaseTrackingService::ConvertParameters(const KSParams& parameters) {
    std::vector<AnalyticsParameter> converted;
    for (const auto& [key, value] : parameters) {
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                // A missing value has nothing to send, so its key is left out of the result.
                if constexpr (std::is_same_v<V, std::monostate>)
                    return;
                else if constexpr (std::is_same_v<V, std::string>)
                    converted.push_back({key, v});
                else if constexpr (std::is_same_v<V, int32_t> || std::is_same_v<V, int64_t>)
                    converted.push_back({key, static_cast<int64_t>(v)});
                else if constexpr (std::is_same_v<V, float> || std::is_same_v<V, double>)
                    converted.push_back({key, static_cast<double>(v)});
                else
                    converted.push_back({key, KSValueText(value)});
            },
            value);
    }
    return converted;
}

void KSFirebaseTrackingService::Prepare() {
    if (_appStarted) return;
    // Set before the check starts, so later calls return at once even while it is still running.
    _appStarted = true;
    KSInitFunnel::Started(KSInitFunnel::Step::Firebase);
    Service().CheckAndFixDependencies([](const DependencyResult& result) {
        // The outcome is handled in a main-thread callback, with the result copied into it because
        // the reference belongs to the check's own call.
        Public::Common::KSMainThreadDispatcher::EnqueueCallback([result] {
            if (result.Faulted || result.Cancelled) {
                KSLogHelper::Error("[Firebase] CheckAndFixDependencies " +
                                   std::string(result.Cancelled ? "bị huỷ" : "lỗi") + ": " + result.Message +
                                   " — skip mọi Firebase call.");
            } else if (!result.Available()) {
                KSLogHelper::Error(
                    engine::Format("[Firebase] Init Failed: {0} — skip mọi Firebase call.", result.Status));
            } else {
                _appReady = true;
                KSLogHelper::Log("[Firebase] Ready");
                // The user id and both id properties are set before the funnel's sink is attached,
                // so funnel events sent through the sink come after them.
                Service().SetUserId(KestrelSDK::Public::Common::KSIdentity::UserId());
                Service().SetUserProperty("ks_user_id", KestrelSDK::Public::Common::KSIdentity::UserId());
                Service().SetUserProperty("legacy_device_id", KestrelSDK::Public::Common::KSIdentity::LegacyDeviceId());
                KSInitFunnel::AttachSink(&KSFirebaseTrackingService::LogFunnelEvent);
                KSInitFunnel::Complete(KSInitFunnel::Step::Firebase);
                KSEvent::InitEvent::FirebaseReady = true;
                if (KSEvent::InitEvent::FirebaseInitComplete) KSEvent::InitEvent::FirebaseInitComplete();
            }
            // Set on failure as well as success: from here on Initialize applies consent directly
            // instead of adding to a list that has already been run.
            _appDone = true;
            // The list is emptied before its actions run, so an action that leads to another
            // registration cannot disturb the loop.
            auto pending = std::move(_onAppDone);
            _onAppDone.clear();
            for (auto& action : pending)
                action();
        });
    });
}

// Resets only the process-wide state; flags held by existing instances keep their values.
void KSFirebaseTrackingService::ResetForTests() {
    _appStarted = false;
    _appReady = false;
    _appDone = false;
    _onAppDone.clear();
}

KSFirebaseTrackingService::~KSFirebaseTrackingService() {
    *_alive = false;
    // The handlers are bound to this object, so they must be removed before it goes away. The flag
    // limits this to instances that did subscribe, which happens only after a successful check.
    if (_networkSubscribed) {
        KSEvent::Network::OnNetworkRestored.Remove(*this, &KSFirebaseTrackingService::OnNetworkRestored);
        KSEvent::Network::OnNetworkLost.Remove(*this, &KSFirebaseTrackingService::OnNetworkLost);
    }
}

// Runs the consent step now if the check has finished, otherwise leaves it for the check's
// callback. The ATT answer is stored first because ApplyConsent reads it from the member, while
// the consent answer is passed along.
void KSFirebaseTrackingService::Initialize(bool isConsent, bool isATTAuthorized) {
    if (_isInitialized) return;
    _isATTAuthorized = isATTAuthorized;
    KSLogHelper::Log(engine::Format("[Firebase] Initialize Start — ATT authorized: {0}", isATTAuthorized));
    Prepare();
    if (_appDone) {
        ApplyConsent(isConsent);
        return;
    }
    std::weak_ptr<bool> alive = _alive;
    // The action can outlive this instance, so the raw pointer is used only if the weak pointer
    // can still be locked.
    _onAppDone.push_back([this, alive, isConsent] {
        if (alive.lock()) ApplyConsent(isConsent);
    });
}

void KSFirebaseTrackingService::ApplyConsent(bool isConsent) {
    if (_appReady) {
        // Must come before SetUserProperties below, which returns early while this flag is false.
        _isInitialized = true;
        SetConsent(isConsent, _isATTAuthorized);
        if (!_networkSubscribed) {
            KSEvent::Network::OnNetworkRestored.Add(*this, &KSFirebaseTrackingService::OnNetworkRestored);
            KSEvent::Network::OnNetworkLost.Add(*this, &KSFirebaseTrackingService::OnNetworkLost);
            _networkSubscribed = true;
        }
        auto* checker = Utils::KSInternetChecker::Instance();
        // Without a checker the connection is taken to be online.
        const bool connected = checker ? checker->IsConnected() : true;
        SetUserProperties(KSParams{{"connection", std::string(connected ? "online" : "offline")}});
    }
    // Outside the condition on purpose: a failed check also counts as an answer, so the
    // orchestrator need not wait for its timeout on this provider.
    SignalReady();
}

void KSFirebaseTrackingService::SignalReady() {
    if (_hasSignalledReady) return;
    // Latched before the handler is called, so a re-entrant call cannot report this provider
    // twice.
    _hasSignalledReady = true;
    if (KSEvent::Tracking::OnProviderReady) KSEvent::Tracking::OnProviderReady(Models::ProviderType::Firebase);
}

void KSFirebaseTrackingService::SetConsent(bool isConsent, bool isATTAuthorized) {
    _isATTAuthorized = isATTAuthorized;
    try {
        auto& consent = KestrelSDK::Public::Consent::KSConsentManager::Instance();
        // Both ad signals also need ATT authorization, while analytics storage follows isConsent
        // alone. With CanRequestAds true, HasConsentForAds false, ATT true and isConsent false,
        // ad_user_data and ad_storage are granted, ad_personalization and analytics_storage
        // denied.
        const bool adData = consent.CanRequestAds() && isATTAuthorized;
        const bool adPersonalization = consent.HasConsentForAds() && isATTAuthorized;
        auto status = [](bool granted) { return granted ? AnalyticsConsent::Granted : AnalyticsConsent::Denied; };
        Service().SetConsent({{"ad_user_data", status(adData)},
                              {"ad_personalization", status(adPersonalization)},
                              {"ad_storage", status(adData)},
                              {"analytics_storage", status(isConsent)}});
        KSLogHelper::Log(
            engine::Format("[Firebase] SetConsent — AdData: {0}, AdPersonalization: {1}, Analytics: {2}, ATT: {3}",
                           adData, adPersonalization, isConsent, isATTAuthorized));
    } catch (const std::exception& error) {
        // A standard exception ends here as a log line, so ApplyConsent can still go on to report
        // readiness.
        KSLogHelper::Error(std::string("[Firebase] - SetConsent failed: ") + error.what());
    }
}

void KSFirebaseTrackingService::LogEvent(const Models::KSTrackingEvent& trackingEvent) {
    // Drops the event silently; nothing is kept for later at this level.
    if (!_isInitialized || trackingEvent.EventName.empty()) return;
    const std::string& name = trackingEvent.EventName;
    if (trackingEvent.Parameters.empty()) {
        KSLogHelper::TrackingLog("[Firebase] Event: " + name);
        Service().LogEvent(name, {});
        return;
    }
    const auto converted = ConvertParameters(trackingEvent.Parameters);
    std::string line = "[Firebase] Event: " + name + " | Params: ";
    // The log line is built from the original parameters, so it also lists missing values that the
    // conversion left out.
    for (const auto& [key, value] : trackingEvent.Parameters)
        line += key + "=" + KSValueText(value) + ", ";
    KSLogHelper::TrackingLog(line);
    Service().LogEvent(name, converted);
}

void KSFirebaseTrackingService::SetUserProperties(const KSParams& userpropertiesParam) {
    if (!_isInitialized) return;
    if (userpropertiesParam.empty()) {
        KSLogHelper::Warning("[Firebase] - User properties are null or empty: Cannot save!");
        return;
    }
    // Each property is sent as text, whatever its type. Key and value are trimmed separately, so a
    // 30-letter ASCII key keeps its first 24 letters and its value is still sent.
    for (const auto& [rawKey, rawValue] : userpropertiesParam) {
        std::string key = rawKey;
        std::string value = KSValueText(rawValue);
        // The service's limits, counted in UTF-16 units, cut on character boundaries.
        if (auto [cut, trimmed] = Utf16Prefix(key, MaxUserPropertyKeyLength); trimmed) {
            key = cut;
            KSLogHelper::Warning("[Firebase] User property key exceeds 24 characters. Trimmed to: " + key);
        }
        if (auto [cut, trimmed] = Utf16Prefix(value, MaxUserPropertyValueLength); trimmed) {
            value = cut;
            KSLogHelper::Warning("[Firebase] User property value exceeds 36 characters. Trimmed to: " + value);
        }
        KSLogHelper::TrackingLog("[Firebase] SetUserProperty: " + key + " = " + value);
        Service().SetUserProperty(key, value);
    }
}

void KSFirebaseTrackingService::SaveUserId(const std::string&) {
    // The user id is set once, when the check succeeds.
}

void KSFirebaseTrackingService::OnNetworkRestored() {
    // Takes the normal property path; the subscription is made after _isInitialized is set, so the
    // guard there lets it through.
    SetUserProperties(KSParams{{"connection", std::string("online")}});
}

void KSFirebaseTrackingService::OnNetworkLost() { SetUserProperties(KSParams{{"connection", std::string("offline")}}); }

// Works without an instance and does not look at _isInitialized. Prepare attaches it only after a
// successful check. Parameters a=1 and b=x are logged as "[a, 1], [b, x]".
void KSFirebaseTrackingService::LogFunnelEvent(const std::string& eventName, const KSParams& parameters) {
    std::string pairs;
    for (const auto& [key, value] : parameters) {
        if (!pairs.empty()) pairs += ", ";
        pairs += "[" + key + ", " + KSValueText(value) + "]";
    }
    KSLogHelper::TrackingLog("[Firebase] Event: " + eventName + " | Params: " + pairs);
    Service().LogEvent(eventName, ConvertParameters(parameters));
}

} // namespace KestrelSDK::Analytics::Tracking::Providers::Firebase
