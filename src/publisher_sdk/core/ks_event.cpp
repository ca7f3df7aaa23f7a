/*
 * Answers typed remote-configuration reads by passing the key and default to a subscribed query,
 * falling back to the default when nobody is subscribed or the query throws.
 */
#include "publisher_sdk/core/ks_event.h"

#include "publisher_sdk/core/ks_log_helper.h"

namespace KestrelSDK::Public::Common {
namespace {

// The same warning for every type, as the SDK always wrote it.
template <class T, class Query>
T Ask(const Query& query, const std::string& key, T defaultValue) {
    // An unsubscribed query gives the default without a log line, so reads made before the service
    // subscribes stay quiet.
    if (!query) return defaultValue;
    try {
        return query(key, defaultValue);
    } catch (const std::exception& error) {
        Utils::KSLogHelper::Warning("[RemoteConfig] Lỗi khi lấy giá trị int cho key: " + key +
                                    ". Error: " + error.what());
        // Only exceptions derived from std::exception end here; others reach the caller.
        return defaultValue;
    }
}

} // namespace

int32_t KSEvent::RemoteConfig::Get(const std::string& key, int32_t defaultValue) {
    return Ask<int32_t>(OnGetRemoteConfigInt, key, defaultValue);
}

bool KSEvent::RemoteConfig::Get(const std::string& key, bool defaultValue) {
    return Ask<bool>(OnGetRemoteConfigBool, key, defaultValue);
}

std::string KSEvent::RemoteConfig::Get(const std::string& key, const std::string& defaultValue) {
    return Ask<std::string>(OnGetRemoteConfigString, key, defaultValue);
}

} // namespace KestrelSDK::Public::Common
