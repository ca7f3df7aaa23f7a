// Exact whole numbers of any size and exact decimal numbers, for amounts that must not drift through floating point.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marlow {

class BigInteger {
public:
    BigInteger() = default;
    BigInteger(int64_t value);
    static BigInteger FromInt128(__int128 value);
    // Decimal digits with an optional sign; nothing when the text is not such a number.
    static std::optional<BigInteger> Parse(std::string_view text);

    bool IsZero() const { return limbs_.empty(); }
    bool IsNegative() const { return negative_; }
    std::string ToString() const;

    friend BigInteger operator*(const BigInteger& a, const BigInteger& b);
    // Truncates towards zero, dropping the remainder; std::domain_error for a zero divisor.
    friend BigInteger operator/(const BigInteger& a, const BigInteger& b);
    friend BigInteger operator-(const BigInteger& a);
    friend bool operator==(const BigInteger& a, const BigInteger& b) = default;

private:
    bool negative_ = false;       // never set for zero
    std::vector<uint32_t> limbs_; // magnitude, least significant first, no leading zero limbs
    void Trim();
};

// An exact decimal: a significand below 2^96 in magnitude and a scale of 0 to 28 decimal places. The scale is kept as
// written: 2.50 is 250 with scale 2.
class Decimal {
public:
    Decimal() = default;
    Decimal(int64_t value) : significand_(value) {}
    // "2.50", "-7", "0.125"; nothing when the text is not such a number or does not fit.
    static std::optional<Decimal> Parse(std::string_view text);
    // The float's value to seven significant digits (as floats convert to decimals), trailing zeros dropped;
    // std::overflow_error past the decimal range.
    static Decimal FromFloat(float value);

    __int128 Significand() const { return significand_; }
    int Scale() const { return scale_; }
    std::string ToString() const;

private:
    __int128 significand_ = 0;
    int scale_ = 0;
};

} // namespace marlow
