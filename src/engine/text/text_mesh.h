// Text in the world: a label in its node's x-y plane (room labels, damage numbers), with the same rich text,
// outline, wrapping and reveal as the UI's labels. Sizes are in the node's units; glyphs are rasterised at the
// resolution the camera shows them at, in steps, so a moving camera does not lay the text out every frame.
#pragma once

#include <glm/glm.hpp>

#include <string>

#include "engine/render/drawable.h"
#include "engine/render/picture_holder.h"
#include "engine/scene/component.h"
#include "engine/text/text_layout.h"

namespace engine {

// Its inline sprites lend their places back when the atlas is full while no frame draws it (out of view, pooled).
class TextMesh : public Component, public render::Drawable, public render::PictureHolder {
public:
    TextMesh();

    const std::string& Text() const { return layout_.Text(); }
    void SetText(std::string text) { layout_.SetText(std::move(text)); }
    // The em, in the node's units.
    float Size() const { return layout_.Size(); }
    void SetSize(float size) { layout_.SetSize(size); }
    glm::vec4 Color() const { return layout_.Color(); }
    void SetColor(glm::vec4 color) { layout_.SetColor(color); }
    // Multiplies the colours when drawn (fading numbers); changes no layout.
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha) { alpha_ = alpha; }
    text::FontStyle Font() const { return layout_.Font(); }
    void SetFont(text::FontStyle font) { layout_.SetFont(font); }
    // The box in the node's units; 0 on an axis leaves it unbounded. The box's Pivot (0..1) sits on the node.
    glm::vec2 BoxSize() const { return layout_.BoxSize(); }
    void SetBoxSize(glm::vec2 size) { layout_.SetBoxSize(size); }
    glm::vec2 Pivot() const { return pivot_; }
    void SetPivot(glm::vec2 pivot) { pivot_ = pivot; }
    // Outline width in the node's units (TextLayout::AutomaticOutline: in proportion to the size).
    float Outline() const { return layout_.Outline(); }
    void SetOutline(float width) { layout_.SetOutline(width); }
    glm::vec4 OutlineColor() const { return layout_.OutlineColor(); }
    void SetOutlineColor(glm::vec4 color) { layout_.SetOutlineColor(color); }
    int VisibleCharacters() const { return layout_.VisibleCharacters(); }
    void SetVisibleCharacters(int count) { layout_.SetVisibleCharacters(count); }
    int SortingLayer() const { return sortingLayer_; }
    void SetSortingLayer(int layer) { sortingLayer_ = layer; }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    const render::Material& GetMaterial() const { return material_; }
    void SetMaterial(const render::Material& material) { material_ = material; }

    // The sprite asset its sprite tags are drawn from; none: the default one.
    const text::SpriteAssetRef& GetSpriteAsset() const { return layout_.GetSpriteAsset(); }
    void SetSpriteAsset(text::SpriteAssetRef asset) { layout_.SetSpriteAsset(std::move(asset)); }

    // Alignment, wrapping, line spacing, auto-size and the rest.
    text::TextLayout& Layout() { return layout_; }

    void Draw(render::Pass& pass, const render::DrawContext& context) override;
    std::optional<render::Bounds> WorldBounds() const override;
    int DrawLayer() const override;

protected:
    void OnEnable() override { Show(); }
    // Switched off (parked in a pool) it keeps no layout either; enabled again, it lays its text out anew.
    void OnDisable() override {
        Hide();
        layout_.Release();
    }
    void LendPictures() override;

private:
    glm::mat4 BoxToWorld() const;

    // Bounds are asked for before drawing, so the layout is brought up to date from a const method.
    mutable text::TextLayout layout_;
    glm::vec2 pivot_{0.5f, 0.5f};
    float alpha_ = 1;
    int sortingLayer_ = 0;
    int sortingOrder_ = 0;
    render::Material material_;
};

} // namespace engine
