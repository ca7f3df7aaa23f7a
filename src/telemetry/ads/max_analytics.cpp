/*
 * Turns the steps of the ad funnel into analytics calls. Each interstitial or rewarded step logs
 * the event name held in its own scene field through Log, and the ad info handed to some of them
 * is not sent along. Paid impressions take another path: OnRevenuePaid filters the amount, adds it
 * to the Firebase totals and then sends a detailed event to GameAnalytics. TrackAdShowDuration
 * passes on a time the caller has already measured.
 */
#include "telemetry/ads/max_analytics.h"

#include "engine/core/format.h"
#include "platform/vendors/game_analytics/game_analytics.h"
#include "publisher_sdk/core/ks_ads_info.h"
#include "telemetry/analytics/firebase_manager.h"

namespace marlow {

// Without a FirebaseManager instance the event is dropped, not queued for later.
void MAXAnalytics::Log(const std::string& eventName) {
    if (FirebaseManager* manager = FirebaseManager::Instance()) manager->LogEvent(eventName);
}

void MAXAnalytics::Interstitial_Load() { Log(interstitialLoad); }
void MAXAnalytics::Interstitial_Show() { Log(interstitialShow); }
void MAXAnalytics::Interstitial_ShowReady() { Log(interstitialShowReady); }
void MAXAnalytics::Interstitial_ShowNotReady() { Log(interstitialShowNotReady); }
void MAXAnalytics::Interstitial_OnLoad(const KSAdsInfo&) { Log(interstitialOnLoad); }
void MAXAnalytics::Interstitial_OnLoadFail(const KSAdsInfo&) { Log(interstitialOnLoadFailed); }
void MAXAnalytics::Interstitial_OnDisplay(const KSAdsInfo&) { Log(interstitialOnDisplay); }
void MAXAnalytics::Interstitial_OnDisplayFail(const KSAdsInfo&) { Log(interstitialOnDisplayFailed); }
void MAXAnalytics::Interstitial_OnClick(const KSAdsInfo&) { Log(interstitialOnClick); }
void MAXAnalytics::Interstitial_OnHidden(const KSAdsInfo&) { Log(interstitialOnHidden); }
void MAXAnalytics::Rewarded_Load() { Log(rewardedLoad); }
void MAXAnalytics::Rewarded_Show() { Log(rewardedShow); }
void MAXAnalytics::Rewarded_ShowReady() { Log(rewardedShowReady); }
void MAXAnalytics::Rewarded_ShowNotReady() { Log(rewardedShowNotReady); }
void MAXAnalytics::Rewarded_OnLoad(const KSAdsInfo&) { Log(rewardedOnLoad); }
void MAXAnalytics::Rewarded_OnLoadFail(const KSAdsInfo&) { Log(rewardedOnLoadFailed); }
void MAXAnalytics::Rewarded_OnDisplay(const KSAdsInfo&) { Log(rewardedOnDisplay); }
void MAXAnalytics::Rewarded_OnDisplayFail(const KSAdsInfo&) { Log(rewardedOnDisplayFailed); }
void MAXAnalytics::Rewarded_OnClick(const KSAdsInfo&) { Log(rewardedOnClick); }
void MAXAnalytics::Rewarded_OnHidden(const KSAdsInfo&) { Log(rewardedOnHidden); }
void MAXAnalytics::Rewarded_OnReward(const KSAdsInfo&) { Log(rewardedOnReward); }

// The range test comes before both reports, so a refused amount reaches neither the totals nor
// GameAnalytics. Revenue 0.012 is reported and exactly 1 still passes, while 0, -1 and 1.5 are
// dropped. Writing the lower bound as a negated comparison also drops NaN, which a plain "revenue
// <= 0" would let through.
void MAXAnalytics::OnRevenuePaid(const KSAdsInfo* adInfo, std::string_view placement) {
    if (!adInfo) return;
    const double revenue = adInfo->Revenue;
    // Only impressions worth more than nothing and at most a dollar are believed.
    if (!(revenue > 0) || revenue > 1) return;
    const std::string where = placement.empty() ? adInfo->Placement : std::string(placement);
    FirebaseManager::AddDataAdRevenue(revenue);
    // Formatted once, because "revenue" and "value" must carry the same text.
    const std::string revenueText = engine::FormatValue(revenue);
    platform::vendors::GameAnalytics::NewCustomEvent(onRevenuePaid,
                                                     {{"revenue", revenueText},
                                                      {"networkname", adInfo->NetworkName},
                                                      {"adUnitIdentifier", adInfo->AdID},
                                                      {"ad_platform", "android"},
                                                      {"placement", where},
                                                      {"ad_format", adInfo->AdFormat},
                                                      {"networkPlacement", adInfo->NetworkPlacement.value_or("")},
                                                      {"value", revenueText},
                                                      {"currency", "USD"}});
}

// Network and format fall back to "unknown" separately: a null info gives "unknown" for both,
// while an info with only its NetworkName empty keeps its format.
void MAXAnalytics::TrackAdShowDuration(int64_t durationMilliseconds, const KSAdsInfo* adInfo) {
    const std::string network = adInfo && !adInfo->NetworkName.empty() ? adInfo->NetworkName : "unknown";
    const std::string adType = adInfo && !adInfo->AdFormat.empty() ? adInfo->AdFormat : "unknown";
    FirebaseManager::SendAdDurationEvent(durationMilliseconds, network, adType);
}

} // namespace marlow
