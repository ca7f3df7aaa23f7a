// What start-up and the document reader read of remote configuration: whether it is on, whether this run's fetch
// has finished, the fetched values by key, and the app-update record. The analytics manager provides it; while
// there is none, Current() is null and the shipped documents stand.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "telemetry/app_update_config_data.h"

namespace marlow {

class RemoteConfigSource {
public:
    virtual ~RemoteConfigSource() = default;

    // Remote configuration is enabled for this build.
    virtual bool FirebaseRemoteconfig() const = 0;
    // The analytics manager started and its start reported success.
    virtual bool IsInitSuccess() const = 0;
    // This run's fetch of remote values has finished (whatever it brought).
    virtual bool IsFetchRemoteConfigFinish() const = 0;
    // The version of the cached remote values; only logged.
    virtual int64_t localConfigVersion() const = 0;
    // The text held for the key: the cached fetched value, else the registered default, else empty. Never fails.
    virtual std::string GetRemoteConfigValue(std::string_view key) const = 0;
    // Never absent: a default record until a fetched value parses.
    virtual const AppUpdateConfigData& AppUpdateConfig() const = 0;

    // The analytics manager's values, or null when there is no analytics manager.
    static RemoteConfigSource* Current() { return current_.get(); }
    static void SetCurrent(std::shared_ptr<RemoteConfigSource> source) { current_ = std::move(source); }

private:
    // FirebaseManager registers itself here when it wakes and clears it when destroyed.
    inline static std::shared_ptr<RemoteConfigSource> current_;
};

} // namespace marlow
