#include "engine/text/text_draw.h"

namespace engine::text {

int DrawText(render::Pass& pass, TextLayout& layout, const glm::mat4& boxToTarget, const TextDrawOptions& options) {
    const auto& quads = layout.Quads();
    if (quads.empty() || options.Tint.a <= 0) return 0;
    // Sprites that lent their places while nothing showed the text hold them again first.
    layout.ReclaimSprites();
    const render::TextureRef& atlas = layout.Fonts().Atlas().Texture();
    auto queue = [&](const TextQuad& quad, const render::TextureRef& texture) {
        pass.Add(render::Quad::PlacedRect(boxToTarget, quad.Min, quad.Max, quad.UvMin, quad.UvMax,
                                          quad.Color * options.Tint),
                 texture, options.Material, options.Key);
    };
    int queued = 0;
    // Glyphs first and sprites after them: inline icons never overlap glyphs, and grouping the two textures keeps
    // the draw calls of a screen full of labels down to a few.
    for (const auto& quad : quads) {
        if (quad.Kind == TextQuad::Layer::Sprite || !layout.Shows(quad)) continue;
        queue(quad, atlas);
        ++queued;
    }
    for (const auto& quad : quads) {
        // A sprite whose picture went missing meanwhile draws nothing.
        if (quad.Kind != TextQuad::Layer::Sprite || !quad.Texture || !layout.Shows(quad)) continue;
        queue(quad, quad.Texture);
        ++queued;
    }
    return queued;
}

} // namespace engine::text
