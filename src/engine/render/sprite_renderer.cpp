#include "engine/render/sprite_renderer.h"

#include "engine/render/atlas.h"
#include "engine/scene/node.h"

namespace engine {

glm::vec2 SpriteRenderer::Size() const {
    if (size_.x > 0 || size_.y > 0) return size_;
    return sprite_.PixelSize / std::max(pixelsPerUnit_, 1e-4f);
}

void SpriteRenderer::SetPropertyBlockFloat(std::string_view name, float value) {
    for (auto& [key, stored] : propertyBlock_)
        if (key == name) {
            stored = value;
            ShapeChanged();
            return;
        }
    propertyBlock_.emplace_back(std::string(name), value);
    ShapeChanged();
}

std::optional<float> SpriteRenderer::PropertyBlockFloat(std::string_view name) const {
    for (const auto& [key, stored] : propertyBlock_)
        if (key == name) return stored;
    return std::nullopt;
}

const SpriteRenderer::WorldShape& SpriteRenderer::CurrentShape() const {
    const Node& node = GetNode();
    if (world_.TransformVersion == node.TransformVersion() && world_.ShapeVersion == shapeVersion_) return world_;
    render::SpriteShape& shape = world_.Shape;
    if (world_.ShapeVersion != shapeVersion_) {
        shape.Picture = sprite_;
        shape.Picture.Hold.reset();
        shape.Picture.Key.reset();
        shape.Size = Size();
        shape.Pivot = pivot_;
        shape.Color = color_;
        shape.Mode = mode_;
        shape.FlipX = flipX_;
        shape.FlipY = flipY_;
        shape.PixelsPerUnit = pixelsPerUnit_;
        shape.FillAmount = PropertyBlockFloat(FillAmountProperty).value_or(1.0f);
        world_.ShapeVersion = shapeVersion_;
    }
    const glm::mat4& toWorld = node.LocalToWorld();
    world_.Quads.clear();
    render::AppendSpriteQuads(shape, toWorld, world_.Quads);
    // The quads cover the picture's rectangle; with none, the bounds shrink to the node.
    const glm::vec3 start = world_.Quads.empty() ? node.WorldPosition() : world_.Quads[0].Corners[0];
    world_.Bounds = {start, start};
    for (const render::Quad& quad : world_.Quads)
        for (const glm::vec3& corner : quad.Corners) {
            world_.Bounds.Min = glm::min(world_.Bounds.Min, corner);
            world_.Bounds.Max = glm::max(world_.Bounds.Max, corner);
        }
    world_.TransformVersion = node.TransformVersion();
    return world_;
}

void SpriteRenderer::Draw(render::Pass& pass, const render::DrawContext&) {
    if (color_.a <= 0) return;
    if (sprite_.Lent()) {
        // Found where it was, or drawn anew elsewhere: its quads are made again from the place it has now.
        render::PictureStore::Reclaim(sprite_);
        ShapeChanged();
    }
    for (const render::Quad& quad : CurrentShape().Quads)
        pass.Add(quad, sprite_.Texture, material_, {sortingLayer_, sortingOrder_});
}

void SpriteRenderer::OnDisable() {
    Hide();
    // A parked pool copy or a hidden piece may wait for long, and is placed anew when it comes back: its quads are
    // made again then, so the storage goes now.
    world_.Quads = std::vector<render::Quad>();
    world_.TransformVersion = 0;
}

void SpriteRenderer::LendPictures() {
    if (!DrawnLately() || color_.a <= 0 || render::PictureStore::LendingShown()) render::PictureStore::Lend(sprite_);
}

std::optional<render::Bounds> SpriteRenderer::WorldBounds() const { return CurrentShape().Bounds; }

int SpriteRenderer::DrawLayer() const { return GetNode().Layer(); }

} // namespace engine
