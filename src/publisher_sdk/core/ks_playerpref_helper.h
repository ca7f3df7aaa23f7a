// Typed reads and writes of the preference store for the SDK's modules: truth values as 1 and 0, vectors, rotations
// and colours as comma-separated texts, objects and lists as JSON. Getters never fail on malformed text.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

#include "engine/json/json.h"
#include "platform/preferences.h"

namespace KestrelSDK::Utils {

class KSPlayerprefHelper {
public:
    static void SetBool(const std::string& name, bool value);
    // True when the stored integer (the default as 1 or 0 when absent) is 1.
    static bool GetBool(const std::string& name, bool defaultValue = false);
    static void SetInt(const std::string& name, int32_t value);
    static int32_t GetInt(const std::string& name, int32_t defaultValue = 0);
    static void SetFloat(const std::string& name, float value);
    static float GetFloat(const std::string& name, float defaultValue = 0);
    static void SetString(const std::string& name, const std::string& value);
    static std::string GetString(const std::string& name, const std::string& defaultValue = {});

    static void SetVector2(const std::string& name, glm::vec2 value);
    static glm::vec2 GetVector2(const std::string& name, glm::vec2 defaultValue = {});
    static void SetVector3(const std::string& name, glm::vec3 value);
    static glm::vec3 GetVector3(const std::string& name, glm::vec3 defaultValue = {});
    static void SetQuaternion(const std::string& name, glm::quat value);
    static glm::quat GetQuaternion(const std::string& name, glm::quat defaultValue = glm::quat(1, 0, 0, 0));
    static void SetColor(const std::string& name, glm::vec4 value);
    // Malformed text gives four zeros, not the default.
    static glm::vec4 GetColor(const std::string& name, glm::vec4 defaultValue = glm::vec4(1));

    template <class T>
    static void SaveObject(const std::string& key, const T& obj) {
        platform::Preferences::SetString(key, engine::json::ToText(obj, engine::json::Style::Compact));
    }
    // The stored object; when absent a new default one, which is stored too.
    template <class T>
    static T LoadObject(const std::string& key) {
        T result{};
        if (platform::Preferences::HasKey(key)) {
            if (engine::json::Populate(result, platform::Preferences::GetString(key), key)) return result;
            return T{};
        }
        SaveObject(key, result);
        return result;
    }
    template <class T>
    static void SetList(const std::string& key, const std::vector<T>& list) {
        platform::Preferences::SetString(key, engine::json::ToText(list, engine::json::Style::Compact));
    }
    // Present: the stored list, or the default when it does not parse. Absent: the default, stored.
    template <class T>
    static std::vector<T> GetList(const std::string& key, const std::vector<T>& defaultValue = {}) {
        if (!platform::Preferences::HasKey(key)) {
            SetList(key, defaultValue);
            return defaultValue;
        }
        engine::json::Value value;
        if (!engine::json::Parse(platform::Preferences::GetString(key), value, key) || !value.Read().IsArray())
            return defaultValue;
        std::vector<T> result;
        if (!engine::json::Populate(result, value.Read(), key)) return defaultValue;
        return result;
    }
    // Deletes the key when it exists and writes the store out.
    static void ResetData(const std::string& key);
};

} // namespace KestrelSDK::Utils
