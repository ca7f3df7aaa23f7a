/*
 * Does sign-and-magnitude arithmetic on whole numbers held as 32-bit limbs, least significant
 * first, and reads and writes decimals with a 128-bit significand. Parsing multiplies by ten and
 * adds a digit at a time; printing divides by a billion at a time. Results must end without
 * leading zero limbs and without a sign on zero, because comparison, the zero test and equality
 * rely on that form. Decimal printing takes its digits from BigInteger.
 */
#include "foundation/core/big_integer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace marlow {

namespace {

using Limbs = std::vector<uint32_t>;

int CompareMagnitude(const Limbs& a, const Limbs& b) {
    // Size alone can decide because neither number carries leading zero limbs; otherwise {5, 0}
    // would count as larger than {7}.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return 0;
}

void SubtractInPlace(Limbs& a, const Limbs& b) { // a >= b
    int64_t borrow = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        // A negative difference borrows 2^32 from the next limb. For {0, 1} minus {1}, limb 0
        // gives -1 and stores 0xFFFFFFFF, then limb 1 gives 1 - 1 = 0 and is trimmed.
        int64_t d = static_cast<int64_t>(a[i]) - borrow - (i < b.size() ? b[i] : 0);
        borrow = d < 0;
        a[i] = static_cast<uint32_t>(d + (borrow << 32));
    }
    while (!a.empty() && a.back() == 0)
        a.pop_back();
}

// Doubles the number and puts lowBit in the freed place. An empty list with lowBit 0 stays empty,
// so zero keeps its form during long division.
void ShiftLeftOneBit(Limbs& a, uint32_t lowBit) {
    uint32_t carry = lowBit;
    for (auto& limb : a) {
        uint32_t next = limb >> 31;
        limb = (limb << 1) | carry;
        carry = next;
    }
    if (carry) a.push_back(carry);
}

uint32_t DivideSmall(Limbs& a, uint32_t divisor) {
    uint64_t remainder = 0;
    for (size_t i = a.size(); i-- > 0;) {
        uint64_t current = (remainder << 32) | a[i];
        a[i] = static_cast<uint32_t>(current / divisor);
        remainder = current % divisor;
    }
    while (!a.empty() && a.back() == 0)
        a.pop_back();
    return static_cast<uint32_t>(remainder);
}

void MultiplyAddSmall(Limbs& a, uint32_t factor, uint32_t add) {
    uint64_t carry = add;
    for (auto& limb : a) {
        uint64_t current = static_cast<uint64_t>(limb) * factor + carry;
        limb = static_cast<uint32_t>(current);
        carry = current >> 32;
    }
    if (carry) a.push_back(static_cast<uint32_t>(carry));
}

} // namespace

BigInteger::BigInteger(int64_t value) {
    negative_ = value < 0;
    // Negating in unsigned arithmetic also covers the smallest int64_t, whose magnitude of 2^63
    // has no positive signed counterpart.
    uint64_t magnitude = negative_ ? uint64_t(0) - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    while (magnitude) {
        limbs_.push_back(static_cast<uint32_t>(magnitude));
        magnitude >>= 32;
    }
}

BigInteger BigInteger::FromInt128(__int128 value) {
    BigInteger result;
    result.negative_ = value < 0;
    unsigned __int128 magnitude = result.negative_
                                      ? static_cast<unsigned __int128>(0) - static_cast<unsigned __int128>(value)
                                      : static_cast<unsigned __int128>(value);
    while (magnitude) {
        result.limbs_.push_back(static_cast<uint32_t>(magnitude));
        magnitude >>= 32;
    }
    return result;
}

std::optional<BigInteger> BigInteger::Parse(std::string_view text) {
    BigInteger result;
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        MultiplyAddSmall(result.limbs_, 10, static_cast<uint32_t>(c - '0'));
    }
    result.negative_ = negative;
    // Text such as "-0" leaves no limbs, so the sign just set has to be cleared again.
    result.Trim();
    return result;
}

void BigInteger::Trim() {
    while (!limbs_.empty() && limbs_.back() == 0)
        limbs_.pop_back();
    if (limbs_.empty()) negative_ = false;
}

std::string BigInteger::ToString() const {
    if (IsZero()) return "0";
    Limbs magnitude = limbs_;
    std::string digits;
    while (!magnitude.empty()) {
        uint32_t chunk = DivideSmall(magnitude, 1'000'000'000);
        // Each chunk must give exactly nine digits, inner zeros included: 1000000005 splits into 5
        // and 1, and without padding would print as 15. The surplus zeros of the top chunk are
        // stripped below.
        for (int i = 0; i < 9; ++i) {
            digits.push_back(static_cast<char>('0' + chunk % 10));
            chunk /= 10;
        }
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    if (negative_) digits.push_back('-');
    std::reverse(digits.begin(), digits.end());
    return digits;
}

BigInteger operator-(const BigInteger& a) {
    BigInteger result = a;
    result.negative_ = !a.negative_;
    result.Trim();
    return result;
}

BigInteger operator*(const BigInteger& a, const BigInteger& b) {
    BigInteger result;
    if (a.IsZero() || b.IsZero()) return result;
    result.limbs_.assign(a.limbs_.size() + b.limbs_.size(), 0);
    for (size_t i = 0; i < a.limbs_.size(); ++i) {
        uint64_t carry = 0;
        for (size_t j = 0; j < b.limbs_.size(); ++j) {
            // Cannot overflow: (2^32 - 1)^2 + 2 * (2^32 - 1) is exactly 2^64 - 1.
            uint64_t current = static_cast<uint64_t>(a.limbs_[i]) * b.limbs_[j] + result.limbs_[i + j] + carry;
            result.limbs_[i + j] = static_cast<uint32_t>(current);
            carry = current >> 32;
        }
        // Earlier rows end one limb lower, so this place is still zero and can be assigned rather
        // than added to.
        result.limbs_[i + b.limbs_.size()] = static_cast<uint32_t>(carry);
    }
    result.negative_ = a.negative_ != b.negative_;
    result.Trim();
    return result;
}

BigInteger operator/(const BigInteger& a, const BigInteger& b) {
    if (b.IsZero()) throw std::domain_error("BigInteger: division by zero");
    BigInteger quotient;
    if (CompareMagnitude(a.limbs_, b.limbs_) < 0) return quotient;
    // Long division one bit at a time: slow for huge numbers, plenty for game amounts.
    Limbs remainder;
    quotient.limbs_.assign(a.limbs_.size(), 0);
    for (size_t bit = a.limbs_.size() * 32; bit-- > 0;) {
        ShiftLeftOneBit(remainder, (a.limbs_[bit / 32] >> (bit % 32)) & 1);
        // The remainder was below the divisor before the shift, so it is now below twice the
        // divisor and one subtraction is enough. 7 / 2 brings down bits 1, 1, 1 and yields 0, 1,
        // 1, which is 3.
        if (CompareMagnitude(remainder, b.limbs_) >= 0) {
            SubtractInPlace(remainder, b.limbs_);
            quotient.limbs_[bit / 32] |= 1u << (bit % 32);
        }
    }
    quotient.negative_ = a.negative_ != b.negative_;
    quotient.Trim();
    return quotient;
}

namespace {
constexpr int MaxScale = 28;
const unsigned __int128 MaxSignificand = (static_cast<unsigned __int128>(1) << 96) - 1;
} // namespace

std::optional<Decimal> Decimal::Parse(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    unsigned __int128 significand = 0;
    int scale = 0, digits = 0;
    bool point = false;
    for (char c : text) {
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        significand = significand * 10 + static_cast<unsigned>(c - '0');
        // Checking after each digit keeps the significand below 2^96, so the next multiplication
        // by ten cannot overflow 128 bits.
        if (significand > MaxSignificand) return std::nullopt;
        ++digits;
        if (point) ++scale;
    }
    // Counting digits refuses "", "-" and ".", while "5." and ".5" pass.
    if (digits == 0 || scale > MaxScale) return std::nullopt;
    Decimal result;
    result.significand_ = negative ? -static_cast<__int128>(significand) : static_cast<__int128>(significand);
    result.scale_ = scale;
    return result;
}

Decimal Decimal::FromFloat(float value) {
    // As a float the limit rounds to 2^96, so 2^96 itself is refused; the next float down becomes
    // 7.922816e28, which still fits.
    if (!std::isfinite(value) || std::fabs(value) >= 7.9228162514264337593543950335e28f)
        throw std::overflow_error("Decimal: the float does not fit a decimal");
    Decimal result;
    if (value == 0) return result;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6e", static_cast<double>(std::fabs(value)));
    // "d.dddddde±XX": seven digits and a power of ten.
    __int128 significand = buffer[0] - '0';
    for (int i = 2; i < 8; ++i)
        significand = significand * 10 + (buffer[i] - '0');
    int exponent = std::atoi(buffer + 9);
    // The seven digits are read as a whole number, so six places move into the scale. 0.1f prints
    // as 1.000000e-01, giving 1000000 with scale 7, and dropping zeros leaves 1 with scale 1.
    int scale = 6 - exponent;
    for (; scale < 0; ++scale)
        significand *= 10;
    while (scale > MaxScale) { // tinier than the last decimal place: round it away digit by digit
        significand = (significand + 5) / 10;
        --scale;
    }
    while (scale > 0 && significand % 10 == 0) {
        significand /= 10;
        --scale;
    }
    result.significand_ = value < 0 ? -significand : significand;
    result.scale_ = significand == 0 ? 0 : scale;
    return result;
}

std::string Decimal::ToString() const {
    std::string digits = BigInteger::FromInt128(significand_ < 0 ? -significand_ : significand_).ToString();
    if (scale_ > 0) {
        // Pads so that one digit stands before the point: 5 with scale 3 becomes 0005, then 0.005.
        if (static_cast<int>(digits.size()) <= scale_) digits.insert(0, scale_ - digits.size() + 1, '0');
        digits.insert(digits.size() - scale_, ".");
    }
    return (significand_ < 0 ? "-" : "") + digits;
}

} // namespace marlow
