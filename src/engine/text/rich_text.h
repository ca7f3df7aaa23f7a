// Rich text: a label's text with inline tags, parsed into styled characters and inline sprites.
//
// Tags: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=NAME> ... </color>; <size=40> (design units) or <size=80%>
// (of the surrounding size) ... </size>; <b> ... </b>; <sprite name=X> or <sprite name="X">, optionally with
// color=#RRGGBB[AA]. Tag and attribute names ignore case. Each kind nests on its own stack, so closing one kind never
// closes another. A tag that is unknown or malformed is kept as text, exactly as written; a closing tag with nothing
// open is dropped.
#pragma once

#include <glm/vec4.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::text {

// One character or inline sprite with the style that the tags around it give.
struct RichElement {
    char32_t Code = 0;  // the character; 0 for a sprite
    std::string Sprite; // the inline sprite's name; empty for a character
    // The colour of a <color> tag, or of a sprite's color= attribute; none takes the label's own colour. Colour tags
    // around a sprite do not tint it: icons keep their own colours unless the sprite tag names one.
    std::optional<glm::vec4> Color;
    float SizeUnits = 0;  // the innermost <size=N>, in design units; 0 when none is open (the label's size)
    float SizeFactor = 1; // the product of the <size=N%> tags inside it
    bool Bold = false;

    bool IsSprite() const { return !Sprite.empty(); }
    // The element's size in design units for a label of `labelSize`. `unitScale` scales sizes given in units, so that
    // auto-size shrinks them with the label.
    float ResolveSize(float labelSize, float unitScale = 1) const {
        return (SizeUnits > 0 ? SizeUnits * unitScale : labelSize) * SizeFactor;
    }
    bool operator==(const RichElement&) const = default;
};

// Parses UTF-8 text with tags.
std::vector<RichElement> ParseRichText(std::string_view text);
// The same text taken literally: every character, tags included, as plain elements.
std::vector<RichElement> ParsePlainText(std::string_view text);

// "#RRGGBB", "#RRGGBBAA" or a colour name (black, white, red, green, blue, yellow, orange, purple, grey/gray, cyan,
// magenta, clear), ignoring case. Components are 0..1.
std::optional<glm::vec4> ParseColor(std::string_view value);

// The text without its tags (sprites dropped), as a player would read it; the playtest tool matches visible text by it.
std::string StripRichText(std::string_view text);

} // namespace engine::text
