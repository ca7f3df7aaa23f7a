// UTF-8 decoding for text: every byte sequence decodes, broken ones to the replacement character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine::text {

inline constexpr char32_t ReplacementCharacter = U'\uFFFD';

// Decodes the code point that starts at `offset` and moves `offset` past it. A malformed, overlong or surrogate
// sequence yields the replacement character and consumes one byte, so decoding always makes progress.
char32_t DecodeUtf8(std::string_view text, std::size_t& offset);

std::u32string DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t code);
std::string EncodeUtf8(std::u32string_view text);

// The capital of a letter of the Latin, Greek and Cyrillic alphabets the game's languages write in; any other
// character as it is (a letter without a single capital, such as the German sharp s, stays small).
char32_t ToUpper(char32_t code);

} // namespace engine::text
