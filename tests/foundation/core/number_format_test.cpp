/*
 * Checks how numbers, durations, dates and colours are turned into text and back, and how whole
 * numbers of unlimited size are multiplied and divided by decimals. Most tests feed literal inputs
 * to static helpers and compare the exact result, so they pin down rounding direction, limits and
 * fallbacks. Two pieces of process-wide state are touched: the LC_ALL environment variable, which
 * is put back afterwards, and the main clock, which is set before the date fallback is compared
 * with it.
 */
#include "foundation/core/number_format.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/clock.h"
#include "foundation/core/color_extensions.h"
#include "foundation/core/date_extension.h"
#include "foundation/core/string_extensions.h"

namespace {

using namespace marlow;

TEST(NumberFormat, GoldIsCutNotRounded) {
    // The rows sit on both sides of each change of unit. Digits past the second decimal are
    // dropped, then trailing zeros: 1009999 is 1.009999M, cut to 1.00 and shown as 1M, while
    // 1010000 gives 1.01M. INT64_MIN has no positive counterpart in 64 bits, so its row guards the
    // handling of the sign.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0"},
        {9999, "9999"},
        {-9999, "-9999"},
        {10000, "10K"},
        {12345, "12.34K"},
        {12399, "12.39K"},
        {99999, "99.99K"},
        {100500, "100.5K"},
        {999999, "999.99K"},
        {1000000, "1M"},
        {1234567, "1.23M"},
        {1999999999, "1.99B"},
        {2000000000, "2B"},
        {-45678, "-45.67K"},
        {19999, "19.99K"},
        {1005000, "1M"},
        {1009999, "1M"},
        {1010000, "1.01M"},
        {INT64_MIN, "-9223372036.85B"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(Extensions_Number::FormatGold(value), text) << value;
    EXPECT_EQ(Extensions_Number::FormatGold(12345), "12.34K");
    EXPECT_EQ(Extensions_Number::FormatGold(9998.5f), "9998"); // ties go to the even whole number
    // The tie is rounded before the unit is chosen: 9999.5 becomes 10000, which is already large
    // enough for K.
    EXPECT_EQ(Extensions_Number::FormatGold(9999.5f), "10K");
    EXPECT_EQ(Extensions_Number::FormatGold(2500000.4), "2.5M");
}

TEST(NumberFormat, ShortNumbersAndTwoDecimals) {
    // Unlike gold, these are rounded, with ties to even: 2.5 gives 2 and 3.5 gives 4. Precision
    // shrinks as the value grows: 7250 keeps two decimals, 12345 one and 65432 none, so 99999
    // rounds up to 100k.
    const std::pair<float, const char*> shortCases[] = {
        {2.5f, "2"},     {3.5f, "4"},        {999.4f, "999"},  {5000, "5000"}, {-5000, "-5000"},
        {7250, "7.25k"}, {10000, "10k"},     {12345, "12.3k"}, {50000, "50k"}, {65432, "65k"},
        {99999, "100k"}, {-12345, "-12.3k"}, {0.5f, "0"},      {1.5f, "2"},
    };
    for (const auto& [value, text] : shortCases)
        EXPECT_EQ(Extensions_Number::FormatShortNumber(value), text) << value;
    // 0.125 is exact in binary, so it is a true tie and goes to the even digit, 0.12.
    const std::pair<float, const char*> twoDecimals[] = {{1.234f, "1.23"}, {2.5f, "2.5"}, {3, "3"}, {0.125f, "0.12"}};
    for (const auto& [value, text] : twoDecimals)
        EXPECT_EQ(Extensions_Number::FormatNumber(value), text) << value;
    // The limit itself does not count as almost zero, on either side.
    EXPECT_FALSE(Extensions_Number::IsAlmostZero(0.01f));
    EXPECT_FALSE(Extensions_Number::IsAlmostZero(-0.01f));
    EXPECT_TRUE(Extensions_Number::IsAlmostZero(0.0099f));
    {
        // The percentage text follows the user's number format; the others never do.
        const char* before = std::getenv("LC_ALL");
        // The text is copied because the pointer from getenv may stop being valid once setenv
        // changes the variable.
        const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
        setenv("LC_ALL", "en_US.UTF-8", 1);
        EXPECT_EQ(NumericExtensions::ToPercentageString(0.125f), "12.5");
        for (const char* locale : {"pt_BR.UTF-8", "ru_RU.UTF-8"}) {
            // The locale changes between calls in one process, so a format remembered from the
            // first call would fail here.
            setenv("LC_ALL", locale, 1);
            EXPECT_EQ(NumericExtensions::ToPercentageString(0.125f), "12,5") << locale;
            EXPECT_EQ(Extensions_Number::FormatNumber(2.5f), "2.5") << locale;
        }
        // A variable that was unset must be unset again, since an empty value is not the same as
        // none.
        if (saved)
            setenv("LC_ALL", saved->c_str(), 1);
        else
            unsetenv("LC_ALL");
    }
    EXPECT_EQ(NumericExtensions::ToPercentage(0.5f), 50);
}

TEST(NumberFormat, ClockDurations) {
    using NumericExtensions::FormatSecondsToHHMMSS;
    // 3725 is 1 * 3600 + 2 * 60 + 5. The three texts follow the hours, minutes and seconds, so an
    // empty last one ends the result at the seconds.
    EXPECT_EQ(FormatSecondsToHHMMSS(3725, "h", "m", "s"), "01h02m05s");
    // Part seconds are cut, so 59.9 does not roll over into a minute; negative durations show as
    // zero.
    EXPECT_EQ(FormatSecondsToHHMMSS(59.9f, ":", ":", ""), "00:00:59");
    EXPECT_EQ(FormatSecondsToHHMMSS(-5, ":", ":", ""), "00:00:00");
    EXPECT_EQ(FormatSecondsToHHMMSS(86399, ":", ":", ""), "23:59:59");
    // Hours do not wrap into days, and the field grows past two digits when needed.
    EXPECT_EQ(FormatSecondsToHHMMSS(86400, ":", ":", ""), "24:00:00");
    EXPECT_EQ(FormatSecondsToHHMMSS(360000, ":", ":", ""), "100:00:00");
}

TEST(NumberFormat, ExactDecimalArithmetic) {
    using NumericExtensions::DecimalDivide;
    using NumericExtensions::DecimalMultiply;
    // Both helpers dereference the parse result unchecked, so they may only be given text that
    // parses.
    auto big = [](const char* text) { return *BigInteger::Parse(text); };
    auto dec = [](const char* text) { return *Decimal::Parse(text); };
    EXPECT_EQ(DecimalMultiply(BigInteger(7), dec("2.5")), BigInteger(17));
    EXPECT_EQ(DecimalMultiply(BigInteger(-7), dec("2.5")), BigInteger(-17)); // towards zero
    // The factor adds 123.45... to the number, of which 123 survives the cut. Going through double
    // would lose these last digits.
    EXPECT_EQ(DecimalMultiply(big("123456789012345678901234567890"), dec("1.000000000000000000000000001")).ToString(),
              "123456789012345678901234568013");
    EXPECT_EQ(DecimalMultiply(BigInteger(10), 1.1f), BigInteger(11));
    EXPECT_EQ(DecimalDivide(BigInteger(10), dec("0.3")), BigInteger(33));
    // Zero written with decimals is still a zero divisor.
    EXPECT_THROW(DecimalDivide(BigInteger(1), dec("0.00")), std::domain_error);

    // The fraction is not reduced: the two written decimals give 250 over 100, not 5 over 2.
    auto fraction = NumericExtensions::GetFraction(dec("2.50"));
    EXPECT_EQ(fraction.Numerator, BigInteger(250));
    EXPECT_EQ(fraction.Denominator, BigInteger(100));
    EXPECT_EQ(Decimal::FromFloat(0.1f).ToString(), "0.1");
    // A float conversion keeps about seven significant digits, so the fraction is rounded away
    // here and 0.1f comes out as plain 0.1.
    EXPECT_EQ(Decimal::FromFloat(-1234567.9f).ToString(), "-1234568");
    EXPECT_EQ(big("-000123").ToString(), "-123");
    EXPECT_EQ(big("-0"), BigInteger(0));
    EXPECT_FALSE(BigInteger::Parse("12a"));
    EXPECT_FALSE(Decimal::Parse("79228162514264337593543950336")); // one past 96 bits
}

TEST(TextHelpers, BlankTextsDatesAndColours) {
    using namespace StringExtensions;
    EXPECT_TRUE(IsNullOrWhiteSpace(std::optional<std::string>()));
    // The no-break and ideographic spaces take several bytes in UTF-8, so a check byte by byte for
    // ASCII blanks would miss them.
    EXPECT_TRUE(IsNullOrWhiteSpace(" \t\u00a0\u3000"));
    EXPECT_FALSE(IsNullOrWhiteSpace(" x "));
    EXPECT_TRUE(IsNullOrEmpty(std::optional<std::string>("")));
    EXPECT_FALSE(IsNullOrEmpty(std::optional<std::string>(" ")));
    // OrNull treats blank text as missing, whereas OrEmpty replaces only a missing value and keeps
    // the spaces.
    EXPECT_EQ(OrNull(std::string("   ")), std::nullopt);
    EXPECT_EQ(OrEmpty(std::string("   ")), "   ");
    EXPECT_EQ(OrEmpty(std::nullopt), "");
    EXPECT_EQ(OrNull(std::string("a")), "a");

    using namespace std::chrono;
    const auto time = sys_days(year(2024) / 1 / 5) + 7h + 8min + 9s;
    EXPECT_EQ(DateExtension::ConvertDateTimeToString(time), "01/05/2024 07:08:09");
    EXPECT_EQ(DateExtension::ConverStringToDateTime("01/05/2024 07:08:09"), time);
    const auto now = sys_days(year(2030) / 6 / 1) + 12h;
    engine::Clock::Main().SetUtcNow(now);
    // Unpadded fields, a day the month lacks and hour 24 are all refused, and the current time is
    // returned instead. The one-second margin avoids relying on the clock standing still.
    for (const char* bad : {"", "1/5/2024 07:08:09", "02/30/2024 00:00:00", "01/05/2024 24:00:00"})
        EXPECT_LT(abs(DateExtension::ConverStringToDateTime(bad) - engine::Clock::Main().UtcNow()), 1s) << bad;

    using ColorExtensions::ToColor;
    EXPECT_EQ(ToColor(ColorExtensions::Uncommon), glm::vec4(0x2c / 255.0f, 0xa8 / 255.0f, 0x68 / 255.0f, 1));
    // Short forms double each digit: F008 reads as FF, 00, 00, 88, the last being alpha.
    EXPECT_EQ(ToColor("F008"), glm::vec4(1, 0, 0, 0x88 / 255.0f));
    EXPECT_EQ(ToColor("00ff0080"), glm::vec4(0, 1, 0, 0x80 / 255.0f));
    // A leading # is not accepted. Like other unreadable text it gives opaque black.
    EXPECT_EQ(ToColor("#FFFFFF"), glm::vec4(0, 0, 0, 1));
    EXPECT_EQ(ToColor("red"), glm::vec4(0, 0, 0, 1));
}

} // namespace
