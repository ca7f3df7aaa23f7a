// Draws the running scenes each frame: for every shown camera (in order of depth) the lit boxes and quads it
// sees, then its world quads, sorted and batched; then the UI over all of them. Culls by bounds and layers.
#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/batch.h"
#include "engine/render/debug_line_drawer.h"
#include "engine/render/device.h"
#include "engine/render/lit.h"

namespace engine {
class World;
class Camera;
} // namespace engine

namespace engine::render {

class Drawable;
class LitDrawable;
struct DrawContext;

// Where frames go: the window (or an offscreen surface) with its GL context.
class Surface {
public:
    virtual ~Surface() = default;
    // Makes the GL context current, opening it the first time; false with a one-line reason.
    virtual bool EnsureContext(std::string& error) = 0;
    virtual glm::ivec2 DrawableSize() const = 0;
    virtual void Present() = 0;
};

class SceneRenderer {
public:
    // The surface must outlive the renderer.
    explicit SceneRenderer(Surface& surface);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws and presents at the end of each of the world's drawn frames, until Detach or destruction.
    void Attach(World& world);
    void Detach();

    // Gathers this frame's passes from the shown cameras and drawables (no GL needed).
    void Collect(glm::ivec2 framebufferSize);
    // Waits for the pictures that the passes collected show, so that none of them pops in a frame late.
    void FinishPictures();
    // Collects and draws a frame (without presenting). False when there is no GL; the reason is logged once.
    bool Render();
    // Draws a frame now and reads it back (rows from the top, RGBA); false when there is no GL.
    bool Capture(std::vector<uint8_t>& rgba, glm::ivec2& size);
    // Draws a frame now and writes it to a PNG file.
    bool Screenshot(const std::string& path, std::string& error);

    // The lists that frames fill and the driver's vertex buffers keep the storage of the busiest frame so far. Once
    // the scene that needed it is gone (a run's building), this lets every renderer's storage go at its next frame,
    // which makes room for its own need only, so that a calm screen does not hold a busy one's room for good.
    static void GiveBackFrameRoom();
    // How many times that was asked.
    static int FrameRoomGiveBacks();
    // Lets this renderer's frame room go at once, between frames: for a game sent to the background, which draws no
    // frame that would. Its GL context is made the current one first; without it, the driver's part goes with the
    // next frame drawn.
    void GiveBackFrameRoomNow();

    // What the last Collect gathered, and what the last Render cost.
    struct CameraPasses {
        Ref<Camera> Source;
        LitPass Lit;
        Pass World{PassKind::World};
        glm::mat4 ViewProjection{1};
    };
    std::span<const CameraPasses> Cameras() const { return {cameras_.data(), cameraCount_}; }
    const Pass& Ui() const { return ui_; }
    const FrameStats& Stats() const { return stats_; }

private:
    bool EnsureDevice();
    void GiveBackPassRoom();
    void Draw();
    static void DrawGuarded(Drawable& drawable, Pass& pass, const DrawContext& context);

    Surface& surface_;
    std::unique_ptr<Device> device_;
    bool deviceFailed_ = false;
    DebugLineDrawer debugLines_;        // the debug lines, over each camera's world
    std::vector<CameraPasses> cameras_; // kept between frames for their storage
    size_t cameraCount_ = 0;
    std::vector<Camera*> sortedCameras_;
    std::vector<Drawable*> drawables_;
    std::vector<LitDrawable*> litDrawables_;
    Pass ui_{PassKind::Ui};
    std::vector<const Pass*> finishPasses_; // kept between frames for its storage
    glm::ivec2 framebuffer_{0, 0};
    FrameStats stats_;
    World* world_ = nullptr;
    uint64_t systemToken_ = 0;
    // The give-backs of frame room this renderer has made, of its passes and of its device.
    int passRoomGivenBack_ = FrameRoomGiveBacks();
    int deviceRoomGivenBack_ = FrameRoomGiveBacks();
};

} // namespace engine::render
