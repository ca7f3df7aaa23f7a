// What the native router reports: each ad's request, display, completion, click and expand change, and for each
// loaded ad one "ad_impression" sent only once both its impression and its paid event have come (in either order),
// so that it always carries the ad's value; every paid event also goes to attribution and as "ad_revenue_sdk".
#include <fmt/format.h>

#include <cmath>

#include "platform/vendors/attribution/attribution_service.h"
#include "publisher_sdk/ads/native/ks_native_ads_router.h"
#include "publisher_sdk/ads/providers/base/ks_provider_support.h"
#include "publisher_sdk/core/ks_log_helper.h"
#include "publisher_sdk/core/ks_sdk.h"

namespace KestrelSDK::Ads::Native {
namespace {

using Public::KSSDK;
using Public::Common::KSProviderType;
using Utils::KSLogHelper;

// Seconds to two decimals, ties to even.
double TwoDecimals(double seconds) { return std::nearbyint(seconds * 100.0) / 100.0; }

// An empty currency code is reported as USD, so that the events carrying a value always name a
// currency.
std::string Currency(const KSNativeAdRevenue& revenue) {
    return revenue.CurrencyCode.empty() ? std::string("USD") : revenue.CurrencyCode;
}

// These words go out as ad_format in the events and as ad_type to attribution, so a change here
// reaches both.
const char* FormatWord(bool fullscreen) { return fullscreen ? "native_fullscreen" : "native_inline"; }

} // namespace

void KSNativeAdsRouter::Send(const std::string& name, const KSParams& parameters) {
    // Without an SDK instance the event is dropped, not kept for later.
    if (!KSSDK::Instance()) return;
    KSSDK::LogEvent(name, parameters, KSProviderType::Firebase);
}

// Names the adapter that served the ad, or the router's own Network constant when the library
// gives none. The adapter comes with the paid event, which is why events logged without revenue
// pass Network instead.
std::string KSNativeAdsRouter::ResolveNetwork(const KSNativeAdRevenue& revenue) {
    return revenue.MediationAdapterName.empty() ? std::string(Network) : revenue.MediationAdapterName;
}

// The fields shared by all of the router's events. The play mode, level and placement are those of
// the slot's latest show call, so an ad_request for a later load still carries them; before any
// show, location is the group name.
KSParams KSNativeAdsRouter::BaseParams(const Slot& slot, const std::string& network) const {
    KSParams params;
    params["play_mode"] = slot.PlayMode;
    params["level"] = slot.Level;
    params["ad_platform"] = std::string("admob_sdk");
    params["ad_network"] = network;
    params["ad_format"] = std::string(FormatWord(slot.IsFullscreen));
    params["location"] = slot.Placement.empty() ? slot.Pos : slot.Placement;
    params["ad_unit_name"] = slot.AdUnitId;
    params["ad_unit_id"] = slot.AdUnitId;
    return params;
}

void KSNativeAdsRouter::LogAdRequest(const Slot& slot, bool success, const std::optional<std::string>& reason,
                                     double value, int requestCount) {
    KSParams params = BaseParams(slot, Network);
    params["success"] = std::string(success ? "true" : "false");
    params["reason"] = Providers::ReasonText(reason);
    // Here the value is the load time in seconds, so 1.236 is sent as 1.24. A tie goes to the even
    // digit: 0.125 becomes 0.12.
    params["value"] = TwoDecimals(value);
    // Counts the attempts for this ad, the first included: a load that succeeds on its second
    // retry sends 3.
    params["request_count"] = static_cast<int32_t>(requestCount);
    params["unit_id"] = slot.AdUnitId;
    Send("ad_request", params);
}

void KSNativeAdsRouter::LogAdDisplay(const Slot& slot, bool success, const std::optional<std::string>& reason,
                                     double value) {
    KSParams params = BaseParams(slot, Network);
    params["success"] = std::string(success ? "true" : "false");
    params["reason"] = Providers::ReasonText(reason);
    params["value"] = value;
    Send("ad_display", params);
}

void KSNativeAdsRouter::LogAdCompleted(const Slot& slot, bool success, double value) {
    KSParams params = BaseParams(slot, Network);
    params["success"] = std::string(success ? "true" : "false");
    // The value is the time on screen in seconds, or 0 when the ad closed without having been
    // shown.
    params["value"] = TwoDecimals(value);
    Send("ad_completed", params);
}

void KSNativeAdsRouter::OnAdImpression(const std::string& pos) {
    Slot* slot = FindSlot(pos);
    if (!slot) return;
    // Hiding and showing the same ad again can repeat its impression. The flag is cleared only by
    // a fresh load, so the repeat isn't counted.
    if (slot->ImpressionCounted) {
        KSLogHelper::Log("[Native] Impression lặp (cùng ad, do Hide→Show) | pos:" + pos + " — không đếm.");
        return;
    }
    // Remembered so that a paid event arriving later can complete the report. If it came earlier,
    // RevenueKnown is already set and the report goes out now.
    slot->ImpressionSeen = true;
    if (slot->RevenueKnown)
        ReportImpression(*slot);
    else
        KSLogHelper::Log("[Native] Impression | pos:" + pos + " — chờ paid event để lấy value.");
}

void KSNativeAdsRouter::ReportImpression(Slot& slot) {
    if (slot.ImpressionCounted) return;
    // Set before sending, and it is what limits the event to one per loaded ad. Both
    // OnAdImpression and OnAdRevenue call this method, and a second paid event would otherwise
    // report the impression again.
    slot.ImpressionCounted = true;
    KSParams params = BaseParams(slot, ResolveNetwork(slot.Revenue));
    params["value"] = slot.Revenue.AdValue();
    params["currency"] = Currency(slot.Revenue);
    params["precision_type"] = slot.Revenue.PrecisionType;
    Send("ad_impression", params);
    KSLogHelper::Log("[Native] Impression | pos:" + slot.Pos + " | unit:" + slot.AdUnitId +
                     fmt::format(" | {:.10f} {}", slot.Revenue.AdValue(), Currency(slot.Revenue)));
}

void KSNativeAdsRouter::OnAdRevenue(const std::string& pos, const KSNativeAdRevenue& revenue) {
    Slot* slot = FindSlot(pos);
    if (!slot) return;
    // Stored before the report below, since ReportImpression reads the value, currency and adapter
    // from the slot.
    slot->Revenue = revenue;
    slot->RevenueKnown = true;
    const std::string network = ResolveNetwork(revenue);
    const std::string currency = Currency(revenue);
    const double value = revenue.AdValue();
    KSLogHelper::Log(fmt::format("[Native] Revenue | pos:{} | unit:{} | {:.10f} {} | adapter:{}", pos, slot->AdUnitId,
                                 value, currency, network));
    // Impression first, then revenue: the report is sent here. Revenue first: ImpressionSeen is
    // still false, nothing is sent here, and OnAdImpression sends it later.
    if (slot->ImpressionSeen) ReportImpression(*slot);
    KSParams params = BaseParams(*slot, network);
    params["value"] = value;
    params["currency"] = currency;
    params["precision_type"] = revenue.PrecisionType;
    // Attribution gets the fixed Network name as its source, whereas the events carry the adapter
    // resolved above. This part has no once-only guard: each paid event is passed on.
    platform::vendors::AttributionService::Current().LogAdRevenue(
        {Network, "google_admob", currency, value},
        {{"ad_type", FormatWord(slot->IsFullscreen)}, {"ad_unit", slot->AdUnitId}});
    KSLogHelper::TrackingLog(std::string("[Appsflyer] logAdRevenue called for ") + FormatWord(slot->IsFullscreen) +
                             fmt::format(" | adUnit:{} | network:{} | revenue:{}", slot->AdUnitId, network, value));
    Send("ad_revenue_sdk", params);
}

void KSNativeAdsRouter::OnAdClicked(const std::string& pos) {
    Slot* slot = FindSlot(pos);
    if (!slot) return;
    Send("ad_click", BaseParams(*slot, Network));
    KSLogHelper::Log("[Native] Clicked | pos:" + pos);
}

} // namespace KestrelSDK::Ads::Native
