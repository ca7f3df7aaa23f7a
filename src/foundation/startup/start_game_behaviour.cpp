#include "foundation/startup/start_game_behaviour.h"

#include "engine/core/log.h"
#include "engine/ui/label.h"
#include "foundation/config/remote_config_source.h"
#include "foundation/startup/app_version_checker.h"
#include "foundation/startup/app_version_history.h"
#include "platform/vendors/game_analytics/game_analytics.h"
#include "publisher_sdk/core/ks_sdk.h"
#include "telemetry/ads/admob_manager.h"
#include "telemetry/ads/max_manager.h"
#include "telemetry/analytics/firebase_manager.h"
#include "telemetry/attribution/app_flyer_manager.h"
#include "ui/kit/widgets.h"

namespace marlow {

void StartGameBehaviour::Start() { StartRoutine(Initialization()); }

void StartGameBehaviour::UpdateLoadingUI(float progress, const std::string& message) {
    _loadingProgress = progress;
    if (!message.empty()) loadingMessage_ = message;
    if (_loadingSlider) _loadingSlider->SetValue(progress);
    if (_loadingText && !message.empty()) _loadingText->SetText(message);
}

void StartGameBehaviour::ReportSceneLoadProgress(float p) {
    const float current = _loadingProgress;
    UpdateLoadingUI(current + (1 - current) * p, LoadingSceneText);
}

engine::Routine StartGameBehaviour::Initialization() {
    AppVersionHistory::RecordCurrentVersion();
    AppBuildVersionHistory::RecordCurrentVersion();
    UpdateLoadingUI(0.1f, InitializingText);

    InitByteBrew();
    co_await WaitKSSDKReady();
    co_await InitFirebase();
    FirebaseManager::FtueLoadingStartEvent();
    FirebaseManager::CheckConsentEvent();
    co_await WaitRemoteConfig();

    if (co_await CheckAppUpdate()) co_return;

    UpdateLoadingUI(0.2f, InitializingText);
    co_await engine::NextFrame{};
    InitAdmob();
    UpdateLoadingUI(0.3f, InitializingText);
    co_await engine::NextFrame{};
    InitAppsFlyer();
    UpdateLoadingUI(0.4f, InitializingText);
    UpdateLoadingUI(0.5f, InitializingText);
    FirebaseManager::LoadingSceneEvent();
    co_await LoadScene();
}

engine::Routine StartGameBehaviour::WaitKSSDKReady() {
    if (!KestrelSDK::Public::KSSDK::Instance()) {
        engine::Log::Error("[Initialization] KSSDK prefab is missing in InitScene!");
        co_return;
    }
    // No limit here: the SDK forces its own readiness after 20 s.
    co_await engine::Until([] { return KestrelSDK::Public::KSSDK::IsInit(); });
}

void StartGameBehaviour::InitByteBrew() { platform::vendors::GameAnalytics::Initialize(); }

engine::Routine StartGameBehaviour::InitFirebase() {
    FirebaseManager* analytics = FirebaseManager::Instance();
    if (!analytics) co_return;
    analytics->Init();
    // Without the SDK object its ready signal never comes; the start goes on without analytics rather than stop.
    if (!KestrelSDK::Public::KSSDK::Instance()) co_return;
    co_await engine::Until([] {
        FirebaseManager* live = FirebaseManager::Instance();
        return !live || live->IsInitProcessFinished();
    });
}

void StartGameBehaviour::InitAdmob() {
    FirebaseManager::StartLoadingAdsFrameworkEvent();
    if (AdmobManager* admob = AdmobManager::Instance()) admob->Init();
    // Neither start is waited for: the ads come when the SDK has them.
    if (MAXManager* ads = MAXManager::Instance(); ads && !ads->IsInitFinished()) ads->Init();
}

void StartGameBehaviour::InitAppsFlyer() {
    if (AppFlyerManager* attribution = AppFlyerManager::Instance()) attribution->Init();
}

engine::Routine StartGameBehaviour::WaitRemoteConfig() {
    RemoteConfigSource* remote = RemoteConfigSource::Current();
    if (!remote || !remote->FirebaseRemoteconfig() || !remote->IsInitSuccess()) co_return;
    DelayStopWaitFetchingRemoteConfig();
    co_await engine::Until([this] {
        RemoteConfigSource* source = RemoteConfigSource::Current();
        return _firebaseRemoteFetchingTimeout || (source && source->IsFetchRemoteConfigFinish());
    });
    if (_firebaseRemoteFetchingTimeout)
        FirebaseManager::LoadingRemoteconfigTimeout();
    else
        FirebaseManager::LoadingRemoteConfigEvent();
}

void StartGameBehaviour::DelayStopWaitFetchingRemoteConfig() {
    _firebaseRemoteFetchingTimeout = false;
    // Never cancelled: when the fetch finishes first, the late flag changes nothing.
    StartRoutine(StopWaitAfterTimeout());
}

engine::Routine StartGameBehaviour::StopWaitAfterTimeout() {
    co_await engine::GameSeconds(RemoteFetchTimeoutSeconds);
    _firebaseRemoteFetchingTimeout = true;
}

engine::Task<bool> StartGameBehaviour::CheckAppUpdate() {
    if (!AppVersionChecker::IsForceUpdateRequired()) co_return false;
    FirebaseManager::CheckUpdateAppVersionEvent();
    PopupAppUpdate::Show(_popupAppUpdatePrefab);
    // Start-up goes no further: this wait ends only with the loader itself.
    co_await engine::Until([] { return false; });
    co_return true;
}

engine::Routine StartGameBehaviour::LoadScene() {
    std::shared_ptr<engine::SceneLoad> load = GetWorld().LoadSceneAsync(_sceneToLoad);
    // Each frame of the load is a report, an unchanged progress too: the bar moves that part of what is left.
    while (!load->Finished && !load->Failed) {
        co_await engine::NextFrame{};
        if (!load->Finished && !load->Failed) ReportSceneLoadProgress(load->Progress);
    }
    // A scene that is not registered was logged by the world; the loader stays where it is.
}

} // namespace marlow
