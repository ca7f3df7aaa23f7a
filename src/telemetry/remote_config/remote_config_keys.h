// The names of remote configuration: the two live keys, the members of the app-update record, the Firebase project
// family of a build, and why handling a fetch failed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/json/record.h"

namespace marlow {

struct RemoteConfigKeys {
    static constexpr std::string_view AppUpdateConfig = "app_update_config";
    static constexpr std::string_view ConfigVersion = "config_version";
    static constexpr std::string_view MinAppVersion = "min_app_version";
    static constexpr std::string_view AndroidStoreUrl = "android_store_url";
    static constexpr std::string_view IosStoreUrl = "ios_store_url";
    static constexpr std::string_view UserAlias = "User_Alias";
};

// Each family has its own project, so each keeps its own cache (preference keys end in "_dev", "_gd").
enum class RemoteConfigEnvironment : int32_t {
    Product = 0,
    Dev = 1,
    GD = 2,
};
ENUM_NAMES(RemoteConfigEnvironment, Product, Dev, GD)

// Only Error is raised.
enum class RemoteConfigFetchFailReason : int32_t {
    Error = 0,
    Throttled = 1,
    Pending = 2,
};
ENUM_NAMES(RemoteConfigFetchFailReason, Error, Throttled, Pending)

} // namespace marlow
