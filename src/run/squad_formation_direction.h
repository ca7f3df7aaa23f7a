// The direction a squad faces into a room when it forms up: the horizontal part of a direction, normalised, and
// straight into the screen when the direction is too short to tell.
#pragma once

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace marlow {

inline glm::vec3 SquadIntoRoomDirection(glm::vec3 direction) {
    constexpr float MinSquaredLength = 0.000001f;
    constexpr float MinLength = 0.00001f;
    glm::vec3 flat{direction.x, 0, direction.z};
    if (flat.x * flat.x + flat.z * flat.z < MinSquaredLength) flat = {0, 0, 1};
    const float length = glm::length(flat);
    return length > MinLength ? flat / length : glm::vec3(0);
}

} // namespace marlow
