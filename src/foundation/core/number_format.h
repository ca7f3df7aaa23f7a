// How every amount the player sees becomes text, the same way on every screen: gold with K, M and B, stat values with
// a lower-case k, two-decimal numbers, percentages, clock durations, and exact big-integer arithmetic with decimals.
// All use the invariant culture: a point as decimal separator and no grouping.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/core/big_integer.h"

namespace marlow {

namespace Extensions_Number {

inline constexpr float threshold = 0.01f;

// True strictly inside (-0.01, 0.01).
bool IsAlmostZero(float value);
// Rounded to hundredths (ties to even), at most two decimals: 1.234 gives "1.23", 3 gives "3".
std::string FormatNumber(float value);
// Stat values: plain up to 5000, then thousands with "k" and fewer decimals the larger the value ("7.25k", "12.3k",
// "65k").
std::string FormatShortNumber(float value);
// Amounts, costs and prices: plain up to 9999, then two decimals at most with K, M or B, cut rather than rounded
// ("12.34K", "1.99B").
std::string FormatGold(int64_t value);
std::string FormatGold(int32_t value);
// Rounded to a whole number first, ties to the even one.
std::string FormatGold(float value);
std::string FormatGold(double value);

} // namespace Extensions_Number

namespace NumericExtensions {

float ToPercentage(float value);
// value × 100 with at most two decimals and no percent sign: 0.125 gives "12.5".
std::string ToPercentageString(float value);
// Whole seconds (negative counts as 0) as hours, minutes and seconds of at least two digits, each followed by its
// separator: 3725 with "h", "m", "s" gives "01h02m05s". Hours do not wrap at 24.
std::string FormatSecondsToHHMMSS(float totalSeconds, std::string_view h, std::string_view m, std::string_view s);
// a × b, the remainder of the division by b's power of ten dropped towards zero: 7 × 2.5 gives 17.
BigInteger DecimalMultiply(const BigInteger& a, const Decimal& b);
BigInteger DecimalMultiply(const BigInteger& a, float b);
// a ÷ b, truncated towards zero; std::domain_error when b is zero.
BigInteger DecimalDivide(const BigInteger& a, const Decimal& b);

struct Fraction {
    BigInteger Numerator;
    BigInteger Denominator;
};
// The decimal as an exact fraction: its signed significand over ten to the power of its scale (2.50 is 250 / 100).
Fraction GetFraction(const Decimal& d);

} // namespace NumericExtensions

} // namespace marlow
