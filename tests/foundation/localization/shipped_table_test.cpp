// The game's own translation table: every key written in all three languages, with the same placeholders in each,
// and every key that the code derives or names present.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "foundation/localization/localization_manager.h"
#include "foundation/localization/stat_type_localization_keys.h"
#include "items/game_resource_type_display.h"
#include "items/rarity_set_up.h"
#include "platform/resource_store.h"

namespace marlow {
namespace {

// Screens replace these tokens by plain substitution before a text is formatted (a coin booster's "{#}" percent).
std::string WithoutScreenTokens(const std::string& text) {
    // Left in place, a token such as {threshold} would be taken for a malformed placeholder, since
    // a placeholder must begin with a number.
    static const std::regex token(R"(\{#\d*\}|\{threshold\})");
    return std::regex_replace(text, token, "");
}

// Collects placeholders with their format part and their repeats, but without their order. A
// translation may therefore move {0} behind {1}, but using {0} twice instead of once, or {1} in
// place of {1:0.#}, counts as a difference.
std::multiset<std::string> Placeholders(const std::string& text) {
    static const std::regex placeholder(R"(\{(\d+[^{}]*|#\d*|threshold)\})");
    std::multiset<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

TEST(ShippedLocalization, EveryKeyHasAllThreeLanguagesWithTheSamePlaceholders) {
    const auto text = platform::ResourceStore::Main().ReadText("Localization/Localization", {".csv"});
    ASSERT_TRUE(text);
    const auto parsed = ParseLocalizationCsv(*text);
    ASSERT_TRUE(parsed.Table) << parsed.Error;
    EXPECT_EQ(parsed.Table->Languages, (std::vector<std::string>{"en", "br", "ru"}));
    // A key written twice loses its first row silently, so each key stands on one line.
    std::set<std::string> seen;
    // The raw lines are read again because the parsed rows can no longer show a repeat. Splitting
    // at LF leaves a CR at the end of a line, hence its place among the trimmed characters.
    std::istringstream lines(*text);
    for (std::string line; std::getline(lines, line);) {
        const auto cells = SplitCsvLine(line);
        if (cells.empty()) continue;
        const auto first = cells.front().find_first_not_of(" \t\r");
        if (first == std::string::npos || cells.front()[first] == '#') continue;
        // For "  twice  " the first letter is at 2 and the last at 6, so 6 + 1 - 2 = 5 characters
        // are taken. Keys are trimmed before they are compared because the parser trims them too.
        const auto key = cells.front().substr(first, cells.front().find_last_not_of(" \t\r") + 1 - first);
        EXPECT_TRUE(seen.insert(key).second) << key << " is written twice";
    }
    for (const auto& [key, row] : parsed.Table->Rows) {
        ASSERT_TRUE(row.contains("en")) << key;
        const auto english = Placeholders(row.at("en"));
        for (const char* language : {"en", "br", "ru"}) {
            // The assertion must come before the at() calls below, which would throw on a missing
            // language.
            ASSERT_TRUE(row.contains(language) && !row.at(language).empty()) << key << " lacks " << language;
            EXPECT_EQ(Placeholders(row.at(language)), english) << key << " in " << language;
            // A count of ten allows indexes 0 to 9, so this checks the form of the text and not
            // how many arguments a caller passes.
            EXPECT_FALSE(PlaceholderProblem(WithoutScreenTokens(row.at(language)), 10))
                << key << " in " << language; // well formed
        }
    }
}

TEST(ShippedLocalization, HasTheTextsOfStatsAndSettings) {
    auto& loc = LocalizationManager::Instance();
    loc.Load();
    loc.SetLanguage("en", false);
    std::string value;
    for (const auto& [type, name] : engine::EnumEntries<StatType>()) {
        // TryGet also returns false when the English text equals its key, so a row that merely
        // repeats its key fails here.
        EXPECT_TRUE(loc.TryGet(StatTypeLocalizationKeys::NameKey(type), value)) << name;
        // NONE needs a name, which the default description below uses, but no description of its
        // own.
        if (type != StatType::NONE) EXPECT_TRUE(loc.TryGet(StatTypeLocalizationKeys::DescKey(type), value)) << name;
    }
    for (const char* key : {"setting_title", "setting_music", "setting_sfx", "setting_vibration", "setting_language",
                            "setting_privacy", "setting_support", "setting_on", "setting_off", "setting_copied"})
        EXPECT_TRUE(loc.TryGet(key, value)) << key;

    using Keys = StatTypeLocalizationKeys;
    EXPECT_EQ(Loc::F(Keys::ValuePercent, 12.5f), "12.5%");
    EXPECT_EQ(Loc::F(Keys::ValuePlusPlain, 40.0f), "+40");
    EXPECT_EQ(Loc::F(Keys::ValuePlusInteger, 3.0f), "+3");
    // The first argument is itself a localized name, the second the amount.
    EXPECT_EQ(Loc::F(Keys::DescDefault, Loc::Get(Keys::NameKey(StatType::NONE)), 15.0f), "Bonus: +15%");
    loc.SetLanguage("ru", false);
    EXPECT_EQ(Loc::F(Keys::ValueAfkHours, 8), "8 ч");
    EXPECT_EQ(Loc::Get("setting_music"), "Музыка");
    loc.SetLanguage("en", false);
    // A failed format returns the raw pattern and logs an error, and a missing file logs too.
    // Accepting only Info entries catches both, even where no text was compared.
    for (const auto& entry : engine::Log::History())
        EXPECT_EQ(entry.Level, engine::LogLevel::Info) << entry.Message;
}

TEST(ShippedLocalization, NamesRaritiesAndResources) {
    auto& loc = LocalizationManager::Instance();
    loc.Load();
    loc.SetLanguage("br", false);
    // The plus tier shows as a suffix to the translated rarity name.
    EXPECT_EQ(RaritySetUp::GetGearLocalizedName(Rarity::LegendaryPlus2), "Lendário +2");
    EXPECT_EQ(RaritySetUp::GetGearLocalizedName(Rarity::Uncommon), "Ótimo");
    EXPECT_EQ(GameResourceTypeDisplay::GetDisplayName(GameResourceType::SkipAdsTicket), "Tíquetes Sem Anúncio");
    EXPECT_EQ(GameResourceTypeDisplay::FormatInsufficientResourceMessage({}), "Ainda não dá para melhorar");
    // The manager is shared by the tests in this program, so English is put back for those that
    // run later.
    loc.SetLanguage("en", false);
}

} // namespace
} // namespace marlow
