// The ad provider over the second network. Interstitial, rewarded and app-open ads are held one loaded ad a unit, in
// a slot per unit; the banner and the medium rectangle are one view each. Every network callback is handed to the
// main thread before it touches the provider; each ad's life goes out on the game-facing buses and as analytics
// events, and every paid impression to attribution. Failed loads retry on the configured schedule.
//
// The work is split by concern: start-up, slots, retries and the network's data here (ks_admob_ads_provider.cpp),
// the full-screen formats (ks_admob_ads_provider_fullscreen.cpp), the views (ks_admob_ads_provider_views.cpp) and
// analytics and revenue (ks_admob_ads_provider_analytics.cpp).
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/vendors/ads/mobile_ads.h"
#include "publisher_sdk/ads/providers/admob/ks_admob_provider_options.h"
#include "publisher_sdk/ads/providers/base/iks_ads_provider.h"
#include "publisher_sdk/core/ks_ads_info.h"
#include "publisher_sdk/core/ks_public_event.h"

namespace KestrelSDK::Ads::Providers::Admob {

using Public::Common::KSAdsInfo;

class KSAdmobAdsProvider : public IKSAdsProvider, public std::enable_shared_from_this<KSAdmobAdsProvider> {
public:
    static constexpr const char* Network = "google_admob";

    // One full-screen ad unit: its loaded ad, its retries and the show in progress.
    struct FullscreenSlot {
        std::string AdUnitId;
        std::string Format; // "interstitial", "reward" or "app_open"
        int RetryCount = 0;
        int RequestCount = 0;
        std::optional<std::string> LastLoadReason;
        bool IsLoading = false;
        std::chrono::system_clock::time_point LoadStart{};
        std::chrono::system_clock::time_point ShowStart{};
        std::string LastPlacement = "first";
        KSParamsRef Params;
        KSAction OnClosed;
        KSAction OnRewarded;
        KSFailAction OnRewardFailed;
        std::shared_ptr<platform::ads::mobile::FullscreenAd> Ad;
        // The ad handed to the network to show, kept until it closes or fails so that its answer still arrives;
        // while it is there another show of the unit is refused.
        std::shared_ptr<platform::ads::mobile::FullscreenAd> ShowingAd;
        // The shown rewarded ad has granted its reward.
        bool RewardGranted = false;
    };
    using SlotTable = std::map<std::string, std::shared_ptr<FullscreenSlot>>;

    // Make it with std::make_shared. Without a network, the one the game talks to.
    explicit KSAdmobAdsProvider(std::optional<KSAdmobProviderOptions> options = std::nullopt,
                                std::shared_ptr<platform::ads::mobile::MobileAds> network = nullptr);
    ~KSAdmobAdsProvider() override;

    const KSAdmobProviderOptions& Options() const { return _options; }
    bool IsSdkInitialized() const { return _isInitialized; }
    bool ShowAOAfterAds() const { return _showAOAfterAds; }

    // ---- the contract
    void Initialize(std::weak_ptr<Core::KSAdsOrchestrator> orchestrator) override;

    void LoadInterstitial(const std::string& adUnitId) override;
    void ShowInterstitial(const std::string& adUnitId, const std::string& placement, const std::string& playMode,
                          double currentLevel, const KSParamsRef& parameters, KSAction onInterstitialClosed) override;
    bool IsInterstitialReady(const std::string& adUnitId) override;
    void LoadRewarded(const std::string& adUnitId) override;
    void ShowRewarded(const std::string& adUnitId, const std::string& placement, const std::string& playMode,
                      double currentLevel, KSAction onRewarded, const KSParamsRef& parameters,
                      KSFailAction onFailed) override;
    bool IsRewardedReady(const std::string& adUnitId) override;
    void LoadAppOpen(const std::string& adUnitId) override;
    void ShowAppOpen(const std::string& adUnitId, const std::string& placement, const std::string& playMode,
                     double currentLevel, const KSParamsRef& parameters) override;
    bool IsAppOpenReady(const std::string& adUnitId) override;

    void LoadBanner(const std::string& adUnitId) override;
    void ShowBanner(const std::string& adUnitId, const std::string& placement, const std::string& playMode,
                    double currentLevel, const KSParamsRef& parameters) override;
    bool IsBannerReady(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void LoadMRec(const std::string& adUnitId) override;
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
    bool IsMRecReady(const std::string& adUnitId) override;

    // ---- the rules, for tests
    // 1 "config", 2 "network", 3 "no_fill", anything else "unknown".
    static std::string MapAdMobErrorToReason(int code);
    // The smaller of base × 2^n and the cap, in single precision.
    static float RetryDelay(int base, int cap, int retryCount);
    // A position name (any case, blanks around it) as the network's code; the fallback for anything else.
    static int ToAdPosition(const std::string& name, int fallback);
    KSAdsInfo ToKSAdsInfo(const std::string& adUnitId, const std::string& adFormat, const std::string& location,
                          double revenue) const;
    // None for an empty unit; else the table's slot, made on first use.
    static std::shared_ptr<FullscreenSlot> GetSlot(SlotTable& table, const std::string& adUnitId,
                                                   const std::string& format);
    const SlotTable& Slots(platform::ads::AdKind kind) const;
    int BannerRetryCount() const { return _bannerRetryCount; }
    bool IsBannerShowing() const { return _isBannerShowing; }

    // Position codes of the network.
    static constexpr int PositionTop = 0;
    static constexpr int PositionBottom = 1;
    static constexpr int PositionCenter = 6;

private:
    using UtcTime = std::chrono::system_clock::time_point;
    using AdKind = platform::ads::AdKind;
    using AdError = platform::ads::mobile::AdError;
    using AdValue = platform::ads::mobile::AdValue;

    struct Format; // what differs between the three full-screen formats
    static const Format& FormatOf(AdKind kind);

    void OnSdkInitialized();
    // Hands a network callback to the main thread, dropping it when the provider is gone by then.
    void Post(std::function<void(KSAdmobAdsProvider&)> work);
    void RetryLoad(FullscreenSlot& slot, std::function<void()> loadAction);
    void RetryView(int& retryCount, std::function<void()> loadAction, const char* format);
    void ScheduleRetry(float delay, std::function<void()> loadAction);

    // The full-screen formats, one body for the three.
    void Load(const Format& format, const std::string& adUnitId);
    bool IsReady(const Format& format, const std::string& adUnitId);
    void OnLoaded(const Format& format, const std::shared_ptr<FullscreenSlot>& slot,
                  std::shared_ptr<platform::ads::mobile::FullscreenAd> ad, const std::optional<AdError>& error,
                  double seconds);
    void RegisterEvents(const Format& format, const std::shared_ptr<FullscreenSlot>& slot,
                        const std::shared_ptr<platform::ads::mobile::FullscreenAd>& ad);
    void StartShow(const Format& format, FullscreenSlot& slot, const std::string& placement,
                   const std::string& playMode, double currentLevel, const KSParamsRef& parameters);
    void ShowAppOpenNow(const std::string& adUnitId, const std::string& placement, const std::string& playMode,
                        double currentLevel, const KSParamsRef& parameters);
    void OnRewardEarned(const std::shared_ptr<FullscreenSlot>& slot, const platform::ads::mobile::Reward& reward);
    void OnImpression(const Format& format, FullscreenSlot& slot);
    void OnClicked(const Format& format, FullscreenSlot& slot);
    void OnClosed(const Format& format, FullscreenSlot& slot);
    void OnShowFailed(const Format& format, FullscreenSlot& slot, const std::optional<AdError>& error);
    void OnPaid(const Format& format, FullscreenSlot& slot, const AdValue& value);
    std::string NotReadyReason(const SlotTable& table, const std::string& adUnitId) const;

    // The views.
    void AttachBannerEvents();
    void AttachMRecEvents();
    bool PrepareShowMRec(const std::string& adUnitId, const std::string& placement, const std::string& playMode,
                         double currentLevel, const KSParamsRef& parameters);
    void PlaceMRecAt(glm::vec2 screenPosition);

    // Analytics and revenue.
    void LogAdRequest(const std::string& adUnitId, const std::string& adFormat, const std::string& location,
                      bool success, const std::optional<std::string>& reason, double value, int requestCount);
    void LogAdDisplay(const std::string& adUnitId, const std::string& adFormat, const std::string& location,
                      bool success, const std::optional<std::string>& reason, double value);
    void LogAdCompleted(const std::string& adUnitId, const std::string& adFormat, const std::string& location,
                        bool success, double value);
    void LogRevenue(const std::string& adUnitId, const std::string& adFormat, const AdValue& adValue,
                    const KSParamsRef& extraParams, const std::string& location, const std::string& afEventName,
                    const std::string& afAdType);
    KSParams CommonParams(const std::string& adFormat, const std::string& location) const;
    static double Revenue(const AdValue& value);

    KSParamsRef ShowParams(const KSParamsRef& parameters, const std::string& playMode, double currentLevel) const;
    static UtcTime Now();
    static double SecondsSince(UtcTime start);

    std::shared_ptr<platform::ads::mobile::MobileAds> _network;
    KSAdmobProviderOptions _options;
    bool _isInit = false;
    bool _isInitialized = false;
    bool _showAOAfterAds = false;
    std::optional<std::string> _lastPlayMode;
    double _lastLevel = 0;
    SlotTable _inters;
    SlotTable _rewards;
    SlotTable _appOpens;

    std::shared_ptr<platform::ads::mobile::AdView> _bannerView;
    std::shared_ptr<platform::ads::mobile::AdView> _mrecView;
    std::string _bannerUnitId;
    std::string _mrecUnitId;
    bool _isBannerShowing = false;
    bool _isBannerLoaded = false;
    bool _mrecAdLoaded = false;
    int _bannerRetryCount = 0;
    int _mrecRetryCount = 0;
    UtcTime _bannerLoadStart{};
    UtcTime _mrecLoadStart{};
    std::optional<std::string> _bannerLastLoadReason;
    std::optional<std::string> _mrecLastLoadReason;
    std::string _lastBannerPlacement = "first";
    std::string _lastMRecPlacement = "first";
    KSParamsRef _bannerParams;
    KSParamsRef _mrecParams;

    std::weak_ptr<Core::KSAdsOrchestrator> _orchestrator;
};

} // namespace KestrelSDK::Ads::Providers::Admob
