// A picture in the world: a region of an atlas drawn in its node's x-y plane, tinted, whole, sliced or tiled,
// placed among other sprites by sorting layer and order (then distance from the camera). One that no frame draws
// (pooled, faded out, or out of view) lends its picture's place back when the atlas is full, and asks for the picture
// again as it draws.
#pragma once

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/batch.h"
#include "engine/render/drawable.h"
#include "engine/render/picture_holder.h"
#include "engine/render/sprite_shape.h"
#include "engine/scene/component.h"

namespace engine {

class SpriteRenderer : public Component, public render::Drawable, public render::PictureHolder {
public:
    const render::Region& Sprite() const { return sprite_; }
    void SetSprite(render::Region sprite) {
        sprite_ = std::move(sprite);
        ShapeChanged();
    }
    glm::vec4 Color() const { return color_; }
    void SetColor(glm::vec4 color) {
        color_ = color;
        ShapeChanged();
    }
    render::DrawMode Mode() const { return mode_; }
    void SetMode(render::DrawMode mode) {
        mode_ = mode;
        ShapeChanged();
    }
    // The size in world units; (0, 0) means the picture's own size at PixelsPerUnit.
    glm::vec2 Size() const;
    void SetSize(glm::vec2 size) {
        size_ = size;
        ShapeChanged();
    }
    glm::vec2 Pivot() const { return pivot_; }
    void SetPivot(glm::vec2 pivot) {
        pivot_ = pivot;
        ShapeChanged();
    }
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    void SetPixelsPerUnit(float pixels) {
        pixelsPerUnit_ = pixels;
        ShapeChanged();
    }
    bool FlipX() const { return flipX_; }
    void SetFlipX(bool flip) {
        flipX_ = flip;
        ShapeChanged();
    }
    bool FlipY() const { return flipY_; }
    void SetFlipY(bool flip) {
        flipY_ = flip;
        ShapeChanged();
    }
    int SortingLayer() const { return sortingLayer_; }
    void SetSortingLayer(int layer) { sortingLayer_ = layer; }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // Grayscale, silhouette, shine or additive instead of the plain picture.
    const render::Material& GetMaterial() const { return material_; }
    void SetMaterial(const render::Material& material) { material_ = material; }
    // This renderer's own values of its material's properties, apart from the material every renderer shares.
    // "_FillAmount" (0..1) draws that share of a simple picture from its left edge.
    static constexpr const char* FillAmountProperty = "_FillAmount";
    void SetPropertyBlockFloat(std::string_view name, float value);
    std::optional<float> PropertyBlockFloat(std::string_view name) const;

    void Draw(render::Pass& pass, const render::DrawContext& context) override;
    std::optional<render::Bounds> WorldBounds() const override;
    int DrawLayer() const override;
    // The bytes its quads in world space keep between frames: none while it is disabled.
    size_t StorageBytes() const { return world_.Quads.capacity() * sizeof(render::Quad); }

protected:
    void OnEnable() override { Show(); }
    void OnDisable() override;
    void LendPictures() override;

private:
    // The quads in world space and their bounds, made again only when the node moves or the picture changes:
    // most of a room stands still, and a moving sprite is measured for culling and drawn from one computation.
    struct WorldShape {
        uint64_t TransformVersion = 0; // of the node when made; 0 = never made
        uint64_t ShapeVersion = 0;
        render::SpriteShape Shape; // the settings below, gathered; its copy of the picture holds no place
        render::Bounds Bounds;
        std::vector<render::Quad> Quads;
    };
    void ShapeChanged() { ++shapeVersion_; }
    const WorldShape& CurrentShape() const;

    mutable WorldShape world_;
    uint64_t shapeVersion_ = 1;
    render::Region sprite_;
    glm::vec4 color_{1, 1, 1, 1};
    render::DrawMode mode_ = render::DrawMode::Simple;
    glm::vec2 size_{0, 0};
    glm::vec2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100;
    bool flipX_ = false;
    bool flipY_ = false;
    int sortingLayer_ = 0;
    int sortingOrder_ = 0;
    render::Material material_;
    std::vector<std::pair<std::string, float>> propertyBlock_;
};

} // namespace engine
