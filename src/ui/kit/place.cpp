/*
 * Turns placements into anchors, pivots and offsets. The factories take insets as positive
 * distances inward and give them their sign for a y-up parent; Apply then writes the result to a
 * rectangle.
 */
#include "ui/kit/place.h"

#include "engine/ui/rect_transform.h"

namespace marlow::kit {

void At::Apply(engine::ui::RectTransform& rect, glm::vec2 size) const {
    // Margins win over everything else: Offset and size are ignored too.
    if (Margins) {
        rect.SetPivot({0.5f, 0.5f});
        rect.Stretch(*Margins);
        return;
    }
    // The pivot matches the anchor, so an edge anchor keeps the widget's own edge on the parent's.
    rect.Place(Anchor, Offset, size, Anchor);
}

At Centre(float x, float y) { return {.Anchor = {0.5f, 0.5f}, .Offset = {x, y}}; }
// Top(160) gives the offset (0, -160), since down is negative.
At Top(float inset, float x) { return {.Anchor = {0.5f, 1}, .Offset = {x, -inset}}; }
At Bottom(float inset, float x) { return {.Anchor = {0.5f, 0}, .Offset = {x, inset}}; }
At Left(float inset, float y) { return {.Anchor = {0, 0.5f}, .Offset = {inset, y}}; }
At Right(float inset, float y) { return {.Anchor = {1, 0.5f}, .Offset = {-inset, y}}; }
At TopLeft(float x, float y) { return {.Anchor = {0, 1}, .Offset = {x, -y}}; }
At TopRight(float x, float y) { return {.Anchor = {1, 1}, .Offset = {-x, -y}}; }
At BottomLeft(float x, float y) { return {.Anchor = {0, 0}, .Offset = {x, y}}; }
At BottomRight(float x, float y) { return {.Anchor = {1, 0}, .Offset = {-x, y}}; }
At Fill(float margin) { return Fill(glm::vec4(margin)); }
At Fill(glm::vec4 margins) { return {.Margins = margins}; }

// Width 1000, bottom 200 and top 300 give corners (-500, 200) and (500, -300): in a parent 1920
// high the column is 1420 high.
void Column(engine::ui::RectTransform& rect, float width, float bottom, float top) {
    rect.SetPivot({0.5f, 0.5f});
    rect.SetAnchors({0.5f, 0}, {0.5f, 1});
    rect.SetOffsetMin({-width / 2, bottom});
    rect.SetOffsetMax({width / 2, -top});
}

} // namespace marlow::kit
