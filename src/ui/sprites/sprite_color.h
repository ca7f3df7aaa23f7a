// A colour in a data asset: "#RRGGBB" or "#RRGGBBAA" text, or [r, g, b, a] with channels 0..1.
#pragma once

#include <glm/glm.hpp>

namespace engine::json {
class Reader;
class Writer;
} // namespace engine::json

namespace marlow {

struct SpriteColor {
    glm::vec4 Value{1, 1, 1, 1};
    SpriteColor() = default;
    constexpr SpriteColor(float r, float g, float b, float a = 1) : Value(r, g, b, a) {}
    operator glm::vec4() const { return Value; }
    friend bool operator==(const SpriteColor&, const SpriteColor&) = default;
};

void JsonRead(const engine::json::Reader& in, SpriteColor& out);
void JsonWrite(engine::json::Writer out, const SpriteColor& value);

} // namespace marlow
