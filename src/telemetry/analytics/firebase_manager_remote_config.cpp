// Remote configuration: live keys from the activated values once trusted, every other key from a versioned cache
// that only a higher "config_version" replaces, and the app-update record.
#include <cctype>
#include <charconv>

#include "engine/core/log.h"
#include "engine/json/json.h"
#include "platform/preferences.h"
#include "publisher_sdk/core/ks_public_event.h"
#include "publisher_sdk/core/ks_sdk.h"
#include "telemetry/analytics/firebase_manager.h"
#include "telemetry/remote_config/activated_config.h"

namespace marlow {
namespace {

using KestrelSDK::Public::KSSDK;
using KestrelSDK::Public::Common::KSPublicEvent;

// Startup runs through InitRemoteConfig, which compares project ids, loads the cache, and then
// either handles a finished fetch at once or subscribes to its event. The fetch handler marks the
// activated values as trusted, rewrites the cache if the version rose, and releases whoever awaits
// the finish flag. Reads go through GetRemoteConfigValue, which loads the cache on first use and
// falls back to the registered defaults. The in-memory map and its version mirror preferences
// whose keys carry an environment suffix, so they must change together.
constexpr const char* LocalVersionKey = "RemoteConfig_LocalVersion";
constexpr const char* CachedValuesKey = "RemoteConfig_CachedValues";
constexpr const char* ProjectIdKey = "RemoteConfig_ProjectId";
// Used without the environment suffix, unlike the other three keys, so all environments share this
// one record.
constexpr const char* ActivatedProjectIdKey = "RemoteConfig_ActivatedProjectId";

// Optional white space and sign, invariant digits; anything else reads as 0.
int64_t ReadVersion(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    // std::from_chars accepts a minus sign but no plus, so the plus is dropped here: " +42 " reads
    // as 42.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check rejects trailing text, so "12a" gives 0 rather than 12; a number too large for
    // 64 bits also gives 0.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

// The version is kept as decimal text so that the whole 64-bit number survives; an older build's integer reads too.
int64_t StoredVersion(const std::string& key) {
    if (!platform::Preferences::HasKey(key)) return 0;
    const std::string text = platform::Preferences::GetString(key);
    if (!text.empty()) return ReadVersion(text);
    return platform::Preferences::GetInt(key, 0);
}

// Empty text counts as blank.
bool IsBlank(std::string_view text) {
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

} // namespace

bool FirebaseManager::IsUncachedConfigKey(std::string_view key) {
    return key == RemoteConfigKeys::AppUpdateConfig || key == RemoteConfigKeys::ConfigVersion;
}

std::string FirebaseManager::EnvironmentName() const {
    std::string name = engine::EnumName(remoteConfigEnvironment);
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// Product uses the bare keys; another environment adds its lower-case name, so one called Test
// would use "RemoteConfig_LocalVersion_test". Changing this format orphans the caches already
// stored.
std::string FirebaseManager::PreferenceSuffix() const {
    return remoteConfigEnvironment == RemoteConfigEnvironment::Product ? std::string() : "_" + EnvironmentName();
}

std::string FirebaseManager::CurrentProjectId() const { return ActivatedConfig::ProjectId(); }

std::string FirebaseManager::DefaultText(std::string_view key) const {
    auto found = _remoteConfigDefaults.find(std::string(key));
    return found == _remoteConfigDefaults.end() ? std::string() : TrackingValueText(found->second);
}

RemoteConfigValue FirebaseManager::GetRemoteConfigValue(std::string_view key) {
    const std::string fallback = DefaultText(key);
    // SaveCache leaves these keys out of the cache, so until the activated values are trusted they
    // normally resolve to the default.
    if (IsUncachedConfigKey(key) && IsInitSuccess() && _isActivatedConfigTrusted) {
        std::string live = ActivatedConfig::GetValue(key);
        // An empty live value gives way to the default, whereas a cached empty value below is
        // returned as it is; there only a missing key falls back.
        return RemoteConfigValue(live.empty() ? fallback : live);
    }
    LoadCache();
    auto found = _cachedConfigValues->find(std::string(key));
    return RemoteConfigValue(found == _cachedConfigValues->end() ? fallback : found->second);
}

void FirebaseManager::SetDefaultRemoteConfigValue(std::string_view key, TrackingValue value) {
    _remoteConfigDefaults[std::string(key)] = std::move(value);
    OnSetValueSuccess.Raise(std::string(key));
}

// Starts no fetch itself; it only waits until OnRemoteConfigFetched has set the flag.
engine::Task<> FirebaseManager::FecthRemoteConfigValues() {
    co_await engine::Until([this] { return _isFetchRemoteConfigFinish; });
}

engine::Routine FirebaseManager::InitRemoteConfig() {
    StartLoadingRemoteConfigEvent();
    // Must precede the cache load and the record parse: it may discard a cache belonging to
    // another project, and it decides whether live values can be read.
    CheckEnvironment();
    LoadCache();
    // A record already activated on the device is in force before any fetch.
    ParseAppUpdateConfig();
    if (KSSDK::Instance() && KSSDK::IsRemoteConfigReady()) {
        OnRemoteConfigFetched();
    } else {
        _isFetchRemoteConfigFinish = false;
        // Removing the earlier handler first keeps a repeated call from subscribing twice.
        if (remoteConfigHandlerAdded_)
            KSPublicEvent::RemoteConfig::OnRemoteConfigFetched.Remove(*this, &FirebaseManager::OnRemoteConfigFetched);
        KSPublicEvent::RemoteConfig::OnRemoteConfigFetched.Add(*this, &FirebaseManager::OnRemoteConfigFetched);
        remoteConfigHandlerAdded_ = true;
    }
    co_await FecthRemoteConfigValues();
}

void FirebaseManager::CheckEnvironment() {
    const std::string projectId = CurrentProjectId();
    if (remoteConfigEnvironment != RemoteConfigEnvironment::Product) {
        std::string upper = EnvironmentName();
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        engine::Log::Warning("Firebase | Environment: " + upper + " - project " + projectId);
    }
    const std::string stored = platform::Preferences::GetString(ProjectIdKey + PreferenceSuffix());
    // A cache with no recorded project id is kept; only a different, non-empty id clears it.
    if (!stored.empty() && stored != projectId) ClearCache();
    const std::string activated = platform::Preferences::GetString(ActivatedProjectIdKey);
    // With no recorded id, Product trusts what is activated, while another environment waits for a
    // fetch to be handled.
    _isActivatedConfigTrusted =
        activated == projectId || (activated.empty() && remoteConfigEnvironment == RemoteConfigEnvironment::Product);
}

void FirebaseManager::OnRemoteConfigFetched() {
    if (remoteConfigHandlerAdded_)
        KSPublicEvent::RemoteConfig::OnRemoteConfigFetched.Remove(*this, &FirebaseManager::OnRemoteConfigFetched);
    remoteConfigHandlerAdded_ = false;
    // The record and the finish flag are settled however handling ends; a failing listener's error goes on after.
    struct Finish {
        FirebaseManager& manager;
        // Runs at scope exit, after the success or fail event. The record is parsed before the
        // flag is set, so code resumed by the flag sees the updated record.
        ~Finish() {
            manager.ParseAppUpdateConfig();
            manager._isFetchRemoteConfigFinish = true;
        }
    } finish{*this};
    bool failed = false;
    try {
        platform::Preferences::SetString(ActivatedProjectIdKey, CurrentProjectId());
        // Set before the events are raised, so listeners already read the live keys.
        _isActivatedConfigTrusted = true;
        ApplyFetchedConfigIfNewer();
        OnFetchValuesSuccess.Raise();
    } catch (const std::exception&) { failed = true; }
    // Also reached when a std::exception escapes the success event, so both events can be raised
    // for one fetch, with the new cache already saved.
    if (failed) OnFetchValuesFail.Raise(RemoteConfigFetchFailReason::Error);
}

// Relies on LoadCache having filled the local version. With 7 stored, a fetched 7 changes nothing
// and 8 rewrites the cache; missing or unreadable text counts as 0 and never replaces a stored
// version of 0 or more.
void FirebaseManager::ApplyFetchedConfigIfNewer() {
    const std::string text =
        KSSDK::Instance() ? KSSDK::GetRemoteConfigString(std::string(RemoteConfigKeys::ConfigVersion), "0") : "0";
    const int64_t version = ReadVersion(text);
    // An equal or smaller version leaves the cache as it is, even when the fetched values differ.
    if (_localConfigVersion < version) SaveCache(version);
}

// Replaces the whole map, so keys absent from the fetched values disappear from the cache too.
void FirebaseManager::SaveCache(int64_t version) {
    TrackingTexts values;
    for (auto& [key, value] : ActivatedConfig::AllValues())
        if (!IsUncachedConfigKey(key)) values[key] = value;
    _cachedConfigValues = values;
    _localConfigVersion = version;
    const std::string suffix = PreferenceSuffix();
    platform::Preferences::SetString(CachedValuesKey + suffix,
                                     engine::json::ToText(values, engine::json::Style::Compact));
    platform::Preferences::SetString(LocalVersionKey + suffix, std::to_string(version));
    // Recorded with the values so that CheckEnvironment can later tell whether they belong to the
    // current project.
    platform::Preferences::SetString(ProjectIdKey + suffix, CurrentProjectId());
    platform::Preferences::Save();
}

void FirebaseManager::LoadCache() {
    // Preferences are read once per instance, so the environment must be set before the first read
    // picks the suffix.
    if (_cachedConfigValues) return;
    const std::string suffix = PreferenceSuffix();
    _localConfigVersion = StoredVersion(LocalVersionKey + suffix);
    // An empty map still marks the cache as loaded, even when the early return below finds no
    // text.
    _cachedConfigValues = TrackingTexts();
    const std::string text = platform::Preferences::GetString(CachedValuesKey + suffix);
    if (text.empty()) return;
    std::optional<TrackingTexts> read;
    if (engine::json::Populate(read, text, CachedValuesKey)) {
        if (read) *_cachedConfigValues = std::move(*read);
    } else {
        // Unreadable: an empty cache of version 0, so the next fetched version above 0 rewrites it.
        _cachedConfigValues = TrackingTexts();
        _localConfigVersion = 0;
    }
}

void FirebaseManager::ClearCache() {
    const std::string suffix = PreferenceSuffix();
    platform::Preferences::DeleteKey(CachedValuesKey + suffix);
    platform::Preferences::DeleteKey(LocalVersionKey + suffix);
    platform::Preferences::DeleteKey(ProjectIdKey + suffix);
    platform::Preferences::Save();
    // Left empty rather than unset, so the next LoadCache returns at once.
    _cachedConfigValues = TrackingTexts();
    _localConfigVersion = 0;
}

void FirebaseManager::ParseAppUpdateConfig() {
    const std::string text = GetRemoteConfigValue(RemoteConfigKeys::AppUpdateConfig).StringValue();
    // Blank or unreadable text keeps the previous record; text that parses to no value resets it
    // to a default one.
    if (IsBlank(text)) return;
    std::optional<AppUpdateConfigData> read;
    if (!engine::json::Populate(read, text, RemoteConfigKeys::AppUpdateConfig)) return;
    _appUpdateConfig = read ? *read : AppUpdateConfigData();
}

} // namespace marlow
