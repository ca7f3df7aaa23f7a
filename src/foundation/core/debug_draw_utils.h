// Wire shapes drawn with the engine's debug lines, for looking at areas and ranges while developing.
// duration: seconds the shape stays (0: one frame).
#pragma once

#include <glm/glm.hpp>

namespace marlow {

struct DebugDrawUtils {
    // The 12 edges of the axis-aligned box centred on center with edge lengths size.
    static void DrawCube(glm::vec3 center, glm::vec3 size, glm::vec4 color, float duration = 0, bool depthTest = true);
    // A regular polygon of `segments` sides in the plane z = center.z, starting at center + (radius, 0, 0).
    static void DrawCircle2D(glm::vec3 center, float radius, int segments, glm::vec4 color, float duration = 0);
    // Three such polygons around center: in the x-y, z-y and z-x planes.
    static void DrawSphere(glm::vec3 center, float radius, int segments, glm::vec4 color, float duration = 0);

private:
    static void DrawCircle(glm::vec3 center, float radius, int segments, glm::vec3 a, glm::vec3 b, glm::vec4 color,
                           float duration);
};

} // namespace marlow
