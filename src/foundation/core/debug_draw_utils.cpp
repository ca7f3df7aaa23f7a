/*
 * Breaks wire shapes into single line segments and hands each to the engine's debug lines with the
 * caller's colour and duration. Boxes join eight computed corners; circles step round in equal
 * angles and join neighbouring points; a sphere is three circles drawn by one shared helper. Only
 * the box passes on a depth-test choice.
 */
#include "foundation/core/debug_draw_utils.h"

#include <array>
#include <cmath>
#include <utility>

#include "engine/render/debug_lines.h"

namespace marlow {

namespace {
constexpr float DegreesToRadians = 0.017453292f;
constexpr float FullTurn = 360.0f;
} // namespace

void DebugDrawUtils::DrawCube(glm::vec3 center, glm::vec3 size, glm::vec4 color, float duration, bool depthTest) {
    glm::vec3 h = size / 2.0f;
    std::array<glm::vec3, 8> c{
        glm::vec3(center.x - h.x, center.y - h.y, center.z - h.z),
        glm::vec3(center.x + h.x, center.y - h.y, center.z - h.z),
        glm::vec3(center.x + h.x, center.y + h.y, center.z - h.z),
        glm::vec3(center.x - h.x, center.y + h.y, center.z - h.z),
        glm::vec3(center.x - h.x, center.y - h.y, center.z + h.z),
        glm::vec3(center.x + h.x, center.y - h.y, center.z + h.z),
        glm::vec3(center.x + h.x, center.y + h.y, center.z + h.z),
        glm::vec3(center.x - h.x, center.y + h.y, center.z + h.z),
    };
    // Corners 0 to 3 go round the face at center.z - h.z and 4 to 7 repeat that order at center.z
    // + h.z, so corner i pairs with i + 4.
    constexpr std::array<std::pair<int, int>, 12> Edges{{
        {0, 1},
        {1, 2},
        {2, 3},
        {3, 0}, // near face
        {4, 5},
        {5, 6},
        {6, 7},
        {7, 4}, // far face
        {0, 4},
        {1, 5},
        {2, 6},
        {3, 7}, // between them
    }};
    for (auto [from, to] : Edges)
        engine::DebugLines::Add(c[static_cast<size_t>(from)], c[static_cast<size_t>(to)], color, duration, depthTest);
}

void DebugDrawUtils::DrawCircle2D(glm::vec3 center, float radius, int segments, glm::vec4 color, float duration) {
    // Also keeps the angle step below from dividing by zero.
    if (segments < 1) return;
    glm::vec3 p = center + glm::vec3(radius, 0, 0);
    for (int i = 1; i <= segments; ++i) {
        // With 4 segments, i = 1 gives 90 degrees, the point at center.y + radius; the last i
        // gives 360 and closes the polygon.
        float theta = FullTurn / static_cast<float>(segments) * static_cast<float>(i) * DegreesToRadians;
        glm::vec3 q(center.x + radius * std::cos(theta), center.y + radius * std::sin(theta), center.z);
        engine::DebugLines::Add(p, q, color, duration);
        p = q;
    }
}

void DebugDrawUtils::DrawSphere(glm::vec3 center, float radius, int segments, glm::vec4 color, float duration) {
    const glm::vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    DrawCircle(center, radius, segments, x, y, color, duration);
    DrawCircle(center, radius, segments, z, y, color, duration);
    DrawCircle(center, radius, segments, z, x, color, duration);
}

// The vectors a and b span the circle's plane and must be perpendicular unit vectors for a round
// shape of the given radius. The first point lies at center + a * radius.
void DebugDrawUtils::DrawCircle(glm::vec3 center, float radius, int segments, glm::vec3 a, glm::vec3 b, glm::vec4 color,
                                float duration) {
    if (segments < 1) return;
    auto at = [&](int i) {
        float theta = FullTurn / static_cast<float>(segments) * static_cast<float>(i) * DegreesToRadians;
        return center + (a * std::cos(theta) + b * std::sin(theta)) * radius;
    };
    for (int i = 0; i < segments; ++i)
        engine::DebugLines::Add(at(i), at(i + 1), color, duration);
}

} // namespace marlow
