/*
 * Connects the SDK to the attribution service behind AttributionService::Current(). AutoInit reads
 * the keys from the configuration and registers the callbacks; Initialize sets the user id, starts
 * the service and opens the funnel step. The conversion callbacks close that step, and a
 * successful one also fills the static ConversionData, resolves attribution and publishes the
 * campaign as user properties. Events and user ids that arrive before Initialize are dropped with
 * an error log, not queued. Once Firebase is ready, the messaging tokens are forwarded for
 * uninstall measurement.
 */
#include "publisher_sdk/core/tracking/ks_appsflyer_tracking_service.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/json/json.h"
#include "platform/vendors/analytics/analytics_service.h"
#include "publisher_sdk/core/config/ks_config_controller.h"
#include "publisher_sdk/core/ks_identity.h"
#include "publisher_sdk/core/ks_init_funnel.h"
#include "publisher_sdk/core/ks_log_helper.h"
#include "publisher_sdk/core/ks_sdk.h"
#include "publisher_sdk/core/ks_utils.h"

namespace KestrelSDK::Analytics::Tracking::Providers::AppsFlyer {
namespace {

using KestrelSDK::Public::Common::KSEvent;
using KestrelSDK::Public::Core::KSInitFunnel;
using platform::vendors::AttributionDeepLink;
using platform::vendors::AttributionService;
using Utils::KSLogHelper;

AttributionService& Service() { return AttributionService::Current(); }

// Turns one JSON member into the flat value that ConversionData stores. An integer that Int()
// cannot deliver falls back to Number(), so it stays a number. Objects and arrays end in the
// default branch and are kept as their JSON text.
KSValue FromJson(engine::json::View v) {
    switch (v.Type()) {
    case engine::json::Kind::Null:
        return std::monostate{};
    case engine::json::Kind::String:
        return std::string(v.String());
    case engine::json::Kind::Bool:
        return v.Bool();
    case engine::json::Kind::Integer:
        if (const auto whole = v.Int()) return *whole;
        return v.Number();
    case engine::json::Kind::Float:
        return v.Number();
    default:
        return v.Dump();
    }
}

// The text of a present key ("" for a null value or a missing key).
std::string TextOf(const KSParams& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? "" : KSValueText(it->second);
}

// Accepts the flag as a JSON boolean or as text, ignoring case and surrounding white space. For "
// TRUE\n" begin is 1 and the last kept index is 4, so substr(1, 4) gives "TRUE", which is lowered
// to "true". A missing key, a blank text or another text such as "yes" counts as not the first
// launch.
bool ParseFirstLaunch(const KSParams& map) {
    auto it = map.find("is_first_launch");
    if (it == map.end()) return false;
    if (auto* b = std::get_if<bool>(&it->second)) return *b;
    std::string text = KSValueText(it->second);
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return false;
    text = text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text == "true";
}

} // namespace

void KSAppsFlyerTrackingService::AutoInit() {
    KSAppsFlyerTrackingService* self = Instance();
    if (!self) return;
    const auto config = KestrelSDK::Config::KSConfigController::MainConfig();
    // Without the appsflyer section nothing is registered and the static keys keep their earlier
    // values.
    if (!config || !config->appsflyer) {
        KSLogHelper::Error("[AppsFlyer] AutoInit failed: config or appsflyer is null.");
        return;
    }
    devKey = config->appsflyer->devKey;
    appId = config->appsflyer->iosAppId;
    KSLogHelper::Log("[AppsFlyer] AutoInit with devKey: " + AttributionService::Mask(devKey) + " and appId: " + appId);
    // The callbacks hold a Ref and look the object up at each call, so a callback that finds no
    // instance is dropped instead of reaching a destroyed object.
    engine::Ref<KSAppsFlyerTrackingService> ref(*self);
    platform::vendors::AttributionListener listener;
    listener.ConversionDataSuccess = [ref](const std::string& d) {
        if (auto* s = ref.Get()) s->onConversionDataSuccess(d);
    };
    listener.ConversionDataFail = [ref](const std::string& e) {
        if (auto* s = ref.Get()) s->onConversionDataFail(e);
    };
    listener.AppOpenAttribution = [ref](const std::string& d) {
        if (auto* s = ref.Get()) s->onAppOpenAttribution(d);
    };
    listener.AppOpenAttributionFailure = [ref](const std::string& e) {
        if (auto* s = ref.Get()) s->onAppOpenAttributionFailure(e);
    };
    Service().Init(devKey, appId, std::move(listener));
    // Removing before adding keeps a single subscription when AutoInit runs more than once;
    // otherwise one deep link would be handled twice.
    Service().OnDeepLink.Remove(*self, &KSAppsFlyerTrackingService::OnDeepLink);
    Service().OnDeepLink.Add(*self, &KSAppsFlyerTrackingService::OnDeepLink);
}

// Both arguments are ignored here; consent reaches the service through SetConsent. A second call
// returns at once, so the service is started and the funnel step opened only once per instance.
void KSAppsFlyerTrackingService::Initialize(bool, bool) {
    if (_isInitialized) return;
    // Set before any event is raised, so that a handler of the ready events below can already call
    // LogEvent or SaveUserId.
    _isInitialized = true;
    // The user id goes in before Start, so the service has it from the moment it begins to run.
    Service().SetCustomerUserId(KestrelSDK::Public::Common::KSIdentity::UserId());
    Service().Start();
    KSInitFunnel::Started(KSInitFunnel::Step::AppsFlyer);
    // The step stays open after this method: onConversionDataSuccess or onConversionDataFail
    // completes it when the service answers, and the timeout covers the case that neither comes.
    KSInitFunnel::StartTimeout(KSInitFunnel::Step::AppsFlyer);
    KSLogHelper::Log("[AppsFlyer] SDK started with UserId: " + KestrelSDK::Public::Common::KSIdentity::UserId());
    // Firebase may be ready before or after this point. If it is ready, the handler runs directly,
    // since waiting for an event that has already fired would never subscribe to tokens; otherwise
    // the handler waits for the event.
    if (KSEvent::InitEvent::FirebaseReady) {
        OnFirebaseReadyForFCM();
    } else if (!_firebaseSubscribed) {
        KSEvent::InitEvent::FirebaseInitComplete.Add(*this, &KSAppsFlyerTrackingService::OnFirebaseReadyForFCM);
        _firebaseSubscribed = true;
    }
    if (!_hasSignalledReady) {
        _hasSignalledReady = true;
        if (KSEvent::Tracking::OnProviderReady) KSEvent::Tracking::OnProviderReady(Models::ProviderType::AppsFlyer);
    }
    if (KSEvent::InitEvent::AppsFlyerInitComplete) KSEvent::InitEvent::AppsFlyerInitComplete();
    KSLogHelper::Log("[AppsFlyer] Initialized");
}

// Reached from the event or straight from Initialize. It first takes itself off the event, so it
// serves one readiness signal, and then renews the token subscription by removing before adding,
// which keeps a token from being forwarded twice.
void KSAppsFlyerTrackingService::OnFirebaseReadyForFCM() {
    KSEvent::InitEvent::FirebaseInitComplete.Remove(*this, &KSAppsFlyerTrackingService::OnFirebaseReadyForFCM);
    _firebaseSubscribed = false;
    auto& tokens = platform::vendors::AnalyticsService::Current().TokenReceived;
    tokens.Remove(*this, &KSAppsFlyerTrackingService::OnFCMTokenReceived);
    tokens.Add(*this, &KSAppsFlyerTrackingService::OnFCMTokenReceived);
    KSLogHelper::Log("[AppsFlyer] Subscribed to FCM token for uninstall measurement");
}

// Runs for each token that is announced, so a replacement token is passed on as well. The log gets
// the masked form only.
void KSAppsFlyerTrackingService::OnFCMTokenReceived(std::string token) {
    Service().UpdateServerUninstallToken(token);
    KSLogHelper::Log("[AppsFlyer] FCM token updated for uninstall measurement: " + AttributionService::Mask(token));
}

void KSAppsFlyerTrackingService::OnDestroy() {
    // The handlers are bound to this object, so these subscriptions end before the base class does
    // its own teardown. Which of them exist depends on how far Initialize and the Firebase signal
    // got.
    KSEvent::InitEvent::FirebaseInitComplete.Remove(*this, &KSAppsFlyerTrackingService::OnFirebaseReadyForFCM);
    platform::vendors::AnalyticsService::Current().TokenReceived.Remove(
        *this, &KSAppsFlyerTrackingService::OnFCMTokenReceived);
    KSMonoAutoSingleton::OnDestroy();
}

// Sends an event in one of two ways, chosen by its name: "af_revenue" becomes an ad revenue
// record, and other names go out as in-app events with their parameters turned into text. Both
// ways end in the same log line.
void KSAppsFlyerTrackingService::LogEvent(const Models::KSTrackingEvent& trackingEvent) {
    if (!_isInitialized) {
        KSLogHelper::Error(
            engine::Format("[KS Tracking] LogEvent failed: KSTracking is isInitialized = {0} or ", _isInitialized) +
            engine::Format("trackingEvent is null = {0}.", false));
        return;
    }
    platform::vendors::AttributionTexts texts;
    for (const auto& [key, value] : trackingEvent.Parameters)
        texts.emplace_back(key, KSValueText(value));
    const std::string& name = trackingEvent.EventName;
    if (name == "af_revenue") {
        // The revenue record needs a number: a missing or non-numeric revenue counts as 0.
        double revenue = 0;
        if (auto it = trackingEvent.Parameters.find("af_revenue"); it != trackingEvent.Parameters.end()) {
            // Only the double and float alternatives are read, so the sender has to store the
            // revenue as one of these for its amount to arrive.
            if (auto* d = std::get_if<double>(&it->second))
                revenue = *d;
            else if (auto* f = std::get_if<float>(&it->second))
                revenue = *f;
        }
        // Of the event's parameters, only the revenue, the ad unit and the ad type reach the
        // service on this path. A missing unit or type is sent as an empty text.
        Service().LogAdRevenue({"applovinmax", "applovin_max", "USD", revenue},
                               {{"ad_revenue_ad_unit", TextOf(trackingEvent.Parameters, "ad_revenue_ad_unit")},
                                {"ad_revenue_ad_type", TextOf(trackingEvent.Parameters, "ad_revenue_ad_type")}});
        KSLogHelper::TrackingLog("[AppsFlyer] af_revenue logged as ad revenue, not sent as an in-app event");
    } else {
        Service().SendEvent(name, texts);
    }
    std::string line = "[AppsFlyer] Event: " + name;
    if (texts.empty()) {
        line += " | Params: (none)";
    } else {
        // Each pair is followed by " | ", the last one too, so the line ends with a separator.
        line += " | Params: ";
        for (const auto& [key, value] : trackingEvent.Parameters)
            line += key + "=" + Utils::KSUtils::FormatObject(value) + " | ";
    }
    KSLogHelper::TrackingLog(line);
}

// Personalization needs both answers: consent true with ATT false passes {true, true, false,
// true}, while consent false passes {true, false, false, false} whatever ATT says. There is no
// check of _isInitialized, so consent can be handed over before Initialize starts the service.
void KSAppsFlyerTrackingService::SetConsent(bool consent, bool isATTAuthorized) {
    Service().SetConsentData({true, consent, consent && isATTAuthorized, consent});
    KSLogHelper::Log(engine::Format("[AppsFlyer] SetConsent — DataUsage: {0}, AdsPersonalization: {1}, ATT: {2}",
                                    consent, consent && isATTAuthorized, isATTAuthorized));
}

void KSAppsFlyerTrackingService::SetUserProperties(const KSParams&) {
    // The attribution service takes no user properties.
}

// Replaces the id that Initialize set. A refused id is not kept for later, so the caller has to
// save it again after Initialize.
void KSAppsFlyerTrackingService::SaveUserId(const std::string& userId) {
    if (!_isInitialized) {
        KSLogHelper::Error("[AppsFlyer] Not initialized: Cannot save userId!");
        return;
    }
    if (userId.empty()) {
        KSLogHelper::Error("[AppsFlyer] - UserId is empty: Cannot save!");
        return;
    }
    // A standard exception from the service ends in the log and does not reach the caller, who
    // gets no result either way.
    try {
        Service().SetCustomerUserId(userId);
        KSLogHelper::TrackingLog("[AppsFlyer] - Saved userId: " + userId);
    } catch (const std::exception& error) {
        KSLogHelper::Error(std::string("[AppsFlyer] - Failed to save userId: ") + error.what());
    }
}

void KSAppsFlyerTrackingService::onConversionDataSuccess(const std::string& conversionData) {
    Service().Log("onConversionDataSuccess", conversionData);
    const auto parsed = AttributionService::CallbackStringToDictionary(conversionData);
    // Cleared before the parse result is checked, so unreadable data leaves the map empty and
    // never shows values of an earlier callback.
    ConversionData.clear();
    if (!parsed) {
        KSLogHelper::Warning("[AppsFlyer] onConversionDataSuccess: parsed data is null");
        // The funnel step must be completed on this path too, or it would stay open until its
        // timeout.
        KSInitFunnel::Complete(KSInitFunnel::Step::AppsFlyer, std::string(KSInitFunnel::Fail));
        return;
    }
    const engine::json::View members = parsed->Read();
    // The map is filled before the reads below, because TextOf and ParseFirstLaunch take their
    // values from it. If a key comes twice, the later member wins.
    for (size_t i = 0; i < members.Size(); ++i)
        ConversionData[std::string(members.Key(i))] = FromJson(members.At(i));
    const std::string mediaSource = TextOf(ConversionData, "media_source");
    const std::string campaign = TextOf(ConversionData, "campaign");
    const std::string adgroup = TextOf(ConversionData, "adgroup");
    const std::string adset = TextOf(ConversionData, "adset");
    const std::string adsetId = TextOf(ConversionData, "adset_id");
    const std::string afStatus = TextOf(ConversionData, "af_status");
    KSLogHelper::Log("[AppsFlyer] af_status=" + afStatus + " | media_source=" + mediaSource +
                     " | campaign=" + campaign + " | adgroup=" + adgroup);
    std::optional<KSParams> extra;
    // The funnel gets af_status only when there is one; extra stays unset otherwise, so no empty
    // parameter is reported.
    if (!afStatus.empty()) extra = KSParams{{"af_status", afStatus}};
    KSInitFunnel::Complete(KSInitFunnel::Step::AppsFlyer, std::string(KSInitFunnel::Success), extra);
    KestrelSDK::Public::Common::KSAttribution::Resolve(afStatus, ParseFirstLaunch(ConversionData), mediaSource,
                                                       campaign);
    // The names change on the way: adgroup is published as ad_group and adset as ad_set. Keys
    // missing from the conversion data are published as empty texts.
    KestrelSDK::Public::KSSDK::SetUserProperties(KSParams{{"media_source", mediaSource},
                                                          {"campaign", campaign},
                                                          {"ad_group", adgroup},
                                                          {"adset_id", adsetId},
                                                          {"ad_set", adset}});
}

// Closes the funnel step as failed. ConversionData is left as it is, and KSAttribution is not
// called on this path.
void KSAppsFlyerTrackingService::onConversionDataFail(const std::string& error) {
    KSLogHelper::Log("[AppsFlyer] onConversionDataFail : " + error);
    KSInitFunnel::Complete(KSInitFunnel::Step::AppsFlyer, std::string(KSInitFunnel::Fail));
}

void KSAppsFlyerTrackingService::onAppOpenAttribution(const std::string& attributionData) {
    KSLogHelper::Log("[AppsFlyer] onAppOpenAttribution : " + attributionData);
}

void KSAppsFlyerTrackingService::onAppOpenAttributionFailure(const std::string& error) {
    KSLogHelper::Log("[AppsFlyer] onAppOpenAttributionFailure : " + error);
}

// Lets only deferred links with a non-empty object of parameters through to the game's hook.
// Direct links, links not found and errors end in the log.
void KSAppsFlyerTrackingService::OnDeepLink(AttributionDeepLink args) {
    using Status = AttributionDeepLink::Status;
    if (args.LinkStatus == Status::NotFound) {
        KSLogHelper::Log("[AppsFlyer] - Deep link not found");
        return;
    }
    // NotFound has been handled above, so whatever else is not Found is treated as an error.
    if (args.LinkStatus != Status::Found) {
        KSLogHelper::Error("[AppsFlyer] - Deep link error (status: Error)");
        return;
    }
    if (!args.IsDeferred) {
        KSLogHelper::Log("[AppsFlyer] - Received direct deep link (not deferred), skipping AppsFlyer processing. "
                         "Deep link data: " +
                         args.Data.Dump());
        return;
    }
    const engine::json::View data = args.Data.Read();
    if (!data.IsObject() || data.Size() == 0) {
        KSLogHelper::Warning("[AppsFlyer] - Deferred deep link params are empty or invalid: " + data.Dump());
        return;
    }
    // A missing member and a JSON null both give the fallback, so {"deep_link_value": null} reads
    // as "".
    auto text = [&](const char* key, const char* fallback) {
        const engine::json::View value = data.Find(key);
        if (!value.Present() || value.IsNull()) return std::string(fallback);
        return value.Text();
    };
    const std::string value = text("deep_link_value", "");
    const std::string sub1 = text("deep_link_sub1", "0");
    KSLogHelper::Log("DeepLink sub1 value: " + sub1);
    if (KSEvent::Deeplink::OnDeferredDeepLinkReceived) KSEvent::Deeplink::OnDeferredDeepLinkReceived(value, 0);
}

} // namespace KestrelSDK::Analytics::Tracking::Providers::AppsFlyer
