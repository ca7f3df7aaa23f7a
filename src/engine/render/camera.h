// Camera maths: view and projection (left-handed, y up, looking along +z), conversion between world points and
// screen pixels, and rays from the screen that the map uses to tell which room was tapped.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <optional>

namespace engine::render {

enum class Projection { Perspective, Orthographic };

// Screen points are in pixels with the origin at the bottom-left and y up; z is the distance in front of the
// camera along its view direction (world units).
struct CameraView {
    glm::vec3 Position{0, 0, -10};
    glm::quat Rotation{1, 0, 0, 0};
    Projection Kind = Projection::Perspective;
    float FieldOfView = 60;     // vertical, degrees (perspective)
    float OrthographicSize = 5; // half the visible height in world units (orthographic)
    float Near = 0.3f;
    float Far = 1000;
    glm::ivec2 Viewport{1080, 1920}; // pixels
    // Where the view's centre (the point straight ahead) lies on the viewport, as a part of its width and height
    // from the middle: (0, 0.1) shows what is ahead a tenth of the height above the middle, as a shifted lens does.
    glm::vec2 LensShift{0, 0};

    float Aspect() const;
    glm::vec3 Forward() const;
    glm::vec3 Up() const;
    glm::vec3 Right() const;

    glm::mat4 View() const;
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ViewProjection() const;

    glm::vec3 WorldToScreen(glm::vec3 world) const;
    glm::vec3 ScreenToWorld(glm::vec3 screen) const;
    // World units per screen pixel at a distance in front of the camera.
    float UnitsPerPixel(float distance) const;
};

struct Ray {
    glm::vec3 Origin{0};
    glm::vec3 Direction{0, 0, 1}; // unit length

    glm::vec3 At(float distance) const { return Origin + Direction * distance; }
};

// The ray from the camera through a screen point (from the near plane under an orthographic camera).
Ray ScreenPointToRay(const CameraView& camera, glm::vec2 screen);

// Distance along the ray to where it enters an axis-aligned box (0 when it starts inside); none when it misses.
std::optional<float> Intersect(const Ray& ray, glm::vec3 boxMin, glm::vec3 boxMax);
// The same for a box of the given size centred on the origin of a transform (rotated, scaled).
std::optional<float> Intersect(const Ray& ray, const glm::mat4& boxToWorld, glm::vec3 boxSize);

} // namespace engine::render
