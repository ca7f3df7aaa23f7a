#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::render {

float CameraView::Aspect() const { return float(std::max(Viewport.x, 1)) / float(std::max(Viewport.y, 1)); }
glm::vec3 CameraView::Forward() const { return Rotation * glm::vec3(0, 0, 1); }
glm::vec3 CameraView::Up() const { return Rotation * glm::vec3(0, 1, 0); }
glm::vec3 CameraView::Right() const { return Rotation * glm::vec3(1, 0, 0); }

glm::mat4 CameraView::View() const {
    // The inverse of the camera's pose; in a left-handed frame the camera's own axes map straight onto view space.
    const glm::mat4 pose = glm::translate(glm::mat4(1), Position) * glm::mat4_cast(Rotation);
    return glm::inverse(pose);
}

glm::mat4 CameraView::ProjectionMatrix() const {
    glm::mat4 projection;
    if (Kind == Projection::Perspective) {
        projection = glm::perspectiveLH_NO(glm::radians(FieldOfView), Aspect(), Near, Far);
    } else {
        const float halfW = OrthographicSize * Aspect();
        projection = glm::orthoLH_NO(-halfW, halfW, -OrthographicSize, OrthographicSize, Near, Far);
    }
    // The shift moves every point by the same part of the viewport: in clip space that is the shift times w,
    // which is the view depth for a perspective and 1 for an orthographic projection.
    const int wColumn = Kind == Projection::Perspective ? 2 : 3;
    projection[wColumn][0] += 2 * LensShift.x;
    projection[wColumn][1] += 2 * LensShift.y;
    return projection;
}

glm::mat4 CameraView::ViewProjection() const { return ProjectionMatrix() * View(); }

glm::vec3 CameraView::WorldToScreen(glm::vec3 world) const {
    const glm::vec4 clip = ViewProjection() * glm::vec4(world, 1);
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    const float distance = glm::dot(world - Position, Forward());
    return {(ndc.x * 0.5f + 0.5f) * float(Viewport.x), (ndc.y * 0.5f + 0.5f) * float(Viewport.y), distance};
}

glm::vec3 CameraView::ScreenToWorld(glm::vec3 screen) const {
    const float ndcX = screen.x / float(std::max(Viewport.x, 1)) * 2 - 1 - 2 * LensShift.x;
    const float ndcY = screen.y / float(std::max(Viewport.y, 1)) * 2 - 1 - 2 * LensShift.y;
    if (Kind == Projection::Orthographic) {
        const float halfW = OrthographicSize * Aspect();
        return Position + Right() * (ndcX * halfW) + Up() * (ndcY * OrthographicSize) + Forward() * screen.z;
    }
    const float halfH = std::tan(glm::radians(FieldOfView) * 0.5f) * screen.z;
    const float halfW = halfH * Aspect();
    return Position + Right() * (ndcX * halfW) + Up() * (ndcY * halfH) + Forward() * screen.z;
}

float CameraView::UnitsPerPixel(float distance) const {
    const float visibleHeight = Kind == Projection::Orthographic
                                    ? OrthographicSize * 2
                                    : 2 * std::tan(glm::radians(FieldOfView) * 0.5f) * distance;
    return visibleHeight / float(std::max(Viewport.y, 1));
}

Ray ScreenPointToRay(const CameraView& camera, glm::vec2 screen) {
    const glm::vec3 nearPoint = camera.ScreenToWorld({screen, camera.Near});
    if (camera.Kind == Projection::Orthographic) return {nearPoint, camera.Forward()};
    return {nearPoint, glm::normalize(nearPoint - camera.Position)};
}

std::optional<float> Intersect(const Ray& ray, glm::vec3 boxMin, glm::vec3 boxMax) {
    // Slabs: the ray is inside the box where it is inside all three pairs of planes at once.
    float enter = 0;
    float leave = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        const float origin = ray.Origin[axis], direction = ray.Direction[axis];
        if (std::abs(direction) < 1e-12f) {
            if (origin < boxMin[axis] || origin > boxMax[axis]) return std::nullopt;
            continue;
        }
        float t0 = (boxMin[axis] - origin) / direction;
        float t1 = (boxMax[axis] - origin) / direction;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return std::nullopt;
    }
    return enter;
}

std::optional<float> Intersect(const Ray& ray, const glm::mat4& boxToWorld, glm::vec3 boxSize) {
    const glm::mat4 worldToBox = glm::inverse(boxToWorld);
    const glm::vec3 localOrigin = glm::vec3(worldToBox * glm::vec4(ray.Origin, 1));
    const glm::vec3 localDirection = glm::vec3(worldToBox * glm::vec4(ray.Direction, 0));
    const float scale = glm::length(localDirection);
    if (scale <= 0) return std::nullopt;
    const Ray local{localOrigin, localDirection / scale};
    const auto hit = Intersect(local, -boxSize * 0.5f, boxSize * 0.5f);
    if (!hit) return std::nullopt;
    // Back to world distance: a local unit along the ray is 1/scale world units.
    return *hit / scale;
}

} // namespace engine::render
