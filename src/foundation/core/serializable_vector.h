// Vectors and rotations as plain records, for saved data that holds a position or a pose.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/json/record.h"

namespace marlow {

struct SerializableVector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    SerializableVector3() = default;
    SerializableVector3(const glm::vec3& vector) : x(vector.x), y(vector.y), z(vector.z) {}
    glm::vec3 ToVector3() const { return {x, y, z}; }

    RECORD(x, y, z)
};

struct SerializableQuaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    SerializableQuaternion() = default;
    SerializableQuaternion(const glm::quat& rotation) : x(rotation.x), y(rotation.y), z(rotation.z), w(rotation.w) {}
    glm::quat ToQuaternion() const { return glm::quat(w, x, y, z); }

    RECORD(x, y, z, w)
};

} // namespace marlow
