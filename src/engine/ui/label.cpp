#include "engine/ui/label.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

#include "engine/render/atlas.h"
#include "engine/scene/node.h"
#include "engine/text/text_draw.h"
#include "engine/ui/canvas.h"

namespace engine::ui {

namespace {

// Glyphs are rasterised at the resolution they are shown at, in steps, so a label that scales (a popup's entrance)
// does not lay out every frame.
constexpr float ScaleStepsPerDoubling = 4;

float PixelsPerUnit(const render::Pass& pass, const glm::mat4& boxToPass) {
    const glm::vec4 a = pass.ViewProjection() * boxToPass[3];
    const glm::vec4 b = pass.ViewProjection() * (boxToPass[1] + boxToPass[3]);
    if (a.w <= 1e-6f || b.w <= 1e-6f) return 0;
    const glm::vec2 delta = (glm::vec2(b) / b.w - glm::vec2(a) / a.w) * 0.5f * glm::vec2(pass.Viewport());
    return glm::length(delta);
}

float SnappedScale(float pixels) {
    return std::exp2(std::round(std::log2(pixels) * ScaleStepsPerDoubling) / ScaleStepsPerDoubling);
}

} // namespace

void Label::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    MarkLayoutDirty();
}

void Label::SetSpriteAsset(text::SpriteAssetRef asset) {
    if (asset == layout_.GetSpriteAsset()) return;
    layout_.SetSpriteAsset(std::move(asset));
    MarkLayoutDirty();
}

void Label::MarkLayoutDirty() { LayoutRebuilder::MarkDirty(GetNode()); }

void Label::LendPictures() {
    if (!Shown() || render::PictureStore::LendingShown()) layout_.LendSprites();
}

void Label::ApplyStyle() const {
    if (layout_.Text() != text_) layout_.SetText(text_); // compared here: setting would copy the text
    layout_.SetFont(Style.Font);
    layout_.SetSize(Style.Size);
    layout_.SetColor(Style.Color);
    layout_.SetOutline(Style.Outline);
    layout_.SetOutlineColor(Style.OutlineColor);
    layout_.SetHorizontalAlign(Style.Horizontal);
    layout_.SetVerticalAlign(Style.Vertical);
    layout_.SetWrap(Style.Wrap);
    layout_.SetRichText(Style.RichText);
    layout_.SetUpperCase(Style.UpperCase);
    layout_.SetLineSpacing(Style.LineSpacing);
    layout_.SetAutoSize(Style.AutoSize);
    layout_.SetAutoSizeRange(Style.MinSize, Style.MaxSize);
    layout_.SetVisibleCharacters(visible_);
}

text::TextLayout& Label::Layout() {
    ApplyStyle();
    layout_.SetBoxSize(Rect().Size());
    return layout_;
}

float Label::PreferredSize(int axis) const {
    ApplyStyle();
    // Not drawn yet (the layout is still at its first scale): measured at the scale of its screen canvas, since glyphs
    // follow the rounded pixel size and text measured at another scale can need more room once drawn.
    if (layout_.Scale() == 1.0f)
        if (const Canvas* canvas = Canvas::Of(GetNode());
            canvas && canvas->Mode() != RenderMode::World && canvas->ScaleFactor() > 0)
            layout_.SetScale(SnappedScale(canvas->ScaleFactor()));
    const glm::vec2 size = RectTransform::Of(GetNode()).Size();
    return axis == 0 ? layout_.PreferredSize().x : layout_.PreferredSize(Style.Wrap ? size.x : 0).y;
}

void Label::Paint(UiPainter& painter) {
    if (text_.empty()) return;
    const glm::vec4 tint = Tint();
    if (tint.a * painter.Alpha() <= 0) return;
    text::TextLayout& layout = Layout();
    const ui::Rect rect = Rect().LocalRect();
    const glm::mat4 boxToPass = glm::translate(painter.ToPass(), glm::vec3(rect.Min, 0));
    const float pixels = PixelsPerUnit(painter.Target(), boxToPass);
    if (pixels <= 0) return;
    layout.SetScale(SnappedScale(pixels));
    text::TextDrawOptions options;
    options.Tint = glm::vec4(Color.r * tint.r, Color.g * tint.g, Color.b * tint.b, Color.a * tint.a * painter.Alpha());
    options.Material = Material;
    options.Key = painter.Key();
    text::DrawText(painter.Target(), layout, boxToPass, options);
}

} // namespace engine::ui
