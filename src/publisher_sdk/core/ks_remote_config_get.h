// The structured reader of KSEvent::RemoteConfig: a remote value read into T by member name.
#pragma once

#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/json/json.h"
#include "publisher_sdk/core/ks_log_helper.h"

namespace KestrelSDK::Utils::detail {
// T's own name without its namespaces, for log lines.
std::string ShortTypeName(const std::type_info& type);
} // namespace KestrelSDK::Utils::detail

namespace KestrelSDK::Public::Common {

// 1. No answer, or an answer of none: T's zero value (not the caller's default).
// 2. A structured value is read into T; a text is first parsed as JSON. What cannot be read gives the caller's
//    default, with a warning.
template <class T>
T KSEvent::RemoteConfig::Get(const std::string& key, T defaultValue) {
    if (!OnGetRemoteConfig) return T{};
    const KSRemoteObject obj = OnGetRemoteConfig(key, KSRemoteObject(engine::json::ToValue(defaultValue)));
    if (!obj) return T{};
    if constexpr (std::is_same_v<T, engine::json::Value>) {
        return *obj;
    } else {
        const engine::json::View view = obj->Read();
        T result{};
        if (view.IsString()) {
            const engine::json::Status status = engine::json::Populate(result, view.String(), key);
            if (status) return result;
            Utils::KSLogHelper::Warning("[RemoteConfig] Không thể deserialize JSON sang " +
                                        Utils::detail::ShortTypeName(typeid(T)) + ". Key: " + key +
                                        ", Error: " + status.Message());
            return defaultValue;
        }
        const engine::json::Status status = engine::json::Populate(result, view.Dump(), key);
        if (status) return result;
        Utils::KSLogHelper::Warning("[RemoteConfig] Không thể convert object sang " +
                                    Utils::detail::ShortTypeName(typeid(T)) + ". Key: " + key +
                                    ", Error: " + status.Message());
        return defaultValue;
    }
}

} // namespace KestrelSDK::Public::Common
