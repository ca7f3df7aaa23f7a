// What the frame's renderer asks of everything that draws: which pass it belongs to, where it is (for culling),
// and to queue its quads. A drawable is listed while it exists and is shown; the renderer visits the shown ones
// once a frame, so nothing walks the whole scene to find them.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>

#include "engine/render/batch.h"

namespace engine::render {

// Facts about the camera a pass is drawn with, for drawables that face the camera or size themselves in pixels.
struct DrawContext {
    glm::vec3 CameraPosition{0};
    glm::vec3 CameraForward{0, 0, 1};
    glm::vec3 CameraUp{0, 1, 0};
    glm::ivec2 Viewport{0, 0};  // framebuffer pixels
    float PixelsPerUnit = 1;    // at distance 1 under a perspective camera; everywhere under an orthographic one
    float UnscaledTime = 0;     // real seconds since start
    uint32_t CullingMask = ~0u; // the camera's layers
};

// World-space axis-aligned bounds.
struct Bounds {
    glm::vec3 Min{0};
    glm::vec3 Max{0};
};

class Drawable {
public:
    Drawable() = default;
    Drawable(const Drawable&) = delete;
    Drawable& operator=(const Drawable&) = delete;
    virtual ~Drawable();

    // Queue this frame's quads into the pass (of the kind DrawPass() names).
    virtual void Draw(Pass& pass, const DrawContext& context) = 0;
    virtual PassKind DrawPass() const { return PassKind::World; }
    // World bounds when known: a drawable wholly outside the camera's view is not asked to draw.
    virtual std::optional<Bounds> WorldBounds() const { return std::nullopt; }
    // The scene layer (0..31) that cameras select by their culling mask.
    virtual int DrawLayer() const { return 0; }

    // Shown drawables are visited; components call these from their enable and disable hooks.
    void Show();
    void Hide();
    bool Shown() const { return listed_; }

private:
    bool listed_ = false;
};

// The shown drawables, in the order they were shown (the renderer's visiting order).
class DrawableList {
public:
    static std::span<Drawable* const> All();
};

} // namespace engine::render
