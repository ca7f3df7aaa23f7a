// The ad funnel's analytics: one event name per step (each logged without parameters), the revenue of each paid
// impression, and how long a full-screen ad stayed on screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/scene/component.h"

namespace KestrelSDK::Public::Common {
class KSAdsInfo;
}

namespace marlow {

class MAXAnalytics : public engine::Component {
public:
    using KSAdsInfo = KestrelSDK::Public::Common::KSAdsInfo;

    // ---- scene settings: the event names
    std::string interstitialLoad = "fullads_request";
    std::string interstitialShow = "fullads_show_called";
    std::string interstitialShowReady = "fullads_show_ready";
    std::string interstitialShowNotReady = "fullads_show_notready";
    std::string interstitialOnLoad = "fullads_request_success";
    std::string interstitialOnLoadFailed = "fullads_request_failed";
    std::string interstitialOnDisplay = "fullads_show_success";
    std::string interstitialOnDisplayFailed = "fullads_show_failed";
    std::string interstitialOnClick = "fullads_click";
    std::string interstitialOnHidden = "fullads_finish";
    std::string rewardedLoad = "videoads_request";
    std::string rewardedShow = "videoads_show_called";
    std::string rewardedShowReady = "videoads_show_ready";
    std::string rewardedShowNotReady = "videoads_show_notready";
    std::string rewardedOnLoad = "videoads_loaded";
    std::string rewardedOnLoadFailed = "videoads_failed_to_load";
    std::string rewardedOnDisplay = "videoads_show";
    std::string rewardedOnDisplayFailed = "videoads_show_failed";
    std::string rewardedOnClick = "videoads_click";
    std::string rewardedOnHidden = "videoads_finish";
    std::string rewardedOnReward = "videoads_rewardreceived";
    std::string onRevenuePaid = "ad_impression";

    void Interstitial_Load();
    void Interstitial_Show();
    void Interstitial_ShowReady();
    void Interstitial_ShowNotReady();
    void Interstitial_OnLoad(const KSAdsInfo& info);
    void Interstitial_OnLoadFail(const KSAdsInfo& info);
    void Interstitial_OnDisplay(const KSAdsInfo& info);
    void Interstitial_OnDisplayFail(const KSAdsInfo& info);
    void Interstitial_OnClick(const KSAdsInfo& info);
    void Interstitial_OnHidden(const KSAdsInfo& info);
    void Rewarded_Load();
    void Rewarded_Show();
    void Rewarded_ShowReady();
    void Rewarded_ShowNotReady();
    void Rewarded_OnLoad(const KSAdsInfo& info);
    void Rewarded_OnLoadFail(const KSAdsInfo& info);
    void Rewarded_OnDisplay(const KSAdsInfo& info);
    void Rewarded_OnDisplayFail(const KSAdsInfo& info);
    void Rewarded_OnClick(const KSAdsInfo& info);
    void Rewarded_OnHidden(const KSAdsInfo& info);
    void Rewarded_OnReward(const KSAdsInfo& info);

    // Records revenues above 0 up to 1 US dollar: adds them to the totals and sends "ad_impression" to the
    // secondary analytics service. An empty placement takes the ad's own.
    void OnRevenuePaid(const KSAdsInfo* adInfo, std::string_view placement);
    void TrackAdShowDuration(int64_t durationMilliseconds, const KSAdsInfo* adInfo);

private:
    static void Log(const std::string& eventName);
};

} // namespace marlow
