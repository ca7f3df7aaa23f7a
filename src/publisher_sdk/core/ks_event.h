// The SDK's internal buses: how the facade KSSDK and the modules (tracking, ads, remote configuration, consent,
// connectivity, deep links) meet without calling each other. One side raises a member, the other subscribes it;
// every raiser first checks that the member has a subscriber. A raise with no subscriber is lost.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/json/json.h"
#include "engine/json/record.h"
#include "publisher_sdk/core/ks_delegate.h"
#include "publisher_sdk/core/ks_params.h"

namespace KestrelSDK::Public::Common {

enum class KSProviderType : int32_t { Firebase = 0, AppsFlyer = 1, Facebook = 2 };
ENUM_NAMES(KSProviderType, Firebase, AppsFlyer, Facebook)

// The halves of the SDK's readiness that have reported (a flag set).
enum class KSInitState : int32_t { None = 0, Analystic = 1, Ads = 2, Consent = 4 };
ENUM_NAMES(KSInitState, None, Analystic, Ads, Consent)
constexpr KSInitState operator|(KSInitState a, KSInitState b) {
    return static_cast<KSInitState>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr KSInitState operator&(KSInitState a, KSInitState b) {
    return static_cast<KSInitState>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
constexpr bool HasFlag(KSInitState set, KSInitState flag) { return (set & flag) == flag; }

// Callbacks of the ad requests.
using KSAction = std::function<void()>;
using KSFailAction = std::function<void(const std::string& reason)>;
// An optional structured remote value (none: no value).
using KSRemoteObject = std::optional<engine::json::Value>;
// A deep link and its number.
using KSDeepLink = std::optional<std::pair<std::string, int32_t>>;

struct KSEvent {
    using ProviderType = KSProviderType;
    using KSInitState = Common::KSInitState;
    using Params = KSParams;
    using ParamsRef = KSParamsRef;
    using Providers = std::vector<ProviderType>;

    // Start-up signals.
    struct InitEvent {
        // Both halves of readiness have reported (raised once, on the thread that completed it).
        static inline KSDelegate<void()> OnSDKReady;
        // Set by the Firebase service once Firebase is available.
        static inline std::atomic<bool> FirebaseReady{false};
        static inline KSDelegate<void()> FirebaseInitComplete;
        static inline KSDelegate<void()> AppsFlyerInitComplete;
        static inline KSDelegate<void()> FacebookInitComplete;
        static inline KSDelegate<void()> ApplovinInitComplete;
        // The consent step ended; starts the ads module.
        static inline KSDelegate<void(bool isConsent)> ConsentInitComplete;
        static inline KSDelegate<void(bool loaded)> OnInterInitComplete;
        static inline KSDelegate<void(bool loaded)> OnBannerInitComplete;
        static inline KSDelegate<void(bool loaded)> OnRewardInitComplete;
        static inline KSDelegate<void(bool loaded)> OnAppOpenInitComplete;
    };

    // Analytics, subscribed by the tracking facade.
    struct Tracking {
        static inline KSDelegate<void(bool isConsent, bool isATTAuthorized)> OnInitTracking;
        static inline KSDelegate<void(ProviderType)> OnProviderReady;
        static inline KSDelegate<void()> OnAllProvidersReady;
        static inline KSDelegate<void(const std::string& name, const Params& parameters)> LogEventWithParams;
        static inline KSDelegate<void(const std::string&, const Params&, ProviderType)> LogEventWithProvider;
        static inline KSDelegate<void(const std::string&, const Params&, const Providers&)> LogEventWithProviders;
        static inline KSDelegate<void(const std::string& name)> LogEvent;
        static inline KSDelegate<void(const std::string&, ProviderType)> LogEventProvider;
        static inline KSDelegate<void(const std::string&, const Providers&)> LogEventProviders;
        static inline KSDelegate<void(const Params&)> SetUserProperties;
        static inline KSDelegate<void(bool)> SetConsent;
        // Set outright (not added) by the AppLovin event mirror.
        static inline KSDelegate<void()> LogShopEnter;
    };

    // Ad requests, subscribed by the ads module once it has started.
    struct Ads {
        static inline KSDelegate<void()> RemoveAds;
        static inline KSDelegate<void()> OnInitAds;
        static inline KSDelegate<void(const std::string& group)> LoadInterstitial;
        static inline KSDelegate<void(const std::string& group)> LoadAppOpen;
        static inline KSDelegate<void()> LoadRewarded;
        static inline KSDelegate<void()> LoadBanner;
        static inline KSDelegate<void(const std::string& placement, const std::string& playMode, double level,
                                      const std::string& group, const ParamsRef& parameters, KSAction onComplete)>
            ShowInterstitial;
        static inline KSDelegate<void(const std::string& placement, const std::string& playMode, double level,
                                      KSAction onRewarded, const ParamsRef& parameters, KSFailAction onFailed)>
            ShowRewarded;
        static inline KSDelegate<bool()> IsRewardedReady;
        static inline KSDelegate<bool(const std::string& group)> IsInterstitialReady;
        static inline KSDelegate<bool(const std::string& group)> IsAppOpenReady;
        static inline KSDelegate<void(const std::string& placement, const std::string& playMode, double level,
                                      const ParamsRef& parameters)>
            ShowBanner;
        static inline KSDelegate<void()> HideBanner;
        static inline KSDelegate<void(const std::string& placement, const std::string& playMode, double level,
                                      const std::string& group, const ParamsRef& parameters)>
            ShowAppOpen;
        // A fullscreen ad closed or failed to show; the facade holds app-open ads back for a while.
        static inline KSDelegate<void()> ResetAOAction;
        static inline KSDelegate<void(const std::string& placement, const std::string& playMode, double level,
                                      const ParamsRef& parameters)>
            ShowMRec;
        static inline KSDelegate<void(const std::string& placement, const std::string& playMode, double level,
                                      glm::vec2 screenPoint, const ParamsRef& parameters)>
            ShowMRecAt;
        static inline KSDelegate<void(const std::string& placement, const std::string& playMode, double level,
                                      int32_t position, const ParamsRef& parameters)>
            ShowMRecPreset;
        static inline KSDelegate<void(glm::vec2 screenPoint)> UpdateMRecPosition;
        static inline KSDelegate<void(int32_t position)> UpdateMRecPositionPreset;
        static inline KSDelegate<void()> HideMRec;
        static inline KSDelegate<void()> DestroyMRec;
        static inline KSDelegate<void()> LoadMRec;
        static inline KSDelegate<bool()> IsMRecReady;
        static inline KSDelegate<bool()> IsNativeAdsAvailable;
        static inline KSDelegate<void(const std::string& group)> LoadNativeAd;
        static inline KSDelegate<bool(const std::string& group)> IsNativeAdReady;
        static inline KSDelegate<void(const std::string& group, const std::string& playMode, double level,
                                      const std::string& placement, KSAction onClosed)>
            ShowNativeInter;
        static inline KSDelegate<void(const std::string& group, const std::string& playMode, double level,
                                      const std::string& placement)>
            ShowNativeInline;
        static inline KSDelegate<void(const std::string& group)> HideNativeAd;
        static inline KSDelegate<void(const std::string& group, bool expanded)> SetNativeExpanded;
        static inline KSDelegate<bool(const std::string& group)> IsNativeExpanded;
    };

    // Remote configuration, answered by the remote-configuration service.
    struct RemoteConfig {
        static inline KSDelegate<void()> OnRemoteConfigFetched;
        static inline KSDelegate<KSRemoteObject(const std::string& key, const KSRemoteObject& defaultValue)>
            OnGetRemoteConfig;
        static inline KSDelegate<int32_t(const std::string& key, int32_t defaultValue)> OnGetRemoteConfigInt;
        static inline KSDelegate<bool(const std::string& key, bool defaultValue)> OnGetRemoteConfigBool;
        static inline KSDelegate<std::string(const std::string& key, const std::string& defaultValue)>
            OnGetRemoteConfigString;
        static inline KSDelegate<bool()> IsRemoteConfigReady;

        // The readers: the query's answer, or the default when it has none or fails (logged).
        static int32_t Get(const std::string& key, int32_t defaultValue);
        static bool Get(const std::string& key, bool defaultValue);
        static std::string Get(const std::string& key, const std::string& defaultValue);
        static std::string Get(const std::string& key, const char* defaultValue) {
            return Get(key, std::string(defaultValue));
        }
        // A structured value read into T by member name (see ks_remote_config_get.h).
        template <class T>
        static T Get(const std::string& key, T defaultValue);
    };

    // Connectivity, raised by the internet checker.
    struct Network {
        static inline KSDelegate<void()> OnNetworkRestored;
        static inline KSDelegate<void()> OnNetworkLost;
    };

    struct Consent {
        static inline KSDelegate<void()> OnConsentSuccess;
        static inline KSDelegate<void()> OnConsentFailed;
    };

    struct Deeplink {
        static inline KSDelegate<KSDeepLink()> OnRequestDeepLink;
        static inline KSDelegate<void(const std::string& link, int32_t)> OnDeferredDeepLinkReceived;
    };
};

} // namespace KestrelSDK::Public::Common

#include "publisher_sdk/core/ks_remote_config_get.h"
