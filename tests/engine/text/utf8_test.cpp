/*
 * Checks UTF-8 decoding and encoding against tables of byte strings and code points: well-formed
 * text must survive both directions, and malformed bytes must not stop the decoder.
 */
#include <gtest/gtest.h>

#include "engine/text/utf8.h"

using engine::text::DecodeUtf8;
using engine::text::EncodeUtf8;
using engine::text::ReplacementCharacter;

TEST(Utf8, DecodesPortugueseRussianAndSymbols) {
    struct Case {
        std::string Text;
        std::u32string Expected;
    };
    const Case cases[] = {
        {"Ação", U"Ação"}, {"Привет", U"Привет"}, {"→ ∞", U"→ ∞"}, {"\xF0\x9F\x98\x80", U"\U0001F600"}, {"", U""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeUtf8(c.Text), c.Expected) << c.Text;
        EXPECT_EQ(EncodeUtf8(c.Expected), c.Text);
    }
}

TEST(Utf8, MalformedBytesBecomeReplacementCharactersAndDecodingGoesOn) {
    // After a bad sequence decoding resumes at the very next byte, so each rejected byte gives its
    // own replacement: the three-byte surrogate gives three, and the bracket after a lone lead
    // byte is kept.
    const std::pair<std::string, std::u32string> cases[] = {
        {"a\x80z", {U'a', ReplacementCharacter, U'z'}},             // stray continuation byte
        {"a\xC3", {U'a', ReplacementCharacter}},                    // cut short at the end
        {"\xC3(", {ReplacementCharacter, U'('}},                    // lead without continuation
        {"\xC0\xAF", {ReplacementCharacter, ReplacementCharacter}}, // overlong '/'
        {"\xED\xA0\x80", {ReplacementCharacter, ReplacementCharacter, ReplacementCharacter}}, // surrogate
        {"\xF8\x88\x80\x80\x80", std::u32string(5, ReplacementCharacter)},                    // five-byte form
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(DecodeUtf8(text), expected);
}
