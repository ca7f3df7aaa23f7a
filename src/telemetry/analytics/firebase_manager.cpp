/*
 * Starts the analytics side once the publisher SDK is ready and then forwards events, user
 * properties and crash details. Init either goes straight on or waits for the SDK's ready signal;
 * OnSDKReady then fails for good or runs InitServices, which ends by raising OnInitSuccess. Work
 * that must not be lost goes through CheckInitAndExecute, since LogEvent drops what comes too
 * early. The live manager also serves as the remote configuration source, through an adapter, and
 * keeps the user's ids in the preferences.
 */
#include "telemetry/analytics/firebase_manager.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "foundation/config/remote_config_source.h"
#include "foundation/game/game_manager.h"
#include "platform/device.h"
#include "platform/preferences.h"
#include "platform/vendors/analytics/analytics_service.h"
#include "platform/vendors/crash_reports/crash_reporter.h"
#include "publisher_sdk/core/ks_event.h"
#include "publisher_sdk/core/ks_public_event.h"
#include "publisher_sdk/core/ks_sdk.h"
#include "telemetry/analytics/sdk_values.h"

namespace marlow {
namespace {

using KestrelSDK::Public::KSSDK;
using KestrelSDK::Public::Common::KSEvent;
using KestrelSDK::Public::Common::KSPublicEvent;

// Ids already stored on devices are found by these two names; renaming one abandons them.
constexpr const char* IdGuidKey = "IdGuid";
constexpr const char* DeviceIdKey = "DeviceID";

// What start-up and the document reader see of the live manager.
class ManagerRemoteConfigSource : public RemoteConfigSource {
public:
    // The manager is looked up on every call and no pointer is kept, so the adapter may outlive
    // it. Without a manager the answers are false, zero or empty.
    bool FirebaseRemoteconfig() const override { return Manager() && Manager()->FirebaseRemoteconfig; }
    bool IsInitSuccess() const override { return Manager() && Manager()->IsInitSuccess(); }
    bool IsFetchRemoteConfigFinish() const override { return Manager() && Manager()->IsFetchRemoteConfigFinish(); }
    int64_t localConfigVersion() const override { return Manager() ? Manager()->LocalConfigVersion() : 0; }
    std::string GetRemoteConfigValue(std::string_view key) const override {
        return Manager() ? Manager()->GetRemoteConfigValue(key).StringValue() : std::string();
    }
    const AppUpdateConfigData& AppUpdateConfig() const override {
        // Static because the function returns a reference, which must stay valid after the call.
        static const AppUpdateConfigData empty;
        return Manager() ? Manager()->AppUpdateConfig() : empty;
    }

private:
    static FirebaseManager* Manager() { return FirebaseManager::Instance(); }
};

} // namespace

FirebaseManager::FirebaseManager() {
    IsPersistence = true;
    // Filled in the constructor, so the defaults exist before any start-up step can ask for them.
    _remoteConfigDefaults[std::string(RemoteConfigKeys::AppUpdateConfig)] = std::string();
    _remoteConfigDefaults[std::string(RemoteConfigKeys::ConfigVersion)] = int32_t{0};
}

// The one adapter the live manager puts in place; a source that a test installed first stays.
static std::shared_ptr<RemoteConfigSource>& ManagerSource() {
    static std::shared_ptr<RemoteConfigSource> source = std::make_shared<ManagerRemoteConfigSource>();
    return source;
}

void FirebaseManager::Awake() {
    Singleton::Awake();
    // Only the live instance installs the adapter; a duplicate leaves the source alone.
    if (Instance() == this && !RemoteConfigSource::Current()) RemoteConfigSource::SetCurrent(ManagerSource());
}

void FirebaseManager::OnDestroy() {
    if (sdkReadyHandlerAdded_) KSEvent::InitEvent::OnSDKReady.Remove(*this, &FirebaseManager::OnSDKReady);
    if (remoteConfigHandlerAdded_)
        KSPublicEvent::RemoteConfig::OnRemoteConfigFetched.Remove(*this, &FirebaseManager::OnRemoteConfigFetched);
    sdkReadyHandlerAdded_ = remoteConfigHandlerAdded_ = false;
    // Compared with the manager's own adapter, so a source installed by someone else stays. Done
    // before the base OnDestroy, while Instance() can still be this object.
    if (Instance() == this && RemoteConfigSource::Current() == ManagerSource().get())
        RemoteConfigSource::SetCurrent(nullptr);
    Singleton::OnDestroy();
}

// ---- starting

void FirebaseManager::Init() {
    // Nothing here clears _isInitStarted, so later calls do nothing, even after a failed start.
    if (_isInitStarted) return;
    _isInitInProcess = true;
    _isInitStarted = true;
    if (KSSDK::IsInit()) {
        OnSDKReady();
        return;
    }
    KSEvent::InitEvent::OnSDKReady.Add(*this, &FirebaseManager::OnSDKReady);
    sdkReadyHandlerAdded_ = true;
}

bool FirebaseManager::IsInitSuccess() const { return KSSDK::IsInit() && KSEvent::InitEvent::FirebaseReady.load(); }

// Runs the action at once when start-up has succeeded, otherwise queues it for OnInitSuccess and
// makes sure that Init has begun. A null pointer or an empty function is ignored.
void FirebaseManager::CheckInitAndExecute(const InitAction& action) {
    if (!action || !*action) return;
    if (IsInitSuccess()) {
        (*action)();
        return;
    }
    // The search compares the pointers, not the functions behind them: the same action queued
    // twice runs once, but two separately made copies both run.
    if (std::find(_queuedActions.begin(), _queuedActions.end(), action) == _queuedActions.end()) {
        _queuedActions.push_back(action);
        OnInitSuccess.Add(*this, [action] { (*action)(); });
    }
    Init();
}

void FirebaseManager::OnSDKReady() {
    // Unsubscribes first, so a repeated signal cannot start the services twice. When Init calls
    // this directly nothing was added and the flag skips the removal.
    if (sdkReadyHandlerAdded_) KSEvent::InitEvent::OnSDKReady.Remove(*this, &FirebaseManager::OnSDKReady);
    sdkReadyHandlerAdded_ = false;
    if (!KSEvent::InitEvent::FirebaseReady.load()) {
        // Not retried: the manager stays without crash-report id and remote configuration for this run.
        OnInitFail.Raise();
        _isInitInProcess = false;
        return;
    }
    StartRoutine(InitServices());
}

// Spreads the start over frames: the crash reporter gets its user id after one wait, the rest
// follows after a second.
engine::Routine FirebaseManager::InitServices() {
    co_await engine::NextFrame{};
    InitCrashytics();
    co_await engine::NextFrame{};
    engine::Log::Info("Firebase | KSSDK ready, Crashlytic finished!");
    // Started but not awaited, so OnInitSuccess does not mean that the remote values have arrived;
    // ask IsFetchRemoteConfigFinish for that.
    if (FirebaseRemoteconfig) StartRoutine(InitRemoteConfig());
    OnInitServicesComplete();
}

void FirebaseManager::OnInitServicesComplete() {
    OnInitSuccess.Raise();
    _isInitInProcess = false;
}

void FirebaseManager::Update() {
    if (!IsInitSuccess()) return;
    const float now = static_cast<float>(engine::Clock::Main().Time());
    // Tries at most once per whole second. From 4.98 to 5.01 the floor goes from 4 to 5 and one
    // try is made; from 5.01 to 5.03 none. A long frame from 5.9 to 8.2 still makes one try, not
    // three.
    if (std::floor(now) > std::floor(_lastTime)) TrySendEventAdRevenue();
    _lastTime = now;
}

// ---- sending

void FirebaseManager::LogEvent(std::string_view name) { LogEvent(name, TrackingParameters()); }

void FirebaseManager::LogEvent(std::string_view name, const TrackingParameters& parameters) {
    // An event that comes before the start has succeeded is dropped, not queued.
    if (!IsInitSuccess() || !KSSDK::Instance()) return;
    if (!parameters.empty())
        KSSDK::LogEvent(std::string(name), ToSdkParams(parameters));
    else
        KSSDK::LogEvent(std::string(name));
}

// The overloads for one parameter differ only in type, so that the value reaches the SDK
// conversion as the type the caller gave.
void FirebaseManager::LogEvent(std::string_view name, std::string_view parameterName, double value) {
    LogEvent(name, TrackingParameters{{std::string(parameterName), value}});
}
void FirebaseManager::LogEvent(std::string_view name, std::string_view parameterName, int32_t value) {
    LogEvent(name, TrackingParameters{{std::string(parameterName), value}});
}
void FirebaseManager::LogEvent(std::string_view name, std::string_view parameterName, int64_t value) {
    LogEvent(name, TrackingParameters{{std::string(parameterName), value}});
}
void FirebaseManager::LogEvent(std::string_view name, std::string_view parameterName, std::string_view value) {
    LogEvent(name, TrackingParameters{{std::string(parameterName), std::string(value)}});
}

void FirebaseManager::SetUserProperties(std::string_view key, std::string_view value) {
    if (key.empty()) return;
    // Instance() rather than this: a property set through a copy waits for the live manager's start.
    FirebaseManager* live = Instance();
    // The property is not stored when this returns, so a caller that still needs it must set it
    // again later.
    if (!live || live->_isInitInProcess || !KSSDK::Instance()) return;
    KestrelSDK::KSParams properties;
    properties[std::string(key)] = std::string(value);
    KSSDK::SetUserProperties(properties);
}

// ---- identity and time

std::string FirebaseManager::IdGuid() {
    // Until an id is stored each call makes a different one; UserID is what makes it permanent.
    if (!platform::Preferences::HasKey(IdGuidKey)) return engine::Random::Uuid();
    return platform::Preferences::GetString(IdGuidKey);
}

void FirebaseManager::SetIdGuid(std::string_view value) { platform::Preferences::SetString(IdGuidKey, value); }

std::string FirebaseManager::DeviceID() {
    if (!platform::Preferences::HasKey(DeviceIdKey)) return platform::Device::UniqueId();
    return platform::Preferences::GetString(DeviceIdKey);
}

void FirebaseManager::SetDeviceID(std::string_view value) { platform::Preferences::SetString(DeviceIdKey, value); }

std::string FirebaseManager::UserID() {
    // Both are stored on first use; the store writes them with its next save.
    if (!platform::Preferences::HasKey(IdGuidKey)) SetIdGuid(IdGuid());
    if (!platform::Preferences::HasKey(DeviceIdKey)) SetDeviceID(DeviceID());
    return platform::Preferences::GetString(IdGuidKey) + "_" + platform::Preferences::GetString(DeviceIdKey);
}

int32_t FirebaseManager::GetTotalPlaytimeSeconds() {
    GameManager* manager = GameManager::Instance();
    if (!manager) return 0;
    // Rounds to the nearest second; in the default rounding mode halves go to the even number, so
    // 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int32_t>(std::nearbyint(manager->PlayedTime()));
}

// ---- crash reporting

void FirebaseManager::InitCrashytics() { platform::vendors::CrashReporter::SetUserId(platform::Device::UniqueId()); }
void FirebaseManager::SetUserIdCrashlytic(std::string_view id) { platform::vendors::CrashReporter::SetUserId(id); }
void FirebaseManager::WriteCustomLog(std::string_view log) { platform::vendors::CrashReporter::Log(log); }
void FirebaseManager::SetCustomKey(std::string_view key, std::string_view value) {
    platform::vendors::CrashReporter::SetCustomKey(key, value);
}

// Throws and catches within the method, so the reporter receives an exception while the program
// runs on. The reported type name is a fixed text, not the C++ type.
void FirebaseManager::LogCaughtException() {
    try {
        throw std::logic_error("This exception should be caught");
    } catch (const std::logic_error& error) {
        platform::vendors::CrashReporter::LogException("InvalidOperationException", error.what());
    }
}

// Nothing is caught here; the exception travels on to the caller.
void FirebaseManager::ThrowUncaughtException() { throw std::logic_error("Uncaught exception created from UI."); }

void FirebaseManager::Reset() { platform::vendors::AnalyticsService::Current().ResetAnalyticsData(); }

} // namespace marlow
