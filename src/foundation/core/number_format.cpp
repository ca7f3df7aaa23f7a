/*
 * Turns numbers into display text and multiplies or divides big integers by decimals. The other
 * FormatGold overloads first widen or round to 64 bits and end in the int64_t one, which works in
 * integers alone. Both decimal operations go through GetFraction and stay exact until their single
 * closing division. No state is kept between calls.
 */
#include "foundation/core/number_format.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/format.h"
#include "platform/device.h"

namespace marlow {

namespace {

// A float or double rounded to the nearest whole number, ties to even, kept inside the 64-bit range.
int64_t RoundToInt64(double value) {
    // Ties go to even only under the default rounding mode, which nearbyint follows.
    double rounded = std::nearbyint(value);
    // NaN would fail both range tests below, and casting it is undefined.
    if (std::isnan(rounded)) return 0;
    // As a double this literal is 2^63, one past the largest int64_t, so equality must be caught
    // too.
    if (rounded >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (rounded <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(rounded);
}

} // namespace

bool Extensions_Number::IsAlmostZero(float value) { return value > -threshold && value < threshold; }

std::string Extensions_Number::FormatNumber(float value) {
    // Rounded here so that the pattern has no tie left to decide: 0.125 becomes 12.5, then 12, and
    // shows as "0.12".
    float hundredths = std::nearbyint(value * 100.0f);
    return engine::FormatValue(hundredths / 100.0f, "0.##");
}

std::string Extensions_Number::FormatShortNumber(float value) {
    const float magnitude = std::fabs(value);
    const float thousands = value / 1000.0f;
    // The tests are strict, so a value on a limit takes the finer form: 50000 gives "50k" through
    // the one-decimal pattern, and 5000 stays plain.
    if (magnitude > 50000) return engine::FormatValue(thousands, "0") + "k";
    if (magnitude > 10000) return engine::FormatValue(thousands, "0.#") + "k";
    if (magnitude > 5000) return engine::FormatValue(thousands, "0.##") + "k";
    return std::to_string(RoundToInt64(value));
}

std::string Extensions_Number::FormatGold(int64_t value) {
    // Computed in 128 bits, so that even the largest amounts cannot overflow.
    const unsigned __int128 magnitude = value < 0 ? static_cast<unsigned __int128>(-static_cast<__int128>(value))
                                                  : static_cast<unsigned __int128>(value);
    if (magnitude <= 9999) return std::to_string(value);
    uint64_t divisor = 1'000'000'000;
    const char* suffix = "B";
    if (magnitude < 1'000'000) {
        divisor = 1000;
        suffix = "K";
    } else if (magnitude < 1'000'000'000) {
        divisor = 1'000'000;
        suffix = "M";
    }
    // 12345 gives 1234 hundredths, so 12 whole and 34 cents. Cutting also keeps 999999 at
    // "999.99K" instead of reaching "1000K".
    const unsigned __int128 hundredths = magnitude * 100 / divisor; // cut, never rounded
    const uint64_t whole = static_cast<uint64_t>(hundredths / 100);
    const unsigned cents = static_cast<unsigned>(hundredths % 100);
    std::string text = std::to_string(whole);
    // A trailing zero is left off: 5 cents add ".05", 50 add ".5" and 0 add nothing.
    if (cents % 10 != 0)
        text += fmt::format(".{:02}", cents);
    else if (cents != 0)
        text += fmt::format(".{}", cents / 10);
    return (value < 0 ? "-" : "") + text + suffix;
}

std::string Extensions_Number::FormatGold(int32_t value) { return FormatGold(static_cast<int64_t>(value)); }
std::string Extensions_Number::FormatGold(float value) { return FormatGold(RoundToInt64(value)); }
std::string Extensions_Number::FormatGold(double value) { return FormatGold(RoundToInt64(value)); }

float NumericExtensions::ToPercentage(float value) { return value * 100; }

// The one number text in the user's own format: the pattern has no group separators, so only the point changes.
std::string NumericExtensions::ToPercentageString(float value) {
    std::string text = engine::Format("{0:0.##}", value * 100);
    std::replace(text.begin(), text.end(), '.', platform::Device::DecimalSeparator());
    return text;
}

std::string NumericExtensions::FormatSecondsToHHMMSS(float totalSeconds, std::string_view h, std::string_view m,
                                                     std::string_view s) {
    // Clamped into the 32-bit range the count is kept in.
    const double whole = std::floor(std::clamp(static_cast<double>(totalSeconds), 0.0, 2147483647.0));
    // The clamp works in double because a float would round its upper limit up to 2147483648,
    // which does not fit an int.
    const int t = static_cast<int>(whole);
    return engine::Format("{0:D2}{3}{1:D2}{4}{2:D2}{5}", t / 3600, t % 3600 / 60, t % 60, h, m, s);
}

NumericExtensions::Fraction NumericExtensions::GetFraction(const Decimal& d) {
    BigInteger denominator(1);
    for (int i = 0; i < d.Scale(); ++i)
        denominator = denominator * BigInteger(10);
    return {BigInteger::FromInt128(d.Significand()), denominator};
}

BigInteger NumericExtensions::DecimalMultiply(const BigInteger& a, const Decimal& b) {
    Fraction fraction = GetFraction(b);
    // Multiplying first keeps the fraction: 7 × 25 / 10 is 17, whereas 7 × (25 / 10) would be 14.
    return a * fraction.Numerator / fraction.Denominator;
}

BigInteger NumericExtensions::DecimalMultiply(const BigInteger& a, float b) {
    return DecimalMultiply(a, Decimal::FromFloat(b));
}

BigInteger NumericExtensions::DecimalDivide(const BigInteger& a, const Decimal& b) {
    Fraction fraction = GetFraction(b);
    // Multiplies by the inverted fraction: 7 ÷ 2.5 is 7 × 10 / 25, which gives 2. A zero b has a
    // zero numerator, so it fails here.
    return a * fraction.Denominator / fraction.Numerator;
}

} // namespace marlow
