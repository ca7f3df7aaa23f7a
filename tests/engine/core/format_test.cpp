/*
 * Pins down the text that Format and FormatValue produce, from plain placeholders to numeric, date
 * and custom formats. Tables pair each call with its expected text and a loop compares them. Bad
 * patterns must still return readable text and leave a warning in the log, so those cases also
 * look at the log history. FitsArguments is checked on its own, as the test to run before
 * formatting.
 */
#include "engine/core/format.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/expect_log.h"

namespace {

using engine::Format;
using engine::FormatValue;

TEST(Format, PlaceholdersAndFormats) {
    using namespace std::chrono;
    // The 999 ms show that seconds are cut and not rounded: both date outputs below end in 09.
    const auto time = sys_days(year(2024) / 1 / 5) + 7h + 8min + 9s + 999ms;
    struct Case {
        // Filled while the table is being built, so every call has run before the first
        // comparison.
        std::string Got;
        const char* Expected;
    };
    // Some rules are easy to break. D2 counts digits without the sign, so -5 gives -05. Halves
    // round away from zero: 0.125 gives 0.13. A value that rounds to zero loses its minus. Three
    // sections stand for positive, negative and zero. Hex width follows the argument's type, so -1
    // has 8 or 16 digits. Without a format, 1e7f and 1e15 already switch to exponents, as does
    // 0.00001 but not 0.0001. Alignment counts characters and not UTF-8 bytes: the three-letter
    // Cyrillic word gets one space in a width of 4.
    const Case cases[] = {
        {Format("{0} of {1}", 3, "ten"), "3 of ten"},
        {Format("{1}{0}{1}", 'a', "b"), "bab"},
        {Format("{0:D2}", 5), "05"},
        {Format("{0:D2}", -5), "-05"},
        {Format("{0:D2}", 123), "123"},
        {Format("{0:00}", 7), "07"},
        {Format("{0:00}", 7.5), "08"},
        {Format("{0:00}", -7.5f), "-08"},
        {Format("{0:0.#}", 12.35), "12.4"}, // custom formats see 15 digits, then round half away from zero
        {Format("{0:0.#}", 12.345f), "12.3"},
        {Format("{0:0.#}", 0.05), "0.1"},
        {Format("{0:0.##}", 0.125), "0.13"},
        {Format("{0:0.##}", 2.5), "2.5"},
        {Format("{0:0.##}", 3), "3"},
        {Format("{0:0.##}", 1.999f), "2"},
        {Format("{0:0.00}", -0.001), "0.00"},
        {Format("{0:00.00}", 3.14159), "03.14"},
        {Format("{0:#}", 0), ""},
        {Format("{0:#,##0}", 1234567), "1,234,567"},
        {Format("{0:+0;-0;zero}", 5), "+5"},
        {Format("{0:+0;-0;zero}", -5), "-5"},
        {Format("{0:+0;-0;zero}", 0), "zero"},
        {Format("{0:0%}", 0.256), "26%"},
        {Format("{0:0 'pts'}", 12), "12 pts"},
        {Format("{0:F2}", 3.14159), "3.14"},
        {Format("{0:F2}", 5), "5.00"},
        {Format("{0:F2}", 0.125), "0.13"},
        {Format("{0:F0}", -2.5f), "-3"},
        {Format("{0:F1}", 1e20), "100000000000000000000.0"},
        {Format("{0:N2}", 1234.5), "1,234.50"},
        {Format("{0:P0}", 0.5), "50 %"},
        {Format("{0:P0}", 0.125f), "13 %"},
        {Format("{0:P1}", 0.1234), "12.3 %"},
        {Format("{0:X2}", 255), "FF"},
        {Format("{0:X2}", 10), "0A"},
        {Format("{0:x}", 255u), "ff"},
        {Format("{0:X}", -1), "FFFFFFFF"},
        {Format("{0:X}", int64_t{-1}), "FFFFFFFFFFFFFFFF"},
        {Format("{0:u}", time), "2024-01-05 07:08:09Z"},
        {Format("{0}", time), "01/05/2024 07:08:09"},
        {Format("{0} {1}", true, false), "True False"},
        {Format("{0}", int64_t{9007199254740993}), "9007199254740993"},
        {Format("{0}", uint64_t{18446744073709551615u}), "18446744073709551615"},
        {Format("{0}", 0.1f), "0.1"},
        {Format("{0}", 1.5), "1.5"},
        {Format("{0}", -60.0), "-60"},
        {Format("{0}", 1e7f), "1E+07"},
        {Format("{0}", 1234567.0f), "1234567"},
        {Format("{0}", 0.0001), "0.0001"},
        {Format("{0}", 0.00001), "1E-05"},
        {Format("{0}", 1e15), "1E+15"},
        {Format("{{0}} {{{0}}}", 5), "{0} {5}"},
        {Format("[{0,5}] [{0,-5}]", 42), "[   42] [42   ]"},
        {Format("Привет, {0}! [{0,4}]", "мир"), "Привет, мир! [ мир]"},
        {Format("{0:G3}", 1234.5), "1.23E+03"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Got, c.Expected);
    // Valid patterns must not warn; one look at the log covers the whole table.
    EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Warning, "[Format]"));
}

TEST(Format, BadPatternsGiveReadableTextAndAWarning) {
    struct Case {
        // A function and not a finished string, so that the call runs after the log is cleared and
        // its warning can be matched to its case.
        std::function<std::string()> Run;
        const char* Expected;
        const char* Warning; // empty: none
    };
    // A placeholder that cannot be filled stays in the text as written, while a format that does
    // not suit its value falls back to the plain value. With two malformed placeholders, the
    // warning looked for names the first.
    const Case cases[] = {
        {[] { return Format("{0} and {1}", 1); }, "1 and {1}", "no argument 1 (of 1) in \"{0} and {1}\""},
        {[] { return Format("open {0", 1); }, "open {0", "an unclosed '{'"},
        {[] { return Format("a } b", 1); }, "a } b", "a lone '}'"},
        {[] { return Format("{x} {0,y}", 1); }, "{x} {0,y}", "a malformed placeholder '{x}'"},
        {[] { return Format("{0:D2}", 1.5); }, "1.5", "the format 'D2' does not apply to 1.5"},
        {[] { return Format("{0:u}", 3); }, "3", "the format 'u' does not apply to 3"},
        {[] { return Format("{0:X2}", "text"); }, "text", ""}, // formats do not apply to texts
    };
    for (const auto& c : cases) {
        // Without this, a warning from an earlier case could satisfy the check or spoil the one
        // for silence.
        engine::Log::ClearHistory();
        EXPECT_EQ(c.Run(), c.Expected);
        // Tests the first character: an empty text means that nothing at all may be logged, at any
        // level.
        if (*c.Warning)
            EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, c.Warning)) << c.Expected;
        else
            EXPECT_TRUE(engine::Log::History().empty()) << c.Expected;
    }
}

// A text can be checked against its arguments first, and shown as it stands when it would come out half filled in.
TEST(Format, APatternFitsItsArgumentsWhenEveryPlaceholderNamesOneAndTheBracesPair) {
    struct Case {
        const char* Pattern;
        // How many arguments would be passed; their values do not matter to the check.
        size_t Arguments;
        bool Fits;
    };
    // Indices count from zero, so {1} needs two arguments and fails with one. Doubled braces are
    // literal text and need none, which is why the third pattern fits with zero.
    const Case cases[] = {
        {"Day {0}", 1, true},    {"{1} of {0:D2}", 2, true}, {"{{0}} {{", 0, true}, {"no placeholder", 0, true},
        {"Day {0} {", 1, false}, {"Day {1}", 1, false},      {"a } b", 1, false},   {"{x} {,2}", 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::FitsArguments(c.Pattern, c.Arguments), c.Fits) << c.Pattern;
}

// FormatValue takes the bare format, without braces or index. Rounding can carry into a new digit,
// as 99.999 becomes 100, and leaving the format out gives the plain text.
TEST(Format, OneValue) {
    EXPECT_EQ(FormatValue(99.999f, "0"), "100");
    EXPECT_EQ(FormatValue(7.25f, "0.##"), "7.25");
    EXPECT_EQ(FormatValue(-12.345f, "0.#"), "-12.3");
    EXPECT_EQ(FormatValue(5), "5");
}

} // namespace
