// The ad provider over the MAX mediation network. Interstitial and rewarded ads load through a ladder of price
// floors, tried in order until one fills; app-open ads use one unit. Every network notification is handed to the main
// thread before it touches the provider, and each ad's life is reported on the game-facing buses and as analytics
// events. The unit ids the orchestrator passes are ignored: the provider always uses its own configured units.
//
// The work is split by concern: start-up, retries and the network's data here (ks_max_ads_provider.cpp), the
// full-screen formats (ks_max_ads_provider_fullscreen.cpp) and analytics and revenue
// (ks_max_ads_provider_analytics.cpp).
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "platform/vendors/ads/ad_network.h"
#include "publisher_sdk/ads/providers/base/iks_ads_provider.h"
#include "publisher_sdk/ads/providers/max/ks_max_ad_units.h"
#include "publisher_sdk/core/ks_ads_info.h"
#include "publisher_sdk/core/ks_public_event.h"

namespace KestrelSDK::Ads::Providers::Max {

using Public::Common::KSAdsInfo;

class KSMaxAdsProvider : public IKSAdsProvider, public std::enable_shared_from_this<KSMaxAdsProvider> {
public:
    static constexpr int MaxRetryAttempts = 8;
    static constexpr float BaseRetryDelay = 2.0f; // seconds

    // Make it with std::make_shared. Without a network, the one the game talks to.
    explicit KSMaxAdsProvider(KSMaxAdUnits config, std::shared_ptr<platform::ads::AdNetwork> network = nullptr);
    ~KSMaxAdsProvider() override;

    const KSMaxAdUnits& Config() const { return adsConfig; }
    // The country the network reported when it started; none before.
    const std::optional<std::string>& CountryCode() const { return _countryCode; }
    bool IsSdkInitialized() const { return _isInitialized; }
    bool ShowAOAfterAds() const { return showAOAfterAds; }
    // Raised on rewarded failures with a reason for people (nothing in the game listens).
    engine::Event<std::string> OnRewardFailed;

    // ---- the contract
    void Initialize(std::weak_ptr<Core::KSAdsOrchestrator> orchestrator) override;

    void LoadInterstitial(const std::string&) override { LoadInterstitial(); }
    void ShowInterstitial(const std::string& adUnitId, const std::string& placement, const std::string& playMode,
                          double currentLevel, const KSParamsRef& parameters, KSAction onInterstitialClosed) override;
    bool IsInterstitialReady(const std::string&) override { return IsInterstitialReady(); }
    void LoadRewarded(const std::string&) override { LoadRewarded(); }
    void ShowRewarded(const std::string& adUnitId, const std::string& placement, const std::string& playMode,
                      double currentLevel, KSAction onRewarded, const KSParamsRef& parameters,
                      KSFailAction onFailed) override;
    bool IsRewardedReady(const std::string&) override { return IsRewardedReady(); }
    void LoadAppOpen(const std::string&) override { LoadAppOpen(); }
    void ShowAppOpen(const std::string& adUnitId, const std::string& placement, const std::string& playMode,
                     double currentLevel, const KSParamsRef& parameters) override;
    bool IsAppOpenReady(const std::string&) override { return IsAppOpenReady(); }

    void LoadBanner(const std::string&) override { LoadBanner(); }
    void ShowBanner(const std::string& adUnitId, const std::string& placement, const std::string& playMode,
                    double currentLevel, const KSParamsRef& parameters) override;
    bool IsBannerReady(const std::string&) override { return IsBannerReady(); }
    void HideBanner(const std::string&) override { HideBanner(); }
    void LoadMRec(const std::string&) override { LoadMRec(); }
    void ShowMRec(const std::string& adUnitId, const std::string& placement, const std::string& playMode,
                  double currentLevel, const KSParamsRef& parameters) override;
    void ShowMRecAt(const std::string& adUnitId, const std::string& placement, const std::string& playMode,
                    double currentLevel, glm::vec2 screenPosition, const KSParamsRef& parameters) override;
    void ShowMRecPreset(const std::string& adUnitId, const std::string& placement, const std::string& playMode,
                        double currentLevel, int32_t adPosition, const KSParamsRef& parameters) override;
    void UpdateMRecPosition(glm::vec2 screenPosition) override;
    void UpdateMRecPosition(int32_t adPosition) override;
    void DestroyMRec() override;
    void HideMRec() override;
    bool IsMRecReady(const std::string&) override { return IsMRecReady(); }

    // ---- the full-screen formats on the provider's own units
    void LoadInterstitial();
    bool IsInterstitialReady();
    void LoadRewarded();
    bool IsRewardedReady();
    void LoadAppOpen();
    bool IsAppOpenReady();
    // ---- the banner and the medium rectangle on the provider's own units
    void LoadBanner();
    bool IsBannerReady();
    void HideBanner();
    void LoadMRec();
    bool IsMRecReady();
    // The common first half of the three medium-rectangle shows: whether it may be shown now.
    bool PrepareShowMRec(const std::string& placement, const std::string& playMode, double currentLevel,
                         const KSParamsRef& parameters);
    // "top" (any case, blanks around it) is the top; anything else the bottom, with a warning for a word that is
    // neither.
    static platform::ads::BannerPosition ToMaxBannerPosition(const std::string& position);
    bool IsBannerShowing() const { return _isBannerShowing; }

    // The first floor, in ladder order, whose unit is ready; none when no floor is.
    const KSMaxFloor* ReadyInterstitialFloor();
    const KSMaxFloor* ReadyRewardedFloor();

    // ---- for the classification tests
    static std::string ClassifyAdError(const platform::ads::AdError* error);
    static std::string ClassifyDisplayError(const platform::ads::AdError* error);
    // 2, 4, 8 ... seconds for retry counts 0, 1, 2 ...
    static float RetryDelay(int retryCount);

    int InterRetryCount() const { return _interRetryCount; }
    int RewardRetryCount() const { return _rewardRetryCount; }
    int InterRequestCount() const { return _interRequestCount; }
    int RewardRequestCount() const { return _rewardRequestCount; }
    int InterFloorIndex() const { return _interFloorIndex; }

private:
    using UtcTime = std::chrono::system_clock::time_point;
    using AdInfo = platform::ads::AdInfo;
    using AdError = platform::ads::AdError;
    using AdKind = platform::ads::AdKind;

    // The labels of a format in analytics, retries and logs.
    struct FormatLabels {
        const char* Analytics; // "interstitial", "reward", "banner", "app_open", "mrec"
        const char* Retry;     // "Interstitial", "Rewarded", ...
        const char* Tag;       // "[Ads MAX][Interstitial]", ...
    };
    static const FormatLabels InterLabels;
    static const FormatLabels RewardLabels;
    static const FormatLabels AppOpenLabels;
    static const FormatLabels BannerLabels;
    static const FormatLabels MRecLabels;

    // Start-up.
    void OnSdkInitialized(const platform::ads::SdkConfiguration& configuration);
    void ApplyPrivacyConsent();
    void RegisterCallbacks();
    void RegisterInterstitialCallbacks();
    void RegisterRewardedCallbacks();
    void RegisterAppOpenCallbacks();
    void RegisterBannerCallbacks();
    void RegisterMRecCallbacks();
    // Hands a network notification to the main thread, dropping it when the provider is gone by then.
    template <class Handler, class... Args>
    void Subscribe(engine::Event<Args...>& event, Handler handler);
    void RetryLoadAd(int retryCount, void (KSMaxAdsProvider::*loadAction)(), const char* adFormat);

    // The network's notifications, on the main thread.
    void OnDisplayed(AdKind kind, const std::string& adUnitId, const AdInfo& info);
    void OnClicked(AdKind kind, const std::string& adUnitId, const AdInfo& info);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const std::string& label, int amount,
                                         const AdInfo& info);

    void OnInterstitialDisplayedEvent(const std::string& adUnitId, const AdInfo& info);
    void OnInterstitialClickedEvent(const std::string& adUnitId, const AdInfo& info);
    void OnInterstitialAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& info);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const AdInfo& info);
    void OnRewardedAdClickedEvent(const std::string& adUnitId, const AdInfo& info);
    void OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& info);
    void OnAppOpenDisplayedEvent(const std::string& adUnitId, const AdInfo& info);
    void OnAppOpenClickedEvent(const std::string& adUnitId, const AdInfo& info);
    void OnAppOpenAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& info);
    void OnInterstitialLoadedEvent(const std::string& adUnitId, const AdInfo& info);
    void OnInterstitialLoadFailedEvent(const std::string& adUnitId, const AdError& error);
    void OnInterstitialHiddenEvent(const std::string& adUnitId, const AdInfo& info);
    void OnInterstitialAdFailedToDisplayEvent(const std::string& adUnitId, const AdError& error, const AdInfo& info);
    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const AdInfo& info);
    void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const AdError& error);
    void OnRewardedAdHiddenEvent(const std::string& adUnitId, const AdInfo& info);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const AdError& error, const AdInfo& info);
    void OnAppOpenLoadedEvent(const std::string& adUnitId, const AdInfo& info);
    void OnAppOpenLoadFailedEvent(const std::string& adUnitId, const AdError& error);
    void OnAppOpenHiddenEvent(const std::string& adUnitId, const AdInfo& info);
    void OnAppOpenAdFailedToDisplayEvent(const std::string& adUnitId, const AdError& error, const AdInfo& info);

    void OnBannerAdLoadedEvent(const std::string& adUnitId, const AdInfo& info);
    void OnBannerAdLoadFailedEvent(const std::string& adUnitId, const AdError& error);
    void OnBannerAdClickedEvent(const std::string& adUnitId, const AdInfo& info);
    void OnBannerAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& info);
    void OnMRecAdLoadedEvent(const std::string& adUnitId, const AdInfo& info);
    void OnMRecAdLoadFailedEvent(const std::string& adUnitId, const AdError& error);
    void OnMRecAdClickedEvent(const std::string& adUnitId, const AdInfo& info);
    void OnMRecAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& info);
    void HandleViewRevenuePaid(platform::ads::ViewKind kind, const std::string& adUnitId, const AdInfo& info);

    void LoadInterstitialFloor();
    void LoadRewardedFloor();
    // What one floor ladder works on: the interstitial's fields or the rewarded ad's, and their notifications.
    struct Ladder {
        AdKind Kind;
        const FormatLabels& Labels;
        const KSMaxAdUnit& Unit;
        int& FloorIndex;
        int& RequestCount;
        int& RetryCount;
        UtcTime& LoadStart;
        std::optional<std::string>& LastLoadReason;
        const std::string& Placement;
        void (KSMaxAdsProvider::*Load)();
        const Public::Common::KSPublicEvent::RequestEvent& RequestEvent;
        const Public::Common::KSPublicEvent::AdEvent& LoadedEvent;
        const Public::Common::KSPublicEvent::AdEvent& FailedToLoadEvent;
        const KSDelegate<void(bool)>& InitComplete;
    };
    Ladder InterLadder();
    Ladder RewardLadder();
    void LoadFloor(const Ladder& ladder);
    void OnLadderLoaded(const Ladder& ladder, const std::string& adUnitId, const AdInfo& info);
    void OnLadderLoadFailed(const Ladder& ladder, const std::string& adUnitId, const AdError& error);
    const KSMaxFloor* ReadyFloor(const KSMaxAdUnit& unit, AdKind kind);
    KSParamsRef ShowParams(const KSParamsRef& parameters, const std::string& playMode, double currentLevel) const;

    // Analytics and revenue.
    void LogAdRequest(const std::string& adUnitId, const char* adFormat, const std::string& adNetwork,
                      const std::string& location, bool success, const std::optional<std::string>& reason, double value,
                      int requestCount);
    void LogAdDisplay(const std::string& adUnitId, const char* adFormat, const std::string& adNetwork,
                      const std::string& location, bool success, const std::optional<std::string>& reason,
                      double value);
    void LogAdCompleted(const std::string& adUnitId, const char* adFormat, const std::string& adNetwork,
                        const std::string& location, bool success, double value);
    KSParams CommonParams(const std::string& adUnitId, const char* adFormat, const std::string& adNetwork,
                          const std::string& location, bool success) const;
    void HandleRevenuePaid(AdKind kind, const std::string& adUnitId, const AdInfo& info);

    KSAdsInfo ToKSAdsInfo(const AdInfo& info, const std::string& location) const;
    static double SecondsSince(UtcTime start);
    UtcTime Now() const;
    // Takes the failure callback out of its slot and calls it, so it runs at most once.
    static void Fire(KSFailAction& slot, const std::string& reason);

    std::shared_ptr<platform::ads::AdNetwork> _network;
    std::vector<std::function<void()>> _unsubscribe;

    // Per format: last placement, show parameters, retries, floors, requests, load and show starts, last reason.
    std::string lastInterPlacement = "first";
    std::string lastRewardPlacement = "first";
    std::string lastBNPlacement = "first";
    std::string lastAOPlacement = "first";
    std::string lastMRECPlacement = "first";
    KSParamsRef interstitialParams;
    KSParamsRef rewardedParams;
    KSParamsRef AOParams;
    KSParamsRef BNParams;
    KSParamsRef MRECParams;
    int _interRetryCount = 0;
    int _rewardRetryCount = 0;
    int _appOpenRetryCount = 0;
    int _bannerRetryCount = 0;
    int _mrecRetryCount = 0;
    int _interFloorIndex = 0;
    int _rewardFloorIndex = 0;
    int _interRequestCount = 0;
    int _rewardRequestCount = 0;
    int _appOpenRequestCount = 0;
    UtcTime _interLoadStart{};
    UtcTime _rewardLoadStart{};
    UtcTime _appOpenLoadStart{};
    UtcTime _bannerLoadStart{};
    UtcTime _mrecLoadStart{};
    UtcTime _interShowStart{};
    UtcTime _rewardShowStart{};
    UtcTime _appOpenShowStart{};
    std::optional<std::string> _interLastLoadReason;
    std::optional<std::string> _rewardLastLoadReason;
    std::optional<std::string> _appOpenLastLoadReason;
    std::optional<std::string> _bannerLastLoadReason;
    std::optional<std::string> _mrecLastLoadReason;
    bool _isBannerCreated = false;
    bool _isBannerLoaded = false;
    bool _isBannerShowing = false;
    bool _mrecCreated = false;
    bool mrecAdLoaded = false;

    bool _isInit = false;
    bool _isInitialized = false;
    std::optional<std::string> _countryCode;
    bool showAOAfterAds = false;
    std::optional<std::string> _lastPlayMode;
    double _lastLevel = 0;
    bool _rewardGranted = false;
    // The show callbacks of the ad on screen. A second show while one is pending is refused, so these are never
    // replaced before they ran.
    KSAction OnInterstitialComplete;
    bool _interstitialShowing = false;
    KSAction OnRewardComplete;
    KSFailAction _onRewardFailedCb;
    bool _rewardedShowing = false;

    std::weak_ptr<Core::KSAdsOrchestrator> orchestrator;
    KSMaxAdUnits adsConfig;
};

} // namespace KestrelSDK::Ads::Providers::Max
