#include <gtest/gtest.h>

#include "engine/text/rich_text.h"
#include "engine/text/utf8.h"

#include <fmt/format.h>

using namespace engine::text;

namespace {

std::string StyleOf(const RichElement& e) {
    std::vector<std::string> parts;
    if (e.IsSprite()) parts.push_back("sprite=" + e.Sprite);
    if (e.Color) {
        const auto c = *e.Color * 255.0f + 0.5f;
        parts.push_back(fmt::format("c={:02X}{:02X}{:02X}{:02X}", int(c.r), int(c.g), int(c.b), int(c.a)));
    }
    if (e.SizeUnits > 0) parts.push_back(fmt::format("s={}", e.SizeUnits));
    if (e.SizeFactor != 1) parts.push_back(fmt::format("f={}", e.SizeFactor));
    if (e.Bold) parts.push_back("b");
    return fmt::format("{}", fmt::join(parts, " "));
}

// The elements as runs of one style, "|" between runs, the style in braces: "{c=FF0000FF}red| plain".
std::string Describe(const std::vector<RichElement>& elements) {
    std::string out;
    std::string current = "\x01";
    for (const auto& element : elements) {
        const auto style = StyleOf(element);
        if (style != current || element.IsSprite()) {
            if (!out.empty()) out += "|";
            if (!style.empty()) out += "{" + style + "}";
            current = element.IsSprite() ? "\x01" : style;
        }
        if (!element.IsSprite()) AppendUtf8(out, element.Code);
    }
    return out;
}

} // namespace

TEST(RichText, ParsesEveryTagFormNestedUnknownAndBroken) {
    const std::pair<const char*, const char*> cases[] = {
        {"Hello", "Hello"},
        // colours: six or eight digits, names, quoted, any case
        {"<color=#FF8800>Hi</color>!", "{c=FF8800FF}Hi|!"},
        {"<color=#11223344>x", "{c=11223344}x"},
        {"<color=red>x</color>", "{c=FF0000FF}x"},
        {"<COLOR=Yellow>x</Color>", "{c=FFFF00FF}x"},
        {"<color=\"#00ff00\">x", "{c=00FF00FF}x"},
        // sizes in units and percent; percent of the surrounding size
        {"<size=40>a</size>b", "{s=40}a|b"},
        {"<size=80%>a", "{f=0.8}a"},
        {"<size=60><size=50%>a</size>b</size>c", "{s=60 f=0.5}a|{s=60}b|c"},
        {"<size=50%><size=30>a", "{s=30}a"},
        {"<b>a</b>b", "{b}a|b"},
        // sprites, quoted or not, with a colour; colour tags around them do not tint them, sizes do size them
        {"<sprite name=Coin>", "{sprite=Coin}"},
        {"<sprite name=\"Coin\"> 5", "{sprite=Coin}| 5"},
        {"<sprite name='Coin'>", "{sprite=Coin}"},
        {"<sprite name=\"lock\" color=#FF0000>", "{sprite=lock c=FF0000FF}"},
        {"<sprite name=lock color=#FFFFFF80>", "{sprite=lock c=FFFFFF80}"},
        {"<color=red><sprite name=A></color>", "{sprite=A}"},
        {"<size=50%><sprite name=A>", "{sprite=A f=0.5}"},
        // nesting: each kind has its own stack
        {"<b><color=red>a<size=50%>b</size></color>c</b>", "{c=FF0000FF b}a|{c=FF0000FF f=0.5 b}b|{b}c"},
        {"<b><color=red>a</b>b</color>c", "{c=FF0000FF b}a|{c=FF0000FF}b|c"},
        {"<color=red>a<color=blue>b</color>c</color>", "{c=FF0000FF}a|{c=0000FFFF}b|{c=FF0000FF}c"},
        // unknown tags are text as written
        {"<i>a</i>", "<i>a</i>"},
        {"<link=x>a", "<link=x>a"},
        {"</i>", "</i>"},
        // broken or malformed tags are text as written
        {"a < b", "a < b"},
        {"a <color=red", "a <color=red"},
        {"<<b>x", "<|{b}x"},
        {"<color=#GG0000>x", "<color=#GG0000>x"},
        {"<color=#FFF>x", "<color=#FFF>x"},
        {"<color>x", "<color>x"},
        {"<size=abc>x", "<size=abc>x"},
        {"<size=-4>x", "<size=-4>x"},
        {"<size=0>x", "<size=0>x"},
        {"<size=40%%>x", "<size=40%%>x"},
        {"<sprite>", "<sprite>"},
        {"<sprite name=>", "<sprite name=>"},
        {"<sprite name=\"open>", "<sprite name=\"open>"},
        {"<sprite name=a tint=1>", "<sprite name=a tint=1>"},
        {"<sprite name=a color=#12>", "<sprite name=a color=#12>"},
        {"<b=1>x", "<b=1>x"},
        {"</color=red>x", "</color=red>x"},
        {"<>x", "<>x"},
        // a closing tag with nothing open is dropped
        {"</b>x</color>", "x"},
        // UTF-8 beside tags
        {"<color=red>ação</color> Привет →∞", "{c=FF0000FF}ação| Привет →∞"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Describe(ParseRichText(text)), expected) << text;
}

TEST(RichText, PlainTextKeepsTagsAsCharacters) { EXPECT_EQ(Describe(ParsePlainText("<b>é</b>")), "<b>é</b>"); }

TEST(RichText, StripsTagsToTheReadableText) {
    EXPECT_EQ(StripRichText("<color=red>Olá</color> <sprite name=x>mundo <i>!"), "Olá mundo <i>!");
}

TEST(RichText, ResolvesSizesAgainstTheLabel) {
    const auto elements = ParseRichText("a<size=80%>b<size=30>c<size=50%>d");
    ASSERT_EQ(elements.size(), 4u);
    EXPECT_FLOAT_EQ(elements[0].ResolveSize(50), 50);
    EXPECT_FLOAT_EQ(elements[1].ResolveSize(50), 40);
    EXPECT_FLOAT_EQ(elements[2].ResolveSize(50), 30);
    EXPECT_FLOAT_EQ(elements[2].ResolveSize(50, 0.5f), 15); // auto-size shrinks sizes in units with the label
    EXPECT_FLOAT_EQ(elements[3].ResolveSize(50), 15);
}
