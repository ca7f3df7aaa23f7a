// The SDK's remote configuration: fetches and activates the values once Firebase is available (again when the
// network comes back while nothing was fetched), answers the queries of KSEvent::RemoteConfig and announces each
// successful fetch. No in-app defaults: every reader falls back to the caller's default.
#pragma once

#include <string>

#include "engine/json/json.h"
#include "publisher_sdk/core/ks_event.h"
#include "publisher_sdk/core/ks_singleton.h"

namespace KestrelSDK::Analytics::RemoteConfig {

class KSRemoteConfigFirebase {
public:
    static KSRemoteConfigFirebase& Instance() { return Utils::KSSingleton<KSRemoteConfigFirebase>::sharedInstance(); }

    // Subscribes the bus and answers its queries; fetches at once when Firebase is ready. Runs once until
    // DestroyEvent.
    void RegisterEvent();
    void DestroyEvent();
    // One fetch and activation; the result arrives on a later frame.
    void FetchRemoteConfig();
    bool RemoteConfigReady() { return isInitialize; }

    int32_t GetRemoteConfigInt(const std::string& key, int32_t defaultValue);
    bool GetRemoteConfigBool(const std::string& key, bool defaultValue);
    std::string GetRemoteConfigString(const std::string& key, const std::string& defaultValue);
    // The value as a JSON object, or none (also before the first fetch).
    Public::Common::KSRemoteObject GetRemoteConfig(const std::string& key,
                                                   const Public::Common::KSRemoteObject& defaultValue);

private:
    void OnFirebaseInitComplete();
    void OnNetworkRestored();
    void OnFetched(std::optional<std::string> error);
    void OnActivated(std::optional<std::string> error);
    void Failed(const std::string& message);

    bool isInitialize = false;
    bool _registered = false;
};

} // namespace KestrelSDK::Analytics::RemoteConfig
