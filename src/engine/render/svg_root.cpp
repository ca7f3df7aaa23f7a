/*
 * Reads the start tag of an SVG's root into a list of attributes, and can write the text again
 * with that list changed. ReadSvgRoot does the parsing for all three public functions: OwnSize
 * only looks values up, while ToldToStretch and StretchesOver also call Set and then WrittenInto.
 * The text outside the tag is copied byte for byte. A tag that cannot be read counts as no root,
 * which gives no size, unchanged text or no stretching rather than an error.
 */
#include "engine/render/svg_root.h"

#include <fmt/format.h>

#include <cctype>
#include <cstdlib>
#include <utility>
#include <vector>

namespace engine::render {

namespace {

// The attributes of an SVG's root element, to read and set one: the element spans [Start, End) of the text.
struct SvgRoot {
    // Offsets into the text that was parsed, so WrittenInto must be given that same text.
    size_t Start = 0, End = 0;
    std::vector<std::pair<std::string, std::string>> Attributes;

    // The pointer leads into Attributes, and a Set that appends may move the elements, so don't
    // use it after a Set.
    const std::string* Find(std::string_view name) const {
        for (const auto& [key, value] : Attributes)
            if (key == name) return &value;
        return nullptr;
    }
    void Set(std::string_view name, std::string value) {
        for (auto& [key, old] : Attributes)
            if (key == name) {
                old = std::move(value);
                return;
            }
        // Only a new name is appended; a known one keeps its place, so the tag never gains a
        // second copy of it.
        Attributes.emplace_back(std::string(name), std::move(value));
    }
    // The text with the root element written anew from its attributes.
    std::string WrittenInto(std::string_view svg) const {
        std::string out(svg.substr(0, Start));
        out += "<svg";
        for (const auto& [key, value] : Attributes) {
            // Values are kept raw, with entities undecoded. One read from between double quotes
            // can't contain a double quote, so a value that does contain one came from single
            // quotes and can go back into them.
            const char quote = value.find('"') == std::string::npos ? '"' : '\'';
            out += fmt::format(" {}={}{}{}", key, quote, value, quote);
        }
        out += '>';
        out += svg.substr(End);
        return out;
    }
};

// None when the text has no <svg> element or its start tag does not end.
std::optional<SvgRoot> ReadSvgRoot(std::string_view svg) {
    size_t at = 0;
    while ((at = svg.find("<svg", at)) != std::string_view::npos) {
        const size_t next = at + 4;
        // The name must end right after "<svg", so a longer one such as "<svgfoo" is passed over
        // and the search goes on behind it.
        if (next < svg.size() &&
            (std::isspace(static_cast<unsigned char>(svg[next])) || svg[next] == '>' || svg[next] == '/'))
            break;
        at = next;
    }
    if (at == std::string_view::npos) return std::nullopt;
    SvgRoot root;
    root.Start = at;
    size_t i = at + 4;
    // Each turn reads one name="value" pair; the only successful way out is the closing '>'.
    while (i < svg.size()) {
        while (i < svg.size() && std::isspace(static_cast<unsigned char>(svg[i])))
            ++i;
        if (i >= svg.size()) return std::nullopt;
        // A root that closes itself (<svg/>) draws nothing, and is left as it is.
        if (svg.substr(i, 2) == "/>") return std::nullopt;
        if (svg[i] == '>') {
            root.End = i + 1;
            return root;
        }
        const size_t nameStart = i;
        while (i < svg.size() && svg[i] != '=' && svg[i] != '>' && !std::isspace(static_cast<unsigned char>(svg[i])))
            ++i;
        const std::string name(svg.substr(nameStart, i - nameStart));
        while (i < svg.size() && std::isspace(static_cast<unsigned char>(svg[i])))
            ++i;
        // An attribute without a quoted value makes the whole tag unreadable, rather than being
        // dropped when the tag is written again.
        if (i >= svg.size() || svg[i] != '=') return std::nullopt;
        ++i;
        while (i < svg.size() && std::isspace(static_cast<unsigned char>(svg[i])))
            ++i;
        if (i >= svg.size() || (svg[i] != '"' && svg[i] != '\'')) return std::nullopt;
        const char quote = svg[i++];
        // Looking for the same quote that opened the value lets it contain '>' or the other kind
        // of quote without ending the tag early.
        const size_t close = svg.find(quote, i);
        if (close == std::string_view::npos) return std::nullopt;
        root.Attributes.emplace_back(name, std::string(svg.substr(i, close - i)));
        i = close + 1;
    }
    return std::nullopt;
}

// The leading number of a length ("316", "316px"), or none.
std::optional<double> LengthOf(const std::string* text) {
    if (!text) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text->c_str(), &end);
    // Nothing parsed, zero and negative all give none; writing the test as !(value > 0) turns NaN
    // away too.
    if (end == text->c_str() || !(value > 0)) return std::nullopt;
    return value;
}

} // namespace

std::optional<std::pair<double, double>> OwnSize(std::string_view svg) {
    const std::optional<SvgRoot> root = ReadSvgRoot(svg);
    if (!root) return std::nullopt;
    const std::optional<double> width = LengthOf(root->Find("width")), height = LengthOf(root->Find("height"));
    // Both are needed: with only one of them, the pair comes from the view box instead, so the two
    // numbers share one source.
    if (width && height) return std::pair{*width, *height};
    const std::string* box = root->Find("viewBox");
    if (!box) return std::nullopt;
    double values[4] = {};
    const char* at = box->c_str();
    // Reads min-x, min-y, width and height, parted by spaces or commas: "0,0 24 12" gives a size
    // of 24 by 12. Fewer than four numbers give none.
    for (double& value : values) {
        while (*at == ' ' || *at == ',')
            ++at;
        char* end = nullptr;
        value = std::strtod(at, &end);
        if (end == at) return std::nullopt;
        at = end;
    }
    if (!(values[2] > 0) || !(values[3] > 0)) return std::nullopt;
    return std::pair{values[2], values[3]};
}

std::string ToldToStretch(std::string_view svg) {
    std::optional<SvgRoot> root = ReadSvgRoot(svg);
    if (!root) return std::string(svg);
    root->Set("preserveAspectRatio", "none");
    return root->WrittenInto(svg);
}

bool StretchesOver(std::string_view svg, int width, int height, std::optional<std::string>& stretched,
                   std::string& error) {
    // Cleared first, so a true result with no text in stretched means the caller draws its own
    // text.
    stretched.reset();
    std::optional<SvgRoot> root = ReadSvgRoot(svg);
    if (!root) return true;
    const std::string* aspect = root->Find("preserveAspectRatio");
    if (!aspect || aspect->find("none") == std::string::npos) return true;
    // The view box has to be made from the old width and height before they are overwritten below.
    // A root of 316px by 100 drawn at 50 x 40 gets a view box of 316 by 100, then width 50 and
    // height 40. Without it, the picture's original extent would be lost and nothing would say
    // what to scale.
    if (!root->Find("viewBox")) {
        const std::optional<double> ownWidth = LengthOf(root->Find("width")),
                                    ownHeight = LengthOf(root->Find("height"));
        if (!ownWidth || !ownHeight) {
            error = "a picture to stretch needs a view box or its own size";
            return false;
        }
        root->Set("viewBox", fmt::format("0 0 {} {}", *ownWidth, *ownHeight));
    }
    root->Set("width", std::to_string(width));
    root->Set("height", std::to_string(height));
    stretched = root->WrittenInto(svg);
    return true;
}

} // namespace engine::render
