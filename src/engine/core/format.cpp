/*
 * Writes numbers, booleans, texts and times by format strings, and fills the numbered placeholders
 * of a pattern. For rounding and layout a number is turned into decimal digits with a scale, and
 * the work is then done on those digits. FormatList cuts out each placeholder and hands its
 * argument to FormatValue, which goes through Apply to a standard form (a letter and up to two
 * digits) or to a custom pattern. A format that does not apply is logged and the value written
 * plainly. No state is kept between calls.
 */
#include "engine/core/format.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/core/log.h"

namespace engine {

namespace {

// Significant digits that custom patterns see of a float and of a double before they round.
constexpr int FloatCustomDigits = 7;
constexpr int DoubleCustomDigits = 15;
// The shortest form switches to an exponent past this many integer digits.
constexpr int FloatGeneralDigits = 7;
constexpr int DoubleGeneralDigits = 15;

// A decimal number as digits: value = 0.Digits × 10^Scale. Digits has no leading or trailing zeros; empty is zero.
struct Decimal {
    std::string Digits;
    // Where the decimal point lies, counted from the first digit: 123.45 is "12345" with 3, 1200
    // is "12" with 4, 0.05 is "5" with -1.
    int Scale = 0;
    // May stay set when rounding leaves zero, so Fixed and Custom test IsZero as well before they
    // write a minus.
    bool Negative = false;

    bool IsZero() const { return Digits.empty(); }

    // Leading zeros move the scale, trailing ones do not: "005" with scale 1 becomes "5" with -1.
    // All zeros become the empty form with scale 0. Negative is left alone.
    void Normalize() {
        size_t lead = Digits.find_first_not_of('0');
        if (lead == std::string::npos) {
            Digits.clear();
            Scale = 0;
            return;
        }
        Digits.erase(0, lead);
        Scale -= static_cast<int>(lead);
        while (!Digits.empty() && Digits.back() == '0')
            Digits.pop_back();
    }

    // Keeps the digits before the given position (counted from the decimal point: 2 keeps hundredths), rounding the
    // first dropped digit half away from zero.
    void RoundAt(int decimals) {
        // The number of digits that survive. Below zero, the first dropped place is a zero ahead
        // of the digits, so the result is zero: 0.004 ("4", scale -2) at 1 decimal gives -1.
        int keep = Scale + decimals;
        if (keep >= static_cast<int>(Digits.size())) return;
        if (keep < 0) {
            Digits.clear();
            Scale = 0;
            return;
        }
        bool up = Digits[static_cast<size_t>(keep)] >= '5';
        Digits.resize(static_cast<size_t>(keep));
        if (up) {
            int i = keep - 1;
            for (; i >= 0; --i) {
                if (Digits[static_cast<size_t>(i)] == '9') {
                    Digits[static_cast<size_t>(i)] = '0';
                } else {
                    ++Digits[static_cast<size_t>(i)];
                    break;
                }
            }
            // The carry ran off the front: 9.996 at 2 decimals goes from "999" to "000", then to
            // "1000" with scale 2, which Normalize trims to "1", that is 10. With keep 0 the loop
            // does not run at all, and 0.6 at 0 decimals becomes 1 here.
            if (i < 0) {
                Digits.insert(Digits.begin(), '1');
                ++Scale;
            }
        }
        Normalize();
    }
};

Decimal FromUnsigned(uint64_t magnitude, bool negative) {
    Decimal d;
    d.Digits = std::to_string(magnitude);
    d.Scale = static_cast<int>(d.Digits.size());
    d.Negative = negative;
    d.Normalize();
    return d;
}

// Parses printf's "%e" output ("1.2345e+02") or "%f" output ("123.45").
Decimal FromPrinted(const char* text, bool negative) {
    Decimal d;
    d.Negative = negative;
    int pointAt = -1;
    const char* p = text;
    for (; *p && *p != 'e'; ++p) {
        if (*p == '.')
            pointAt = static_cast<int>(d.Digits.size());
        else
            d.Digits.push_back(*p);
    }
    int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    // The place of the point is the number of digits before it, moved by the exponent:
    // "1.2345e+02" has 1 digit before the point and exponent 2, so scale 3.
    d.Scale = (pointAt < 0 ? static_cast<int>(d.Digits.size()) : pointAt) + exponent;
    d.Normalize();
    return d;
}

Decimal SignificantDigits(double value, int digits) {
    char buffer[64];
    // One digit stands before the point in this form, hence digits - 1 after it: 1234.5678 at 7
    // digits prints 1.234568e+03.
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, std::fabs(value));
    return FromPrinted(buffer, std::signbit(value));
}

// The value rounded to `decimals` decimals from its exact binary value; an exact tie goes away from zero. The extra
// digits printed first are enough to tell a tie from a near miss for any value that shows a digit at that place.
Decimal FixedDigits(double value, int decimals) {
    constexpr int GuardDigits = 25;
    // Room for the largest double (309 digits before the point) and up to 126 decimals: 99 from a
    // two-digit precision, 2 for percent and 25 guard digits.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals + GuardDigits, std::fabs(value));
    Decimal d = FromPrinted(buffer, std::signbit(value));
    // 2.675 is held as slightly less (2.67499...), so 2 decimals give 2.67, while 0.125 is an
    // exact tie and gives 0.13.
    d.RoundAt(decimals);
    return d;
}

// Finds the fewest digits that read back as the same value. A float is narrowed first, since as a
// double 0.1f would need all of 0.10000000149011612.
Decimal ShortestDigits(const FormatArg& arg) {
    char buffer[64];
    double magnitude = std::fabs(arg.Number());
    auto result = arg.Type() == FormatArg::Kind::Float
                      ? std::to_chars(buffer, buffer + sizeof buffer - 1, static_cast<float>(magnitude),
                                      std::chars_format::scientific)
                      : std::to_chars(buffer, buffer + sizeof buffer - 1, magnitude, std::chars_format::scientific);
    *result.ptr = '\0';
    return FromPrinted(buffer, std::signbit(arg.Number()));
}

bool IsInteger(const FormatArg& arg) {
    return arg.Type() == FormatArg::Kind::Signed || arg.Type() == FormatArg::Kind::Unsigned;
}
bool IsFloating(const FormatArg& arg) {
    return arg.Type() == FormatArg::Kind::Float || arg.Type() == FormatArg::Kind::Double;
}

Decimal ExactInteger(const FormatArg& arg) {
    if (arg.Type() == FormatArg::Kind::Unsigned) return FromUnsigned(arg.Unsigned(), false);
    int64_t v = arg.Signed();
    // Negated as unsigned, because the lowest int64_t has no positive counterpart.
    uint64_t magnitude = v < 0 ? uint64_t(0) - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    return FromUnsigned(magnitude, v < 0);
}

// The digits as a plain number with exactly `decimals` decimals (already rounded), optionally grouped by thousands.
std::string Fixed(const Decimal& d, int decimals, bool grouped) {
    std::string integer;
    for (int i = 0; i < d.Scale; ++i)
        integer.push_back(i < static_cast<int>(d.Digits.size()) ? d.Digits[i] : '0');
    if (integer.empty()) integer = "0";
    // Works from the right, so an inserted comma does not move the places still to come: 1234567
    // gets one at 4, then at 1.
    if (grouped)
        for (int at = static_cast<int>(integer.size()) - 3; at > 0; at -= 3)
            integer.insert(at, ",");
    std::string text = d.Negative && !d.IsZero() ? "-" + integer : integer;
    if (decimals > 0) {
        text.push_back('.');
        for (int j = 0; j < decimals; ++j) {
            // Negative while still in the zeros after the point: 0.05 at 2 decimals has scale -1,
            // so j = 0 writes 0 and j = 1 writes the 5.
            int at = d.Scale + j;
            text.push_back(at >= 0 && at < static_cast<int>(d.Digits.size()) ? d.Digits[at] : '0');
        }
    }
    return text;
}

// Plain digits, or d.ddddE+XX once the number is too large or too small.
std::string General(const Decimal& d, int threshold) {
    if (d.IsZero()) return "0";
    std::string sign = d.Negative ? "-" : "";
    // 0.0001 has scale -3 and stays plain, while 0.00001 becomes 1E-05. With a threshold of 7,
    // 1234567 stays plain and 10000000 becomes 1E+07.
    if (d.Scale > threshold || d.Scale < -3) {
        std::string text = sign + d.Digits.substr(0, 1);
        if (d.Digits.size() > 1) text += "." + d.Digits.substr(1);
        int exponent = d.Scale - 1;
        return text + fmt::format("E{}{:02}", exponent < 0 ? '-' : '+', std::abs(exponent));
    }
    int decimals = std::max(0, static_cast<int>(d.Digits.size()) - d.Scale);
    return Fixed(d, decimals, false);
}

std::string DefaultText(const FormatArg& arg);

std::string TimeText(FormatArg::TimePoint time, bool sortable) {
    using namespace std::chrono;
    // Rounding down to the day, not toward zero, keeps the time of day positive for moments before
    // 1970. Fractions of a second are dropped.
    auto days = floor<std::chrono::days>(time);
    year_month_day date(days);
    hh_mm_ss clock(floor<seconds>(time - days));
    if (sortable)
        return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}Z", static_cast<int>(date.year()),
                           static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                           clock.hours().count(), clock.minutes().count(), clock.seconds().count());
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", static_cast<unsigned>(date.month()),
                       static_cast<unsigned>(date.day()), static_cast<int>(date.year()), clock.hours().count(),
                       clock.minutes().count(), clock.seconds().count());
}

std::string DefaultText(const FormatArg& arg) {
    switch (arg.Type()) {
    case FormatArg::Kind::Signed:
        return std::to_string(arg.Signed());
    case FormatArg::Kind::Unsigned:
        return std::to_string(arg.Unsigned());
    case FormatArg::Kind::Bool:
        return arg.Bool() ? "True" : "False";
    case FormatArg::Kind::Text:
        return arg.Text();
    case FormatArg::Kind::Time:
        return TimeText(arg.Time(), false);
    case FormatArg::Kind::Float:
    case FormatArg::Kind::Double: {
        double v = arg.Number();
        if (std::isnan(v)) return "NaN";
        if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
        // Zero is settled here, since General writes it without its sign.
        if (v == 0) return std::signbit(v) ? "-0" : "0";
        return General(ShortestDigits(arg),
                       arg.Type() == FormatArg::Kind::Float ? FloatGeneralDigits : DoubleGeneralDigits);
    }
    }
    return {};
}

// ---- Custom patterns such as "0.##", "#,##0", "+0;-0" ----

std::vector<std::string_view> Sections(std::string_view format) {
    std::vector<std::string_view> sections;
    // A semicolon inside quotes or after a backslash is text, not a divider. There is at least one
    // section, so Custom may index the first. The views point into `format` and must not outlive
    // it.
    size_t start = 0;
    char quote = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\\') {
            ++i;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            sections.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(format.substr(start));
    return sections;
}

struct PatternShape {
    int IntegerPlaces = 0;
    int FirstIntegerZero = -1; // index among the integer places of the first '0'
    int DecimalPlaces = 0;
    int LastDecimalZero = -1; // index among the decimal places of the last '0'
    bool Grouped = false;
    int ThousandsScaling = 0; // commas just before the point divide by 1000 each
    int Percents = 0;
};

// Skips quoted and escaped characters by the same rules as the writing loop in Custom; the two
// must agree on what is a place, or digits would shift. "#,##0.0#" gives 4 integer places with the
// first 0 at index 3, grouping, 2 decimal places and the last 0 at index 0.
PatternShape Shape(std::string_view section) {
    PatternShape shape;
    bool afterPoint = false;
    int pendingCommas = 0;
    char quote = 0;
    for (size_t i = 0; i < section.size(); ++i) {
        char c = section[i];
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        switch (c) {
        case '\\':
            ++i;
            break;
        case '\'':
        case '"':
            quote = c;
            break;
        case '%':
            ++shape.Percents;
            break;
        case '.':
            if (!afterPoint) {
                shape.ThousandsScaling += pendingCommas;
                pendingCommas = 0;
            }
            afterPoint = true;
            break;
        case ',':
            // What a comma means depends on what follows: another integer place makes it grouping,
            // the point or the end makes it a division. "0,," shows 1234567 as 1.
            if (!afterPoint && shape.IntegerPlaces > 0) ++pendingCommas;
            break;
        case '0':
        case '#':
            if (afterPoint) {
                if (c == '0') shape.LastDecimalZero = shape.DecimalPlaces;
                ++shape.DecimalPlaces;
            } else {
                if (pendingCommas > 0) shape.Grouped = true;
                pendingCommas = 0;
                if (c == '0' && shape.FirstIntegerZero < 0) shape.FirstIntegerZero = shape.IntegerPlaces;
                ++shape.IntegerPlaces;
            }
            break;
        default:
            break;
        }
    }
    if (!afterPoint) shape.ThousandsScaling += pendingCommas;
    return shape;
}

std::string Custom(Decimal number, std::string_view format) {
    auto sections = Sections(format);
    bool negative = number.Negative && !number.IsZero();
    // Chosen by the sign before rounding; a missing or empty section falls back to the first.
    size_t chosen = 0;
    if (negative && sections.size() >= 2 && !sections[1].empty())
        chosen = 1;
    else if (number.IsZero() && sections.size() >= 3 && !sections[2].empty())
        chosen = 2;
    std::string_view section = sections[chosen];
    PatternShape shape = Shape(section);

    // A percent sign moves the point by two places and a dividing comma moves it back by three:
    // 0.256 under "0%" goes from scale 0 to 2 and rounds to 26.
    number.Scale += 2 * shape.Percents - 3 * shape.ThousandsScaling;
    // Zero has no digits, so under "0%" a scale of 2 would be filled up to "00".
    if (number.IsZero()) number.Scale = 0;
    number.RoundAt(shape.DecimalPlaces);
    if (chosen == 0 && number.IsZero() && sections.size() >= 3 && !sections[2].empty()) {
        section = sections[2]; // rounded to zero: the zero section speaks
        chosen = 2;
        shape = Shape(section);
    }

    std::string integer;
    for (int i = 0; i < number.Scale; ++i)
        integer.push_back(i < static_cast<int>(number.Digits.size()) ? number.Digits[i] : '0');
    int places = shape.IntegerPlaces;
    // Places from the first 0 on must be filled: "#,##0" needs 4 - 3 = 1 digit, "0##" needs 3.
    // Without a 0, the value 0.5 gets no integer digit at all.
    int needed = shape.FirstIntegerZero < 0 ? 0 : places - shape.FirstIntegerZero;
    int width = std::max(static_cast<int>(integer.size()), needed);
    std::string padded = std::string(width - integer.size(), '0') + integer;
    std::string fraction;
    for (int j = 0; j < shape.DecimalPlaces; ++j) {
        int at = number.Scale + j;
        fraction.push_back(at >= 0 && at < static_cast<int>(number.Digits.size()) ? number.Digits[at] : '0');
    }
    int significant = static_cast<int>(fraction.find_last_not_of('0') + 1);
    if (fraction.find_last_not_of('0') == std::string::npos) significant = 0;
    // A 0 decimal is shown in any case, a # decimal only up to the last digit that is not 0.
    // "0.0#" shows 1 as 1.0 and 1.25 as 1.25; "0.##" shows 3 with neither decimals nor point.
    int shownDecimals = std::max(shape.LastDecimalZero + 1, significant);

    std::string out;
    // Only the first section gets a minus; the second carries its own sign as text. It goes before
    // any literal, so -5 under "$0" gives -$5.
    if (chosen == 0 && negative && !number.IsZero()) out.push_back('-');
    auto emitDigit = [&](int at) {
        out.push_back(padded[at]);
        // Commas go by the digits still to come, not by where the pattern has its comma, so
        // padding zeros are grouped too: 12 under "0,000" gives 0,012.
        int remaining = width - at - 1;
        if (shape.Grouped && remaining > 0 && remaining % 3 == 0) out.push_back(',');
    };
    int integerIndex = 0, decimalIndex = 0;
    bool afterPoint = false;
    auto flushLeadingIntegers = [&]() {
        // With no integer places at all, the whole integer part stands where the point is.
        if (places == 0)
            for (int at = 0; at < width; ++at)
                emitDigit(at);
    };
    char quote = 0;
    for (size_t i = 0; i < section.size(); ++i) {
        char c = section[i];
        if (quote) {
            if (c == quote)
                quote = 0;
            else
                out.push_back(c);
            continue;
        }
        switch (c) {
        case '\\':
            if (i + 1 < section.size()) out.push_back(section[++i]);
            break;
        case '\'':
        case '"':
            quote = c;
            break;
        case ',':
            if (afterPoint) out.push_back(c);
            break;
        case '.':
            if (afterPoint) {
                out.push_back(c);
                break;
            }
            flushLeadingIntegers();
            afterPoint = true;
            if (shownDecimals > 0) out.push_back('.');
            break;
        case '0':
        case '#':
            if (afterPoint) {
                if (decimalIndex < shownDecimals) out.push_back(fraction[decimalIndex]);
                ++decimalIndex;
            } else {
                // Negative when the number has fewer digits than places: 12 under "#,##0" gives
                // -2, so the first two places write nothing. 12345 under "#0" gives 3: the first
                // place writes 123 and then 4, the second writes 5.
                int first = width - places; // padded digits that go before the first place
                if (integerIndex == 0)
                    for (int at = 0; at < first; ++at)
                        emitDigit(at);
                int at = integerIndex + first;
                if (at >= 0) emitDigit(at);
                ++integerIndex;
            }
            break;
        default:
            out.push_back(c);
            break;
        }
    }
    if (!afterPoint) flushLeadingIntegers();
    return out;
}

// Accepts a letter with up to two digits, as F2 or N0, whether or not Standard knows the letter.
// Precision is -1 without digits and at most 99, which the buffer in FixedDigits relies on.
bool IsStandard(std::string_view format, char& letter, int& precision) {
    if (format.empty() || format.size() > 3) return false;
    char c = format[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    precision = -1;
    if (format.size() > 1) {
        precision = 0;
        for (char digit : format.substr(1)) {
            if (digit < '0' || digit > '9') return false;
            precision = precision * 10 + (digit - '0');
        }
    }
    letter = c;
    return true;
}

std::optional<std::string> Standard(const FormatArg& arg, char letter, int precision) {
    char upper = static_cast<char>(letter >= 'a' ? letter - 'a' + 'A' : letter);
    if (arg.Type() == FormatArg::Kind::Time) {
        if (letter == 'u') return TimeText(arg.Time(), true);
        if (letter == 'G') return TimeText(arg.Time(), false);
        return std::nullopt;
    }
    bool integer = IsInteger(arg);
    if (!integer && !IsFloating(arg)) return std::nullopt;
    if (!integer && !std::isfinite(arg.Number())) return DefaultText(arg);
    switch (upper) {
    case 'D': {
        if (!integer) return std::nullopt;
        Decimal d = ExactInteger(arg);
        std::string digits = d.IsZero() ? "0" : Fixed(Decimal{d.Digits, d.Scale, false}, 0, false);
        // The sign is added after the zeros, so -7 under D3 gives -007. The cast keeps a precision
        // of -1 from turning into a huge unsigned number.
        if (static_cast<int>(digits.size()) < precision) digits.insert(0, precision - digits.size(), '0');
        return (d.Negative ? "-" : "") + digits;
    }
    case 'X': {
        if (!integer) return std::nullopt;
        uint64_t bits = arg.Type() == FormatArg::Kind::Unsigned ? arg.Unsigned() : static_cast<uint64_t>(arg.Signed());
        // Cuts the sign extension back to the argument's own width: -1 of 8 bits gives FF, not
        // sixteen F digits. A shift by 64 is undefined, hence the test.
        if (arg.Bits() < 64) bits &= (uint64_t(1) << arg.Bits()) - 1;
        std::string digits = letter == 'X' ? fmt::format("{:X}", bits) : fmt::format("{:x}", bits);
        if (static_cast<int>(digits.size()) < precision) digits.insert(0, precision - digits.size(), '0');
        return digits;
    }
    case 'F':
    case 'N':
    case 'P': {
        int decimals = precision < 0 ? 2 : precision;
        // Percent needs two more decimals, since moving the point uses them up: 0.1234 under P2
        // keeps 4 and becomes 12.34 %.
        Decimal d = integer ? ExactInteger(arg) : FixedDigits(arg.Number(), decimals + (upper == 'P' ? 2 : 0));
        if (upper == 'P' && !d.IsZero()) d.Scale += 2;
        d.RoundAt(decimals);
        std::string text = Fixed(d, decimals, upper == 'N');
        return upper == 'P' ? text + " %" : text;
    }
    case 'G':
    case 'R': {
        if (integer && precision <= 0) return DefaultText(arg);
        if (precision <= 0 || upper == 'R') return DefaultText(arg);
        Decimal d = integer ? ExactInteger(arg) : SignificantDigits(arg.Number(), precision);
        // Leaves `precision` digits counted from the first: 12345 under G3 has scale 5, so
        // rounding at -2 keeps 123, written as 1.23E+04.
        if (integer) d.RoundAt(precision - d.Scale);
        return General(d, precision);
    }
    default:
        return std::nullopt;
    }
}

std::optional<std::string> Apply(const FormatArg& arg, std::string_view format) {
    if (format.empty()) return DefaultText(arg);
    if (arg.Type() == FormatArg::Kind::Text) return arg.Text();
    if (arg.Type() == FormatArg::Kind::Bool) return DefaultText(arg);
    char letter = 0;
    int precision = -1;
    if (IsStandard(format, letter, precision)) return Standard(arg, letter, precision);
    if (arg.Type() == FormatArg::Kind::Time) return std::nullopt;
    if (IsFloating(arg) && !std::isfinite(arg.Number())) return DefaultText(arg);
    // Integers stay exact, while a float is rounded to 7 digits, which hides its binary noise;
    // 16777216 as a float under "0" is thus written 16777220.
    Decimal d = IsInteger(arg)
                    ? ExactInteger(arg)
                    : SignificantDigits(arg.Number(),
                                        arg.Type() == FormatArg::Kind::Float ? FloatCustomDigits : DoubleCustomDigits);
    if (IsFloating(arg) && arg.Number() == 0) d = Decimal{};
    return Custom(d, format);
}

// Counts the bytes that do not continue a UTF-8 sequence, so a two-byte letter counts as one when
// padding. A combining mark counts on its own.
size_t CodePoints(std::string_view text) {
    size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

} // namespace

std::string FormatValue(const FormatArg& value, std::string_view format) {
    if (auto text = Apply(value, format)) return *text;
    Log::Warning("[Format] the format '{}' does not apply to {}; written plainly", format, DefaultText(value));
    return DefaultText(value);
}

std::string FormatList(std::string_view pattern, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(pattern.size() + 16 * args.size());
    size_t i = 0;
    auto warn = [&](std::string_view what) { Log::Warning("[Format] {} in \"{}\"", what, pattern); };
    while (i < pattern.size()) {
        char c = pattern[i];
        if (c == '}') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '}') {
                out.push_back('}');
                i += 2;
            } else {
                warn("a lone '}'");
                out.push_back('}');
                ++i;
            }
            continue;
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        // A placeholder: {index[,width][:format]}
        size_t start = i;
        size_t close = pattern.find('}', i);
        if (close == std::string_view::npos) {
            warn("an unclosed '{'");
            out.append(pattern.substr(start));
            break;
        }
        std::string_view item = pattern.substr(i + 1, close - i - 1);
        i = close + 1;
        std::string_view format;
        // The colon is sought before the comma, because a format may have commas of its own: in
        // "{0:#,##0}" the comma does not start a width.
        if (auto colon = item.find(':'); colon != std::string_view::npos) {
            format = item.substr(colon + 1);
            item = item.substr(0, colon);
        }
        std::string_view indexText = item, widthText;
        if (auto comma = item.find(','); comma != std::string_view::npos) {
            indexText = item.substr(0, comma);
            widthText = item.substr(comma + 1);
        }
        auto trim = [](std::string_view s) {
            while (!s.empty() && s.front() == ' ')
                s.remove_prefix(1);
            while (!s.empty() && s.back() == ' ')
                s.remove_suffix(1);
            return s;
        };
        indexText = trim(indexText);
        widthText = trim(widthText);
        size_t index = 0;
        int width = 0;
        auto [indexEnd, indexError] = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
        bool badWidth = false;
        if (!widthText.empty()) {
            auto [widthEnd, widthError] = std::from_chars(widthText.data(), widthText.data() + widthText.size(), width);
            badWidth = widthError != std::errc{} || widthEnd != widthText.data() + widthText.size();
        }
        // A number must use up its whole text, so "1x" is refused. An opening brace in the format
        // means the placeholder has run into the next one, as in "{0:F1 {1}". The piece is then
        // copied as written, so it shows in the text.
        if (indexText.empty() || indexError != std::errc{} || indexEnd != indexText.data() + indexText.size() ||
            badWidth || format.find('{') != std::string_view::npos) {
            warn(fmt::format("a malformed placeholder '{}'", pattern.substr(start, close + 1 - start)));
            out.append(pattern.substr(start, close + 1 - start));
            continue;
        }
        if (index >= args.size()) {
            warn(fmt::format("no argument {} (of {})", index, args.size()));
            out.append(pattern.substr(start, close + 1 - start));
            continue;
        }
        std::string text = FormatValue(args[index], format);
        size_t length = CodePoints(text);
        // Text longer than the width is written whole. "{0,5}" puts 3 spaces before 12, and
        // "{0,-5}" puts them after it.
        size_t pad = static_cast<size_t>(std::abs(width)) > length ? static_cast<size_t>(std::abs(width)) - length : 0;
        if (width > 0) out.append(pad, ' ');
        out += text;
        if (width < 0) out.append(pad, ' ');
    }
    return out;
}

// Checks that braces are paired and indices lie below the count, without formatting. Only the
// leading digits of a placeholder are read, so its width and format go unchecked. A space before
// the index is refused here, though FormatList trims it. Arguments that no placeholder uses are
// accepted.
bool FitsArguments(std::string_view pattern, size_t argumentCount) {
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            ++i;
            continue;
        }
        if (c == '}') return false;
        if (c != '{') continue;
        const size_t close = pattern.find('}', i);
        if (close == std::string_view::npos) return false;
        size_t index = 0;
        size_t digits = 0;
        for (size_t j = i + 1; j < close && std::isdigit(static_cast<unsigned char>(pattern[j])); ++j, ++digits)
            index = index * 10 + size_t(pattern[j] - '0');
        if (digits == 0 || index >= argumentCount) return false;
        i = close;
    }
    return true;
}

} // namespace engine
