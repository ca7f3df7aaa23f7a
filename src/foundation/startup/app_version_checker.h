// Whether remote configuration demands a newer client than this build, and where the store page is.
#pragma once

#include <string>

#include "engine/json/record.h"

namespace marlow {

// The data asset "RemoteConfigVersionConfig": the client version of this build.
struct RemoteConfigVersionConfig {
    // At least 0.
    int version = 1;
    RECORD(version)
    void AfterRead() {
        if (version < 0) version = 0;
    }
};

class AppVersionChecker {
public:
    static constexpr const char* VersionAsset = "RemoteConfigVersionConfig";

    // The build's client version from its data asset (read once per run); -1, with a warning, when it is missing.
    static int GetClientVersion();
    // True exactly when the app-update record names a minimum above the client version.
    static bool IsForceUpdateRequired();
    // The record's store link, trimmed; else "market://details?id=" and the app's package identifier.
    static std::string GetStoreUrl();

    // Drops the cached data asset, as a new run would.
    static void Forget();
};

} // namespace marlow
