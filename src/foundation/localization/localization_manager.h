// Every text the player reads is looked up by key here: the translation table, the display language with its
// fallbacks, texts with numbered arguments, and the announcement of a change of language. Loc is the shortcut
// that screens use.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/format.h"
#include "engine/json/record.h"
#include "foundation/localization/localization_table.h"

namespace marlow {

// How the language is chosen when the player has not chosen one (the data asset "Localization/LocalizationSettings").
struct LocalizationSettingsSO {
    bool useLanguageCodeDefault = false;
    std::string languageCodeDefault = "en";
    RECORD(useLanguageCodeDefault, languageCodeDefault)

    bool UseLanguageCodeDefault() const { return useLanguageCodeDefault; }
    const std::string& LanguageCodeDefault() const { return languageCodeDefault; }
};

class LocalizationManager {
public:
    // The preference that keeps the player's choice of language.
    static constexpr const char* SavedLanguagePrefKey = "LanguageCode";
    static constexpr const char* DefaultTablePath = "Localization/Localization";
    static constexpr const char* DefaultSettingsPath = "Localization/LocalizationSettings";

    static LocalizationManager& Instance();

    // Reads the settings asset and the table, then chooses the language. Raises no event. On a failure the table
    // stays empty (every key shows as itself) and the language stays as it was.
    void Load(std::string_view resourcePath = DefaultTablePath,
              std::string_view settingsResourcePath = DefaultSettingsPath);

    // The text of the key in the current language, else its English text, else the key itself ("" for "").
    std::string Get(std::string_view key) const;
    // True only when the key is in the table and its text is not the key itself.
    bool TryGet(std::string_view key, std::string& value) const;
    // Get(key) with {0}, {1}... filled in; without arguments the text is returned as it stands. A text whose
    // placeholders do not fit the arguments is logged and returned unformatted.
    std::string Format(std::string_view key, std::span<const engine::FormatArg> args) const;

    // Switches the language (a blank code is ignored); with `save` the choice is stored at once. Raises
    // LanguageChanged only when the code differs from the current one.
    void SetLanguage(std::string_view languageCode, bool save);
    // Chooses the language again as Load does, without raising the event.
    void RefreshLanguage();

    const std::string& CurrentLanguage() const { return _currentLanguage; }
    const std::optional<LocalizationSettingsSO>& Settings() const { return _settings; }
    // The table's languages in header order.
    const std::vector<std::string>& Languages() const { return _languages; }

    // The new language code.
    engine::Event<std::string> LanguageChanged;

    // Told of every key that Get (not TryGet, whose callers have a fallback) cannot find in a loaded table: the
    // playtest tool reports them as content faults. Empty: nobody is told.
    using MissingKeyHandler = std::function<void(std::string_view key)>;
    void SetMissingKeyHandler(MissingKeyHandler handler) { missingKey_ = std::move(handler); }

private:
    LocalizationManager() = default;
    std::string ResolveLanguage() const;
    std::string Lookup(std::string_view key, bool reportMissing) const;

    std::map<std::string, LocalizationTable::Row, std::less<>> _table;
    std::vector<std::string> _languages;
    std::string _currentLanguage = "en";
    std::optional<LocalizationSettingsSO> _settings;
    MissingKeyHandler missingKey_;
};

// The shortcut every screen uses.
class Loc {
public:
    static std::string Get(std::string_view key) { return LocalizationManager::Instance().Get(key); }
    static bool TryGet(std::string_view key, std::string& value) {
        return LocalizationManager::Instance().TryGet(key, value);
    }
    template <class... Args>
    static std::string F(std::string_view key, const Args&... args) {
        if constexpr (sizeof...(Args) == 0) {
            return LocalizationManager::Instance().Format(key, {});
        } else {
            const engine::FormatArg list[] = {engine::FormatArg(args)...};
            return LocalizationManager::Instance().Format(key, list);
        }
    }
};

// Why a text's placeholders do not fit `argumentCount` arguments (a number beyond them, a malformed or lone brace),
// or nothing when they fit.
std::optional<std::string> PlaceholderProblem(std::string_view text, size_t argumentCount);

} // namespace marlow
