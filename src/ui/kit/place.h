// Where a widget sits in its parent: a point of the parent (an anchor), the same point of the widget (its pivot) and
// an offset inward from there, or stretched over the parent with margins. `kit::Top(160)` hangs a widget 160 units
// below its parent's top edge, centred across.
#pragma once

#include <glm/glm.hpp>

#include <optional>

namespace engine::ui {
class RectTransform;
}

namespace marlow::kit {

struct At {
    glm::vec2 Anchor{0.5f, 0.5f}; // 0..1 of the parent, y up
    glm::vec2 Offset{0, 0};       // from the anchor, design units, y up
    // When set: stretched over the parent, keeping these margins (left, bottom, right, top), and Anchor is unused.
    std::optional<glm::vec4> Margins;

    // Applies the placement to a rectangle of the given size (stretched widgets ignore it).
    void Apply(engine::ui::RectTransform& rect, glm::vec2 size) const;
};

At Centre(float x = 0, float y = 0);
At Top(float inset = 0, float x = 0);
At Bottom(float inset = 0, float x = 0);
At Left(float inset = 0, float y = 0);
At Right(float inset = 0, float y = 0);
At TopLeft(float x = 0, float y = 0);
At TopRight(float x = 0, float y = 0);
At BottomLeft(float x = 0, float y = 0);
At BottomRight(float x = 0, float y = 0);
// Stretched over the parent with the same margin on every side, or with one for each (left, bottom, right, top).
At Fill(float margin = 0);
At Fill(glm::vec4 margins);

// Stretched over the parent's height between these margins, but as wide as given and centred: a list keeps its
// phone width on a wide window instead of spreading its cells apart.
void Column(engine::ui::RectTransform& rect, float width, float bottom, float top);

} // namespace marlow::kit
