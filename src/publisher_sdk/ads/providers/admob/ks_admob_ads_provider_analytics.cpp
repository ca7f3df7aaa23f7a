// Each ad's life as analytics events ("ad_request", "ad_display", "ad_completed") and each paid impression as
// revenue: "ad_impression" and "ad_revenue_sdk" to analytics, and the in-app event and revenue report to attribution.
#include <fmt/format.h>

#include "platform/vendors/attribution/attribution_service.h"
#include "publisher_sdk/ads/providers/admob/ks_admob_ads_provider.h"
#include "publisher_sdk/ads/providers/base/ks_provider_support.h"
#include "publisher_sdk/core/ks_log_helper.h"
#include "publisher_sdk/core/ks_sdk.h"

namespace KestrelSDK::Ads::Providers::Admob {
namespace {

using Public::KSSDK;
using Public::Common::KSProviderType;
using Utils::KSLogHelper;

// Sent as "ad_platform"; the provider's Network constant goes out beside it as "ad_network".
constexpr const char* AdPlatform = "admob_sdk";
// How the attribution service names this network as a mediation network.
constexpr const char* MediationNetwork = "google_admob";

void Send(const std::string& name, const KSParams& parameters) {
    // Events go to the one analytics provider named here. Attribution is addressed separately, in
    // LogRevenue.
    KSSDK::LogEvent(name, parameters, KSProviderType::Firebase);
}

} // namespace

// Turns micros into whole currency units: 2500 micros become 0.0025. A float holds whole numbers
// exactly only up to 16,777,216, so larger amounts may be rounded, as 16,777,217 is to 16,777,216.
double KSAdmobAdsProvider::Revenue(const AdValue& value) {
    // The network's micros, divided in single precision as the network's own reports are.
    const float micros = static_cast<float>(value.ValueMicros);
    return static_cast<double>(micros / 1000000.0f);
}

KSParams KSAdmobAdsProvider::CommonParams(const std::string& adFormat, const std::string& location) const {
    KSParams params;
    // Mode and level belong to the provider, not to a slot: an event carries those of the latest
    // show call that stored them, even one for another unit. Before any such call the mode is an
    // empty value and the level 0.
    params["play_mode"] = _lastPlayMode ? KestrelSDK::KSValue(*_lastPlayMode) : KestrelSDK::KSValue();
    params["level"] = _lastLevel;
    params["ad_platform"] = std::string(AdPlatform);
    params["ad_network"] = std::string(Network);
    params["ad_format"] = adFormat;
    params["location"] = location;
    return params;
}

// Reports one finished load. For full-screen ads the value is the load time in seconds, and the
// count is the number of loads the slot has started so far.
void KSAdmobAdsProvider::LogAdRequest(const std::string& adUnitId, const std::string& adFormat,
                                      const std::string& location, bool success,
                                      const std::optional<std::string>& reason, double value, int requestCount) {
    KSParams params = CommonParams(adFormat, location);
    // Sent as text, not as a boolean; the other two events do the same, so keep the three alike.
    params["success"] = std::string(success ? "true" : "false");
    params["reason"] = ReasonText(reason);
    params["value"] = value;
    params["request_count"] = static_cast<int32_t>(requestCount);
    params["unit_id"] = adUnitId;
    params["ad_unit_id"] = adUnitId;
    Send("ad_request", params);
}

// For full-screen ads the value is the seconds from the start of the show to the impression or the
// failure, and 0 when the show was refused before it began.
void KSAdmobAdsProvider::LogAdDisplay(const std::string& adUnitId, const std::string& adFormat,
                                      const std::string& location, bool success,
                                      const std::optional<std::string>& reason, double value) {
    KSParams params = CommonParams(adFormat, location);
    params["success"] = std::string(success ? "true" : "false");
    params["reason"] = ReasonText(reason);
    params["value"] = value;
    params["ad_unit_id"] = adUnitId;
    Send("ad_display", params);
}

// Has no reason parameter: for a rewarded ad that was closed early, success "false" is all that
// tells it apart.
void KSAdmobAdsProvider::LogAdCompleted(const std::string& adUnitId, const std::string& adFormat,
                                        const std::string& location, bool success, double value) {
    KSParams params = CommonParams(adFormat, location);
    params["success"] = std::string(success ? "true" : "false");
    params["value"] = value;
    params["ad_unit_id"] = adUnitId;
    Send("ad_completed", params);
}

void KSAdmobAdsProvider::LogRevenue(const std::string& adUnitId, const std::string& adFormat, const AdValue& adValue,
                                    const KSParamsRef& extraParams, const std::string& location,
                                    const std::string& afEventName, const std::string& afAdType) {
    const double revenue = Revenue(adValue);
    KSLogHelper::Log(
        fmt::format("[Ads Admob][{}] Revenue Paid | adUnit:{} | revenue:{:.10f}", adFormat, adUnitId, revenue));
    KSParams impression;
    impression["ad_format"] = adFormat;
    impression["ad_platform"] = std::string(AdPlatform);
    impression["ad_network"] = std::string(Network);
    impression["value"] = revenue;
    impression["currency"] = adValue.CurrencyCode;
    impression["ad_unit_name"] = adUnitId;
    impression["ad_unit_id"] = adUnitId;
    Send("ad_impression", impression);

    auto& attribution = platform::vendors::AttributionService::Current();
    // App-open ads pass an empty name, so they send no in-app event, but their revenue is still
    // reported below.
    if (!afEventName.empty()) attribution.SendEvent(afEventName, {});
    attribution.LogAdRevenue({Network, MediationNetwork, adValue.CurrencyCode, revenue},
                             {{"ad_type", afAdType}, {"ad_unit", adUnitId}});
    KSLogHelper::TrackingLog(
        fmt::format("[Appsflyer] logAdRevenue called for {} | adUnit:{} | revenue:{}", adFormat, adUnitId, revenue));

    // Built from a copy, so "ad_impression" keeps its seven parameters.
    KSParams sdkRevenue = impression;
    sdkRevenue["location"] = location;
    // The caller's parameters go in last and win over a fixed one of the same name. For a
    // full-screen show they include the "play_mode" and "level" that ShowParams wrote; without a
    // table the event has the seven parameters and "location".
    if (extraParams)
        for (const auto& [key, value] : *extraParams)
            sdkRevenue[key] = value;
    Send("ad_revenue_sdk", sdkRevenue);
}

} // namespace KestrelSDK::Ads::Providers::Admob
