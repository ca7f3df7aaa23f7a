/*
 * Reads a colour from JSON as hex text or as an array of channels, and writes it back as hex text.
 * Reading replaces the target only after the whole value has parsed.
 */
#include "ui/sprites/sprite_color.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/json/json.h"
#include "foundation/core/color_extensions.h"

namespace marlow {

void JsonRead(const engine::json::Reader& in, SpriteColor& out) {
    if (in.IsString()) {
        std::string_view text = in.String();
        // The '#' is optional, so "FF8000" and "#FF8000" read alike.
        if (!text.empty() && text.front() == '#') text.remove_prefix(1);
        const bool hex = (text.size() == 6 || text.size() == 8) &&
                         text.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
        if (!hex) {
            in.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
            return;
        }
        out.Value = ColorExtensions::ToColor(text);
        return;
    }
    if (in.IsArray() && (in.Size() == 3 || in.Size() == 4)) {
        // Alpha starts at 1, which is what an array of three channels keeps.
        glm::vec4 color{1, 1, 1, 1};
        for (size_t i = 0; i < in.Size(); ++i)
            if (!in.Element(i).ReadFloat(color[int(i)])) return;
        out.Value = color;
        return;
    }
    in.Fail("expected a colour \"#RRGGBB\" or [r, g, b, a]");
}

void JsonWrite(engine::json::Writer out, const SpriteColor& value) {
    // Channels are clamped, then rounded: 0.5 gives 127.5, then 128, written as "80", while 1.2 is
    // written as "FF".
    auto byte = [](float channel) { return int(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255)); };
    out.SetString(fmt::format("#{:02X}{:02X}{:02X}{:02X}", byte(value.Value.r), byte(value.Value.g),
                              byte(value.Value.b), byte(value.Value.a)));
}

} // namespace marlow
