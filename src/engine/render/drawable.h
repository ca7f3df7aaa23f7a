// What the frame's renderer asks of everything that draws: which pass it belongs to, where it is (for culling),
// and to queue its quads. A drawable is listed while it is shown; the renderer visits the shown ones once a frame,
// so nothing walks the whole scene to find them. Components call Show from OnEnable and Hide from OnDisable.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>

#include "engine/render/batch.h"
#include "engine/render/listed.h"

namespace engine::render {

class LitPass;

// Facts about the camera a pass is drawn with, for drawables that face the camera or size themselves in pixels.
struct DrawContext {
    glm::vec3 CameraPosition{0};
    glm::vec3 CameraForward{0, 0, 1};
    glm::vec3 CameraUp{0, 1, 0};
    glm::ivec2 Viewport{0, 0}; // framebuffer pixels
    bool Orthographic = false;
    float UnscaledTime = 0; // real seconds since start
};

// World-space axis-aligned bounds.
struct Bounds {
    glm::vec3 Min{0};
    glm::vec3 Max{0};
    glm::vec3 Centre() const { return (Min + Max) * 0.5f; }
};

// Quads: sprites, text, particles, trails, UI canvases.
class Drawable : public Listed<Drawable> {
public:
    virtual ~Drawable() = default;

    // Queue this frame's quads into the pass (of the kind DrawPass() names).
    virtual void Draw(Pass& pass, const DrawContext& context) = 0;
    virtual PassKind DrawPass() const { return PassKind::World; }
    // World bounds when known: one wholly outside the camera's view is not asked to draw, and its quads sort
    // by the distance of the centre (so a sliced picture or a label sorts as one piece).
    virtual std::optional<Bounds> WorldBounds() const { return std::nullopt; }
    // The scene layer (0..31) that cameras select by their culling mask.
    virtual int DrawLayer() const { return 0; }

    void Show() { List(); }
    void Hide() { Unlist(); }
    bool Shown() const { return IsListed(); }

    // Whether the renderer asked it to draw in its latest gathering of a frame's quads or in the one under way. One
    // that no frame draws (hidden, pooled, or out of every camera's view) may lend its pictures' places back.
    bool DrawnLately() const { return drawnIn_ + 1 >= gatherings_; }
    // The renderer counts its gatherings, and notes each drawable before it asks it to draw.
    static void BeginGathering() {
        ++gatherings_;
        gathering_ = true;
    }
    static void EndGathering() { gathering_ = false; }
    // Whether a gathering is under way: quads queued already in it show the places of their pictures as they are.
    static bool Gathering() { return gathering_; }
    void NoteDrawn() { drawnIn_ = gatherings_; }

private:
    inline static uint64_t gatherings_ = 0;
    inline static bool gathering_ = false;
    // A drawable made since the latest gathering counts as drawn in it: it has had no frame to show in yet.
    uint64_t drawnIn_ = gatherings_;
};

// Lit, depth-writing geometry: boxes and flat quads.
class LitDrawable : public Listed<LitDrawable> {
public:
    virtual ~LitDrawable() = default;
    virtual void DrawLit(LitPass& pass) = 0;
    virtual Bounds WorldBounds() const = 0;
    virtual int DrawLayer() const { return 0; }

    void Show() { List(); }
    void Hide() { Unlist(); }
    bool Shown() const { return IsListed(); }
};

} // namespace engine::render
