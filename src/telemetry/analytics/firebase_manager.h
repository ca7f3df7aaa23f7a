// The game's analytics manager, kept for the app's life: it starts once the publisher SDK is ready, gives the crash
// reporter a user id, starts remote configuration, and sends every game event twice: to the SDK's analytics (only
// once the SDK and its analytics provider are up) and to the secondary analytics service (always). It also holds
// the analytics user id, the played-time figure most events carry, the cache of fetched remote values with the
// app-update record, and the ad revenue totals sent every two minutes.
//
//     FirebaseManager::UpgradeGearEvent(TrackingParams::GetCurrentLevel(), code,
//     FirebaseManager::GetTotalPlaytimeSeconds(),
//                                       coins, blueprints, nextLevel);
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "foundation/core/singleton.h"
#include "telemetry/analytics/data_parameter_tracking.h"
#include "telemetry/analytics/tracking_records.h"
#include "telemetry/analytics/tracking_value.h"
#include "telemetry/app_update_config_data.h"
#include "telemetry/remote_config/remote_config_keys.h"
#include "telemetry/remote_config/remote_config_value.h"
#include "telemetry/trackers/tracking_level.h"

namespace marlow {

class FirebaseManager : public Singleton<FirebaseManager> {
public:
    FirebaseManager();

    // ---- scene settings
    // Changes nothing in what is sent.
    bool isDebug = false;
    // Start remote configuration after a successful start.
    bool FirebaseRemoteconfig = true;
    RemoteConfigEnvironment remoteConfigEnvironment = RemoteConfigEnvironment::Product;

    // Raised once when the start succeeded; runs the actions queued by CheckInitAndExecute.
    engine::Event<> OnInitSuccess;
    // Raised once when the SDK is ready but its analytics provider is not.
    engine::Event<> OnInitFail;

    // ---- starting
    // Starts the manager once; later calls do nothing.
    void Init();
    // The start has ended, either way.
    bool IsInitProcessFinished() const { return !_isInitInProcess; }
    // The SDK is ready and its analytics provider is up, read live from the SDK.
    bool IsInitSuccess() const;
    bool IsFirebaseActive() const { return IsInitSuccess(); }
    // An action handed to CheckInitAndExecute; the same handle passed again is the same action.
    using InitAction = std::shared_ptr<const std::function<void()>>;
    static InitAction MakeAction(std::function<void()> action) {
        return std::make_shared<const std::function<void()>>(std::move(action));
    }
    // Now when started, else once the start succeeds (each action queued once, however often it is passed).
    void CheckInitAndExecute(const InitAction& action);
    void SetDebug(bool debug) { isDebug = debug; }

    // ---- sending (the SDK copy only; dropped before IsInitSuccess)
    void LogEvent(std::string_view name);
    // An empty map sends the event without parameters.
    void LogEvent(std::string_view name, const TrackingParameters& parameters);
    void LogEvent(std::string_view name, std::string_view parameterName, double value);
    void LogEvent(std::string_view name, std::string_view parameterName, int32_t value);
    void LogEvent(std::string_view name, std::string_view parameterName, int64_t value);
    void LogEvent(std::string_view name, std::string_view parameterName, std::string_view value);
    // Dropped for an empty key, while the start runs (or before it), or without the SDK.
    void SetUserProperties(std::string_view key, std::string_view value);

    // ---- identity and time
    // "{IdGuid}_{DeviceID}", each made and stored on first use; stable for the install.
    static std::string UserID();
    // The stored values; with nothing stored a read gives a fresh value and stores nothing.
    static std::string IdGuid();
    static void SetIdGuid(std::string_view value);
    static std::string DeviceID();
    static void SetDeviceID(std::string_view value);
    // The game manager's played time in whole seconds (halves to even); 0 without a game manager.
    static int32_t GetTotalPlaytimeSeconds();

    // ---- crash reporting
    void InitCrashytics();
    void SetUserIdCrashlytic(std::string_view id);
    void WriteCustomLog(std::string_view log);
    void SetCustomKey(std::string_view key, std::string_view value);
    void LogCaughtException();
    // For a diagnostics button: the error is left to the engine's handler of the calling callback.
    [[noreturn]] void ThrowUncaughtException();
    void Reset();

    // ---- remote configuration
    // Live keys ("app_update_config", "config_version") from the activated values once trusted; every other key
    // from the cache of fetched values; else the default's text; else empty text. Never fails.
    RemoteConfigValue GetRemoteConfigValue(std::string_view key);
    void SetDefaultRemoteConfigValue(std::string_view key, TrackingValue value);
    // Completes once this run's fetch has been handled.
    engine::Task<> FecthRemoteConfigValues();
    bool IsFetchRemoteConfigFinish() const { return _isFetchRemoteConfigFinish; }
    int64_t LocalConfigVersion() const { return _localConfigVersion; }
    const AppUpdateConfigData& AppUpdateConfig() const { return _appUpdateConfig; }
    bool IsFirebaseRemoteconfigEnable() const { return FirebaseRemoteconfig; }
    RemoteConfigEnvironment RemoteConfigEnv() const { return remoteConfigEnvironment; }
    // "product", "dev", "gd".
    std::string EnvironmentName() const;

    engine::Event<> OnFetchValuesSuccess;
    engine::Event<RemoteConfigFetchFailReason> OnFetchValuesFail;
    engine::Event<std::string> OnSetValueSuccess;

    // ---- ad revenue totals (preferences "TotalAdRevenue" and "LastDateTotalAdsRev")
    // Safe from any thread: the amount is added on the main thread at the next frame.
    static void AddDataAdRevenue(double value);
    static double TotalAdRevenue();
    static void SetTotalAdRevenue(double value);
    static std::string LastDateTotalAdsRev();
    static void SetLastDateTotalAdsRev(std::string_view value);
    // At each two-minute window end: sends "ComboAdsRevenue" with the total and sets the total to 0.
    static void TrySendEventAdRevenue();
    static void EventComboAdRevenue();

    // ---- start-up and tutorial events (no parameters)
    static void LoadingAOAEvent();
    static void StartLoadingRemoteConfigEvent();
    static void LoadingRemoteConfigEvent();
    static void LoadingRemoteconfigTimeout();
    static void CheckConsentEvent();
    static void CheckUpdateAppVersionEvent();
    static void StartLoadingAdsFrameworkEvent();
    static void LoadingSceneEvent();
    static void FtueLoadingStartEvent();
    static void FtueLoadingFinishEvent();
    static void ShowTutorialEvent(std::string_view tutorialId);
    static void StartTutorialEvent(std::string_view tutorialId);
    static void FinishTutorialEvent(std::string_view tutorialId);
    static void TutorialEvent(std::string_view eventName);

    // ---- run, room and gameplay events
    static void RunStartEvent(const TrackingLevel& level, int32_t attemptIndex, int32_t runId, int32_t totalPlaytime);
    static void RunEndEvent(const RunEndData& data);
    static void RunExitEvent(const RunEndData& data, std::string_view lastScreen);
    static void RoomStartEvent(const TrackingLevel& level, int32_t attemptIndex, int32_t runId, int32_t roomId,
                               std::string_view roomType, int32_t roomCount);
    static void RoomEndEvent(const TrackingLevel& level, int32_t attemptIndex, int32_t runId, int32_t roomId,
                             std::string_view roomType, int32_t roomCount, int32_t remainingPlayerHp,
                             int32_t remainingEnemyHp);
    static void RoguelikeSkillUpgradeEvent(const TrackingLevel& level, std::string_view skillID, int32_t newStar,
                                           int32_t roomId, std::string_view roomType, int32_t roomCount,
                                           std::string_view playMode);
    static void GameplayActionEvent(int32_t runId, int32_t mapId, int32_t rankId, int32_t actorRole,
                                    std::string_view action, int32_t turn, int32_t roomRow, int32_t roomDepth,
                                    int32_t battleId, int32_t runElapsedSec, std::string_view detail);
    static void PlayerStuckEvent(int32_t runId, int32_t mapId, int32_t rankId, std::string_view stuckReason,
                                 int32_t turn, int32_t roomRow, int32_t roomDepth, std::string_view state,
                                 std::string_view lastAction, int32_t elapsedSinceProgressSec, int32_t runElapsedSec,
                                 std::string_view recentBlockedReasons, std::string_view detail);

    // The gameplay trace's own form: its run, map and rank ids and the actor's role are texts ("1f3a9c0b", "Lv3",
    // "Player"), sent as they are.
    static void GameplayActionEvent(std::string_view runId, std::string_view mapId, std::string_view rankId,
                                    std::string_view actorRole, std::string_view action, int32_t turn, int32_t roomRow,
                                    int32_t roomDepth, int32_t battleId, int32_t runElapsedSec,
                                    std::string_view detail);
    static void PlayerStuckEvent(std::string_view runId, std::string_view mapId, std::string_view rankId,
                                 std::string_view stuckReason, int32_t turn, int32_t roomRow, int32_t roomDepth,
                                 std::string_view state, std::string_view lastAction, int32_t elapsedSinceProgressSec,
                                 int32_t runElapsedSec, std::string_view recentBlockedReasons, std::string_view detail);

    // ---- item, chest, talent and progression events
    static void UpgradeGearEvent(const TrackingLevel& level, std::string_view codenameGear, int32_t totalPlaytime,
                                 int32_t coinSpent, int32_t blueprintSpent, int32_t nextLevel);
    static void EquipGearEvent(const TrackingLevel& level, int32_t totalPlaytime, std::string_view codenameGear,
                               std::string_view rarityGear, int32_t gearLevel);
    static void MergeGearEvent(const TrackingLevel& level, std::string_view codenameGear, int32_t totalPlaytime,
                               std::string_view nextTier);
    static void OpenChestEvent(int32_t openId, const TrackingLevel& level, std::string_view chestType, int32_t openMode,
                               int32_t totalPlaytime, int32_t commonCount, int32_t uncommonCount, int32_t rareCount,
                               int32_t epicCount, int32_t sEpicCount, std::string_view currencyType, int32_t costAmount,
                               int32_t chestOpenCount, int32_t balanceBefore);
    static void ChestRewardEvent(int32_t openId, const TrackingLevel& level, int32_t openMode,
                                 std::string_view chestType, std::string_view codenameGear, std::string_view rarityGear,
                                 std::string_view typeGear);
    static void TalentTreeUpgradeEvent(const TrackingLevel& level, int32_t coinSpent, int32_t hammerSpent,
                                       std::string_view upgradeLevel, std::string_view treeType);
    static void PlayerProgressionEvent(const PlayerProgressionData& data);

    // ---- economy, idle reward, chapter reward and ad events
    // "earn_source", or "spent_source" when the name ends with "_spent".
    static void EconomyEvent(std::string_view eventName, const TrackingLevel& level, int32_t totalPlaytime,
                             std::string_view source, int32_t quantity);
    static void AfkClaimEvent(const TrackingLevel& level, int32_t totalPlaytime, int32_t coinEarn,
                              int32_t blueprintEarn);
    static void QuickAfkClaimEvent(const TrackingLevel& level, int32_t totalPlaytime, std::string_view resourceSpent);
    static void ChapterRewardClaimEvent(const TrackingLevel& level, int32_t totalPlaytime,
                                        std::string_view chapterRewardId);
    static void RewardedAdEvent(std::string_view eventName, const TrackingLevel& level, int32_t totalPlaytime,
                                std::string_view placement);
    static void SendAdDurationEvent(int64_t durationInMilliseconds, std::string_view adsNetwork,
                                    std::string_view adType);

    // ---- events that no feature sends
    static void UserStatsEvent(float avgFps, float minFps, float maxFps, int32_t lowFpsCount, int32_t frameDataCount,
                               float duration);
    static void VersionUpdateEvent(std::string_view action);
    static void VersionForceEvent(std::string_view action);
    // "rating" is left out for the action "cancel".
    static void RatingEvent(std::string_view action, int32_t rating);

    // ---- claim, side-mode and ad-offer events
    static void SideModeStartEvent(std::string_view mode, int32_t sideStage, int32_t ticketBefore,
                                   const TrackingLevel& level, int32_t totalPlaytime);
    static void SideModeEndEvent(std::string_view mode, int32_t sideStage, std::string_view result, int32_t runDuration,
                                 std::string_view reward, std::string_view bpFragmentLooted, bool isNewRecord,
                                 const TrackingLevel& level);
    static void SideModeQuickRaidEvent(std::string_view mode, int32_t sideStage, int32_t ticketBefore,
                                       std::string_view reward, const TrackingLevel& level);
    static void AdsShowEvent(std::string_view placement, const TrackingLevel& level, int32_t totalPlaytime);
    static void IapOfferShowEvent(std::string_view packId, std::string_view location, const TrackingLevel& level);
    static void GrowthFundClaimEvent(std::string_view line, std::string_view milestone, std::string_view claimMode,
                                     int32_t claimId, const TrackingLevel& level);
    static void PremiumCardClaimEvent(std::string_view cardType, int32_t dayIndex, int32_t activeDay);
    static void DailyRewardClaimEvent(int32_t dayIndex, int32_t cycleIndex, int32_t activeDay,
                                      const TrackingLevel& level);
    static void DailyMissionClaimEvent(std::string_view missionId, int32_t activeDay, const TrackingLevel& level);
    static void DailyMissionMilestoneClaimEvent(std::string_view type, int32_t milestone, int32_t activeDay,
                                                const TrackingLevel& level);
    static void SevenDayQuestClaimEvent(std::string_view questId, int32_t questDay, int32_t activeDay);
    static void SevenDayMilestoneClaimEvent(int32_t milestone, int32_t activeDay);

    // ---- attribution conversion data (entry points for the attribution service's callback)
    // The conversion-data fields copied into "af_ConversionDataSuccess".
    static const std::vector<std::string>& lstKey_af();
    static void AppFlyeronConversionDataSuccessEvent(const TrackingParameters& values);
    static void AppFlyerOnConversionDataSuccessUserProperty(const TrackingParameters& values);

    // The keys never written to the cache of fetched values.
    static bool IsUncachedConfigKey(std::string_view key);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnSDKReady();
    engine::Routine InitServices();
    void OnInitServicesComplete();

    // remote configuration
    engine::Routine InitRemoteConfig();
    void CheckEnvironment();
    void OnRemoteConfigFetched();
    void ApplyFetchedConfigIfNewer();
    void SaveCache(int64_t version);
    void LoadCache();
    void ClearCache();
    void ParseAppUpdateConfig();
    std::string PreferenceSuffix() const;
    std::string CurrentProjectId() const;
    std::string DefaultText(std::string_view key) const;

    bool _isInitInProcess = true;
    bool _isInitStarted = false;
    bool sdkReadyHandlerAdded_ = false;
    bool remoteConfigHandlerAdded_ = false;
    std::vector<InitAction> _queuedActions;
    // The scaled frame clock of the previous frame, seconds, as the engine's 32-bit clock reads.
    float _lastTime = 0;

    TrackingParameters _remoteConfigDefaults;
    bool _isFetchRemoteConfigFinish = false;
    bool _isActivatedConfigTrusted = false;
    // The same 64-bit number is stored and compared, so a large version never lets an older one back in.
    int64_t _localConfigVersion = 0;
    std::optional<TrackingTexts> _cachedConfigValues;
    AppUpdateConfigData _appUpdateConfig;
};

} // namespace marlow
