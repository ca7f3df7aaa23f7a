#include "engine/render/sprite_renderer.h"

#include "engine/render/box_renderer.h"
#include "engine/scene/node.h"

namespace engine {

glm::vec2 SpriteRenderer::Size() const {
    if (size_.x > 0 || size_.y > 0) return size_;
    return sprite_.PixelSize / std::max(pixelsPerUnit_, 1e-4f);
}

void SpriteRenderer::Draw(render::Pass& pass, const render::DrawContext&) {
    if (color_.a <= 0) return;
    render::SpriteShape shape;
    shape.Picture = sprite_;
    shape.Size = Size();
    shape.Pivot = pivot_;
    shape.Color = color_;
    shape.Mode = mode_;
    shape.FlipX = flipX_;
    shape.FlipY = flipY_;
    shape.PixelsPerUnit = pixelsPerUnit_;
    render::DrawSprite(pass, shape, GetNode().LocalToWorld(), material_, {sortingLayer_, sortingOrder_});
}

std::optional<render::Bounds> SpriteRenderer::WorldBounds() const {
    const glm::vec2 size = Size();
    // The rectangle's centre is offset from the node by the pivot.
    const glm::vec2 offset = (glm::vec2(0.5f) - pivot_) * size;
    const glm::mat4 m =
        GetNode().LocalToWorld() * glm::mat4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, offset.x, offset.y, 0, 1);
    return TransformedBounds(m, glm::vec3(size, 0));
}

int SpriteRenderer::DrawLayer() const { return GetNode().Layer(); }

} // namespace engine
