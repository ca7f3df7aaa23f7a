/*
 * Checks the helpers that make the settings popup's slider labels, shortened ids, support links
 * and panel scale. Slider labels depend on the language of the shared localization manager, so
 * that test loads the texts first and returns to English at its end. The other tests work on plain
 * arguments.
 */
#include <gtest/gtest.h>

#include "foundation/localization/localization_manager.h"
#include "foundation/settings/setting_texts.h"

namespace marlow {
namespace {

// Halves go to the even neighbour: 12.5 becomes 12 and 13.5 becomes 14. A small positive value
// such as 0.004 reads "0%"; the word is kept for zero and below.
TEST(SettingTexts, SliderLabelsRoundHalfToEvenAndSayOffAtZero) {
    LocalizationManager::Instance().Load();
    LocalizationManager::Instance().SetLanguage("en", false);
    struct Case {
        float Value;
        const char* Label;
    };
    for (const auto& c : {Case{0.125f, "12%"}, Case{0.135f, "14%"}, Case{0.004f, "0%"}, Case{0.005f, "0%"},
                          Case{1.0f, "100%"}, Case{0.0f, "Off"}, Case{-0.5f, "Off"}})
        EXPECT_EQ(SettingTexts::SliderLabel(c.Value), c.Label) << c.Value;
    LocalizationManager::Instance().SetLanguage("ru", false);
    EXPECT_EQ(SettingTexts::SliderLabel(0), "Выкл");
    LocalizationManager::Instance().SetLanguage("en", false);
}

// Up to 14 characters an id stays whole. From 15 on it becomes its first eight characters, an
// ellipsis and its last four.
TEST(SettingTexts, LongUserIdsAreShortened) {
    const std::string forty = "0123456789abcdefghijklmnopqrstuvwxyzWXYZ";
    EXPECT_EQ(SettingTexts::ShortUserId(forty), "01234567…WXYZ");
    EXPECT_EQ(SettingTexts::ShortUserId("0123456789abcd"), "0123456789abcd");
    EXPECT_EQ(SettingTexts::ShortUserId("0123456789abcde"), "01234567…bcde");
    EXPECT_EQ(SettingTexts::ShortUserId(""), "");
}

TEST(SettingTexts, SupportLinksCarryAnEncodedSubjectAndBody) {
    const SupportMailFacts facts{"Marlow", "1.0.0", "id_1", "Linux PC", "Debian 12"};
    // Encoding works on UTF-8 bytes, so é turns into the two escapes C3 and A9. A space becomes
    // %20, and the tilde is left as it is.
    EXPECT_EQ(SettingTexts::PercentEncode("a b&c=d/é~"), "a%20b%26c%3Dd%2F%C3%A9~");
    const std::string body =
        "%0A%0A---%0AVersion%3A%201.0.0%0AUser%20ID%3A%20id_1%0ADevice%3A%20Linux%20PC%20%28Debian%2012%29";
    // With the flag true a mailto link keeps the address as written. With false the address is a
    // query value of the web page, so its @ is escaped too.
    EXPECT_EQ(SettingTexts::SupportLink("help@x.org", "", true, facts),
              "mailto:help@x.org?subject=%5BMarlow%5D%20Support%20v1.0.0&body=" + body);
    EXPECT_EQ(SettingTexts::SupportLink("help@x.org", "https://mail.example/?", false, facts),
              "https://mail.example/?view=cm&fs=1&to=help%40x.org&su=%5BMarlow%5D%20Support%20v1.0.0&body=" + body);
}

TEST(SettingTexts, PanelsShrinkToFitAndNeverGrow) {
    // Width may fill 0.92 of the screen and height 0.9, and the smaller ratio wins. Here width
    // decides with about 0.836; two lines down height does, 1000 × 0.9 / 1200 = 0.75.
    EXPECT_NEAR(*SettingTexts::FitScale({1000, 1600}, {1100, 1200}), 1000 * 0.92f / 1100, 1e-6f);
    EXPECT_EQ(SettingTexts::FitScale({1080, 1920}, {900, 1200}), 1.0f);
    EXPECT_NEAR(*SettingTexts::FitScale({1080, 1000}, {900, 1200}), 0.75f, 1e-6f);
    // A size of zero on either side gives no scale at all instead of a division by zero.
    EXPECT_FALSE(SettingTexts::FitScale({0, 1600}, {1100, 1200}));
    EXPECT_FALSE(SettingTexts::FitScale({1000, 1600}, {1100, 0}));
}

} // namespace
} // namespace marlow
