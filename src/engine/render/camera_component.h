// A camera in the scene: looks along its node's +z with its node's up, draws the layers in its culling mask.
// Cameras draw in order of Depth; the one tagged "MainCamera" (else the first shown) is Camera::Main().
#pragma once

#include <glm/glm.hpp>

#include <cstdint>

#include "engine/render/camera.h"
#include "engine/render/listed.h"
#include "engine/scene/component.h"

namespace engine {

enum class CameraClear : uint8_t { Color, DepthOnly, Nothing };

class Camera : public Component, public render::Listed<Camera> {
public:
    render::Projection Kind() const { return kind_; }
    void SetKind(render::Projection kind) { kind_ = kind; }
    bool Orthographic() const { return kind_ == render::Projection::Orthographic; }
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float halfHeight) { orthographicSize_ = halfHeight; }
    float NearClip() const { return near_; }
    void SetNearClip(float distance) { near_ = distance; }
    float FarClip() const { return far_; }
    // Where the point straight ahead shows, as a part of the screen from its middle (see CameraView::LensShift).
    glm::vec2 LensShift() const { return lensShift_; }
    void SetLensShift(glm::vec2 shift) { lensShift_ = shift; }
    void SetFarClip(float distance) { far_ = distance; }
    float Depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    CameraClear ClearFlags() const { return clear_; }
    void SetClearFlags(CameraClear clear) { clear_ = clear; }
    glm::vec4 BackgroundColor() const { return background_; }
    void SetBackgroundColor(glm::vec4 color) { background_ = color; }
    // Bit n set: nodes on layer n are drawn.
    uint32_t CullingMask() const { return cullingMask_; }
    void SetCullingMask(uint32_t mask) { cullingMask_ = mask; }

    // The screen this camera draws to, in pixels (the renderer sets it each frame from the window).
    glm::ivec2 PixelSize() const { return pixelSize_; }
    void SetPixelSize(glm::ivec2 size) { pixelSize_ = size; }

    // The camera's view now, from its node's pose.
    render::CameraView View() const;
    // Screen points: pixels from the bottom-left, z = distance in front of the camera.
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const { return View().WorldToScreen(world); }
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const { return View().ScreenToWorld(screen); }
    render::Ray ScreenPointToRay(glm::vec2 screen) const { return render::ScreenPointToRay(View(), screen); }

    // The shown camera tagged "MainCamera", else the first shown; null when there is none.
    static Camera* Main();
    // The size in pixels that new cameras start with (the renderer keeps it equal to the window's).
    static void SetDefaultPixelSize(glm::ivec2 size);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    render::Projection kind_ = render::Projection::Perspective;
    float fieldOfView_ = 60;
    float orthographicSize_ = 5;
    float near_ = 0.3f;
    float far_ = 1000;
    glm::vec2 lensShift_{0, 0};
    float depth_ = 0;
    CameraClear clear_ = CameraClear::Color;
    glm::vec4 background_{0.106f, 0.09f, 0.2f, 1}; // the ink colour of the look
    uint32_t cullingMask_ = ~0u;
    glm::ivec2 pixelSize_{0, 0};
};

} // namespace engine
