/*
 * Exercises CSV parsing, key lookup, placeholder formatting, language choice and the derived stat
 * keys on small inline tables. Fixture tests write temporary resources, load them into the one
 * LocalizationManager instance, and read back through the manager or the Loc helpers, which see
 * the same loaded table. The device's language comes from LC_ALL and the player's choice from
 * stored preferences, so both must be in place before the language is chosen. The manager outlives
 * each test, so handlers that capture locals are removed before the test ends.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/localization/localization_manager.h"
#include "foundation/localization/localization_table.h"
#include "foundation/localization/stat_type_localization_keys.h"
#include "platform/preferences.h"
#include "support/expect_log.h"
#include "support/temp_resources.h"

namespace marlow {
namespace {

using engine::LogLevel;
using testsupport::Logged;

// The device's language is read from the locale; each test sets its own and puts the old one back.
class DeviceLocale {
public:
    explicit DeviceLocale(const char* locale) {
        // Copied into a string at once, because the pointer from getenv may not survive the setenv
        // below. If the variable was unset, saved_ stays empty and the destructor unsets it again
        // instead of leaving a value behind.
        if (const char* old = std::getenv("LC_ALL")) saved_ = old;
        setenv("LC_ALL", locale, 1);
    }
    ~DeviceLocale() {
        if (saved_)
            setenv("LC_ALL", saved_->c_str(), 1);
        else
            unsetenv("LC_ALL");
    }

private:
    std::optional<std::string> saved_;
};

class Localization : public testing::Test {
protected:
    // Leaving out the settings does not mean loading without them: a settings file written by an
    // earlier call in the same test stays in place and is read again. ChoosesTheLanguage reloads
    // with the table alone on that basis.
    LocalizationManager& Load(std::string_view csv, std::optional<std::string_view> settings = std::nullopt) {
        resources_.Write("Localization/Localization.csv", csv);
        if (settings) resources_.Write("Localization/LocalizationSettings.json", *settings);
        auto& manager = LocalizationManager::Instance();
        manager.Load("Localization/Localization", "Localization/LocalizationSettings");
        return manager;
    }

    testsupport::TempResources resources_;
    // Makes English the device's language by default. A DeviceLocale inside a test nests over this
    // one and puts it back at the end of its block.
    DeviceLocale locale_{"en_US.UTF-8"};
};

TEST(LocalizationCsv, SplitsQuotesEscapesAndComments) {
    // The third header cell is empty, so cells under it, such as "skipped", are dropped. The blank
    // line, the comment and the line whose key is only spaces give no row, which leaves five:
    // quote, escape, mid, short and twice. Line ends may be CR LF, LF or a lone CR.
    const auto parsed = ParseLocalizationCsv("Key,en,,EN , ru\r\n"
                                             "\r\n"
                                             "quote,\"Hello, \"\"friend\"\"\",skipped,x,y\n"
                                             "# a comment,Ignored\r"
                                             "  ,no key\n"
                                             "escape,one\\ntwo\\p\\\\end\\,b\n"
                                             "mid,ab\"c,d\"e\n"
                                             "short,only\n"
                                             "twice,first,,,first\n"
                                             "  twice  ,second  \n");
    ASSERT_TRUE(parsed.Table) << parsed.Error;
    const auto& table = *parsed.Table;
    // Header codes are trimmed and listed once each as written; an empty header cell is no language.
    EXPECT_EQ(table.Languages, (std::vector<std::string>{"en", "EN", "ru"}));
    EXPECT_EQ(table.Rows.size(), 5u);
    // "EN" writes into the same case-blind entry as "en": the later column wins.
    EXPECT_EQ(table.Rows.at("quote").at("en"), "x");
    EXPECT_EQ(table.Rows.at("quote").at("ru"), "y");
    EXPECT_EQ(SplitCsvLine("quote,\"Hello, \"\"friend\"\"\""),
              (std::vector<std::string>{"quote", "Hello, \"friend\""}));
    // Backslash n becomes a line break and a doubled backslash a single one, while the unknown \p
    // keeps both characters. A backslash does not protect a comma: the cell ends there and keeps
    // its last backslash.
    EXPECT_EQ(table.Rows.at("escape").at("en"), "one\ntwo\\p\\end\\");
    // Quotes opened in the middle of a cell still count: they vanish, and the comma between them
    // stays text.
    EXPECT_EQ(table.Rows.at("mid").at("en"), "abc,de");
    // Cells missing at the end of a line make no entry, so the row holds en alone and no empty ru.
    EXPECT_EQ(table.Rows.at("short").size(), 1u);
    // A later line of the same key replaces the whole row; text cells keep their spaces but the line is trimmed.
    EXPECT_EQ(table.Rows.at("twice").at("en"), "second");
    EXPECT_FALSE(table.Rows.at("twice").contains("ru"));
}

TEST(LocalizationCsv, RefusesTablesWithoutHeaderOrEntries) {
    struct Case {
        const char* Text;
        const char* Error;
    };
    // The first header cell is compared without regard to case but is not trimmed: KEY passes
    // below, while a leading space is refused. A header with no language column gets the same
    // message as a wrong first cell.
    const Case cases[] = {
        {"", "must have a header row and at least one entry"},
        {"Key,en\n\n\n", "must have a header row and at least one entry"},
        {"Id,en\nhello,Hello", "First column header must be 'Key'"},
        {" Key,en\nhello,Hello", "First column header must be 'Key'"},
        {"Key\nhello", "First column header must be 'Key'"},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseLocalizationCsv(c.Text);
        EXPECT_FALSE(parsed.Table) << c.Text;
        EXPECT_NE(parsed.Error.find(c.Error), std::string::npos) << c.Text;
    }
    EXPECT_TRUE(ParseLocalizationCsv("KEY,en\nhello,Hello").Table);
}

TEST_F(Localization, LooksUpWithLanguageAndEnglishFallbacks) {
    auto& loc = Load("Key,en,ru\nhello,Hello,Привет\nbye,,До свидания\nsame,same,\nonly_ru,,Да\n");
    // Codes match without regard to case, so RU finds the ru column.
    loc.SetLanguage("RU", false);
    EXPECT_EQ(Loc::Get("hello"), "Привет");
    // The table has no de column, so the English text is shown.
    loc.SetLanguage("de", false);
    EXPECT_EQ(Loc::Get("hello"), "Hello");
    loc.SetLanguage("en", false);
    // An empty cell counts as no text. English is the last language tried, so the key is returned
    // even though a Russian text exists.
    EXPECT_EQ(Loc::Get("bye"), "bye");
    EXPECT_EQ(Loc::Get("missing"), "missing");
    EXPECT_EQ(Loc::Get(""), "");

    std::string value;
    EXPECT_TRUE(Loc::TryGet("hello", value));
    EXPECT_EQ(value, "Hello");
    // The English text is the key itself: Get shows it, TryGet says there is no real text.
    EXPECT_FALSE(Loc::TryGet("same", value));
    // The output is filled even when the result is false, so callers must go by the return value.
    EXPECT_EQ(value, "same");
    EXPECT_FALSE(Loc::TryGet("missing", value));
    EXPECT_FALSE(Loc::TryGet("", value));
}

TEST_F(Localization, TellsOfKeysThatGetCannotFind) {
    auto& loc = Load("Key,en\nhello,Hello\n");
    std::vector<std::string> missing;
    loc.SetMissingKeyHandler([&](std::string_view key) { missing.emplace_back(key); });
    Loc::Get("hello");
    Loc::Get("nowhere");
    std::string value;
    Loc::TryGet("optional", value); // its caller has a fallback
    Loc::F("formatted", 1);
    // The manager would keep this handler, which captures the local list, beyond the test. The
    // lookup after it shows that a cleared handler is not called.
    loc.SetMissingKeyHandler(nullptr);
    Loc::Get("unheard");
    EXPECT_EQ(missing, (std::vector<std::string>{"nowhere", "formatted"}));
}

TEST_F(Localization, FormatsNumberedPlaceholders) {
    Load("Key,en\nscore,{0} of {1:0.#}\nbraces,{{{0}}}\nbroken,{0} and {2}\nlone,{0}}\n");
    // Without arguments the pattern comes back as written, placeholders included.
    EXPECT_EQ(Loc::F("score"), "{0} of {1:0.#}");
    // 4.25 with one optional decimal becomes 4.3: the tie is rounded away from zero.
    EXPECT_EQ(Loc::F("score", 3, 4.25f), "3 of 4.3");
    // Doubled braces stand for literal ones, so the outer pairs give { and } around the argument
    // 7.
    EXPECT_EQ(Loc::F("braces", 7), "{7}");
    // Two arguments provide indexes 0 and 1. The {2} fails the whole text, so the pattern is
    // returned with not even {0} replaced, and the log names the key.
    EXPECT_EQ(Loc::F("broken", 1, 2), "{0} and {2}");
    EXPECT_TRUE(Logged(LogLevel::Error, "[Localization] Format error for key 'broken': "));
    EXPECT_EQ(Loc::F("lone", 1), "{0}}");
    EXPECT_TRUE(Logged(LogLevel::Error, "[Localization] Format error for key 'lone': "));
    // The result is a problem or nothing, so false means well formed. A width and a number format
    // after the index are accepted.
    EXPECT_FALSE(PlaceholderProblem("{0,5:0.##} {1}", 2));
    EXPECT_TRUE(PlaceholderProblem("{x}", 2));
    EXPECT_TRUE(PlaceholderProblem("{0", 2));
}

// The order is: a stored code that the table has, then the settings' default if switched on, then
// the device's language if the table has it, then en. The stored code stays in force across
// reloads until DeleteKey.
TEST_F(Localization, ChoosesTheLanguage) {
    const char* table = "Key,en,br,ru\nhello,Hello,Olá,Привет\n";
    {
        DeviceLocale russian("ru_RU.UTF-8");
        // A stored code that the table lacks is not used; the default of the settings is off: the device decides.
        platform::Preferences::SetString(LocalizationManager::SavedLanguagePrefKey, "fr");
        EXPECT_EQ(Load(table, R"({"useLanguageCodeDefault": false, "languageCodeDefault": "br"})").CurrentLanguage(),
                  "ru");
        // With the default switched on, its code (trimmed, not checked against the table) wins over the device.
        EXPECT_EQ(Load(table, R"({"useLanguageCodeDefault": true, "languageCodeDefault": " xx "})").CurrentLanguage(),
                  "xx");
        // The player's own choice wins over both.
        platform::Preferences::SetString(LocalizationManager::SavedLanguagePrefKey, "br");
        EXPECT_EQ(Load(table).CurrentLanguage(), "br");
    }
    platform::Preferences::DeleteKey(LocalizationManager::SavedLanguagePrefKey);
    {
        // The device's Portuguese locale is matched to the table's br column.
        DeviceLocale portuguese("pt_BR.UTF-8");
        EXPECT_EQ(Load(table, R"({"useLanguageCodeDefault": false})").CurrentLanguage(), "br");
    }
    {
        DeviceLocale german("de_DE.UTF-8");
        auto& loc = Load(table);
        EXPECT_EQ(loc.CurrentLanguage(), "en");
        platform::Preferences::SetString(LocalizationManager::SavedLanguagePrefKey, "ru");
        // Load has already chosen a language, so the newly stored code counts only once the choice
        // is made again.
        loc.RefreshLanguage();
        EXPECT_EQ(loc.CurrentLanguage(), "ru");
    }
}

TEST_F(Localization, SetLanguageStoresAndAnnouncesOnlyChanges) {
    auto& loc = Load("Key,en,ru\nhello,Hello,Привет\n", R"({})");
    std::vector<std::string> heard;
    const auto token = loc.LanguageChanged.Add([&](const std::string& code) { heard.push_back(code); });

    loc.SetLanguage("  ru ", true);
    EXPECT_EQ(loc.CurrentLanguage(), "ru");
    EXPECT_EQ(heard, std::vector<std::string>{"ru"});
    // Stored and written to disk at once: a fresh read of the file has it.
    EXPECT_EQ(platform::PreferenceStore(platform::Preferences::Store().File()).GetString("LanguageCode"), "ru");

    // Removing the stored code first proves that the next call writes it although the language
    // does not change.
    platform::Preferences::DeleteKey("LanguageCode");
    loc.SetLanguage("ru", true); // already current: stored again, no event
    EXPECT_EQ(platform::Preferences::GetString("LanguageCode"), "ru");
    // A code that is blank after trimming is ignored, whether or not storing is asked for.
    loc.SetLanguage("   ", true);
    loc.SetLanguage("", false);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(loc.CurrentLanguage(), "ru");
    loc.LanguageChanged.Remove(token);
}

TEST_F(Localization, AMissingTableShowsKeysAndKeepsTheLanguage) {
    auto& loc = Load("Key,ru\nhello,Привет\n");
    loc.SetLanguage("ru", false);
    // A failed load drops the rows, the language list and the settings of the previous one but
    // keeps the current code, so lookups fall through to the key.
    loc.Load("Localization/Nothing", "Localization/NoSettings");
    EXPECT_TRUE(Logged(LogLevel::Error, "[Localization] Missing CSV at Resources/Localization/Nothing.csv"));
    EXPECT_TRUE(Logged(LogLevel::Warning, "[Localization] Missing settings at Resources/Localization/NoSettings. "
                                          "Using system language detection."));
    EXPECT_EQ(Loc::Get("hello"), "hello");
    EXPECT_TRUE(loc.Languages().empty());
    EXPECT_FALSE(loc.Settings());
    EXPECT_EQ(loc.CurrentLanguage(), "ru");

    Load("Id,en\nhello,Hello\n");
    EXPECT_TRUE(Logged(LogLevel::Error, "[Localization] First column header must be 'Key'."));
    EXPECT_EQ(Loc::Get("hello"), "hello");
}

// An underscore goes before a capital only when a lower-case letter or a digit precedes it, so
// runs of capitals stay together: 30HPPercent becomes 30_hppercent. The keys follow the enum
// names, so renaming a stat also changes the keys that the table must hold.
TEST(StatTypeLocalizationKeys, DerivesKeysFromTheStatNames) {
    EXPECT_EQ(StatTypeLocalizationKeys::NameKey(StatType::CritChance), "stat_name_crit_chance");
    EXPECT_EQ(StatTypeLocalizationKeys::DescKey(StatType::MaxAfkAccumulateSeconds),
              "stat_desc_max_afk_accumulate_seconds");
    EXPECT_EQ(StatTypeLocalizationKeys::NameKey(StatType::DamagePercentBelow30HPPercent),
              "stat_name_damage_percent_below30_hppercent");
    EXPECT_EQ(StatTypeLocalizationKeys::NameKey(StatType::NONE), "stat_name_none");
    EXPECT_EQ(StatTypeLocalizationKeys::SnakeCase("ABc"), "abc");
    EXPECT_EQ(StatTypeLocalizationKeys::SnakeCase("aBCd"), "a_bcd");
    EXPECT_EQ(StatTypeLocalizationKeys::SnakeCase("x2Y"), "x2_y");
}

} // namespace
} // namespace marlow
