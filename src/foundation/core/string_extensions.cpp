/*
 * Decides whether a text is blank by decoding its UTF-8 by hand and testing each code point, and
 * turns blank texts into an empty optional.
 */
#include "foundation/core/string_extensions.h"

namespace marlow {

namespace {

bool IsWhiteSpace(char32_t c) {
    return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

} // namespace

bool StringExtensions::IsNullOrWhiteSpace(MaybeText maybe) {
    std::string_view val = maybe.Text();
    for (size_t i = 0; i < val.size();) {
        const auto lead = static_cast<unsigned char>(val[i]);
        size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // A sequence cut off by the end of the text counts as content, which also keeps the loop
        // below from reading past the end.
        if (i + length > val.size()) return false;
        // The mask strips the length bits from the lead byte. For E3 80 80 it leaves 3, and the
        // two following bytes make 0x3000, a white space.
        char32_t c = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (size_t k = 1; k < length; ++k)
            c = (c << 6) | (static_cast<unsigned char>(val[i + k]) & 0x3F);
        if (!IsWhiteSpace(c)) return false;
        i += length;
    }
    return true;
}

std::optional<std::string> StringExtensions::OrNull(MaybeText val) {
    if (IsBlank(val)) return std::nullopt;
    // The text is copied untrimmed: " a " keeps both spaces.
    return std::string(val.Text());
}

} // namespace marlow
