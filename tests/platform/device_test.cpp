/*
 * Checks what the game asks of the platform around it: opening links, facts about the device, MD5
 * digests, vibration, the clipboard and the language of the locale. The link test puts a recording
 * function in place of the real opener, so no browser starts and the recorded calls show which
 * links got through. The locale test changes environment variables of the whole process, so it
 * saves them first and puts them back at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/clipboard.h"
#include "platform/device.h"
#include "platform/links.h"
#include "platform/md5.h"
#include "support/expect_log.h"

TEST(Links, OnlyWebMailAndStoreLinksOpen) {
    std::vector<std::string> opened;
    platform::Links::SetOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // The scheme is compared without regard to case, and a space or line break refuses even a link
    // whose scheme is allowed.
    const std::pair<const char*, bool> links[] = {
        {"https://example.com/privacy", true},
        {"HTTP://example.com", true},
        {"mailto:help@example.com?subject=Support%20v1.0.0", true},
        {"market://details?id=com.marlow.game", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"-x https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n; rm -rf ~", false},
        {"example.com", false},
        {":nothing", false},
        {"", false},
    };
    for (const auto& [url, allowed] : links)
        EXPECT_EQ(platform::Links::Open(url), allowed) << url;
    // The four allowed links reached the opener; the eight refused ones were stopped before it.
    EXPECT_EQ(opened.size(), 4u);
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Info, "Opening the link 'market://details?id=com.marlow.game'"));
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Warning, "Refused to open the link 'file:///etc/passwd'"));
}

TEST(Device, FactsDigestsVibrationAndClipboard) {
    EXPECT_EQ(platform::Device::AppVersion(), "1.0.0");
    EXPECT_EQ(platform::Device::ProductName(), "Marlow");
    EXPECT_FALSE(platform::Device::Model().empty());
    EXPECT_FALSE(platform::Device::OperatingSystem().empty());
    EXPECT_EQ(platform::Device::UniqueId().size(), 32u);
    EXPECT_EQ(platform::Device::UniqueId(), platform::Device::UniqueId());

    EXPECT_EQ(platform::Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    // The second argument asks for capital hex digits; without it they are small.
    EXPECT_EQ(platform::Md5Hex("abc", true), "900150983CD24FB0D6963F7D28E17F72");

    // The count runs on from call to call, so it is cleared before the two vibrations are counted.
    platform::Device::ResetVibrationCount();
    platform::Device::Vibrate();
    platform::Device::Vibrate();
    EXPECT_EQ(platform::Device::VibrationCount(), 2);

    platform::Clipboard::SetText("ID: 1234-abcd");
    EXPECT_EQ(platform::Clipboard::Text(), "ID: 1234-abcd");
}

TEST(Device, LanguageFromTheLocale) {
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> saved;
    for (const char* name : names) {
        const char* value = std::getenv(name);
        // Copied before unsetenv, which may invalidate the pointer that getenv gave. An empty
        // optional marks a variable that was not set, as opposed to one set to an empty text, so
        // that the end of the test can unset it again.
        saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        // All three are cleared, since a value left in LC_ALL or LC_MESSAGES would hide the LANG
        // that the loop below sets.
        unsetenv(name);
    }
    // "C" and "POSIX" name no language, so they give English.
    const std::pair<const char*, const char*> locales[] = {
        {"pt_BR.UTF-8", "pt"}, {"ru_RU.UTF-8", "ru"}, {"en_GB", "en"}, {"C.UTF-8", "en"}, {"POSIX", "en"}};
    for (const auto& [locale, code] : locales) {
        setenv("LANG", locale, 1);
        EXPECT_EQ(platform::Device::Language(), code) << locale;
    }
    setenv("LC_ALL", "ru_RU.UTF-8", 1); // the more particular setting wins
    EXPECT_EQ(platform::Device::Language(), "ru");
    EXPECT_EQ(platform::Device::DecimalSeparator(), ',');
    for (const auto& [locale, separator] : {std::pair{"pt_BR.UTF-8", ','}, {"en_GB", '.'}, {"C.UTF-8", '.'}}) {
        setenv("LC_ALL", locale, 1);
        EXPECT_EQ(platform::Device::DecimalSeparator(), separator) << locale;
    }
    for (std::size_t i = 0; i < saved.size(); ++i) {
        if (saved[i])
            setenv(names[i], saved[i]->c_str(), 1);
        else
            unsetenv(names[i]);
    }
}
