// What UI draws: graphics fill their node's rectangle. The style of each is in plain fields (colour, sprite, fill),
// read when it is drawn, so that a kit can style a widget by setting them. A graphic that is a ray target is what
// the pointer hits.
#pragma once

#include <glm/glm.hpp>

#include "engine/render/batch.h"
#include "engine/render/picture_holder.h"
#include "engine/render/sprite_shape.h"
#include "engine/scene/component.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

// Queues a graphic's quads: given in the graphic's own space (design units), placed by its node, faded by the
// canvas groups above it, clipped by the masks above it, in its canvas's sort order.
class UiPainter {
public:
    UiPainter(render::Pass& pass, const glm::mat4& toPass, float alpha, render::SortKey key)
        : pass_(pass), toPass_(toPass), alpha_(alpha), key_(key) {}

    void Add(const render::Quad& local, const render::TextureRef& texture, const render::Material& material = {});
    // A picture (whole, sliced or tiled) over a rectangle of the graphic's space.
    void Sprite(const render::Region& picture, const Rect& rect, glm::vec4 color, render::DrawMode mode,
                float pixelsPerUnit, const render::Material& material = {});
    float Alpha() const { return alpha_; }
    // The colour with the groups' fade applied.
    glm::vec4 Faded(glm::vec4 color) const { return {color.r, color.g, color.b, color.a * alpha_}; }
    render::Pass& Target() { return pass_; }
    const glm::mat4& ToPass() const { return toPass_; }
    render::SortKey Key() const { return key_; }

private:
    render::Pass& pass_;
    glm::mat4 toPass_;
    float alpha_;
    render::SortKey key_;
};

class Graphic : public Component {
public:
    // Asked about on every node each frame: its mask keeps a slot of its own (Node::MaskOf).
    using HotMaskType = Graphic;
    static constexpr int HotMaskSlot = 1;
    glm::vec4 Color{1, 1, 1, 1};
    // Hit by the pointer (and so blocks what lies behind).
    bool RaycastTarget = true;
    render::Material Material;

    // A multiplier that controls set for their state (pressed, disabled), kept apart from the styled Color.
    glm::vec4 Tint() const { return tint_; }
    void SetTint(glm::vec4 tint) { tint_ = tint; }
    glm::vec4 DrawColor() const { return Color * tint_; }

    RectTransform& Rect() const { return RectTransform::Of(GetNode()); }

    // Queues this frame's quads.
    virtual void Paint(UiPainter& painter) = 0;
    // Whether a point in the graphic's space counts as a hit, once it is inside the rectangle.
    virtual bool HitsLocal(glm::vec2 /*local*/) const { return true; }

protected:
    // Whether a frame would draw it now: switched on, active, and not faded out by its groups.
    bool Shown() const;

private:
    glm::vec4 tint_{1, 1, 1, 1};
};

enum class ImageType : uint8_t { Simple, Sliced, Tiled, Filled };
enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };

// A colour, or a picture from an atlas: whole, nine-sliced, tiled or partly filled (bars, timers). An image that
// nothing shows (inactive, switched off, or faded out by its groups: a hidden screen) lends its picture's place back
// when the atlas is full, and asks for the picture again before it is drawn.
class Image : public Graphic, public LayoutSource, public render::PictureHolder {
public:
    render::Region Sprite; // none: a plain colour
    ImageType Type = ImageType::Simple;
    FillMethod Fill = FillMethod::Horizontal;
    // Where filling starts. Horizontal: 0 from the left, else from the right. Vertical: 0 from the bottom, else from
    // the top. Radial: 0 from the bottom, 1 the right, 2 the top, 3 the left.
    int Origin = 0;
    float FillAmount = 1; // 0..1
    bool FillClockwise = true;
    // The picture keeps its shape, centred in the rectangle (simple and filled images).
    bool PreserveAspect = false;
    // Picture pixels per design unit (slice borders and the natural size); 0 takes the picture store's scale.
    float PixelsPerUnit = 0;
    // Scales the pixels per unit: above 1 draws a sliced picture's borders thinner.
    float PixelsPerUnitMultiplier = 1;

    void Paint(UiPainter& painter) override;
    // The picture's size in design units, for layouts.
    float PreferredSize(int axis) const override;
    // Sizes the rectangle to the picture.
    void SetNativeSize();

    float EffectivePixelsPerUnit() const;
    // The rectangle that the picture covers after keeping its aspect.
    ui::Rect DrawRect() const;

protected:
    void OnEnable() override;
    void LendPictures() override;

private:
    void PaintFilled(UiPainter& painter, const ui::Rect& rect, glm::vec4 color);
};

// A full-screen dim with a rounded hole that shows (and lets taps through to) one highlighted rectangle; the
// tutorial moves the hole from control to control.
class DimLayer : public Graphic {
public:
    DimLayer() { Color = {0, 0, 0, 0.7f}; }

    // The hole in this layer's own space; none: dim everywhere.
    std::optional<ui::Rect> Hole;
    float CornerRadius = 40;

    // Puts the hole around a rectangle anywhere under the same canvas, grown by the padding on each side.
    void HighlightRect(const RectTransform& target, float padding = 12);
    void ClearHole() { Hole.reset(); }

    void Paint(UiPainter& painter) override;
    // Taps inside the hole pass through to what lies below.
    bool HitsLocal(glm::vec2 local) const override;
};

} // namespace engine::ui
