// Automatic layout: horizontal, vertical and grid groups that place their children, fitters that size a node to its
// content, and elements that tell a group what size a child wants. A change marks the layout dirty; the UI rebuilds
// dirty layouts once a frame, and ForceRebuild does it at once (for code that measures right after a change).
//
// As in design tools, groups measure from the top-left: padding and alignment read top to bottom.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>

#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace engine {
class Node;
}

namespace engine::ui {

class RectTransform;

// Where content sits inside a larger rectangle.
enum class Alignment : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct Padding {
    float Left = 0;
    float Right = 0;
    float Top = 0;
    float Bottom = 0;
    float Horizontal() const { return Left + Right; }
    float Vertical() const { return Top + Bottom; }
};

// Something that tells layouts its sizes. A value below 0 means "no opinion"; among the sources on one node the
// highest priority with an opinion wins, and among equals the largest value.
class LayoutSource {
public:
    virtual ~LayoutSource() = default;
    // Called bottom-up before the sizes are read, first for x (axis 0), then for y (axis 1).
    virtual void CalculateLayoutInput(int /*axis*/) {}
    virtual float MinSize(int /*axis*/) const { return -1; }
    virtual float PreferredSize(int /*axis*/) const { return -1; }
    virtual float FlexibleSize(int /*axis*/) const { return -1; }
    virtual int LayoutPriority() const { return 0; }
    // True: the node is left out of its parent group's layout.
    virtual bool IgnoresLayout() const { return false; }
};

// Something that sets rectangles: its own (a fitter) or its children's (a group). Called top-down.
class LayoutController {
public:
    virtual ~LayoutController() = default;
    virtual void SetLayout(int axis) = 0;
    // Fitters set their own node before the groups on it place their children.
    virtual bool ControlsSelf() const { return false; }
};

// The sizes that layouts read from a node.
struct LayoutSizes {
    static float Min(const Node& node, int axis);
    static float Preferred(const Node& node, int axis);
    static float Flexible(const Node& node, int axis);
};

// Overrides the sizes a child reports, or takes it out of its group's layout.
class LayoutElement : public Component, public LayoutSource {
public:
    bool IgnoreLayout = false;
    float MinWidth = -1;
    float MinHeight = -1;
    float PreferredWidth = -1;
    float PreferredHeight = -1;
    float FlexibleWidth = -1;
    float FlexibleHeight = -1;

    bool IgnoresLayout() const override { return IgnoreLayout; }
    float MinSize(int axis) const override { return axis == 0 ? MinWidth : MinHeight; }
    float PreferredSize(int axis) const override { return axis == 0 ? PreferredWidth : PreferredHeight; }
    float FlexibleSize(int axis) const override { return axis == 0 ? FlexibleWidth : FlexibleHeight; }
    int LayoutPriority() const override { return 1; }
    // Call after changing the fields, so that the group lays out again.
    void MarkDirty();
};

class LayoutGroup : public Component, public LayoutSource, public LayoutController {
public:
    const Padding& GetPadding() const { return padding_; }
    void SetPadding(Padding padding);
    Alignment ChildAlignment() const { return alignment_; }
    void SetChildAlignment(Alignment alignment);

    float MinSize(int axis) const override { return totalMin_[axis]; }
    float PreferredSize(int axis) const override { return totalPreferred_[axis]; }
    float FlexibleSize(int axis) const override { return totalFlexible_[axis]; }

    void MarkDirty();

protected:
    void OnEnable() override { MarkDirty(); }
    void OnDisable() override { MarkDirty(); }
    // Notices children that were added, removed, shown or hidden.
    void LateUpdate() override;

    // The children that take part: active, with a rectangle, not ignoring layout.
    void CollectChildren();
    RectTransform& Self() const;
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float AlignmentOnAxis(int axis) const;
    // Places a child from the top-left of the inner rectangle; with size < 0 the child keeps its size.
    static void SetChildAlongAxis(RectTransform& child, int axis, float position, float size = -1);
    void SetInput(float min, float preferred, float flexible, int axis);

    std::vector<RectTransform*> children_; // valid during one layout pass only
    Padding padding_;
    Alignment alignment_ = Alignment::UpperLeft;
    glm::vec2 totalMin_{0};
    glm::vec2 totalPreferred_{0};
    glm::vec2 totalFlexible_{0};
    uint64_t childSignature_ = 0;
};

// Children in a row (horizontal) or a column (vertical).
class LinearLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return spacing_; }
    void SetSpacing(float spacing);
    // Whether the group sets its children's width / height (else they keep their own and are only placed).
    bool ChildControlWidth() const { return controlSize_[0]; }
    bool ChildControlHeight() const { return controlSize_[1]; }
    void SetChildControl(bool width, bool height);
    // Whether children share out the space left over (as if each had a flexible size of at least 1).
    bool ChildForceExpandWidth() const { return forceExpand_[0]; }
    bool ChildForceExpandHeight() const { return forceExpand_[1]; }
    void SetChildForceExpand(bool width, bool height);

    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;

protected:
    explicit LinearLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    void ChildSizes(RectTransform& child, int axis, float& min, float& preferred, float& flexible) const;

    bool vertical_;
    float spacing_ = 0;
    bool controlSize_[2] = {false, false};
    bool forceExpand_[2] = {true, true};
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
};

class VerticalLayoutGroup : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(true) {}
};

// Children in cells of one size, filled row by row (or column by column).
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner : uint8_t { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis : uint8_t { Horizontal, Vertical };
    enum class Constraint : uint8_t { Flexible, FixedColumnCount, FixedRowCount };

    glm::vec2 CellSize() const { return cellSize_; }
    void SetCellSize(glm::vec2 size);
    glm::vec2 Spacing() const { return spacing_; }
    void SetSpacing(glm::vec2 spacing);
    Corner StartCorner() const { return startCorner_; }
    void SetStartCorner(Corner corner);
    Axis StartAxis() const { return startAxis_; }
    void SetStartAxis(Axis axis);
    Constraint GetConstraint() const { return constraint_; }
    int ConstraintCount() const { return constraintCount_; }
    void SetConstraint(Constraint constraint, int count = 2);

    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;

private:
    glm::vec2 cellSize_{100, 100};
    glm::vec2 spacing_{0, 0};
    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

// Sizes its own node to what its content asks for (the sizes of the sources on the node: a group, a label).
class ContentSizeFitter : public Component, public LayoutController {
public:
    enum class Fit : uint8_t { Unconstrained, MinSize, PreferredSize };

    Fit HorizontalFit() const { return fit_[0]; }
    Fit VerticalFit() const { return fit_[1]; }
    void SetFit(Fit horizontal, Fit vertical);

    void SetLayout(int axis) override;
    bool ControlsSelf() const override { return true; }

protected:
    void OnEnable() override;

private:
    Fit fit_[2] = {Fit::Unconstrained, Fit::Unconstrained};
};

class LayoutRebuilder {
public:
    // Marks the layout that the node takes part in for a rebuild at the end of the frame.
    static void MarkDirty(Node& node);
    // Lays out the node's subtree now (and whatever was marked under it).
    static void ForceRebuild(Node& node);
    // Rebuilds every marked layout; the UI calls it once a frame.
    static void RebuildDirty();
    static bool Rebuilding();
    // The number of marked layouts waiting.
    static size_t DirtyCount();
};

} // namespace engine::ui
