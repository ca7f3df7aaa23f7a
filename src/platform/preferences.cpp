/*
 * Keeps typed settings in a sorted map that is loaded from a JSON file on construction and written
 * back by Save. Setters and deletions touch memory and mark the store changed; Save writes only
 * when that mark is set. The static Preferences functions forward to one shared store, which Store
 * creates on demand and replaces when the data folder moves. There is no locking here, so callers
 * on different threads need their own.
 */
#include "platform/preferences.h"

#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/log.h"
#include "engine/json/json.h"
#include "platform/atomic_file.h"
#include "platform/data_folder.h"

namespace platform {
namespace {

// Beyond it a float is an infinity, which the next write would turn into null.
constexpr double FloatLimit = std::numeric_limits<float>::max();

} // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {
    const auto text = ReadFile(file_);
    // A file that cannot be read, as on a first start, leaves the store empty without a log entry.
    if (!text) return;
    engine::json::Value parsed;
    // Valid JSON whose top level is not an object, such as a list, counts as damaged too. The file
    // stays on disk until a changed store is saved over it.
    if (!engine::json::Parse(*text, parsed, file_.string()) || !parsed.Read().IsObject()) {
        engine::Log::Error("[Preferences] '{}' is damaged; starting with no preferences", file_.string());
        return;
    }
    const engine::json::View document = parsed.Read();
    for (size_t i = 0; i < document.Size(); ++i) {
        const std::string key(document.Key(i));
        const engine::json::View value = document.At(i);
        // Each entry is judged by its JSON kind, so 1 loads as an integer and 1.0 as a float.
        // Ignored entries are not kept in memory, and the next save that writes drops them from
        // the file.
        const auto whole = value.Type() == engine::json::Kind::Integer ? value.Int() : std::nullopt;
        // The range is checked before narrowing. An integer outside it, such as 3000000000,
        // matches none of the later kinds and ends in the last warning.
        if (whole && *whole >= INT32_MIN && *whole <= INT32_MAX)
            values_.emplace(key, static_cast<std::int32_t>(*whole));
        else if (value.Type() == engine::json::Kind::Float && std::abs(value.Number()) > FloatLimit)
            engine::Log::Warning("[Preferences] Ignored '{}' in '{}': {} does not fit a float", key, file_.string(),
                                 value.Dump());
        else if (value.Type() == engine::json::Kind::Float)
            values_.emplace(key, static_cast<float>(value.Number()));
        else if (value.IsString())
            values_.emplace(key, std::string(value.String()));
        else
            engine::Log::Warning("[Preferences] Ignored '{}' in '{}': not a text, integer or float", key,
                                 file_.string());
    }
}

// Kinds are not converted: a key stored with SetFloat gives the fallback here, even if its value
// is whole.
std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t fallback) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return fallback;
    const auto* value = std::get_if<std::int32_t>(&found->second);
    return value ? *value : fallback;
}

// An integer under the key gives the fallback as well, so a setting must be read with the kind it
// was written with.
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
    // Replaces whatever was under the key, even a value of another kind. The store is marked
    // changed even when the value is the same.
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
    // Deleting an absent key leaves the store unchanged and so does not cause a write.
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
    // With nothing to write this reports success without touching the file.
    if (!changed_) return true;
    engine::json::Value document;
    engine::json::Writer root = document.Write();
    root.SetObject();
    // The map is ordered, so the members are written by key and equal contents are produced in the
    // same order.
    for (const auto& [key, value] : values_) {
        engine::json::Writer member = root.Member(key);
        if (const auto* number = std::get_if<std::int32_t>(&value))
            member.SetInt(*number);
        else if (const auto* real = std::get_if<float>(&value))
            member.SetFloat(*real); // a whole float is written 1.0, so it reads back as a float
        else
            member.SetString(std::get<std::string>(value));
    }
    const std::string text = document.Dump(engine::json::Style::Indented) + "\n";
    // On failure changed_ stays set, so a later Save tries again.
    if (!WriteFileAtomic(file_, text)) return false;
    changed_ = false;
    return true;
}

// Compares the path at every call, which is how a new data folder is noticed. The old store is
// then destroyed along with changes not yet saved, and references to its contents end with it;
// save before moving the folder and do not hold on to them.
PreferenceStore& Preferences::Store() {
    static std::optional<PreferenceStore> store;
    const auto file = DataFolder::Path() / FileName;
    if (!store || store->File() != file) store.emplace(file);
    return *store;
}

// These forward to the current store, looking it up at each call.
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
// Saves to the data folder in force now: if it has just changed, Store opens the new file first
// and there is nothing to write.
bool Preferences::Save() { return Store().Save(); }

} // namespace platform
