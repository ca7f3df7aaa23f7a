// The one object through which the game talks to the publisher SDK: a component of the loader scene that starts
// the SDK (identity, start-up funnel, consent, then ads and tracking), reports once when it is ready, and offers
// analytics, ads, remote configuration and attribution. Almost every operation forwards to a member of the SDK's
// buses, which the working modules subscribe when they start; with no subscriber a call does nothing, a query gives
// false or the caller's default, and a show request answers its callback at once, so the game may call at any
// time, also before the SDK is ready.
#pragma once

#include <glm/vec2.hpp>

#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/routine.h"
#include "engine/json/record.h"
#include "engine/scene/component.h"
#include "publisher_sdk/core/ks_event.h"
#include "publisher_sdk/core/ks_user_source.h"

namespace engine {
class Camera;
class Node;
} // namespace engine

namespace KestrelSDK::Public {

// What the app is busy with in the foreground; app-open ads wait while it is not NONE. Ads: a fullscreen ad is
// showing, AO: an app-open ad. ATT and Review stand for system prompts this game never shows.
enum class KSOpenAppAction : int32_t { NONE = 0, ATT = 1, Ads = 2, Review = 3, AO = 4 };
ENUM_NAMES(KSOpenAppAction, NONE, ATT, Ads, Review, AO)

class KSSDK : public engine::Component {
public:
    using ProviderType = Common::KSProviderType;
    using Params = KSParams;
    using ParamsRef = KSParamsRef;

    using OpenAppAction = KSOpenAppAction;

    static constexpr const char* PrefFirstInterEcpm = "ks_first_inter_ecpm";
    static constexpr const char* PrefFirstRewardEcpm = "ks_first_reward_ecpm";
    static constexpr double ReadyTimeoutSeconds = 20;
    // Game seconds an app-open ad is held back after a fullscreen ad closed.
    static constexpr double AppOpenHoldSeconds = 4;

    static KSSDK* Instance() { return _instance.Get(); }
    // True once the ready report ran; never cleared.
    static bool IsInit() { return isInit.load(); }
    // Marks the full-screen activity of the moment. Each mark counts, so that the hold after an earlier ad's close
    // does not clear the mark of an ad shown since.
    static void SetOpenAppAction(OpenAppAction action) {
        openAppAction = action;
        ++openAppActionMarks;
    }
    static inline std::atomic<uint64_t> openAppActionMarks{0};
    static inline std::atomic<OpenAppAction> openAppAction{OpenAppAction::NONE};

    // ---- analytics
    static void LogEvent(const std::string& eventName, const Params& parameters);
    static void LogEvent(const std::string& eventName, const Params& parameters, ProviderType provider);
    static void LogEvent(const std::string& eventName, const Params& parameters,
                         const std::vector<ProviderType>& providers);
    static void LogEvent(const std::string& eventName);
    static void LogEvent(const std::string& eventName, ProviderType provider);
    static void LogEvent(const std::string& eventName, const std::vector<ProviderType>& providers);
    static void SetUserProperties(const Params& userpropertiesParam);
    static void LogShopEnter();

    // Ready-made events: the fixed parameters first, then every additional one (which replaces a fixed one of the
    // same key).
    static void LogLevelStart(int32_t level, int32_t playCount, int32_t loseCount, const std::string& playMode,
                              const Params& additionalParams = {});
    static void LogLevelEnd(int32_t level, int32_t playCount, int32_t loseCount, const std::string& playMode,
                            int64_t playDuration, bool success, const std::string& reason,
                            const Params& additionalParams = {});
    static void LogEarnResource(const std::string& playMode, int32_t level, const std::string& itemType,
                                const std::string& name, int32_t amount, const std::string& earnPlacement,
                                const std::string& item, const std::string& booster, int32_t balance,
                                const Params& additionalParams = {});
    static void LogSpendResource(const std::string& playMode, int32_t level, const std::string& itemType,
                                 const std::string& name, int32_t amount, const std::string& spendPlacement,
                                 const std::string& spendReason, const std::string& item, const std::string& booster,
                                 int32_t balance, const Params& additionalParams = {});
    static void LogTutorial(const std::string& actionName, const std::string& actionValue,
                            const Params& additionalParams = {});
    static void LogLoadingStart(const std::string& placement, const Params& additionalParams = {});
    static void LogLoadingEnd(const std::string& placement, bool isLoad, double loadTime,
                              const Params& additionalParams = {});

    // ---- first-impression eCPM: only the first value of the install is kept
    static void RecordFirstInterEcpm(double revenue);
    static void RecordFirstRewardEcpm(double revenue);
    // -1 when none was recorded or the stored text does not read as a number.
    static double GetFirstInterEcpm();
    static double GetFirstRewardEcpm();

    // ---- ads (placement: the game's name for the place; group: an ad-unit group of the ads configuration)
    static void LoadInterstitial(const std::string& group);
    static void LoadAppOpen(const std::string& group);
    static void LoadBanner();
    static void LoadRewarded();
    static void LoadMRec();
    static bool IsInterstitialReady(const std::string& group);
    static bool IsAppOpenReady(const std::string& group);
    static bool IsRewardedReady();
    static bool IsMRecReady();
    // Before the ads module started: OnInterstitialComplete at once.
    static void ShowInterstitial(const std::string& placement, const std::string& playMode, double currentLevel,
                                 const std::string& group, const ParamsRef& parameters,
                                 Common::KSAction OnInterstitialComplete);
    // Before the ads module started: onFailed("sdk_not_ready") at once.
    static void ShowRewarded(const std::string& placement, const std::string& playMode, double currentLevel,
                             Common::KSAction onRewarded, const ParamsRef& parameters, Common::KSFailAction onFailed);
    static void ShowBanner(const std::string& placement, const std::string& playMode, double currentLevel,
                           const ParamsRef& parameters);
    static void HideBanner();
    static void ShowAppOpen(const std::string& placement, const std::string& playMode, double currentLevel,
                            const std::string& group, const ParamsRef& parameters);
    static void ShowMRec(const std::string& placement, const std::string& playMode, double currentLevel,
                         const ParamsRef& parameters);
    static void ShowMRec(const std::string& placement, const std::string& playMode, double currentLevel,
                         int32_t adPosition, const ParamsRef& parameters);
    static void ShowMRec(const std::string& placement, const std::string& playMode, double currentLevel,
                         const engine::Node* target, const engine::Camera* camera, const ParamsRef& parameters);
    static void UpdateMRecPosition(const engine::Node* target, const engine::Camera* camera);
    static void UpdateMRecPosition(int32_t adPosition);
    static void HideMRec();
    static void DestroyMRec();
    // (300, 250) density-independent units in screen pixels.
    static glm::vec2 GetMRecSize();
    static bool IsNativeAdsAvailable();
    static void LoadNativeAd(const std::string& group);
    static bool IsNativeAdReady(const std::string& group);
    // Before the ads module started: onClosed at once.
    static void ShowNativeInter(const std::string& group, const std::string& playMode, double level,
                                const std::string& placement, Common::KSAction onClosed);
    static void ShowNativeInline(const std::string& group, const std::string& playMode, double level,
                                 const std::string& placement);
    static void HideNativeAd(const std::string& group);
    static void SetNativeExpanded(const std::string& group, bool expanded);
    static bool IsNativeExpanded(const std::string& group);
    // Turns ads off through the ads module.
    static void ActivateRemoveAds();

    // ---- remote configuration: the caller's default until values were fetched
    static int32_t GetRemoteConfigInt(const std::string& key, int32_t defaultValue);
    static bool GetRemoteConfigBool(const std::string& key, bool defaultValue);
    static std::string GetRemoteConfigString(const std::string& key, const std::string& defaultValue);
    // A missing value, an unreadable one and one equal to T's zero value all give the caller's default.
    template <class T>
    static T GetRemoteConfigValue(const std::string& key, T defaultValue);
    static bool IsRemoteConfigReady();

    // ---- attribution and deep links
    static Common::KSUserSource GetUserSource();
    static std::string GetMediaSource();
    static std::string GetCampaignName();
    static bool IsFromUACampaign();
    static Common::KSDeepLink GetDeeplinkResult();

    // For tests: forget that the SDK was ready and what the app was busy with.
    static void ResetForTests();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void InitSDK();
    void Init();
    void OnConsent(bool isConsent, bool isATTAuthorized);
    void StartModules(bool isConsent, bool isATTAuthorized);
    void OnSDKReady();
    void ReadyReport(bool analyticReady, bool adsReady);
    engine::Routine SDKReadyTimeoutCoroutine(float timeout);
    void ResetAOAction();
    engine::Routine ResetAOActionIE();
    static glm::vec2 ScreenPosOf(const engine::Node* target, const engine::Camera* camera);
    static void RecordFirstEcpm(const char* key, const char* logLine, double revenue);
    static double GetFirstEcpm(const char* key);
    static std::optional<double> ParseAnyNumberStyle(std::string_view text);

    inline static engine::Ref<KSSDK> _instance;
    inline static std::atomic<bool> isInit{false};
    // Real seconds when InitSDK started the start-up measure; none until then.
    std::optional<double> _stopwatch;
};

template <class T>
T KSSDK::GetRemoteConfigValue(const std::string& key, T defaultValue) {
    T value = Common::KSEvent::RemoteConfig::Get<T>(key, defaultValue);
    if constexpr (std::equality_comparable<T>) {
        if (value == T{}) return defaultValue;
    } else {
        if (engine::json::ToText(value) == engine::json::ToText(T{})) return defaultValue;
    }
    return value;
}

} // namespace KestrelSDK::Public
