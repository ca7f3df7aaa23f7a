// Each ad's life as analytics events ("ad_request", "ad_display", "ad_completed") and each paid impression as
// revenue: "ad_impression" and "ad_revenue_sdk" to analytics, the in-app event and the revenue report to attribution,
// and the first eCPM records.
#include <fmt/format.h>

#include "platform/vendors/attribution/attribution_service.h"
#include "publisher_sdk/ads/providers/max/ks_max_ads_provider.h"
#include "publisher_sdk/core/ks_log_helper.h"
#include "publisher_sdk/core/ks_public_event.h"
#include "publisher_sdk/core/ks_sdk.h"

namespace KestrelSDK::Ads::Providers::Max {
namespace {

using Public::KSSDK;
using Public::Common::KSProviderType;
using Public::Common::KSPublicEvent;
using Utils::KSLogHelper;

// This name goes out as ad_platform with the analytics events. The attribution service gets the
// shorter name below instead, so the two are not interchangeable.
constexpr const char* AdPlatform = "applovin_max_sdk";
// How the attribution service names this mediation network in its revenue reports.
constexpr const char* MediationNetwork = "applovin_max";

// The analytics events built here all leave through this helper, so the provider type is fixed in
// one place. Calls to the attribution service do not pass through it.
void Send(const std::string& name, const KSParams& parameters) {
    // The tracking module routes it; with no tracking wired to the SDK, nothing happens.
    KSSDK::LogEvent(name, parameters, KSProviderType::Firebase);
}

// Puts a reason into one casing so that one cause is not counted as two: "No Fill" and "no fill"
// both go out as "no fill". A missing or empty reason becomes "unknown". Only A to Z are lowered;
// other bytes stay as they are.
std::string ReasonText(const std::optional<std::string>& reason) {
    if (!reason || reason->empty()) return "unknown";
    std::string lower = *reason;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

} // namespace

// Builds the fields shared by the request, display and completed events, to which each logger adds
// its own. Play mode and level are no arguments: they come from what the last show call stored, so
// a load event carries the mode and level of an earlier show.
KSParams KSMaxAdsProvider::CommonParams(const std::string& adUnitId, const char* adFormat, const std::string& adNetwork,
                                        const std::string& location, bool success) const {
    KSParams params;
    // Before any play mode is stored the key is still sent, holding a default KSValue.
    params["play_mode"] = _lastPlayMode ? KestrelSDK::KSValue(*_lastPlayMode) : KestrelSDK::KSValue();
    params["level"] = _lastLevel;
    params["ad_platform"] = std::string(AdPlatform);
    params["floor"] = adsConfig.FloorOf(adUnitId);
    params["ad_network"] = adNetwork.empty() ? std::string("unknown") : adNetwork;
    params["ad_format"] = std::string(adFormat);
    params["location"] = location;
    params["success"] = std::string(success ? "true" : "false");
    return params;
}

// Reports the outcome of a load, so the loaded and load-failed handlers call it, not the request
// itself. They pass the seconds since the request as value and the format's running number of
// requests as requestCount.
void KSMaxAdsProvider::LogAdRequest(const std::string& adUnitId, const char* adFormat, const std::string& adNetwork,
                                    const std::string& location, bool success, const std::optional<std::string>& reason,
                                    double value, int requestCount) {
    KSParams params = CommonParams(adUnitId, adFormat, adNetwork, location, success);
    params["reason"] = ReasonText(reason);
    params["value"] = value;
    params["request_count"] = static_cast<int32_t>(requestCount);
    // The same id is sent under two keys here; the display and completed events carry only
    // ad_unit_id.
    params["unit_id"] = adUnitId;
    params["ad_unit_id"] = adUnitId;
    Send("ad_request", params);
}

// Serves both an ad that appeared and one that failed to. The value is the seconds between the
// show call and that notification.
void KSMaxAdsProvider::LogAdDisplay(const std::string& adUnitId, const char* adFormat, const std::string& adNetwork,
                                    const std::string& location, bool success, const std::optional<std::string>& reason,
                                    double value) {
    KSParams params = CommonParams(adUnitId, adFormat, adNetwork, location, success);
    params["reason"] = ReasonText(reason);
    params["value"] = value;
    params["ad_unit_id"] = adUnitId;
    Send("ad_display", params);
}

// For a rewarded ad, success says whether the reward was granted, so an ad closed early is logged
// as "false". The seconds in value run from the show call, and so include the wait that ad_display
// measured.
void KSMaxAdsProvider::LogAdCompleted(const std::string& adUnitId, const char* adFormat, const std::string& adNetwork,
                                      const std::string& location, bool success, double value) {
    KSParams params = CommonParams(adUnitId, adFormat, adNetwork, location, success);
    params["value"] = value;
    params["ad_unit_id"] = adUnitId;
    Send("ad_completed", params);
}

// Reports one paid full-screen impression. A kind other than interstitial or rewarded takes the
// app-open labels, placement and parameters. In the events built here value is revenue, not
// seconds as in the life events.
void KSMaxAdsProvider::HandleRevenuePaid(AdKind kind, const std::string& adUnitId, const AdInfo& info) {
    const std::string network = info.NetworkName.empty() ? "unknown" : info.NetworkName;
    const FormatLabels& labels = kind == AdKind::Interstitial ? InterLabels
                                 : kind == AdKind::Rewarded   ? RewardLabels
                                                              : AppOpenLabels;
    const std::string& location = kind == AdKind::Interstitial ? lastInterPlacement
                                  : kind == AdKind::Rewarded   ? lastRewardPlacement
                                                               : lastAOPlacement;
    const KSParamsRef& showParams = kind == AdKind::Interstitial ? interstitialParams
                                    : kind == AdKind::Rewarded   ? rewardedParams
                                                                 : AOParams;

    // Both figures are the same number printed two ways, ten fixed decimals and then fmt's
    // shortest form: 0.5 prints as 0.5000000000 and 0.5.
    KSLogHelper::Log(std::string(labels.Tag) + " Revenue Paid | adUnit:" + adUnitId + " | network:" + network +
                     fmt::format(" | revenue(raw):{:.10f} | revenue(rounded):{}", info.Revenue, info.Revenue));
    // These calls are made for each paid impression of their kind; nothing here remembers whether
    // an earlier one was recorded. App-open revenue is not recorded this way.
    if (kind == AdKind::Interstitial) KSSDK::RecordFirstInterEcpm(info.Revenue);
    if (kind == AdKind::Rewarded) KSSDK::RecordFirstRewardEcpm(info.Revenue);

    KSParams impression;
    impression["ad_format"] = std::string(labels.Analytics);
    impression["ad_platform"] = std::string(AdPlatform);
    impression["floor"] = adsConfig.FloorOf(adUnitId);
    impression["ad_network"] = network;
    impression["value"] = info.Revenue;
    impression["currency"] = std::string("USD");
    // Since "ad_revenue_sdk" starts as a copy of this map, the extra key reaches both events for
    // interstitials and neither for the other formats.
    if (kind == AdKind::Interstitial) impression["ad_unit_name"] = adUnitId;
    Send("ad_impression", impression);

    auto& attribution = platform::vendors::AttributionService::Current();
    if (kind == AdKind::Interstitial) attribution.SendEvent("af_inters_displayed", {});
    if (kind == AdKind::Rewarded) attribution.SendEvent("af_rewarded_displayed", {});
    // The attribution service gets its own wording for the ad type here, separate from the
    // analytics label used in the events above.
    const char* adType = kind == AdKind::Interstitial ? "interstitial"
                         : kind == AdKind::Rewarded   ? "reward"
                                                      : "AppOpen";
    // The network name is passed as the notification gave it, so an empty name stays empty here
    // while analytics sees "unknown".
    attribution.LogAdRevenue({info.NetworkName, std::string(MediationNetwork), "USD", info.Revenue},
                             {{"ad_type", adType}, {"ad_unit", adUnitId}});
    KSLogHelper::TrackingLog(fmt::format("[Appsflyer] logAdRevenue called for {} | adUnit:{} | network:{} | revenue:{}",
                                         labels.Analytics, adUnitId, network, info.Revenue));

    // "ad_revenue_sdk" is built from a copy, so the show's own parameters never reach "ad_impression".
    KSParams revenue = impression;
    revenue["location"] = location;
    // The show's parameters are written last, so on an equal key they win: a show parameter named
    // "location" replaces the placement set just above. Without stored parameters the event goes
    // out with the common fields alone.
    if (showParams)
        for (const auto& [key, value] : *showParams)
            revenue[key] = value;
    Send("ad_revenue_sdk", revenue);
}

} // namespace KestrelSDK::Ads::Providers::Max

namespace KestrelSDK::Ads::Providers::Max {

// The counterpart for ads shown as views. Whatever is not a banner is treated as an MRec. Unlike
// the full-screen path it raises a public revenue event, and it sends no in-app event and records
// no first eCPM.
void KSMaxAdsProvider::HandleViewRevenuePaid(platform::ads::ViewKind kind, const std::string& adUnitId,
                                             const AdInfo& info) {
    const bool banner = kind == platform::ads::ViewKind::Banner;
    const std::string network = info.NetworkName.empty() ? "unknown" : info.NetworkName;
    const FormatLabels& labels = banner ? BannerLabels : MRecLabels;
    const std::string& location = banner ? lastBNPlacement : lastMRECPlacement;
    const KSParamsRef& showParams = banner ? BNParams : MRECParams;

    if (banner)
        KSLogHelper::Log(std::string(labels.Tag) + " Revenue Paid | adUnit:" + adUnitId + " | network:" + network +
                         fmt::format(" | revenue(raw):{:.10f} | revenue(rounded):{}", info.Revenue, info.Revenue));
    else
        KSLogHelper::Log(fmt::format("[Ads MAX][MRec] Revenue Paid | adUnit:{} | network:{} | revenue:{}", adUnitId,
                                     network, info.Revenue));
    const auto& paid =
        banner ? KSPublicEvent::Banner::OnBannerRevenuePaidEvent : KSPublicEvent::MRec::OnMRecRevenuePaidEvent;
    // Game code hears of the payment before analytics and attribution do. With no listener set,
    // the reports below still go out.
    if (paid) paid(ToKSAdsInfo(info, location));

    KSParams impression;
    impression["ad_format"] = std::string(labels.Analytics);
    impression["ad_platform"] = std::string(AdPlatform);
    impression["floor"] = adsConfig.FloorOf(adUnitId);
    impression["ad_network"] = network;
    impression["value"] = info.Revenue;
    impression["currency"] = std::string("USD");
    Send("ad_impression", impression);

    platform::vendors::AttributionService::Current().LogAdRevenue(
        {info.NetworkName, std::string(MediationNetwork), "USD", info.Revenue},
        {{"ad_type", labels.Analytics}, {"ad_unit", adUnitId}});
    KSLogHelper::TrackingLog(fmt::format("[Appsflyer] logAdRevenue called for {} | adUnit:{} | network:{} | revenue:{}",
                                         labels.Analytics, adUnitId, network, info.Revenue));

    KSParams revenue = impression;
    revenue["location"] = location;
    if (showParams)
        for (const auto& [key, value] : *showParams)
            revenue[key] = value;
    Send("ad_revenue_sdk", revenue);
}

} // namespace KestrelSDK::Ads::Providers::Max
