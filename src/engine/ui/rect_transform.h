// The rectangle of a UI node, placed inside its parent's rectangle: anchors (fractions of the parent, min and max),
// a pivot (a fraction of its own rectangle), the pivot's position relative to the anchors and the size beyond what
// the anchors span. Units are design units, y up. The rectangle drives the node's local position: the pivot sits at
// the node's origin. A node moved directly (a tween of its local position) moves its anchored position with it.
#pragma once

#include <glm/glm.hpp>

#include <array>

#include "engine/scene/component.h"

namespace engine::ui {

// An axis-aligned rectangle: Min is the bottom-left corner.
struct Rect {
    glm::vec2 Min{0};
    glm::vec2 Size{0};

    glm::vec2 Max() const { return Min + Size; }
    glm::vec2 Centre() const { return Min + Size * 0.5f; }
    bool Contains(glm::vec2 point) const {
        return point.x >= Min.x && point.y >= Min.y && point.x <= Min.x + Size.x && point.y <= Min.y + Size.y;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

class RectTransform : public Component {
public:
    // Asked about on every node each frame: its mask keeps a slot of its own (Node::MaskOf).
    using HotMaskType = RectTransform;
    static constexpr int HotMaskSlot = 0;
    glm::vec2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(glm::vec2 anchor);
    glm::vec2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(glm::vec2 anchor);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    glm::vec2 Pivot() const { return pivot_; }
    void SetPivot(glm::vec2 pivot);
    // The pivot's position relative to the point the anchors give it.
    glm::vec2 AnchoredPosition() const {
        TakeInDirectMove();
        return anchoredPosition_;
    }
    void SetAnchoredPosition(glm::vec2 position);
    // The size beyond the anchors' span: with both anchors at one point, the size itself.
    glm::vec2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(glm::vec2 size);
    // The lower-left and upper-right corners relative to their anchors.
    glm::vec2 OffsetMin() const { return AnchoredPosition() - sizeDelta_ * pivot_; }
    void SetOffsetMin(glm::vec2 offset);
    glm::vec2 OffsetMax() const { return AnchoredPosition() + sizeDelta_ * (glm::vec2(1) - pivot_); }
    void SetOffsetMax(glm::vec2 offset);

    // Shorthands: a fixed size at a point of the parent, or stretched over it with margins (left, bottom, right, top).
    void Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec2 pivot = {0.5f, 0.5f});
    void Stretch(glm::vec4 margins = glm::vec4(0));
    // Sets the size along one axis (0 = x, 1 = y) so that the rectangle is that many units, whatever its anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // The rectangle in the node's own space (the pivot at the origin).
    Rect LocalRect() const;
    glm::vec2 Size() const;
    // The corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> WorldCorners() const;
    // The parent's rectangle in the parent's space; zero-sized at the origin for a root.
    Rect ParentRect() const;
    // The rectangle in the parent's space.
    Rect RectInParent() const;

    // Screen point (framebuffer pixels) to this rectangle's space, for overlay canvases (pixels are world units).
    glm::vec2 ScreenToLocal(glm::vec2 screen) const;
    bool ContainsScreenPoint(glm::vec2 screen) const;

    // Writes the node's local position from the rectangle. Setters do it for the node and its descendants at once;
    // a rectangle that is new or was moved to another parent waits for its canvas's next refresh.
    void Apply();
    void ApplyTree();
    // Writes the waiting rectangles that hang from this node through a chain of rectangles, as if the whole tree
    // below it were written again: every other rectangle already is.
    static void ApplyWaitingUnder(const Node& root);
    // Forgets the waiting rectangles that no canvas reached: none of them is shown through a canvas yet.
    static void ForgetWaiting();

    // Bumped on every change of the rectangle's settings, for layouts that cache.
    uint64_t Version() const { return version_; }

    // The rect transform of the node, made when missing.
    static RectTransform& Of(Node& node);

    RectTransform();

protected:
    void Awake() override { ApplyTree(); }
    void OnParentChanged() override;

private:
    void Changed(bool sizeMayChange = true);
    // A move made on the node itself (a tween of its local position) shifts the anchored position with it.
    void TakeInDirectMove() const;
    // Apply and ApplyTree with the parent's rectangle known: each rectangle of a tree is worked out once, not once
    // for every descendant.
    void ApplyWithin(const Rect& parent);
    void ApplyTreeWithin(const Rect& parent);

    glm::vec2 anchorMin_{0.5f, 0.5f};
    glm::vec2 anchorMax_{0.5f, 0.5f};
    glm::vec2 pivot_{0.5f, 0.5f};
    mutable glm::vec2 anchoredPosition_{0};
    glm::vec2 sizeDelta_{100, 100};
    mutable glm::vec2 written_{0}; // the local position last written or taken in, to notice direct moves
    bool wroteOnce_ = false;
    bool waiting_ = false; // in the list of rectangles the next canvas refresh writes
    uint64_t version_ = 1;
};

} // namespace engine::ui
