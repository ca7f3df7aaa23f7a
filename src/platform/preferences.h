// The player's small settings (volumes, switches, the chosen language): texts, 32-bit integers and floats under
// text keys. Changes are kept in memory until Save, which replaces the file atomically.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

// One file of preferences.
class PreferenceStore {
public:
    // Reads the file when it exists; a damaged file is logged and the store starts empty.
    explicit PreferenceStore(std::filesystem::path file);

    const std::filesystem::path& File() const { return file_; }

    // The stored value, or `fallback` when the key is absent or holds another kind of value.
    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;

    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the values to the file (only when something changed since the last save); false when that failed.
    bool Save();

private:
    using Value = std::variant<std::int32_t, float, std::string>;
    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    bool changed_ = false;
};

// The game's preferences: "preferences.json" in the data folder (DataFolder), opened on first use and again
// whenever the data folder changes.
class Preferences {
public:
    static constexpr const char* FileName = "preferences.json";

    static std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0.0f);
    static std::string GetString(std::string_view key, std::string_view fallback = {});
    static void SetInt(std::string_view key, std::int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static bool Save();

    static PreferenceStore& Store();
};

} // namespace platform
