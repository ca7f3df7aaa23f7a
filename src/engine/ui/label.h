// Text in the UI: rich text set in its node's rectangle, through the text package's layout. The style is a plain
// record that a kit fills in; auto-size and overflow come from the layout (an overflow is reported as it lays out).
#pragma once

#include <string>

#include "engine/render/picture_holder.h"
#include "engine/text/text_layout.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"

namespace engine::ui {

struct TextStyle {
    text::FontStyle Font = text::FontStyle::Body;
    float Size = 40; // design units
    glm::vec4 Color{1, 1, 1, 1};
    // Ink outline width in units; AutomaticOutline follows the size, 0 draws none.
    float Outline = text::TextLayout::AutomaticOutline;
    glm::vec4 OutlineColor = text::InkColor;
    text::HorizontalAlignment Horizontal = text::HorizontalAlignment::Center;
    text::VerticalAlignment Vertical = text::VerticalAlignment::Middle;
    bool Wrap = true;
    bool RichText = true;
    // Draws every letter as its capital; the text keeps its own case.
    bool UpperCase = false;
    float LineSpacing = 1;
    // Shrinks from MaxSize down to MinSize until the text fits the rectangle.
    bool AutoSize = false;
    float MinSize = 28;
    float MaxSize = 72;
};

// A label that nothing shows lends the places of its inline sprites back when the atlas is full, and asks for them
// again before it draws.
class Label : public Graphic, public LayoutSource, public render::PictureHolder {
public:
    Label() { RaycastTarget = false; }

    TextStyle Style;

    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    // How many characters show (a typewriter reveal); -1 shows all.
    int VisibleCharacters() const { return visible_; }
    void SetVisibleCharacters(int count) { visible_ = count; }

    // The sprite asset its sprite tags are drawn from; none: the default one.
    const text::SpriteAssetRef& GetSpriteAsset() const { return layout_.GetSpriteAsset(); }
    void SetSpriteAsset(text::SpriteAssetRef asset);
    // The layout with the style, text and rectangle applied, laid out when asked for results.
    text::TextLayout& Layout();
    bool Overflows() { return Layout().Overflows(); }
    float FinalSize() { return Layout().FinalSize(); }
    // Call after changing the style in a way that changes the text's size, so layouts measure again.
    void MarkLayoutDirty();

    void Paint(UiPainter& painter) override;
    // Wide enough for the text on one line; tall enough for it wrapped to the rectangle's width.
    float PreferredSize(int axis) const override;

protected:
    void LendPictures() override;
    // Switched off (parked in a pool, or under a node made inactive), it keeps no layout: enabled again, it lays its
    // text out anew as it was.
    void OnDisable() override { layout_.Release(); }

private:
    void ApplyStyle() const;

    std::string text_;
    int visible_ = -1;
    mutable text::TextLayout layout_;
};

} // namespace engine::ui
