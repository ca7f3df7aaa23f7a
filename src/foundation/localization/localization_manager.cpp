/*
 * Turns a text key into the words to show. Load reads the settings and the table from the resource
 * store, and ResolveLanguage then picks the language code. Get, TryGet and Format all go through
 * Lookup, which depends on the table and the current code and changes neither. SetLanguage stores
 * the new code before it raises the event, because listeners look their texts up again while it is
 * being raised.
 */
#include "foundation/localization/localization_manager.h"

#include <charconv>

#include "engine/core/log.h"
#include "engine/json/json.h"
#include "platform/device.h"
#include "platform/preferences.h"
#include "platform/resource_store.h"

namespace marlow {
namespace {

// The device's language as one of the table's codes: Portuguese is the Brazilian column.
std::string DeviceLanguageCode() {
    // Only the start is tested, so a tag such as "pt-PT" gives "br" just as "pt-BR" does.
    const std::string device = platform::Device::Language();
    if (device.starts_with("ru")) return "ru";
    if (device.starts_with("pt")) return "br";
    return "en";
}

} // namespace

LocalizationManager& LocalizationManager::Instance() {
    static LocalizationManager instance;
    return instance;
}

void LocalizationManager::Load(std::string_view resourcePath, std::string_view settingsResourcePath) {
    _table.clear();
    _languages.clear();
    auto& store = platform::ResourceStore::Main();

    _settings.reset();
    if (auto text = store.ReadText(settingsResourcePath, {".json"})) {
        LocalizationSettingsSO settings;
        const std::string source = std::string(settingsResourcePath) + ".json";
        // A failed read is logged but the record is stored all the same, so _settings is empty
        // only when the file is missing.
        if (auto status = engine::json::Populate(settings, *text, source); !status) status.Log();
        _settings = settings;
    } else {
        engine::Log::Warning("[Localization] Missing settings at Resources/{}. Using system language detection.",
                             settingsResourcePath);
    }

    const auto text = store.ReadText(resourcePath, {".csv"});
    if (!text) {
        engine::Log::Error("[Localization] Missing CSV at Resources/{}.csv", resourcePath);
        return;
    }
    auto parsed = ParseLocalizationCsv(*text);
    if (!parsed.Table) {
        engine::Log::Error(parsed.Error);
        return;
    }
    _table = std::move(parsed.Table->Rows);
    _languages = std::move(parsed.Table->Languages);
    // Must follow the assignment of _languages, against which the saved choice is checked.
    _currentLanguage = ResolveLanguage();
}

std::string LocalizationManager::ResolveLanguage() const {
    const std::string saved = platform::Preferences::GetString(SavedLanguagePrefKey);
    // The saved code is compared with case: beside a column "ru", a saved "RU" is passed over and
    // the next source decides. With no languages loaded, whatever code was saved is accepted. The
    // settings default and the device code are not checked against the table, since Lookup falls
    // back to English for a code without texts.
    if (!saved.empty() &&
        (_languages.empty() || std::find(_languages.begin(), _languages.end(), saved) != _languages.end()))
        return saved;
    if (_settings && _settings->UseLanguageCodeDefault() && !TrimText(_settings->LanguageCodeDefault()).empty())
        return std::string(TrimText(_settings->LanguageCodeDefault()));
    return DeviceLanguageCode();
}

void LocalizationManager::RefreshLanguage() { _currentLanguage = ResolveLanguage(); }

std::string LocalizationManager::Get(std::string_view key) const { return Lookup(key, true); }

std::string LocalizationManager::Lookup(std::string_view key, bool reportMissing) const {
    if (key.empty()) return {};
    const auto row = _table.find(key);
    if (row == _table.end()) {
        // An empty table means that nothing has been loaded, and reporting then would name each
        // key asked for.
        if (reportMissing && missingKey_ && !_table.empty()) missingKey_(key);
        return std::string(key);
    }
    // An empty cell counts as untranslated and falls through to the English text.
    if (auto text = row->second.find(_currentLanguage); text != row->second.end() && !text->second.empty())
        return text->second;
    if (auto english = row->second.find(std::string_view("en")); english != row->second.end())
        return english->second.empty() ? std::string(key) : english->second;
    return std::string(key);
}

bool LocalizationManager::TryGet(std::string_view key, std::string& value) const {
    // The value is written even when the result is false; it then holds the key itself, or "" for
    // an empty key.
    value = Lookup(key, false);
    return !key.empty() && _table.contains(key) && value != key;
}

std::string LocalizationManager::Format(std::string_view key, std::span<const engine::FormatArg> args) const {
    std::string text = Get(key);
    if (args.empty()) return text;
    if (auto problem = PlaceholderProblem(text, args.size())) {
        engine::Log::Error("[Localization] Format error for key '{}': {}", key, *problem);
        return text;
    }
    return engine::FormatList(text, args);
}

void LocalizationManager::SetLanguage(std::string_view languageCode, bool save) {
    const std::string code(TrimText(languageCode));
    if (code.empty()) return;
    // Saving comes before the comparison below, so choosing the language already shown, perhaps
    // one detected from the device, is still recorded as the player's choice.
    if (save) {
        platform::Preferences::SetString(SavedLanguagePrefKey, code);
        platform::Preferences::Save();
    }
    if (code == _currentLanguage) return;
    _currentLanguage = code;
    LanguageChanged.Raise(code);
}

// Walks the text once and stops at the first problem. "{0} of {1}" with one argument: index 0 fits
// and the scan jumps to its brace, then index 1 is not below 1 and is reported.
std::optional<std::string> PlaceholderProblem(std::string_view text, size_t argumentCount) {
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '}') {
            if (i + 1 < text.size() && text[i + 1] == '}') {
                ++i;
                continue;
            }
            return "Input string was not in a correct format (a lone '}').";
        }
        if (c != '{') continue;
        if (i + 1 < text.size() && text[i + 1] == '{') {
            ++i;
            continue;
        }
        const size_t close = text.find('}', i);
        if (close == std::string_view::npos) return "Input string was not in a correct format (an unclosed '{').";
        std::string_view item = text.substr(i + 1, close - i - 1);
        if (item.find('{') != std::string_view::npos) return "Input string was not in a correct format.";
        // Cuts the format and then the alignment away, leaving the index: "0,5:F2" becomes "0,5",
        // then "0".
        item = item.substr(0, item.find(':'));
        std::string_view indexText = item.substr(0, item.find(','));
        indexText = TrimText(indexText);
        size_t index = 0;
        const auto [end, error] = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
        // The digits must fill the whole index: "1a" stops the conversion early and is rejected,
        // as are an empty index, a sign and a number too large for size_t.
        if (indexText.empty() || error != std::errc{} || end != indexText.data() + indexText.size())
            return fmt::format("Input string was not in a correct format ('{}').", text.substr(i, close + 1 - i));
        if (index >= argumentCount)
            return fmt::format("Index (zero based) must be greater than or equal to zero and less than the size of "
                               "the argument list ({{{}}} with {} arguments).",
                               index, argumentCount);
        // Continues after the closing brace, which would otherwise be taken for a lone one.
        i = close;
    }
    return std::nullopt;
}

} // namespace marlow
