/*
 * Compares the client version shipped in a data asset with the minimum in the remote record, and
 * picks the store link. The asset is read on first need and its result, a missing asset included,
 * is shared by later calls until Forget. The remote record is looked up afresh on each call, so an
 * answer can change once a source exists.
 */
#include "foundation/startup/app_version_checker.h"

#include <optional>

#include "engine/core/log.h"
#include "engine/json/json.h"
#include "foundation/config/remote_config_source.h"
#include "platform/device.h"
#include "platform/resource_store.h"

namespace marlow {
namespace {

// The outer optional is empty until the asset has been looked for; the inner one stays empty when
// the asset was not there.
std::optional<std::optional<RemoteConfigVersionConfig>>& Cached() {
    static std::optional<std::optional<RemoteConfigVersionConfig>> cached;
    return cached;
}

const std::optional<RemoteConfigVersionConfig>& VersionConfig() {
    auto& cached = Cached();
    if (cached) return *cached;
    cached.emplace();
    auto text = platform::ResourceStore::Main().ReadText(std::string(AppVersionChecker::VersionAsset) + ".json");
    if (!text) return *cached;
    RemoteConfigVersionConfig config;
    if (auto status = engine::json::Populate(config, *text, "RemoteConfigVersionConfig.json"); !status) {
        // A shipped asset that cannot be read is a broken build, not a missing asset.
        status.Log();
    }
    cached->emplace(config);
    return *cached;
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

} // namespace

int AppVersionChecker::GetClientVersion() {
    const auto& config = VersionConfig();
    if (!config) {
        engine::Log::Warning("AppVersionChecker | RemoteConfigVersionConfig missing in Resources, skip update check");
        return -1;
    }
    return config->version;
}

bool AppVersionChecker::IsForceUpdateRequired() {
    RemoteConfigSource* remote = RemoteConfigSource::Current();
    if (!remote) return false;
    const int minimum = remote->AppUpdateConfig().MinAppVersion;
    if (minimum <= 0) return false;
    const int version = GetClientVersion();
    // An unknown version is -1, which would otherwise compare below any positive minimum and force
    // an update. With minimum 5, version 4 gives true and 5 gives false.
    if (version < 0) return false;
    return version < minimum;
}

std::string AppVersionChecker::GetStoreUrl() {
    if (RemoteConfigSource* remote = RemoteConfigSource::Current()) {
        // A link of nothing but whitespace trims to empty and falls through to the market link.
        std::string url = Trim(remote->AppUpdateConfig().AndroidStoreUrl);
        if (!url.empty()) return url;
    }
    return "market://details?id=" + platform::Device::PackageId();
}

void AppVersionChecker::Forget() { Cached().reset(); }

} // namespace marlow
