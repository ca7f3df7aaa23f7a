// Entry points for the attribution service's conversion data: selected fields as one event, every field as a user
// property.
#include "engine/core/log.h"
#include "platform/vendors/game_analytics/game_analytics.h"
#include "publisher_sdk/core/ks_sdk.h"
#include "telemetry/analytics/firebase_manager.h"

namespace marlow {

// Sends attribution conversion data along two separate paths. One copies the fields listed in
// lstKey_af into a single event through the manager; the other turns each named, non-null field
// into a "p_" text and gives the same set to the SDK's user properties and to the game analytics
// service. Both paths skip empty variants and take their text from TrackingValueUserText.
const std::vector<std::string>& FirebaseManager::lstKey_af() {
    static const std::vector<std::string> keys = {"af_adset", "campaign",         "af_cost_value", "af_channel",
                                                  "af_ad",    "af_cost_currency", "media_source"};
    return keys;
}

void FirebaseManager::AppFlyeronConversionDataSuccessEvent(const TrackingParameters& values) {
    DataParameterTracking bag;
    const auto& keys = lstKey_af();
    for (const auto& [key, value] : values) {
        // A monostate value carries nothing, so it is skipped before the key list is searched.
        if (std::holds_alternative<std::monostate>(value)) continue;
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) continue;
        bag.AddParam(key, std::string_view(TrackingValueUserText(value)));
    }
    // With no matching field there is no event, only the log line. Without a manager instance the
    // fields are still logged but not sent.
    if (bag.Count() > 0)
        if (FirebaseManager* manager = Instance()) manager->LogEvent("af_ConversionDataSuccess", bag.GetParameters());
    if (bag.Count() == 0)
        engine::Log::Info("[ETracking]: AppFlyeronConversionDataSuccessEvent: Not Found Field af");
    else
        engine::Log::Info("[ETracking]: AppFlyeronConversionDataSuccessEvent: {}", bag.GetDataShow());
}

void FirebaseManager::AppFlyerOnConversionDataSuccessUserProperty(const TrackingParameters& values) {
    engine::Log::Info("===================== Appsflyer ConversionData =====================");
    platform::vendors::GameAnalytics::Texts texts;
    KestrelSDK::KSParams properties;
    for (const auto& [key, value] : values) {
        if (key.empty() || std::holds_alternative<std::monostate>(value)) continue;
        // The prefix goes into both sets, so "campaign" is "p_campaign" in each.
        const std::string name = "p_" + key;
        const std::string text = TrackingValueUserText(value);
        texts.emplace_back(name, text);
        properties[name] = text;
        engine::Log::Info("Appsflyer ConversionData [{}: {}]", name, text);
    }
    // Only the SDK copy depends on a live SDK instance.
    if (!properties.empty() && KestrelSDK::Public::KSSDK::Instance())
        KestrelSDK::Public::KSSDK::SetUserProperties(properties);
    if (!texts.empty()) platform::vendors::GameAnalytics::NewCustomEvent("AFUserProperty", texts);
    engine::Log::Info("===================== Appsflyer ConversionData End =====================");
}

} // namespace marlow
