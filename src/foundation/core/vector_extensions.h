// Small operations on vectors: replacing or adding components, range and angle tests, division and the ground plane.
#pragma once

#include <glm/glm.hpp>

#include <cmath>
#include <optional>

namespace marlow {

namespace VectorExtensions {
// A copy with each given component replaced.
inline glm::vec3 Set(glm::vec3 vector, std::optional<float> x = {}, std::optional<float> y = {},
                     std::optional<float> z = {}) {
    return {x.value_or(vector.x), y.value_or(vector.y), z.value_or(vector.z)};
}
inline glm::vec2 Set(glm::vec2 vector, std::optional<float> x = {}, std::optional<float> y = {}) {
    return {x.value_or(vector.x), y.value_or(vector.y)};
}

inline glm::vec3 Add(glm::vec3 vector, float x = 0, float y = 0, float z = 0) { return vector + glm::vec3(x, y, z); }
inline glm::vec2 Add(glm::vec2 vector, float x = 0, float y = 0) { return vector + glm::vec2(x, y); }

// Within range, the boundary included.
inline bool InRangeOf(glm::vec3 current, glm::vec3 target, float range) {
    glm::vec3 offset = target - current;
    return glm::dot(offset, offset) <= range * range;
}

// a / b component by component, keeping a's component wherever b's is exactly 0.
inline glm::vec3 ComponentDivide(glm::vec3 a, glm::vec3 b) {
    return {b.x == 0 ? a.x : a.x / b.x, b.y == 0 ? a.y : a.y / b.y, b.z == 0 ? a.z : a.z / b.z};
}

// A point on the ground plane: (x, 0, y).
inline glm::vec3 ToVector3(glm::vec2 vector) { return {vector.x, 0, vector.y}; }

// Whether the directions lie within the angle (degrees) of each other; meant for unit vectors.
inline bool CheckInAngle(glm::vec3 first, glm::vec3 second, float angleBound) {
    return std::cos(glm::radians(angleBound)) <= glm::dot(first, second);
}
} // namespace VectorExtensions

} // namespace marlow
