/*
 * Turns tagged text into a flat list of elements, each holding its finished style, so that later
 * stages need not know about tags. Parser::Run scans for '<', FindTagEnd and ParseTag take the tag
 * apart, and Apply either changes the stack for that kind of tag or adds a sprite. Each new
 * element copies its style from the tops of the stacks. Whenever a step refuses a tag, Run emits
 * its '<' as an ordinary character and reads on from the next one.
 */
#include "engine/text/rich_text.h"

#include "engine/text/utf8.h"

#include <cctype>
#include <charconv>

namespace engine::text {
namespace {

// Works byte by byte. The cast matters: std::tolower is undefined for the negative values that a
// signed char gives to UTF-8 bytes above 0x7F.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A line break is not a blank here, so one inside a tag becomes part of a name or value, and the
// tag is usually unknown for it.
bool IsSpace(char c) { return c == ' ' || c == '\t'; }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One tag between its angle brackets: a name, an optional value after '=', and further name=value attributes.
struct Tag {
    bool Closing = false;
    std::string Name; // lower case
    // None when there was no '='; an empty string when '=' was there with nothing after it.
    std::optional<std::string> Value;
    std::vector<std::pair<std::string, std::string>> Attributes; // names lower case
};

// Reads a value that may be quoted with " or '. Returns false when a quote is left open.
bool ReadValue(std::string_view body, std::size_t& at, std::string& value) {
    // Inside quotes blanks are kept. `at` ends just past the closing quote, which ReadPair then
    // checks.
    if (at < body.size() && (body[at] == '"' || body[at] == '\'')) {
        const char quote = body[at];
        const auto end = body.find(quote, at + 1);
        if (end == std::string_view::npos) return false;
        value = std::string(body.substr(at + 1, end - at - 1));
        at = end + 1;
        return true;
    }
    // An unquoted value runs to the next blank, so it may itself contain '=' or a quote.
    const auto start = at;
    while (at < body.size() && !IsSpace(body[at]))
        ++at;
    value = std::string(body.substr(start, at - start));
    return true;
}

// Reads "name" or "name=value" at `at`, skipping leading blanks.
bool ReadPair(std::string_view body, std::size_t& at, std::string& name, std::optional<std::string>& value) {
    while (at < body.size() && IsSpace(body[at]))
        ++at;
    const auto start = at;
    while (at < body.size() && !IsSpace(body[at]) && body[at] != '=')
        ++at;
    name = Lower(body.substr(start, at - start));
    // Refuses an empty tag and one that starts with '='.
    if (name.empty()) return false;
    value.reset();
    if (at < body.size() && body[at] == '=') {
        ++at;
        std::string read;
        if (!ReadValue(body, at, read)) return false;
        value = std::move(read);
    }
    // A pair must end at a blank or at the end: name="X"y is refused rather than read as two
    // pairs.
    return at == body.size() || IsSpace(body[at]);
}

std::optional<Tag> ParseTag(std::string_view body) {
    Tag tag;
    std::size_t at = 0;
    if (!body.empty() && body[0] == '/') {
        tag.Closing = true;
        at = 1;
    }
    if (!ReadPair(body, at, tag.Name, tag.Value)) return std::nullopt;
    while (at < body.size()) {
        // Trailing blanks are skipped before the end test, so "<b >" is accepted; ReadPair would
        // fail on them with an empty name.
        while (at < body.size() && IsSpace(body[at]))
            ++at;
        if (at == body.size()) break;
        std::string name;
        std::optional<std::string> value;
        // An attribute must have a value; only the tag's own name may stand alone.
        if (!ReadPair(body, at, name, value) || !value) return std::nullopt;
        tag.Attributes.emplace_back(std::move(name), std::move(*value));
    }
    return tag;
}

// Finds the '>' that ends the tag opened at `open`, minding quotes; npos when another '<' or the end comes first.
std::size_t FindTagEnd(std::string_view text, std::size_t open) {
    // The quote character that is open, or 0. While it is set, '<' and '>' belong to the value.
    // Outside quotes a second '<' gives up on the first, so in "a < b <b>" the first stays text
    // and the second is still tried as a tag.
    char quote = 0;
    for (std::size_t i = open + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i;
        } else if (c == '<') {
            return std::string_view::npos;
        }
    }
    return std::string_view::npos;
}

std::optional<float> ParseNumber(std::string_view text) {
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "40px" is refused. from_chars also reads "inf" and "nan",
    // which the finite test keeps out of the sizes.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// A <size> tag combined with those around it, so the top of the stack alone gives the size. Units
// 0 stands for the label's own size.
struct SizeLevel {
    float Units = 0;
    float Factor = 1;
};

// The state of the open tags while parsing.
class Parser {
public:
    std::vector<RichElement> Run(std::string_view text) {
        std::size_t at = 0;
        while (at < text.size()) {
            if (text[at] == '<') {
                const auto end = FindTagEnd(text, at);
                // Apply gets the text between the brackets; only when it accepts the tag does the
                // scan jump past the '>'.
                if (end != std::string_view::npos && Apply(text.substr(at + 1, end - at - 1))) {
                    at = end + 1;
                    continue;
                }
            }
            // Also reached for a '<' that opened no valid tag. DecodeUtf8 moves `at` past the
            // character, which is what keeps the loop going.
            Emit(DecodeUtf8(text, at));
        }
        // The list is moved out and the stacks are left as they are, so a Parser serves for one
        // run. Tags still open here simply last to the end of the text.
        return std::move(elements_);
    }

private:
    // Applies a tag; false when the tag is unknown or malformed, so the caller keeps it as text.
    bool Apply(std::string_view body) {
        const auto tag = ParseTag(body);
        if (!tag) return false;
        if (tag->Closing) {
            if (tag->Value || !tag->Attributes.empty()) return false;
            if (tag->Name == "color") return Pop(colors_);
            if (tag->Name == "size") return Pop(sizes_);
            if (tag->Name == "b") return Pop(bolds_);
            return false;
        }
        if (tag->Name == "b") {
            if (tag->Value || !tag->Attributes.empty()) return false;
            bolds_.push_back(true);
            return true;
        }
        if (tag->Name == "color") {
            if (!tag->Value || !tag->Attributes.empty()) return false;
            // Checked before anything is pushed, so a refused tag leaves the stacks unchanged.
            const auto color = ParseColor(*tag->Value);
            if (!color) return false;
            colors_.push_back(*color);
            return true;
        }
        if (tag->Name == "size") {
            if (!tag->Value || !tag->Attributes.empty()) return false;
            return PushSize(*tag->Value);
        }
        if (tag->Name == "sprite") return EmitSprite(*tag);
        return false;
    }

    // True even for an empty stack: the closing tag counts as handled and so does not show as
    // text.
    template <class T>
    static bool Pop(std::vector<T>& stack) {
        if (!stack.empty()) stack.pop_back();
        return true;
    }

    bool PushSize(std::string_view value) {
        const bool percent = !value.empty() && value.back() == '%';
        const auto number = ParseNumber(percent ? value.substr(0, value.size() - 1) : value);
        // Zero is refused because SizeUnits 0 means that no size is open.
        if (!number || *number <= 0) return false;
        // Starts from the enclosing level. <size=40><size=50%><size=80%> gives Units 40 and Factor
        // 0.5 * 0.8 = 0.4, so 16 units. A size in units replaces both, dropping the percentages
        // outside it.
        SizeLevel level = sizes_.empty() ? SizeLevel{} : sizes_.back();
        if (percent) {
            level.Factor *= *number / 100.0f;
        } else {
            level = {*number, 1};
        }
        sizes_.push_back(level);
        return true;
    }

    bool EmitSprite(const Tag& tag) {
        if (tag.Value) return false;
        std::string name;
        std::optional<glm::vec4> color;
        for (const auto& [key, value] : tag.Attributes) {
            // A repeated name or colour fails its condition and falls to the last branch, which
            // refuses the whole tag, as does an unknown attribute.
            if (key == "name" && name.empty() && !value.empty()) {
                name = value;
            } else if (key == "color" && !color) {
                color = ParseColor(value);
                if (!color) return false;
            } else {
                return false;
            }
        }
        // A sprite needs a name, since an empty one marks an element as a character.
        if (name.empty()) return false;
        RichElement element = Styled();
        element.Sprite = std::move(name);
        // Overwrites the colour from Styled even when the tag gave none, so an enclosing <color>
        // does not reach the sprite. Its size and boldness stay.
        element.Color = color;
        elements_.push_back(std::move(element));
        return true;
    }

    void Emit(char32_t code) {
        RichElement element = Styled();
        element.Code = code;
        elements_.push_back(std::move(element));
    }

    RichElement Styled() const {
        RichElement element;
        if (!colors_.empty()) element.Color = colors_.back();
        if (!sizes_.empty()) {
            element.SizeUnits = sizes_.back().Units;
            element.SizeFactor = sizes_.back().Factor;
        }
        element.Bold = !bolds_.empty();
        return element;
    }

    std::vector<RichElement> elements_;
    std::vector<glm::vec4> colors_;
    std::vector<SizeLevel> sizes_;
    // Only the depth matters: text is bold while at least one <b> is open.
    std::vector<bool> bolds_;
};

glm::vec4 Rgba(unsigned r, unsigned g, unsigned b, unsigned a = 255) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            static_cast<float>(a) / 255.0f};
}

} // namespace

std::optional<glm::vec4> ParseColor(std::string_view value) {
    if (!value.empty() && value[0] == '#') {
        const auto digits = value.substr(1);
        if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
        // Six digits leave the alpha at 255, opaque.
        unsigned channels[4] = {0, 0, 0, 255};
        for (std::size_t i = 0; i < digits.size(); i += 2) {
            const int high = HexDigit(digits[i]);
            const int low = HexDigit(digits[i + 1]);
            if (high < 0 || low < 0) return std::nullopt;
            // Two digits make one channel: "80" is 8 * 16 + 0 = 128, so "#FF8000" becomes about
            // (1, 0.5, 0, 1).
            channels[i / 2] = static_cast<unsigned>(high * 16 + low);
        }
        return Rgba(channels[0], channels[1], channels[2], channels[3]);
    }
    static const std::pair<std::string_view, glm::vec4> named[] = {
        {"black", Rgba(0, 0, 0)},      {"white", Rgba(255, 255, 255)}, {"red", Rgba(255, 0, 0)},
        {"green", Rgba(0, 255, 0)},    {"blue", Rgba(0, 0, 255)},      {"yellow", Rgba(255, 255, 0)},
        {"orange", Rgba(255, 128, 0)}, {"purple", Rgba(160, 32, 240)}, {"grey", Rgba(128, 128, 128)},
        {"gray", Rgba(128, 128, 128)}, {"cyan", Rgba(0, 255, 255)},    {"magenta", Rgba(255, 0, 255)},
        {"clear", Rgba(0, 0, 0, 0)},
    };
    const auto lower = Lower(value);
    for (const auto& [name, color] : named)
        if (name == lower) return color;
    return std::nullopt;
}

std::vector<RichElement> ParseRichText(std::string_view text) { return Parser().Run(text); }

// No tag is looked for, so the elements keep their default style and a '<' is a character like the
// rest.
std::vector<RichElement> ParsePlainText(std::string_view text) {
    std::vector<RichElement> elements;
    for (std::size_t at = 0; at < text.size();) {
        RichElement element;
        element.Code = DecodeUtf8(text, at);
        elements.push_back(std::move(element));
    }
    return elements;
}

// Runs the full parser, so a malformed tag stays in the result just as it would be drawn. Line
// breaks are kept too.
std::string StripRichText(std::string_view text) {
    std::string out;
    for (const auto& element : ParseRichText(text))
        if (!element.IsSprite()) AppendUtf8(out, element.Code);
    return out;
}

} // namespace engine::text
