#include "platform/preferences.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <optional>

#include "engine/core/log.h"
#include "platform/atomic_file.h"
#include "platform/data_folder.h"

// TODO(engine/json): read and write through engine::json once it lands, so that this file no longer needs the
// JSON library itself.

namespace platform {
namespace {

// The float as the shortest decimal that reads back as the same float (0.3f is written 0.3, not 0.30000001).
double ShortestDouble(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    double shortest = value;
    std::from_chars(text, end, shortest);
    return shortest;
}

} // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {
    const auto text = ReadFile(file_);
    if (!text) return;
    const auto document = nlohmann::json::parse(*text, nullptr, false);
    if (!document.is_object()) {
        engine::Log::Warning("[Preferences] '{}' is damaged; starting with no preferences", file_.string());
        return;
    }
    for (const auto& [key, value] : document.items()) {
        if (value.is_number_integer() && value.get<std::int64_t>() >= INT32_MIN &&
            value.get<std::int64_t>() <= INT32_MAX)
            values_.emplace(key, static_cast<std::int32_t>(value.get<std::int64_t>()));
        else if (value.is_number_float())
            values_.emplace(key, static_cast<float>(value.get<double>()));
        else if (value.is_string())
            values_.emplace(key, value.get<std::string>());
        else
            engine::Log::Warning("[Preferences] Ignored '{}' in '{}': not a text, integer or float", key,
                                 file_.string());
    }
}

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t fallback) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return fallback;
    const auto* value = std::get_if<std::int32_t>(&found->second);
    return value ? *value : fallback;
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return fallback;
    const auto* value = std::get_if<float>(&found->second);
    return value ? *value : fallback;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return std::string(fallback);
    const auto* value = std::get_if<std::string>(&found->second);
    return value ? *value : std::string(fallback);
}

void PreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    values_.insert_or_assign(std::string(key), value);
    changed_ = true;
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    values_.insert_or_assign(std::string(key), value);
    changed_ = true;
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
    changed_ = true;
}

bool PreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PreferenceStore::DeleteKey(std::string_view key) {
    const auto found = values_.find(key);
    if (found == values_.end()) return;
    values_.erase(found);
    changed_ = true;
}

void PreferenceStore::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    changed_ = true;
}

bool PreferenceStore::Save() {
    if (!changed_) return true;
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    for (const auto& [key, value] : values_) {
        if (const auto* number = std::get_if<std::int32_t>(&value))
            document[key] = *number;
        else if (const auto* real = std::get_if<float>(&value))
            document[key] = ShortestDouble(*real);
        else
            document[key] = std::get<std::string>(value);
    }
    // A float that is whole must still read back as a float: the library writes 1.0 for the double 1.
    const std::string text = document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    if (!WriteFileAtomic(file_, text)) return false;
    changed_ = false;
    return true;
}

PreferenceStore& Preferences::Store() {
    static std::optional<PreferenceStore> store;
    const auto file = DataFolder::Path() / FileName;
    if (!store || store->File() != file) store.emplace(file);
    return *store;
}

std::int32_t Preferences::GetInt(std::string_view key, std::int32_t fallback) { return Store().GetInt(key, fallback); }
float Preferences::GetFloat(std::string_view key, float fallback) { return Store().GetFloat(key, fallback); }
std::string Preferences::GetString(std::string_view key, std::string_view fallback) {
    return Store().GetString(key, fallback);
}
void Preferences::SetInt(std::string_view key, std::int32_t value) { Store().SetInt(key, value); }
void Preferences::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
void Preferences::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
bool Preferences::HasKey(std::string_view key) { return Store().HasKey(key); }
void Preferences::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void Preferences::DeleteAll() { Store().DeleteAll(); }
bool Preferences::Save() { return Store().Save(); }

} // namespace platform
