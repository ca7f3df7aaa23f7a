// The quads of a picture drawn in a rectangle: whole, nine-sliced (corners keep their size, edges and middle
// stretch) or tiled (the middle repeats at the picture's own size). World sprites and UI images both use it.
#pragma once

#include <glm/glm.hpp>

#include <vector>

#include "engine/render/batch.h"

namespace engine::render {

enum class DrawMode : uint8_t { Simple, Sliced, Tiled };

struct SpriteShape {
    Region Picture;
    glm::vec2 Size{1, 1};        // in the units of the target space
    glm::vec2 Pivot{0.5f, 0.5f}; // 0..1 of Size: the point at the local origin
    glm::vec4 Color{1, 1, 1, 1};
    DrawMode Mode = DrawMode::Simple;
    bool FlipX = false;
    bool FlipY = false;
    // Picture pixels per target unit: sets the size of slice borders and tiles.
    float PixelsPerUnit = 100;
    // 0..1: only that share of a simple picture is drawn, from its left edge (a bar's fill).
    float FillAmount = 1;
};

// Queues the shape's quads (transformed by toTarget) into the pass; returns how many.
int DrawSprite(Pass& pass, const SpriteShape& shape, const glm::mat4& toTarget, const Material& material = {},
               SortKey key = {});
// The same quads, appended to a list (for drawables that keep their quads while nothing moves).
void AppendSpriteQuads(const SpriteShape& shape, const glm::mat4& toTarget, std::vector<Quad>& out);

} // namespace engine::render
