/*
 * Keeps one SettingConfig for the whole program, filled from the JSON asset on the first Load and
 * handed out by reference. The getters here trim the addresses and turn language codes into names
 * to show.
 */
#include "foundation/settings/setting_config.h"

#include <optional>

#include "engine/core/log.h"
#include "engine/json/json.h"
#include "foundation/localization/localization_table.h"
#include "platform/resource_store.h"

namespace marlow {
namespace {

std::optional<SettingConfig>& Loaded() {
    static std::optional<SettingConfig> loaded;
    return loaded;
}

// Changes ASCII letters only, so the bytes of multi-byte UTF-8 characters pass through untouched.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

} // namespace

const SettingConfig& SettingConfig::Load() {
    auto& loaded = Loaded();
    if (loaded) return *loaded;
    // The built-in defaults are in place before the asset is read. A missing or faulty asset is
    // therefore reported once, and later calls return this object without trying again.
    loaded.emplace();
    if (auto text = platform::ResourceStore::Main().ReadText(ResourcePath, {".json"})) {
        if (auto status = engine::json::Populate(*loaded, *text, std::string(ResourcePath) + ".json"); !status)
            status.Log();
    } else {
        engine::Log::Warning("[Setting] Resources/SettingConfig missing, using defaults.");
    }
    return *loaded;
}

// Destroys the object, so a reference taken from an earlier Load must not be used afterwards.
void SettingConfig::ForgetLoaded() { Loaded().reset(); }

std::string SettingConfig::PrivacyPolicyUrl() const { return std::string(TrimText(privacyPolicyUrl)); }

std::string SettingConfig::SupportEmail() const { return std::string(TrimText(supportEmail)); }

std::string SettingConfig::SupportWebMailUrl() const { return std::string(TrimText(supportWebMailUrl)); }

std::string SettingConfig::GetLanguageName(std::string_view code) const {
    const LanguageCodeLess less;
    // Codes match when neither sorts before the other. An entry with an empty name is passed over,
    // so an unlisted "de" ends up as "DE".
    for (const auto& entry : languageNames)
        if (!less(entry.code, code) && !less(code, entry.code) && !entry.displayName.empty()) return entry.displayName;
    std::string upper(code);
    for (char& c : upper)
        c = Upper(c);
    return upper;
}

} // namespace marlow
