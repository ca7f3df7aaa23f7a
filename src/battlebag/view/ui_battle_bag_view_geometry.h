// Small geometry shared by the bag's views: points and rectangles taken into another node's space, and overlaps.
#pragma once

#include <glm/glm.hpp>

#include <algorithm>
#include <limits>

#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"

namespace marlow::bagview {

inline glm::vec2 ToLocal(const engine::Node& space, glm::vec3 world) {
    return glm::vec2(space.WorldToLocal() * glm::vec4(world, 1));
}

// A rectangle's box in another node's space, from its four world corners.
inline engine::ui::Rect BoxIn(const engine::ui::RectTransform& rect, const engine::Node& space) {
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const glm::vec3& corner : rect.WorldCorners()) {
        const glm::vec2 p = ToLocal(space, corner);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return engine::ui::Rect{lo, hi - lo};
}

inline float OverlapArea(const engine::ui::Rect& a, const engine::ui::Rect& b) {
    const float w = std::min(a.Max().x, b.Max().x) - std::max(a.Min.x, b.Min.x);
    const float h = std::min(a.Max().y, b.Max().y) - std::max(a.Min.y, b.Min.y);
    return w > 0 && h > 0 ? w * h : 0;
}

} // namespace marlow::bagview
