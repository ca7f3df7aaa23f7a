// Mirrors a handful of the SDK's own analytics events to the ad network's standard event names (level progress,
// resource flows, tutorial completion, ad views and clicks, shop visits, app opens). Not a provider: the
// orchestrator hands it every event it routes. Also the Facebook provider, which does nothing with events.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "publisher_sdk/core/ks_ads_info.h"
#include "publisher_sdk/core/tracking/ks_tracking_event.h"

namespace KestrelSDK::Analytics::Tracking::Providers::AppLovin {

class KSAppLovinEventService {
public:
    using Data = std::optional<std::vector<std::pair<std::string, std::string>>>;

    static constexpr const char* EvRewardedOpportunity = "rewarded_ad_opportunity";
    static constexpr const char* EvAdView = "ad_view";
    static constexpr const char* EvAdClick = "ad_click";
    static constexpr const char* EvLevelStart = "level_start";
    static constexpr const char* EvLevelComplete = "level_complete";
    static constexpr const char* EvVirtualResource = "virtual_resource_transaction";
    static constexpr const char* EvTutorialComplete = "tutorial_complete";
    static constexpr const char* EvUseProp = "use_prop";
    static constexpr const char* EvGameShopEnter = "game_shop_enter";
    static constexpr const char* EvAppOpen = "app_open";
    static constexpr const char* PValue = "value";
    static constexpr const char* PResourceType = "resource_type";
    static constexpr const char* BoosterItemType = "booster";
    static constexpr const char* TutorialSuccessName = "success";

    static void Start();
    static void Stop();
    static void Mirror(const Models::KSTrackingEvent& e);
    static void OnAdClicked(const KestrelSDK::Public::Common::KSAdsInfo& info);
    static void ShopEnter();
    static void OnMaxReady();
    static bool Started() { return _started; }
    // Back to a process that never started (tests).
    static void ResetForTests();

    static bool IsMaxReady();
    static void Track(const std::string& name, const Data& data);
    static void TrackResource(const KSParams& parameters, bool earn);
    static std::string ResourceType(const std::string& raw);
    static Data One(const std::string& key, const std::string& value);
    static std::string Str(const KSParams& parameters, const std::string& key);

private:
    inline static bool _started = false;
    inline static bool _appOpenSent = false;
    inline static std::vector<uint64_t> _clickTokens;
};

} // namespace KestrelSDK::Analytics::Tracking::Providers::AppLovin

namespace KestrelSDK::Analytics::Tracking::Providers::Facebook {

class KSFacebookTrackingService : public Base::IKSTrackingService {
public:
    void Initialize(bool isConsent, bool isATTAuthorized) override;
    void LogEvent(const Models::KSTrackingEvent&) override {}
    void SetConsent(bool consent, bool) override { _hasConsent = consent; }
    void SetUserProperties(const KSParams&) override {}
    void SaveUserId(const std::string&) override {}
    std::string ClassName() const override { return "KSFacebookTrackingService"; }

private:
    bool _isInitialized = false;
    bool _hasConsent = true;
    bool _isReady = false;
};

} // namespace KestrelSDK::Analytics::Tracking::Providers::Facebook
