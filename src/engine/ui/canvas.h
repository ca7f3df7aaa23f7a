// Canvases: the roots that UI is drawn and hit-tested from. A canvas on the screen (overlay) spans the window and is
// scaled to the 1080x1920 design by its scaler; a camera canvas fills a camera's view at a distance; a world canvas
// stands in the scene like any object. Canvases draw in sort order (higher in front), each node after its parent.
// Also here: the screen's facts (size, safe area), canvas groups (fade and input switches for a subtree) and rect
// masks (children clipped to a rectangle).
#pragma once

#include <glm/glm.hpp>

#include <optional>
#include <span>
#include <vector>

#include "engine/render/drawable.h"
#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"

namespace engine {
class Camera;
}

namespace engine::ui {

// The window as the UI sees it. The app sets it from the window each frame; tests set it themselves.
class Screen {
public:
    // Framebuffer pixels.
    static glm::ivec2 Size();
    static void SetSize(glm::ivec2 pixels);
    // The part of the screen no notch or rounded corner covers, in pixels from the bottom-left; the whole screen
    // unless set.
    static Rect SafeArea();
    static void SetSafeArea(std::optional<Rect> pixels);
};

enum class RenderMode : uint8_t {
    ScreenOverlay, // over everything, in pixels
    ScreenCamera,  // in a camera's view, PlaneDistance in front of it
    World,         // placed in the scene by its node
};

class Canvas : public Component, public render::Drawable {
public:
    // Asked about on every node each frame: its mask keeps a slot of its own (Node::MaskOf).
    using HotMaskType = Canvas;
    static constexpr int HotMaskSlot = 2;
    ~Canvas() override;
    RenderMode Mode() const { return mode_; }
    void SetMode(RenderMode mode) { mode_ = mode; }
    // Higher draws in front and is hit first.
    int SortOrder() const { return sortOrder_; }
    void SetSortOrder(int order) { sortOrder_ = order; }
    // A canvas inside another normally draws as part of it; with override sorting it draws on its own sort order.
    bool OverrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool on) { overrideSorting_ = on; }
    // The camera of ScreenCamera and World canvases (their rays and their placement); the main camera when unset.
    void SetWorldCamera(Camera* camera);
    Camera* WorldCamera() const;
    float PlaneDistance() const { return planeDistance_; }
    void SetPlaneDistance(float distance) { planeDistance_ = distance; }

    // Pixels per design unit (from the scaler; 1 without one). Only for screen canvases.
    float ScaleFactor() const { return scaleFactor_; }
    // Whether this canvas draws and hit-tests on its own (a root, or a nested one with override sorting).
    bool IsRoot() const;
    // No canvas above: a screen canvas of this kind is fitted to the screen.
    bool IsTopLevel() const;
    // The canvas this node's UI belongs to: its own when it is a root, else the nearest root above.
    static Canvas* Of(const Node& node);

    // Fits a screen canvas to the screen and writes every rectangle below into its node.
    void Refresh();
    // Fits it and writes the rectangles that are new below it or moved there: the rest were written as they changed.
    // The UI does this each frame.
    void RefreshChanged();
    // The same, unless it already ran in this frame (drawing and hit tests call it).
    void RefreshOncePerFrame();

    // The canvases that are enabled, in the order they were enabled.
    static std::span<Canvas* const> All();

    // Screen point to the world point on the canvas's plane (overlay: the pixel itself); none when the ray misses.
    std::optional<glm::vec3> ScreenToCanvasPlane(glm::vec2 screen) const;
    // World point to framebuffer pixels (overlay: the point itself).
    glm::vec2 WorldToScreen(glm::vec3 world) const;

    // ---- drawing
    void Draw(render::Pass& pass, const render::DrawContext& context) override;
    render::PassKind DrawPass() const override;
    std::optional<render::Bounds> WorldBounds() const override;
    int DrawLayer() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CanvasScaler;
    // A graphic's quads in the pass (counted from the canvas's first), and where it lies on screen (measured only
    // when the canvas mixes textures).
    struct Element {
        uint32_t First = 0;
        uint32_t Count = 0;
        glm::vec2 Min{0};
        glm::vec2 Max{0};
        uint32_t Texture = 0;
        int Depth = 0;
    };
    void Fit();
    void OrderForBatching(render::Pass& pass, size_t first);
    void MeasureElements(std::span<const render::QueuedQuad> quads);
    void LiftOverlapping();

    std::vector<Element> elements_;
    std::vector<uint32_t> order_;     // elements in draw order
    std::vector<uint32_t> quadOrder_; // their quads in draw order
    RenderMode mode_ = RenderMode::ScreenOverlay;
    int sortOrder_ = 0;
    bool overrideSorting_ = false;
    Ref<Camera> camera_;
    float planeDistance_ = 10;
    float scaleFactor_ = 1;
    uint64_t refreshedFrame_ = ~0ull;
};

// The point of a node's own space under a screen point (framebuffer pixels), seen through the node's canvas (and
// its camera, for camera and world canvases); none when the node is on no canvas or the ray misses the canvas.
std::optional<glm::vec2> ScreenToLocalPoint(const Node& node, glm::vec2 screen);

// Scales a screen canvas so that the design resolution fills the screen: matching the width (0), the height (1) or
// between the two on a log scale.
class CanvasScaler : public Component {
public:
    glm::vec2 ReferenceResolution{1080, 1920};
    float MatchWidthOrHeight = 0;
    // On: the scale never lets the reference area overflow the screen, so that a wide window or a tall phone gets
    // room around the layout instead of cutting into it; the match decides only within that bound.
    bool KeepReferenceWhole = false;
    // On: on a screen wider than the reference's shape the canvas is only as wide as that shape at the canvas's
    // height, centred, so that what anchors to its sides and corners stays in the portrait frame instead of moving
    // out to the window's corners. What must reach the screen's sides (a sky, a dim) takes a ScreenWidthFill.
    bool KeepReferenceShape = false;

    float ScaleFor(glm::ivec2 screen) const;
    // The canvas's size in units on that screen at that scale.
    glm::vec2 CanvasSizeFor(glm::ivec2 screen, float scale) const;
};

// Stretches its node across the whole width of the screen, past the sides of a canvas narrowed to the reference's
// shape, keeping its own vertical placement. For a node whose parent is not rotated, on a screen canvas.
class ScreenWidthFill : public Component {
public:
    void Apply();

protected:
    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }
};

// Fades a subtree and switches its input. Nested groups multiply their alpha and combine their switches, unless a
// group ignores its parents.
class CanvasGroup : public Component {
public:
    // Asked about on every node each frame: its mask keeps a slot of its own (Node::MaskOf).
    using HotMaskType = CanvasGroup;
    static constexpr int HotMaskSlot = 3;
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha) { alpha_ = glm::clamp(alpha, 0.0f, 1.0f); }
    // Off: controls below take no input (and look disabled).
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    // Off: nothing below is hit by the pointer (it falls through to what lies behind).
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
    bool IgnoreParentGroups() const { return ignoreParents_; }
    void SetIgnoreParentGroups(bool on) { ignoreParents_ = on; }

    // The combined effect of every group on the node and above it.
    struct State {
        float Alpha = 1;
        bool Interactable = true;
        bool BlocksRaycasts = true;
    };
    static State For(const Node& node);

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParents_ = false;
};

// Clips what its node's children draw to the node's rectangle, and lets the pointer hit them only inside it.
class RectMask : public Component {
public:
    // Asked about on every node each frame: its mask keeps a slot of its own (Node::MaskOf).
    using HotMaskType = RectMask;
    static constexpr int HotMaskSlot = 4;
    // Grows (or with negative values shrinks) the clip: left, bottom, right, top, in units.
    glm::vec4 Padding{0};
};

// Fits its node to the screen's safe area (anchors as fractions of the canvas), keeping its offsets.
class SafeArea : public Component {
public:
    void Apply();

protected:
    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }
};

} // namespace engine::ui
