// Stands between the game's ad requests and the ad networks: starts every provider (with a 10-second limit that
// settles the ads half of the SDK's start-up), picks for each request the providers that take part in the player's
// country, the unit each one uses and the order they are asked in, shows a full-screen ad through the first one that
// is ready, owns the single banner slot, and loads ahead when a provider starts and when the network comes back.
// Requests that arrive before any provider has started are dropped with a log line; show requests still answer.
// It sends no analytics and raises no game-facing notification: the providers do.
#pragma once

#include <glm/vec2.hpp>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "publisher_sdk/ads/core/ks_ads_queue.h"
#include "publisher_sdk/ads/providers/base/iks_ads_provider.h"
#include "publisher_sdk/core/config/ks_ads_runtime_config.h"

namespace KestrelSDK::Ads::Providers::Max {
class KSMaxAdsProvider;
}

namespace KestrelSDK::Ads::Core {

using Config::KSAdFormat;
using Config::KSAdProvider;
using Config::KSAdsRuntimeConfig;
using Config::KSResolvedUnit;
using Providers::IKSAdsProvider;
using Providers::KSAction;
using Providers::KSFailAction;
using Providers::KSParams;
using Providers::KSParamsRef;

enum class KSAdsState : int32_t { NotInitialized = 0, Initializing = 1, Ready = 2, Disabled = 3, Failed = 4 };

class KSAdsOrchestrator : public std::enable_shared_from_this<KSAdsOrchestrator> {
public:
    static constexpr float InitTimeoutSeconds = 10.0f;

    // One provider and what the orchestrator knows of it.
    struct ProviderEntry {
        KSAdProvider Kind = KSAdProvider::Unknown;
        std::shared_ptr<IKSAdsProvider> Impl;
        bool Initialized = false; // raised OnInitialized; cleared by OnInitializationFailed
    };
    using ProviderPair = std::pair<KSAdProvider, std::shared_ptr<IKSAdsProvider>>;

    // Keeps the providers in the given order (null ones are skipped). Make it with std::make_shared.
    KSAdsOrchestrator(std::shared_ptr<const KSAdsRuntimeConfig> config, std::vector<ProviderPair> providers);
    ~KSAdsOrchestrator();

    // Starts the providers; a second call does nothing.
    void Initialize();

    KSAdsState State() const { return _state; }
    // The country the MAX network reported when it started; none before that or without MAX.
    std::optional<std::string> CountryCode() const;
    bool IsFormatEnabled(KSAdFormat format) const;
    const std::vector<std::shared_ptr<ProviderEntry>>& Entries() const { return _providers; }

    // ---- full-screen ads
    void LoadInterstitial(const std::string& group);
    void ShowInterstitial(const std::string& placement, const std::string& playMode, double currentLevel,
                          const std::string& group, const KSParamsRef& parameters, KSAction onInterstitialComplete);
    bool IsInterstitialReady(const std::string& group);
    void LoadReward(const std::string& placement);
    void ShowRewarded(const std::string& placement, const std::string& playMode, double currentLevel,
                      KSAction onRewarded, const KSParamsRef& parameters, KSFailAction onFailed);
    bool IsRewardedReady(const std::string& group);
    void LoadAppOpen(const std::string& group);
    void ShowAppOpen(const std::string& placement, const std::string& playMode, double currentLevel,
                     const std::string& group, const KSParamsRef& parameters);
    bool IsAppOpenReady(const std::string& group);

    // ---- the banner slot
    void LoadBanner(const std::string& placement);
    void ShowBanner(const std::string& placement, const std::string& playMode, double currentLevel,
                    const KSParamsRef& parameters);
    void HideBanner();
    // The provider whose banner is shown now, or null.
    std::shared_ptr<ProviderEntry> BannerOwner() const { return _bannerOwner; }

    // ---- the medium rectangle
    void LoadMRec(const std::string& placement);
    void ShowMRec(const std::string& placement, const std::string& playMode, double currentLevel,
                  const KSParamsRef& parameters);
    void ShowMRecAt(const std::string& placement, const std::string& playMode, double currentLevel,
                    glm::vec2 screenPosition, const KSParamsRef& parameters);
    void ShowMRecPreset(const std::string& placement, const std::string& playMode, double currentLevel,
                        int32_t adPosition, const KSParamsRef& parameters);
    void UpdateMRecPosition(glm::vec2 screenPosition);
    void UpdateMRecPosition(int32_t adPosition);
    void HideMRec();
    void DestroyMRec();
    bool IsMRecReady();

private:
    using EntryPtr = std::shared_ptr<ProviderEntry>;

    bool CanProcessRequest() const;
    std::vector<EntryPtr> ActiveProviders() const;
    bool IsActive(const EntryPtr& entry, const std::vector<EntryPtr>& active) const;
    std::optional<KSResolvedUnit> ResolveFor(const ProviderEntry& entry, KSAdFormat format,
                                             const std::string& group) const;
    std::vector<EntryPtr> ProvidersForGroup(KSAdFormat format, const std::string& group) const;
    // Whether any active provider has a ready unit of the format (false until a provider has started).
    bool AnyReady(KSAdFormat format, const std::string& group, bool (IKSAdsProvider::*ready)(const std::string&));

    // Start-up.
    void OnProviderInitialized(const EntryPtr& entry);
    void OnProviderInitializationFailed(const EntryPtr& entry, const std::string& reason);
    void OnInitTimeout();
    void CompleteAdsStep(const std::string& result, const std::string& adNetwork);

    // Loading ahead.
    void AutoLoadFor(const EntryPtr& entry, bool afterNetworkRestored);
    void LoadGroupsFor(const EntryPtr& entry, KSAdFormat format);
    bool LoadFormatFor(const EntryPtr& entry, KSAdFormat format, const std::string& group,
                       std::set<std::string>* handled);
    void OnNetworkRestored();

    // The banner slot.
    bool IsBannerWanted();
    bool ShowFirstReadyBanner();
    void ShowBannerOf(const EntryPtr& entry);
    void OnBannerLoaded(const EntryPtr& entry);
    void OnRemoteConfigFetched();
    std::string BannerUnitOf(const ProviderEntry& entry) const;

    template <class Show>
    void ShowMRecWith(const std::string& placement, Show show);

    std::vector<EntryPtr> _providers;
    std::shared_ptr<const KSAdsRuntimeConfig> _config;
    std::shared_ptr<Providers::Max::KSMaxAdsProvider> _maxProvider;
    KSAdsState _state = KSAdsState::NotInitialized;
    KSAdsQueue _queue;
    EntryPtr _bannerOwner;
    bool _bannerWanted = false;
    bool _bannerSuppressed = false;
    bool _autoShowResolved = false;
    bool _bannerAutoShow = false;
    std::string _bannerPlacement = "auto_show";
    std::string _bannerPlayMode;
    double _bannerLevel = 0;
    KSParamsRef _bannerParams;
    // Subscriptions to the SDK's network and remote-configuration buses, made once the state turns Ready.
    std::optional<uint64_t> _networkToken;
    std::optional<uint64_t> _remoteConfigToken;
};

} // namespace KestrelSDK::Ads::Core
